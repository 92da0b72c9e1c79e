# Manual pages made at build time from each program's --help text by HelpToMan.cmake,
# so that no copy of the options can drift. The pages are written to share/man/man1 in
# the build tree and installed under the prefix's man folder.
#
# A program gets its page when its target has the property PIVAREL_MAN_PAGE: its --help
# must print the layout HelpToMan.cmake reads, exit 0 and open no window (the build runs
# it without a display); app/CMakeLists.txt opts the editor in.
set(PIVAREL_MAN_PROGRAMS pivarel pivarel-render pivarel-thumbnailer)
foreach(program pivarel-render pivarel-thumbnailer)
  if(TARGET ${program})
    set_property(TARGET ${program} PROPERTY PIVAREL_MAN_PAGE ON)
  endif()
endforeach()

set(_man_programs "")
foreach(program ${PIVAREL_MAN_PROGRAMS})
  if(TARGET ${program})
    get_target_property(_wanted ${program} PIVAREL_MAN_PAGE)
    if(_wanted)
      list(APPEND _man_programs ${program})
    endif()
  endif()
endforeach()

string(REPLACE ";" "," _see_also "${_man_programs}")
set(_man_pages "")
foreach(program ${_man_programs})
  set(page ${PROJECT_BINARY_DIR}/share/man/man1/${program}.1)
  # The programs run without a display; a sanitizer build must not fail the page on
  # what the leak checker finds in libraries at exit.
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DVERSION=${PROJECT_VERSION}
            -DSEE_ALSO=${_see_also} -DOUTPUT=${page} -P ${CMAKE_CURRENT_LIST_DIR}/HelpToMan.cmake
    DEPENDS ${program} ${CMAKE_CURRENT_LIST_DIR}/HelpToMan.cmake
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND _man_pages ${page})
endforeach()
add_custom_target(pivarel_man_pages ALL DEPENDS ${_man_pages})
if(PIVAREL_PACKAGE_DEB)
  # Debian installs manual pages compressed, without a time stamp in the gzip header.
  find_program(PIVAREL_GZIP gzip REQUIRED)
  set(_compressed "")
  foreach(page ${_man_pages})
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${PIVAREL_GZIP} -9nc ${page} > ${page}.gz
      DEPENDS ${page}
      VERBATIM)
    list(APPEND _compressed ${page}.gz)
  endforeach()
  add_custom_target(pivarel_man_pages_gz ALL DEPENDS ${_compressed})
  install(FILES ${_compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
