# Whole-game frames headless: the game scene with its road of 60 live pieces,
# physics on, rendering off.
seamroad_bench(game_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_bench.cpp
  LIBS seamroad::game seamroad::track
  DEPENDS LibNoisePlugin_v2 MersenneTwisterPlugin_v1)
