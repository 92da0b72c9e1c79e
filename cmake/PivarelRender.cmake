# pivarel_render(): render Pivarel designs at build time.
#
#   find_package(Pivarel REQUIRED)
#   pivarel_render(TARGET dial
#                  DESIGN designs/dial.pvrl      # relative to the current source folder
#                  OUTPUT assets/dial.png        # relative to the current binary folder
#                  [SCALES 1 2]                  # dial.png and dial@2x.png
#                  [SCALE_SUFFIX @2x]            # or _2x, #2x: the number becomes the scale
#                  [JSON assets/dial.json]       # the JSON sidecar for GUI frameworks
#                  [STYLES 1 3]                  # several styles: dial_1.png, dial_3.png, ...
#                  [OPTIONS --frames 64 ...]     # further pivarel-render options
#                  [EXCLUDE_FROM_ALL])
#
# Adds one custom command per style and a custom target TARGET (built by default unless
# EXCLUDE_FROM_ALL) that depends on every output; the target's PIVAREL_OUTPUTS property
# lists the files. An output is rendered again when the design changes, when a picture
# or texture that the design reads changes (pivarel-render --list-dependencies writes
# them into a depfile at every render), and when pivarel-render itself changes. Renders
# of different commands run in parallel under Ninja or make -j.
#
# With several STYLES each style's files get "_<number>" before the extension, and the
# scale suffix comes after it (dial_3@2x.png). With "--type frames" or "--name" among the
# OPTIONS the file names come from the design, so a stamp file stands for the outputs
# and the target's PIVAREL_OUTPUTS is empty.
include_guard(GLOBAL)
if(CMAKE_VERSION VERSION_LESS 3.20)
  message(FATAL_ERROR "pivarel_render() needs CMake 3.20 or newer (depfiles under every generator)")
endif()
# The function runs with these policies whatever the calling project's minimum version
# (the depfile's paths are taken as written: CMP0116).
cmake_policy(VERSION 3.20...3.25)

set(_PIVAREL_RENDER_STEP "${CMAKE_CURRENT_LIST_DIR}/PivarelRenderStep.cmake")

# "dir/name.ext" -> "dir/name<suffix>.ext"
function(_pivarel_insert_before_extension path suffix out)
  get_filename_component(dir "${path}" DIRECTORY)
  get_filename_component(name "${path}" NAME)
  string(FIND "${name}" "." dot REVERSE)
  if(dot GREATER 0)
    string(SUBSTRING "${name}" 0 ${dot} stem)
    string(SUBSTRING "${name}" ${dot} -1 extension)
  else()
    set(stem "${name}")
    set(extension "")
  endif()
  set(${out} "${dir}/${stem}${suffix}${extension}" PARENT_SCOPE)
endfunction()

# The suffix of a scale: the first run of digits of the form replaced by the scale, as
# pivarel-render names its scaled outputs.
function(_pivarel_scale_suffix form scale out)
  if(form MATCHES "^([^0-9]*)[0-9]+(.*)$")
    set(${out} "${CMAKE_MATCH_1}${scale}${CMAKE_MATCH_2}" PARENT_SCOPE)
  else()
    set(${out} "${form}${scale}x" PARENT_SCOPE)
  endif()
endfunction()

function(pivarel_render)
  cmake_parse_arguments(PARSE_ARGV 0 arg "EXCLUDE_FROM_ALL" "TARGET;DESIGN;OUTPUT;JSON;SCALE_SUFFIX"
                        "SCALES;STYLES;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "pivarel_render: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required TARGET DESIGN OUTPUT)
    if(NOT arg_${required})
      message(FATAL_ERROR "pivarel_render: ${required} is required")
    endif()
  endforeach()
  if(NOT TARGET Pivarel::render)
    message(FATAL_ERROR "pivarel_render: pivarel-render is not known; call find_package(Pivarel) first")
  endif()
  # Options that name or pick outputs have keywords of their own, so that the outputs
  # CMake knows are the files pivarel-render writes.
  set(stamped FALSE)
  set(previous "")
  foreach(option IN LISTS arg_OPTIONS)
    if(option MATCHES "^(-o|--output|--scale|--scale-suffix|--style|--all-styles|--json|--save|--list-.*|-h|--help.*|-v|--version)(=.*)?$")
      message(FATAL_ERROR "pivarel_render: ${CMAKE_MATCH_1} cannot be among the OPTIONS; "
                          "use OUTPUT, SCALES, SCALE_SUFFIX, STYLES or JSON")
    endif()
    if(option MATCHES "^--name(=.*)?$" OR option STREQUAL "--type=frames"
       OR (previous STREQUAL "--type" AND option STREQUAL "frames"))
      set(stamped TRUE)
    endif()
    set(previous "${option}")
  endforeach()

  get_filename_component(design "${arg_DESIGN}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${arg_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  if(arg_JSON)
    get_filename_component(json "${arg_JSON}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  set(scales ${arg_SCALES})
  if(NOT scales)
    set(scales 1)
  endif()
  set(suffix_form "@2x")
  if(arg_SCALE_SUFFIX)
    set(suffix_form "${arg_SCALE_SUFFIX}")
  endif()
  set(styles ${arg_STYLES})
  if(NOT styles)
    set(styles 0)  # the design's own current style
  endif()
  list(LENGTH styles style_count)
  get_target_property(renderer Pivarel::render IMPORTED_LOCATION)
  get_filename_component(design_name "${design}" NAME)

  set(all_outputs "")
  set(command_outputs "")
  foreach(style IN LISTS styles)
    set(step_name "${arg_TARGET}")
    set(style_output "${output}")
    set(style_json "${json}")
    set(render_args "")
    if(NOT style EQUAL 0)
      list(APPEND render_args --style ${style})
    endif()
    if(style_count GREATER 1)
      string(APPEND step_name "_${style}")
      _pivarel_insert_before_extension("${output}" "_${style}" style_output)
      if(arg_JSON)
        _pivarel_insert_before_extension("${json}" "_${style}" style_json)
      endif()
    endif()
    list(APPEND render_args -o "${style_output}")
    if(NOT scales STREQUAL "1")
      # The suffix form only names further scales, so it goes with them.
      string(REPLACE ";" "," scale_list "${scales}")
      list(APPEND render_args --scale "${scale_list}" --scale-suffix "${suffix_form}")
    endif()
    set(files "")
    foreach(scale IN LISTS scales)
      if(scale EQUAL 1)
        list(APPEND files "${style_output}")
      else()
        _pivarel_scale_suffix("${suffix_form}" ${scale} scale_suffix)
        _pivarel_insert_before_extension("${style_output}" "${scale_suffix}" scaled)
        list(APPEND files "${scaled}")
      endif()
    endforeach()
    if(arg_JSON)
      list(APPEND render_args --json "${style_json}")
      list(APPEND files "${style_json}")
    endif()
    list(APPEND render_args --quiet ${arg_OPTIONS})

    set(folders "")
    foreach(file IN LISTS files)
      get_filename_component(folder "${file}" DIRECTORY)
      list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    set(step_dir "${CMAKE_CURRENT_BINARY_DIR}/pivarel_render")
    set(step_file "${step_dir}/${step_name}.cmake")
    set(depfile "${step_dir}/${step_name}.d")
    set(stamp "")
    if(stamped)
      set(stamp "${step_dir}/${step_name}.stamp")
      set(files "${stamp}")
    endif()
    list(GET files 0 first_output)
    # The whole invocation lives in a small script that is rewritten only when it
    # changes, so a changed option renders again and an unchanged configure does not.
    file(CONFIGURE OUTPUT "${step_file}" CONTENT
"include([==[${_PIVAREL_RENDER_STEP}]==])
pivarel_render_step(
  RENDERER [==[${renderer}]==]
  DESIGN [==[${design}]==]
  DEPFILE [==[${depfile}]==]
  DEPFILE_TARGET [==[${first_output}]==]
  STAMP [==[${stamp}]==]
  FOLDERS [==[${folders}]==]
  ARGS [==[${render_args}]==])
" @ONLY)
    add_custom_command(OUTPUT ${files}
      COMMAND "${CMAKE_COMMAND}" -P "${step_file}"
      DEPENDS "${design}" "${renderer}" "${step_file}" "${_PIVAREL_RENDER_STEP}"
      DEPFILE "${depfile}"
      COMMENT "Rendering ${design_name} (${step_name})"
      VERBATIM)
    list(APPEND command_outputs ${files})
    if(NOT stamped)
      list(APPEND all_outputs ${files})
    endif()
  endforeach()

  set(all "ALL")
  if(arg_EXCLUDE_FROM_ALL)
    set(all "")
  endif()
  add_custom_target(${arg_TARGET} ${all} DEPENDS ${command_outputs})
  set_target_properties(${arg_TARGET} PROPERTIES PIVAREL_OUTPUTS "${all_outputs}")
endfunction()
