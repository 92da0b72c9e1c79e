# Helpers that run while installing (from cmake_install.cmake) and uninstalling
# (PivarelUninstall.cmake): which folders an install made, and the desktop's caches.
#
# Uninstalling removes the files of install_manifest.txt and then the folders that the
# install made and that are empty now. Which folders existed before is recorded by the
# first install into a prefix, in install_folders.txt beside the manifest:
#   prefix=<DESTDIR><prefix>
#   <every folder on the way to an install destination that already existed>
include_guard(GLOBAL)
# cmake_install.cmake sets no policies; these functions are written for today's.
cmake_policy(VERSION 3.25)

# Whether path lies inside folder (and is not folder itself).
function(pivarel_install_is_below path folder out)
  string(LENGTH "${folder}/" length)
  string(LENGTH "${path}" path_length)
  string(FIND "${path}" "${folder}/" at)
  if(at EQUAL 0 AND path_length GREATER length)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(pivarel_install_record_path binary_dir out)
  set(${out} "${binary_dir}/install_folders.txt" PARENT_SCOPE)
endfunction()

# The DESTINATION of every install rule of a generated install script and of the
# scripts it includes, with the install prefix filled in.
function(_pivarel_install_destinations script out)
  set(found "")
  file(STRINGS "${script}" lines REGEX "DESTINATION \"|include\\(\"[^\"]*cmake_install\\.cmake\"\\)")
  foreach(line IN LISTS lines)
    if(line MATCHES "DESTINATION \"([^\"]*)\"")
      string(REPLACE "\${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_PREFIX}" destination "${CMAKE_MATCH_1}")
      list(APPEND found "${destination}")
    elseif(line MATCHES "include\\(\"([^\"]*cmake_install\\.cmake)\"\\)" AND EXISTS "${CMAKE_MATCH_1}")
      _pivarel_install_destinations("${CMAKE_MATCH_1}" more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Runs before the first file is installed; further arguments are destinations that the
# install script does not name (chosen while installing). A record of an earlier install
# into the same place is kept: the folders that install made are still the install's own.
function(pivarel_install_record_folders binary_dir)
  pivarel_install_record_path("${binary_dir}" record)
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  if(EXISTS "${record}")
    file(STRINGS "${record}" first LIMIT_COUNT 1)
    if(first STREQUAL "prefix=${root}")
      return()
    endif()
  endif()
  _pivarel_install_destinations("${binary_dir}/cmake_install.cmake" destinations)
  list(APPEND destinations ${ARGN})
  set(existing "")
  foreach(destination IN LISTS destinations)
    set(folder "${destination}")
    while(TRUE)
      pivarel_install_is_below("${folder}" "${CMAKE_INSTALL_PREFIX}" below)
      if(NOT below)
        break()
      endif()
      if(IS_DIRECTORY "$ENV{DESTDIR}${folder}")
        list(APPEND existing "${folder}")
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES existing)
  list(JOIN existing "\n" lines)
  file(WRITE "${record}" "prefix=${root}\n${lines}\n")
endfunction()

function(_pivarel_run_quietly)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(WARNING "${command} failed: ${error}")
  endif()
endfunction()

# The MIME database, the desktop entries' MIME cache and the icon cache of the data
# folder, brought up to date after files were installed or removed. A staged install
# (DESTDIR) leaves them to whoever installs the staged files: it is not the live system.
function(pivarel_refresh_desktop_caches datadir)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    message(STATUS "Staged install: the MIME, desktop and icon caches are left to the package's install")
    return()
  endif()
  find_program(update_mime update-mime-database)
  if(update_mime AND IS_DIRECTORY "${datadir}/mime/packages")
    message(STATUS "Updating the MIME database in ${datadir}/mime")
    _pivarel_run_quietly("${update_mime}" "${datadir}/mime")
  endif()
  find_program(update_desktop update-desktop-database)
  if(update_desktop AND IS_DIRECTORY "${datadir}/applications")
    message(STATUS "Updating the desktop entries' MIME cache in ${datadir}/applications")
    _pivarel_run_quietly("${update_desktop}" -q "${datadir}/applications")
  endif()
  # An icon cache that exists must list the new icons, or the desktop does not see them;
  # where there is none the icons are found without one.
  find_program(update_icons gtk-update-icon-cache)
  if(update_icons AND EXISTS "${datadir}/icons/hicolor/icon-theme.cache")
    message(STATUS "Updating the icon cache in ${datadir}/icons/hicolor")
    _pivarel_run_quietly("${update_icons}" -q -t -f "${datadir}/icons/hicolor")
  endif()
endfunction()

# A folder of an install (CMAKE_INSTALL_DATADIR, say): under the prefix, or as given when
# absolute.
function(pivarel_install_datadir relative prefix out)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/${relative}" PARENT_SCOPE)
  endif()
endfunction()
