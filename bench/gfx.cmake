# The renderer in the offscreen GL context: a frame of 60 road pieces against
# a frame that only clears the screen, at 1280×720.
seamroad_bench(gfx_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gfx_bench.cpp
  LIBS seamroad::platform_gfx)
