# Helpers that give every target of the project the same shape.
#
#   seamroad_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
#     a static library seamroad_<name> with the alias seamroad::<name>; the
#     project root is its include root ("framework/vp_object.h").
#   seamroad_test(<name> SOURCES ... LIBS ... [THREADS] [TIMEOUT s])
#     one GoogleTest binary; each test case becomes a ctest entry. THREADS
#     adds the binary to the thread_tests target and the "threads" label,
#     which the tsan preset builds and runs.
#   seamroad_warnings(<target>)
#     the project's warning set.

function(seamroad_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wpedantic)
endfunction()

function(seamroad_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(seamroad_${name} STATIC ${ARG_SOURCES})
  add_library(seamroad::${name} ALIAS seamroad_${name})
  target_include_directories(seamroad_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(seamroad_${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  seamroad_warnings(seamroad_${name})
endfunction()

if(NOT TARGET thread_tests)
  add_custom_target(thread_tests)
endif()

function(seamroad_test name)
  cmake_parse_arguments(ARG "THREADS" "TIMEOUT" "SOURCES;LIBS;DEPENDS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  seamroad_warnings(${name})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  # One label per binary: a list would be split into separate property arguments.
  set(label ${name})
  if(ARG_THREADS)
    set(label threads)
    add_dependencies(thread_tests ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${label}
      # The programs a test starts keep their log files in the build tree.
      ENVIRONMENT XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state)
endfunction()
