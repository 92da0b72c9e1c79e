# Removes what the last install from this build folder put in place, run by the
# "uninstall" target:
#   cmake -DPIVAREL_BINARY_DIR=<build> -DPIVAREL_DATADIR=<datadir> -DPIVAREL_PREFIX=<prefix> -P PivarelUninstall.cmake
# Every file of install_manifest.txt is removed; then the folders that the install made
# and that are empty now; the desktop's caches are brought up to date. DESTDIR applies
# as it did to the install. PIVAREL_PREFIX is the prefix used when no install record
# names one.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/PivarelInstallFolders.cmake")

set(manifest "${PIVAREL_BINARY_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} does not exist (it is written by cmake --install)")
endif()

# The prefix of the install and the folders that existed before it.
pivarel_install_record_path("${PIVAREL_BINARY_DIR}" record)
set(prefix "${PIVAREL_PREFIX}")
set(existed "")
if(EXISTS "${record}")
  file(STRINGS "${record}" existed)
  list(POP_FRONT existed first)
  string(REGEX REPLACE "^prefix=" "" root "${first}")
  string(LENGTH "$ENV{DESTDIR}" staged)
  string(SUBSTRING "${root}" ${staged} -1 prefix)
endif()

file(STRINGS "${manifest}" files)
set(folders "")
foreach(file IN LISTS files)
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# The caches, rebuilt without our entries; those of folders the install made and that
# hold no one else's entries now go with their folder.
pivarel_install_datadir("${PIVAREL_DATADIR}" "${prefix}" datadir)
pivarel_refresh_desktop_caches("${datadir}")
set(staged_datadir "$ENV{DESTDIR}${datadir}")
list(FIND existed "${datadir}/mime" mime_existed)
file(GLOB mime_packages "${staged_datadir}/mime/packages/*")
if(mime_existed EQUAL -1 AND NOT mime_packages AND IS_DIRECTORY "${staged_datadir}/mime")
  file(REMOVE_RECURSE "${staged_datadir}/mime")
endif()
list(FIND existed "${datadir}/applications" applications_existed)
file(GLOB desktop_entries "${staged_datadir}/applications/*.desktop")
if(applications_existed EQUAL -1 AND NOT desktop_entries)
  file(REMOVE "${staged_datadir}/applications/mimeinfo.cache")
endif()

# Empty folders the install made, deepest first, never the prefix itself.
set(candidates "")
foreach(folder IN LISTS folders)
  while(TRUE)
    pivarel_install_is_below("${folder}" "${prefix}" below)
    if(NOT below)
      break()
    endif()
    list(APPEND candidates "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES candidates)
list(SORT candidates ORDER DESCENDING)
foreach(folder IN LISTS candidates)
  set(path "$ENV{DESTDIR}${folder}")
  list(FIND existed "${folder}" was_there)
  file(GLOB content LIST_DIRECTORIES true "${path}/*")
  if(was_there EQUAL -1 AND IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}" AND NOT content)
    message(STATUS "Removing folder: ${path}")
    file(REMOVE_RECURSE "${path}")
  endif()
endforeach()
file(REMOVE "${record}")
