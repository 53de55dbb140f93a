# The browser build of a program: its module (seamroad.js, seamroad.wasm), its
# assets (seamroad.data) and the page around it, all in build/web/.
#
#   seamroad_web_page(<program>)
#     links the plug-ins into <program> with their registrations, sets the
#     browser's link options and adds the target seamroad_web that fills
#     build/web/ from apps/<program>/web/.
function(seamroad_web_page program)
  get_property(plugins GLOBAL PROPERTY SEAMROAD_LINKED_PLUGINS)
  foreach(plugin IN LISTS plugins)
    target_sources(${program} PRIVATE ${CMAKE_BINARY_DIR}/linked-plugins/${plugin}_register.cpp)
    target_link_libraries(${program} PRIVATE ${plugin})
  endforeach()
  # The digest of the first pieces (?digest) is the road seamroad-trackgen makes.
  target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/apps/trackgen/road_sampler.cpp)
  target_link_libraries(${program} PRIVATE seamroad_web_headers)

  file(WRITE ${CMAKE_BINARY_DIR}/web-js-helpers.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(page ${PROJECT_SOURCE_DIR}/build/web)
  if(SEAMROAD_WEB_OUTPUT)
    set(page ${SEAMROAD_WEB_OUTPUT})
  endif()
  # The UI font, at the path the desktop loads it from.
  set(font /usr/share/fonts/opentype/inter/Inter-SemiBold.otf)
  target_link_options(${program} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,ENV
    -lidbfs.js
    # SDL's audio backend calls two of emscripten's JavaScript helpers (named
    # in a file: a '$' would not survive the build tool's quoting).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-js-helpers.json
    --preload-file ${font}@${font})
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX ".js")
  set(web_dir ${PROJECT_SOURCE_DIR}/apps/${program}/web)
  file(GLOB web_files CONFIGURE_DEPENDS ${web_dir}/*)
  add_custom_target(seamroad_web ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_files} ${page}
    DEPENDS ${program} ${web_files}
    COMMENT "the page in ${page}")
endfunction()
