# pivarel_copy_files(TARGET DESTINATION WHAT FILE...)
# Adds TARGET (built by default) that copies each FILE into the folder DESTINATION of the
# build tree, again whenever that file changes; WHAT names the files in the build's log.
function(pivarel_copy_files target destination what)
  set(outputs "")
  foreach(src ${ARGN})
    get_filename_component(name ${src} NAME)
    set(out ${destination}/${name})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
        # An unchanged copy keeps its older time, and would be copied on every build.
        COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${out}
        DEPENDS ${src}
        COMMENT "Copying ${what} ${name}")
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
