# Checks that a program finds its plug-ins only beside itself: its RUNPATH is
# exactly $ORIGIN (no relative or empty entry, which would make the loader search
# the current directory) and it carries no old-style RPATH.
#   cmake -DREADELF=<readelf> -DPROGRAM=<path> -P check_runpath.cmake
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
if(dynamic MATCHES "\\(RPATH\\)")
  message(FATAL_ERROR "${PROGRAM} carries an RPATH entry; only RUNPATH $ORIGIN is allowed")
endif()
string(REGEX MATCH "\\(RUNPATH\\)[^\n]*\\[([^]]*)\\]" found "${dynamic}")
if(NOT found)
  message(FATAL_ERROR "${PROGRAM} has no RUNPATH; it would not find its plug-ins beside it")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "$ORIGIN")
  message(FATAL_ERROR "${PROGRAM} RUNPATH is '${CMAKE_MATCH_1}', expected exactly '$ORIGIN'")
endif()
message(STATUS "${PROGRAM}: RUNPATH $ORIGIN")
