# The layer order, and a check of every layer's #include "<folder>/..." lines
# against it.
#
#   seamroad_check_layers(<source dir>)
#     a fatal error naming each file that includes a folder its layer may not:
#     one above it, one beside it, or one outside the layers (apps/, tests/, ...).
#   cmake -DSOURCE_DIR=<source dir> -P cmake/SeamroadLayers.cmake
#     the same check on its own (a test runs it, so that an include added after
#     configuring fails too).
#
# Each folder that builds a target names the folders right below it; a file may
# include its own folder and everything below it, transitively. A file belongs to
# the longest folder of the list its path starts with (framework/parameters/ is the
# framework, framework/engine_linker/ its own folder). Programs, tests, benchmarks
# and fuzz targets stand above every layer and are not checked. Each plug-in is a
# library of its own with nothing of the project below it.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The engine layer's rooms, in their order: each room may include the rooms
# before it and none after.
set(SEAMROAD_PLATFORM_ROOMS base math scene physics input render ui audio services app)
set(SEAMROAD_LAYER_FOLDERS "")
set(seamroad_room_below "")
foreach(room IN LISTS SEAMROAD_PLATFORM_ROOMS)
  list(APPEND SEAMROAD_LAYER_FOLDERS platform/${room})
  set(SEAMROAD_LAYER_BELOW_platform/${room} ${seamroad_room_below})
  set(seamroad_room_below platform/${room})
endforeach()
list(APPEND SEAMROAD_LAYER_FOLDERS
  framework framework/engine_linker
  random noise mesh track game
  plugins/libnoise plugins/mersenne_twister)
set(SEAMROAD_LAYER_BELOW_framework platform/base)
set(SEAMROAD_LAYER_BELOW_framework/engine_linker framework platform/ui)
set(SEAMROAD_LAYER_BELOW_random framework)
set(SEAMROAD_LAYER_BELOW_noise random platform/math)
set(SEAMROAD_LAYER_BELOW_mesh noise platform/scene)
set(SEAMROAD_LAYER_BELOW_track mesh)
set(SEAMROAD_LAYER_BELOW_game track framework/engine_linker platform/services)
set(SEAMROAD_LAYER_BELOW_plugins/libnoise "")
set(SEAMROAD_LAYER_BELOW_plugins/mersenne_twister "")
# Single headers a folder may include beyond its reach: the noise plug-in and its
# binding share the one plain C definition of the records they exchange.
set(SEAMROAD_LAYER_SHARED_plugins/libnoise noise/noise_wire.h)
# The tree's top folders: a quoted include starting with one of them is the
# project's own; any other ("imgui.h") is a library's and not checked.
set(SEAMROAD_TOP_FOLDERS platform framework random noise mesh track game plugins apps tests
  bench fuzz)

# The layer folder `path` lies in, or "" for none.
function(seamroad_layer_of path out)
  set(found "")
  foreach(folder IN LISTS SEAMROAD_LAYER_FOLDERS)
    string(LENGTH "${folder}" length)
    string(LENGTH "${found}" found_length)
    if(path MATCHES "^${folder}/" AND length GREATER found_length)
      set(found "${folder}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# `folder` and every folder below it.
function(seamroad_layer_reach folder out)
  set(reach ${folder})
  set(pending ${SEAMROAD_LAYER_BELOW_${folder}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND pending ${SEAMROAD_LAYER_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

function(seamroad_check_layers source_dir)
  set(patterns "")
  foreach(folder IN LISTS SEAMROAD_LAYER_FOLDERS)
    foreach(extension IN ITEMS h hpp c cpp inl)
      list(APPEND patterns ${source_dir}/${folder}/*.${extension})
    endforeach()
  endforeach()
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files RELATIVE ${source_dir} ${patterns})
  else()
    # A file added or removed configures again, and so is checked.
    file(GLOB_RECURSE files RELATIVE ${source_dir} CONFIGURE_DEPENDS ${patterns})
  endif()
  list(REMOVE_DUPLICATES files)
  list(SORT files)

  set(faults "")
  foreach(file IN LISTS files)
    seamroad_layer_of(${file} layer)
    seamroad_layer_reach(${layer} reach)
    file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      if(NOT included MATCHES "^([^/]+)/" OR NOT CMAKE_MATCH_1 IN_LIST SEAMROAD_TOP_FOLDERS)
        continue()
      endif()
      seamroad_layer_of(${included} target)
      if(included IN_LIST SEAMROAD_LAYER_SHARED_${layer})
        continue()
      endif()
      if(NOT target OR NOT target IN_LIST reach)
        string(REPLACE ";" ", " allowed "${reach}")
        string(APPEND faults "\n  ${file} includes \"${included}\" (${layer}/ may include ${allowed})")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Includes against the layer order (a layer includes only the layers "
      "below it):${faults}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source dir> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  seamroad_check_layers(${SOURCE_DIR})
endif()
