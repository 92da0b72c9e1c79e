# The Debian package, made by CPack from a tree configured with -DPIVAREL_PACKAGE_DEB=ON
# (`make deb`, in build-deb/): pivarel_<version>_amd64.deb with everything an install to
# /usr holds. Dependencies come from the shared libraries (dpkg-shlibdeps) plus python3
# for the module and the script plug-in. The package also gets what Debian asks of every
# package: the copyright file, the changelog and the manual pages compressed, and the
# maintainer scripts that compile and remove the Python module's byte code. The desktop's
# caches (MIME types, desktop entries, icons) are brought up to date by dpkg's triggers.
set(PIVAREL_PACKAGE_MAINTAINER "Ostrel <pivarel@ostrel.org>" CACHE STRING "The Debian package's maintainer")

set(_debian ${PROJECT_SOURCE_DIR}/data/debian)
set(_doc ${PROJECT_BINARY_DIR}/debian/doc)

# The changelog names this version.
file(STRINGS ${_debian}/changelog _first LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_debian}/changelog ${PROJECT_SOURCE_DIR}/LICENSE)
if(NOT _first MATCHES "^pivarel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog must begin with an entry for ${PROJECT_VERSION}: ${_first}")
endif()

# The copyright file in Debian's machine-readable form, with the licence's text.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _license)
list(REMOVE_AT _license 0 1 2 3)  # the title and the copyright line
set(_text "")
foreach(line IN LISTS _license)
  if(line STREQUAL "")
    string(APPEND _text " .\n")
  else()
    string(APPEND _text " ${line}\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${_doc}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Pivarel
Source: ${PIVAREL_HOMEPAGE_URL}

Files: *
Copyright: 2026 Ostrel
License: Expat
${_text}")

find_program(PIVAREL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${_doc}/changelog.gz
  COMMAND ${PIVAREL_GZIP} -9nc ${_debian}/changelog > ${_doc}/changelog.gz
  DEPENDS ${_debian}/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(pivarel_debian_doc ALL DEPENDS ${_doc}/changelog.gz)
install(FILES ${_doc}/copyright ${_doc}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pivarel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pivarel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_CONTACT "${PIVAREL_PACKAGE_MAINTAINER}")
# Installed with DESTDIR into the staging folder under the build's own prefix, /usr, as a
# staged install: the install leaves the desktop's caches to the package's triggers.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package installs under /usr: configure with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PIVAREL_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
# TIFF pictures, the metric-compatible stand-in for the default font, the MIME database.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, fonts-liberation, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${_debian}/postinst ${_debian}/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and renderer of picture strips for GUI controls")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Pivarel designs and renders the picture strips (filmstrips) that audio
plug-ins and other programs draw their controls from: rotary dials,
sliders, switches, LEDs and meters, every position of a control one frame.
.
A design is a stack of procedural layers (circles, metal faces, spheres,
rectangles, lines, text, pictures, vector shapes) passed through an effect
chain of layout, colour, masks, lighting and shadows.
.
The package holds the editor, the headless renderer pivarel-render with
JSON sidecars for GUI frameworks, the CMake function pivarel_render(), a
thumbnailer for file managers, two plug-ins and the Python module
pivarelctl for scripts that drive the editor.")
include(CPack)
