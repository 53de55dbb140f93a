# Installs the build into a scratch prefix, moves the tree elsewhere and checks
# that it still works there: the programs find their plug-ins, the desktop entry
# validates and both icons are in place.
#   cmake -DBUILD_DIR=<build> -DSCRATCH=<dir> -DVALIDATE=<desktop-file-validate> -P check_install.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH}/installed
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
file(RENAME ${SCRATCH}/installed ${SCRATCH}/moved)
set(tree ${SCRATCH}/moved)

execute_process(COMMAND ${tree}/bin/seamroad-trackgen --pieces 2
  WORKING_DIRECTORY ${SCRATCH} RESULT_VARIABLE result OUTPUT_VARIABLE road ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT road MATCHES "\"hash\"")
  message(FATAL_ERROR "the moved seamroad-trackgen did not make a road: ${result} ${error}")
endif()
if(EXISTS ${tree}/bin/seamroad)
  execute_process(COMMAND ${tree}/bin/seamroad --version RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the moved seamroad does not start")
  endif()
endif()

set(entry ${tree}/share/applications/seamroad.desktop)
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate refuses ${entry}: ${out}")
endif()
foreach(icon 48x48/apps/seamroad.png scalable/apps/seamroad.svg)
  if(NOT EXISTS ${tree}/share/icons/hicolor/${icon})
    message(FATAL_ERROR "icon missing from the installed tree: ${icon}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "the installed tree works after a move")
