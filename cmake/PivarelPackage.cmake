# The CMake package that plug-in projects find with find_package(Pivarel): a config that
# locates pivarel-render and brings pivarel_render() (PivarelRender.cmake). The build tree
# holds the same package in the same place as an install prefix does, so a project finds
# either with -DCMAKE_PREFIX_PATH=<build folder or prefix>.
include(CMakePackageConfigHelpers)

set(_package_files ${CMAKE_CURRENT_LIST_DIR}/PivarelRender.cmake ${CMAKE_CURRENT_LIST_DIR}/PivarelRenderStep.cmake)

# In the build tree: the programs are in bin/.
set(_build_package ${PROJECT_BINARY_DIR}/lib/cmake/Pivarel)
set(PIVAREL_CONFIG_BINDIR bin)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PivarelConfig.cmake.in ${_build_package}/PivarelConfig.cmake
  INSTALL_DESTINATION lib/cmake/Pivarel INSTALL_PREFIX ${PROJECT_BINARY_DIR} PATH_VARS PIVAREL_CONFIG_BINDIR)
write_basic_package_version_file(${_build_package}/PivarelConfigVersion.cmake VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
foreach(file ${_package_files})
  configure_file(${file} ${_build_package}/ COPYONLY)
endforeach()

# Installed: the programs are in the install's bin folder, found relative to the config.
# lib/cmake, not a multiarch folder: a project without languages (project(... NONE), an
# asset build) knows no multiarch name, and the package holds no compiled code.
set(PIVAREL_CMAKE_INSTALL_DIR lib/cmake/Pivarel)
set(PIVAREL_CONFIG_BINDIR ${CMAKE_INSTALL_BINDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PivarelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake_install_package/PivarelConfig.cmake
  INSTALL_DESTINATION ${PIVAREL_CMAKE_INSTALL_DIR} PATH_VARS PIVAREL_CONFIG_BINDIR)
install(FILES ${PROJECT_BINARY_DIR}/cmake_install_package/PivarelConfig.cmake
              ${_build_package}/PivarelConfigVersion.cmake ${_package_files}
        DESTINATION ${PIVAREL_CMAKE_INSTALL_DIR})
