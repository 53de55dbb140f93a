# Checks that the noise plug-in exports exactly its six entries.
#   cmake -DLIBRARY=<path> -DNM=<nm> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected AddGenerator AddModule ClearModules GeneratePoints RemoveAllGenerators RemoveGenerator)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exported: ${names}\nexpected exactly: ${expected}")
endif()
message(STATUS "exports exactly: ${names}")
