# The track piece generator against the parts it cannot do without.
seamroad_bench(track_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/track_bench.cpp
  LIBS seamroad::track seamroad::random
  DEPENDS LibNoisePlugin_v2 MersenneTwisterPlugin_v1)
