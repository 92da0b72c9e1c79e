# One build step of pivarel_render(), run with cmake -P by the script that
# PivarelRender.cmake writes for each command: lists what the design reads into a
# depfile, then renders.
include_guard(GLOBAL)
cmake_policy(VERSION 3.20...3.25)

# Make-style depfile escaping: spaces and "#" with a backslash, "$" doubled.
function(_pivarel_depfile_escape path out)
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REPLACE " " "\\ " path "${path}")
  string(REPLACE "#" "\\#" path "${path}")
  string(REPLACE "$" "$$" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(pivarel_render_step)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "RENDERER;DESIGN;DEPFILE;DEPFILE_TARGET;STAMP;FOLDERS;ARGS" "")
  execute_process(COMMAND "${arg_RENDERER}" --list-dependencies "${arg_DESIGN}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE listed)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pivarel-render could not read ${arg_DESIGN}")
  endif()
  _pivarel_depfile_escape("${arg_DEPFILE_TARGET}" target)
  set(text "${target}:")
  string(REPLACE "\n" ";" files "${listed}")
  foreach(file IN LISTS files)
    if(NOT file STREQUAL "")
      _pivarel_depfile_escape("${file}" file)
      string(APPEND text " \\\n  ${file}")
    endif()
  endforeach()
  file(WRITE "${arg_DEPFILE}" "${text}\n")

  foreach(folder IN LISTS arg_FOLDERS)
    file(MAKE_DIRECTORY "${folder}")
  endforeach()
  execute_process(COMMAND "${arg_RENDERER}" ${arg_ARGS} "${arg_DESIGN}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pivarel-render failed (exit code ${result}) on ${arg_DESIGN}")
  endif()
  if(arg_STAMP)
    file(TOUCH "${arg_STAMP}")
  endif()
endfunction()
