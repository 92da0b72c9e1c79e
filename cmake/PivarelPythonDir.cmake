# Where an install puts the pivarelctl module: the folder of the prefix that python3 reads
# modules from, so that "python3 -m pivarelctl" works without PYTHONPATH. Decided when the
# install runs, since `cmake --install --prefix DIR` chooses the prefix only then:
#
#   /usr                     lib/python3/dist-packages (the folder of Debian's packages)
#   another prefix           the folder under it that python3 lists: with Debian's python3,
#                            /usr/local gives lib/python3.<minor>/dist-packages and ~/.local
#                            (the user's own folder) lib/python3.<minor>/site-packages
#   none listed              lib/python3/dist-packages, with a note to put it on PYTHONPATH
#
# PIVAREL_INSTALL_PYTHONDIR (a cache variable of the build) chooses the folder instead:
# absolute, or relative to the prefix.
include_guard(GLOBAL)
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/PivarelInstallFolders.cmake)

# Asks a python3 which of its module folders lie under the prefix; the first such folder
# in its search order, or empty.
function(_pivarel_python_folder_under python prefix out)
  set(${out} "" PARENT_SCOPE)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" prefix_regex "${prefix}")
  execute_process(
    COMMAND "${python}" -c "import site, sys\nfor p in sys.path + [site.getusersitepackages()]: print(p)"
    RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_QUIET TIMEOUT 30)
  if(NOT result EQUAL 0)
    return()
  endif()
  string(REPLACE "\n" ";" folders "${listed}")
  foreach(folder IN LISTS folders)
    if(folder MATCHES "^${prefix_regex}/lib/python3[.0-9]*/(dist|site)-packages$")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# The absolute folder for the module under prefix.
function(pivarel_python_install_dir prefix chosen out)
  if(NOT chosen STREQUAL "")
    pivarel_install_datadir("${chosen}" "${prefix}" folder)
    set(${out} "${folder}" PARENT_SCOPE)
    return()
  endif()
  set(debian "${prefix}/lib/python3/dist-packages")
  if(prefix STREQUAL "/usr")
    set(${out} "${debian}" PARENT_SCOPE)
    return()
  endif()
  find_program(_pivarel_path_python python3 NO_CACHE)
  foreach(python IN ITEMS "${_pivarel_path_python}" /usr/bin/python3)
    if(python AND EXISTS "${python}")
      _pivarel_python_folder_under("${python}" "${prefix}" folder)
      if(folder)
        set(${out} "${folder}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  message(STATUS "python3 reads no module folder under ${prefix}: the pivarelctl module goes to "
                 "${debian}; put that folder on PYTHONPATH")
  set(${out} "${debian}" PARENT_SCOPE)
endfunction()
