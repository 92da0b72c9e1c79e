# Included after every other install rule: the CMake package for plug-in projects, the
# manual pages, the desktop's caches refreshed once everything is in place, and the
# uninstall target.
include(${CMAKE_CURRENT_LIST_DIR}/PivarelPackage.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PivarelManPages.cmake)
if(PIVAREL_PACKAGE_DEB)
  include(${CMAKE_CURRENT_LIST_DIR}/PivarelDebianPackage.cmake)
endif()

install(CODE "include([==[${CMAKE_CURRENT_LIST_DIR}/PivarelInstallFolders.cmake]==])
pivarel_install_datadir([==[${CMAKE_INSTALL_DATADIR}]==] \"\${CMAKE_INSTALL_PREFIX}\" pivarel_datadir)
pivarel_refresh_desktop_caches(\"\${pivarel_datadir}\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DPIVAREL_BINARY_DIR=${PROJECT_BINARY_DIR} -DPIVAREL_DATADIR=${CMAKE_INSTALL_DATADIR}
          -DPIVAREL_PREFIX=${CMAKE_INSTALL_PREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/PivarelUninstall.cmake
  COMMENT "Removing what the last install put in place"
  VERBATIM)
