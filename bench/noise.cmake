# The noise plug-in through GeneratePointsHeight against libnoise called directly.
seamroad_bench(noise_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/noise_bench.cpp
  LIBS seamroad::noise libnoise::libnoise
  DEPENDS LibNoisePlugin_v2)
