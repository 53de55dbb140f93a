# The browser build's plug-ins: each a static library linked into the page's
# module, with a table of its entries that the dynamic loader finds by the
# plug-in's name (platform/dynamic_library_linked.cpp).
#
#   seamroad_linked_plugins_prepare(<plugin dirs>)
#     reads every plug-in's exports.map; a name two plug-ins export is given the
#     plug-in's name as a prefix inside its library, so that both link together.
#   seamroad_linked_plugin(<name> ENTRIES <entries source> SOURCES ... LIBS ...)
#     the library <name> with the table <name>_linked_entries, and the source
#     that registers it, appended to the global property SEAMROAD_LINKED_PLUGINS.

# The names in the global: part of a version script.
function(seamroad_exported_names map out)
  file(READ ${map} text)
  string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" text "${text}")
  if(NOT text MATCHES "global:([^}]*)local:")
    message(FATAL_ERROR "${map}: no global: list of entries before local:")
  endif()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${CMAKE_MATCH_1}")
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(seamroad_linked_plugins_prepare)
  set(seen "")
  set(shared "")
  foreach(dir IN LISTS ARGN)
    seamroad_exported_names(${dir}/exports.map names)
    foreach(name IN LISTS names)
      if(name IN_LIST seen)
        list(APPEND shared ${name})
      endif()
      list(APPEND seen ${name})
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY SEAMROAD_SHARED_ENTRY_NAMES ${shared})
endfunction()

function(seamroad_linked_plugin name)
  cmake_parse_arguments(ARG "" "ENTRIES" "SOURCES;LIBS" ${ARGN})
  seamroad_exported_names(${CMAKE_CURRENT_SOURCE_DIR}/exports.map names)
  get_property(shared GLOBAL PROPERTY SEAMROAD_SHARED_ENTRY_NAMES)
  set(out ${CMAKE_BINARY_DIR}/linked-plugins)
  set(text "// Made by cmake/SeamroadLinkedPlugins.cmake: ${name}'s entries and their table.\n")
  foreach(entry IN LISTS names)
    if(entry IN_LIST shared)
      string(APPEND text "#define ${entry} ${name}_${entry}\n")
    endif()
  endforeach()
  string(APPEND text "#include \"${ARG_ENTRIES}\"\n\n"
    "struct ${name}_LinkedEntry {\n    const char* name;\n    void* address;\n};\n"
    "extern \"C\" const ${name}_LinkedEntry ${name}_linked_entries[] = {\n")
  foreach(entry IN LISTS names)
    string(APPEND text "    {\"${entry}\", reinterpret_cast<void*>(&${entry})},\n")
  endforeach()
  string(APPEND text "    {nullptr, nullptr}};\n")
  file(WRITE ${out}/${name}_entries.cpp "${text}")
  add_library(${name} STATIC ${ARG_SOURCES} ${out}/${name}_entries.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  seamroad_warnings(${name})

  file(WRITE ${out}/${name}_register.cpp
    "// Made by cmake/SeamroadLinkedPlugins.cmake: ${name} registered by its name.\n"
    "#include \"platform/base/dynamic_library.h\"\n\n"
    "extern \"C\" const platform::LinkedEntry ${name}_linked_entries[];\n\n"
    "namespace {\n"
    "const bool registered = (platform::RegisterLinkedLibrary(\"${name}\", "
    "${name}_linked_entries), true);\n"
    "}  // namespace\n")
  set_property(GLOBAL APPEND PROPERTY SEAMROAD_LINKED_PLUGINS ${name})
endfunction()
