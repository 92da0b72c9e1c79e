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
# EXCLUDE_FROM_ALL) that depends on every output. An output is rendered again when the
# design changes, when a picture or texture that the design reads changes
# (pivarel-render --list-dependencies writes them into a depfile at every render), and when
# pivarel-render itself changes. Renders of different commands run in parallel under Ninja
# or make -j. A file whose bytes a render leaves as they were keeps its time, so what is
# built from it is not built again; frame files that a smaller frame count no longer
# makes are removed.
#
# What pivarel-render will write and the frame facts are asked from it at configure time
# (pivarel-render --list-outputs --json -), without rendering, and kept on the target:
#   PIVAREL_OUTPUTS       every file (images, frame files and the JSON), for any OPTIONS
#   PIVAREL_FRAMES        the number of frames of an output
#   PIVAREL_FRAME_WIDTH, PIVAREL_FRAME_HEIGHT   the frame size of the first output (the
#                         first style at the first scale), in pixels
# so that a project reads them (get_target_property) for its own code, e.g. as compile
# definitions. The design is then a file of the configuration: CMake runs again when it
# changes. Targets that read the outputs depend on TARGET (add_dependencies).
#
# With several STYLES each style's files get "_<number>" before the extension, and the
# scale suffix comes after it (dial_3@2x.png). When the design is not there at configure
# time (made by the build), strips still know their files; "--type frames" and "--name"
# leave PIVAREL_OUTPUTS empty then, and no facts are kept.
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

# The file of each scale as pivarel-render names it: path itself at scale 1, the scale
# suffix before the extension at the others.
function(_pivarel_scaled_names path form scales out)
  set(names "")
  foreach(scale IN LISTS scales)
    if(scale EQUAL 1)
      list(APPEND names "${path}")
    else()
      _pivarel_scale_suffix("${form}" ${scale} scale_suffix)
      _pivarel_insert_before_extension("${path}" "${scale_suffix}" scaled)
      list(APPEND names "${scaled}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Asks pivarel-render what the run with args would write (--list-outputs, with the JSON
# on standard output), without rendering: *out_files the files, absolute; *out_facts the
# frame count and frame size of the first output. Both empty when it cannot tell (the
# renderer or the design is not there yet). The design then counts as a file of the
# configuration: when it changes, the outputs and facts are asked for again.
function(_pivarel_probe renderer design folders args out_files out_facts)
  set(${out_files} "" PARENT_SCOPE)
  set(${out_facts} "" PARENT_SCOPE)
  if(NOT EXISTS "${renderer}" OR NOT EXISTS "${design}")
    return()
  endif()
  foreach(folder IN LISTS folders)
    file(MAKE_DIRECTORY "${folder}")
  endforeach()
  execute_process(COMMAND "${renderer}" ${args} --list-outputs "${design}"
                  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE why)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pivarel_render: pivarel-render cannot render ${design} so: ${why}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${design}")
  string(JSON count LENGTH "${listed}" outputs)
  set(files "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file_count LENGTH "${listed}" outputs ${i} files)
    math(EXPR last_file "${file_count} - 1")
    foreach(j RANGE ${last_file})
      string(JSON file GET "${listed}" outputs ${i} files ${j})
      get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
      list(APPEND files "${file}")
    endforeach()
  endforeach()
  string(JSON frames GET "${listed}" frames)
  string(JSON width GET "${listed}" frameWidth)
  string(JSON height GET "${listed}" frameHeight)
  set(${out_files} "${files}" PARENT_SCOPE)
  set(${out_facts} "${frames};${width};${height}" PARENT_SCOPE)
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
  set(sheet_json FALSE)  # --json-format aseprite: one JSON file per scale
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
    if(option STREQUAL "--json-format=aseprite"
       OR (previous STREQUAL "--json-format" AND option STREQUAL "aseprite"))
      set(sheet_json TRUE)
    elseif(option MATCHES "^--json-format=" OR previous STREQUAL "--json-format")
      set(sheet_json FALSE)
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
  set(stamps "")
  set(first_facts "")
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
    # The outputs as pivarel-render names them: worked out here for strips, asked from
    # pivarel-render below (which also gives the frame facts).
    _pivarel_scaled_names("${style_output}" "${suffix_form}" "${scales}" files)
    set(probe_args ${render_args} ${arg_OPTIONS} --json - --json-format pivarel)
    if(arg_JSON)
      list(APPEND render_args --json "${style_json}")
    endif()
    list(APPEND render_args --quiet ${arg_OPTIONS})

    get_filename_component(output_folder "${style_output}" DIRECTORY)
    set(folders "${output_folder}")
    if(arg_JSON)
      get_filename_component(json_folder "${style_json}" DIRECTORY)
      list(APPEND folders "${json_folder}")
    endif()
    list(REMOVE_DUPLICATES folders)

    _pivarel_probe("${renderer}" "${design}" "${folders}" "${probe_args}" probed facts)
    if(probed)
      set(files ${probed})
      if(first_facts STREQUAL "")
        set(first_facts "${facts}")
      endif()
    elseif(stamped)
      message(WARNING "pivarel_render(${arg_TARGET}): pivarel-render could not list the outputs of "
                      "${design} (it is built later, or the design is made by the build): the "
                      "target's PIVAREL_OUTPUTS stays empty")
      set(files "")
    endif()
    if(arg_JSON AND sheet_json)
      # Each scale's strip has a JSON file of its own, named as its image is.
      _pivarel_scaled_names("${style_json}" "${suffix_form}" "${scales}" scaled_json)
      list(APPEND files ${scaled_json})
    elseif(arg_JSON)
      list(APPEND files "${style_json}")
    endif()

    set(step_dir "${CMAKE_CURRENT_BINARY_DIR}/pivarel_render")
    set(step_file "${step_dir}/${step_name}.cmake")
    set(depfile "${step_dir}/${step_name}.d")
    set(stamp "${step_dir}/${step_name}.stamp")
    # The whole invocation lives in a small script that is rewritten only when it
    # changes, so a changed option renders again and an unchanged configure does not.
    file(CONFIGURE OUTPUT "${step_file}" CONTENT
"include([==[${_PIVAREL_RENDER_STEP}]==])
pivarel_render_step(
  RENDERER [==[${renderer}]==]
  DESIGN [==[${design}]==]
  DEPFILE [==[${depfile}]==]
  STAMP [==[${stamp}]==]
  FOLDERS [==[${folders}]==]
  ARGS [==[${render_args}]==])
" @ONLY)
    # The stamp is the command's output: it is touched at every render, so the command
    # runs once per change. The images are by-products, written only when their bytes
    # change, so that what reads them is built again only then.
    add_custom_command(OUTPUT "${stamp}"
      BYPRODUCTS ${files}
      COMMAND "${CMAKE_COMMAND}" -P "${step_file}"
      DEPENDS "${design}" "${renderer}" "${step_file}" "${_PIVAREL_RENDER_STEP}"
      DEPFILE "${depfile}"
      COMMENT "Rendering ${design_name} (${step_name})"
      VERBATIM)
    list(APPEND stamps "${stamp}")
    list(APPEND all_outputs ${files})
  endforeach()

  set(all "ALL")
  if(arg_EXCLUDE_FROM_ALL)
    set(all "")
  endif()
  add_custom_target(${arg_TARGET} ${all} DEPENDS ${stamps})
  set_target_properties(${arg_TARGET} PROPERTIES PIVAREL_OUTPUTS "${all_outputs}")
  if(NOT first_facts STREQUAL "")
    list(GET first_facts 0 frames)
    list(GET first_facts 1 frame_width)
    list(GET first_facts 2 frame_height)
    set_target_properties(${arg_TARGET} PROPERTIES PIVAREL_FRAMES ${frames} PIVAREL_FRAME_WIDTH ${frame_width}
                                                   PIVAREL_FRAME_HEIGHT ${frame_height})
  endif()
endfunction()
