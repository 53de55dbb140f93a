# One fixed physics step on a road of mesh pieces: the broad phase must keep far
# pieces free.
seamroad_bench(physics_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
  LIBS seamroad::platform_physics)
