# The renderer in the offscreen GL context: a frame of 60 road pieces against
# a frame that only clears the screen, at 1280×720; and the whole game frame at
# 1280×720 and 1080×2340 against a clear-only frame of the same window.
seamroad_bench(gfx_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gfx_bench.cpp
  LIBS seamroad::platform_app seamroad::game
  DEPENDS LibNoisePlugin_v2 MersenneTwisterPlugin_v1)
