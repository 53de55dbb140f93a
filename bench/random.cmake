# The random plug-in through its binding: per-call overhead and table scaling.
seamroad_bench(random_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/random_bench.cpp
  LIBS seamroad::random
  DEPENDS MersenneTwisterPlugin_v1)
