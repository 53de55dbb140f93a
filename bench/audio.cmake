# The mixer with the game's own sounds: one second of the run's mix.
seamroad_bench(audio_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_bench.cpp
  LIBS seamroad::game)
