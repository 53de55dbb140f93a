# The libraries of the browser build, compiled with emscripten from Debian's
# source packages (the versions the desktop links), under the target names the
# desktop build finds them by. scripts/web unpacks the packages into
# SEAMROAD_WEB_SOURCES (one folder per package: libsdl2, bullet, imgui,
# meshoptimizer, libnoise) and stages the header-only libraries of the
# installed -dev packages into SEAMROAD_WEB_HEADERS (nlohmann/, glm/, stb/,
# tiny_gltf.h, CLI/), since /usr/include itself would shadow emscripten's own
# C library headers.
#
# Only the parts the game uses are built: SDL2 with its emscripten video, audio
# and joystick backends; Bullet's LinearMath, BulletCollision and
# BulletDynamics; Dear ImGui's core with its SDL2 and OpenGL 3 (ES 3) backends;
# libnoise without its Windows folder.
set(SEAMROAD_WEB_SOURCES "" CACHE PATH "The unpacked source packages of the browser build")
set(SEAMROAD_WEB_HEADERS "" CACHE PATH "The staged header-only libraries of the browser build")
foreach(package IN ITEMS libsdl2 bullet imgui meshoptimizer libnoise)
  if(NOT EXISTS ${SEAMROAD_WEB_SOURCES}/${package})
    message(FATAL_ERROR "the browser build needs the unpacked source package ${package} in "
      "SEAMROAD_WEB_SOURCES (\"${SEAMROAD_WEB_SOURCES}\"); scripts/web prepares it")
  endif()
endforeach()

# find_package() of these packages finds the targets made here: each gets a
# package file that only says it is found.
foreach(package IN ITEMS nlohmann_json meshoptimizer SDL2)
  set(config ${CMAKE_BINARY_DIR}/web-deps/packages/${package})
  file(WRITE ${config}/${package}Config.cmake
    "# The browser build makes this package's targets (cmake/SeamroadWebDeps.cmake).\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endforeach()

# A dependency's own code is not held to the project's warnings.
function(seamroad_web_dependency target)
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  target_compile_options(${target} PRIVATE -w)
endfunction()

# On the desktop these headers are in the compiler's default path; so they are
# here, for every target.
include_directories(SYSTEM ${SEAMROAD_WEB_HEADERS})
add_library(seamroad_web_headers INTERFACE)
target_include_directories(seamroad_web_headers SYSTEM INTERFACE ${SEAMROAD_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS seamroad_web_headers)

# SDL2: its own CMake build, static, without the parts a browser lacks.
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_SDL2MAIN ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "" FORCE)
foreach(part IN ITEMS HAPTIC SENSOR HIDAPI POWER LOCALE MISC THREADS PTHREADS)
  set(SDL_${part} OFF CACHE BOOL "" FORCE)
endforeach()
add_subdirectory(${SEAMROAD_WEB_SOURCES}/libsdl2 ${CMAKE_BINARY_DIR}/web-deps/sdl2 EXCLUDE_FROM_ALL)
seamroad_web_dependency(SDL2-static)
# Its headers are a library's, held to no warnings of ours.
set_target_properties(SDL2-static PROPERTIES SYSTEM ON)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2-static)
endif()

# Bullet: the three libraries the physics room links, as one archive.
set(bullet_src ${SEAMROAD_WEB_SOURCES}/bullet/src)
file(GLOB_RECURSE bullet_sources
  ${bullet_src}/LinearMath/*.cpp ${bullet_src}/BulletCollision/*.cpp
  ${bullet_src}/BulletDynamics/*.cpp)
list(FILTER bullet_sources EXCLUDE REGEX "/TaskScheduler/")
add_library(seamroad_web_bullet STATIC ${bullet_sources})
target_include_directories(seamroad_web_bullet SYSTEM PUBLIC ${bullet_src})
seamroad_web_dependency(seamroad_web_bullet)
foreach(name IN ITEMS LinearMath BulletCollision BulletDynamics)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE seamroad_web_bullet)
endforeach()
set(SEAMROAD_BULLET_INCLUDE_DIR ${bullet_src})

# meshoptimizer
file(GLOB meshoptimizer_sources ${SEAMROAD_WEB_SOURCES}/meshoptimizer/src/*.cpp)
add_library(seamroad_web_meshoptimizer STATIC ${meshoptimizer_sources})
target_include_directories(seamroad_web_meshoptimizer SYSTEM PUBLIC
  ${SEAMROAD_WEB_SOURCES}/meshoptimizer/src)
seamroad_web_dependency(seamroad_web_meshoptimizer)
add_library(meshoptimizer::meshoptimizer ALIAS seamroad_web_meshoptimizer)

# libnoise, included as <libnoise/noise.h> as Debian installs it.
set(libnoise_src ${SEAMROAD_WEB_SOURCES}/libnoise/noise/src)
file(GLOB_RECURSE libnoise_sources ${libnoise_src}/*.cpp)
list(FILTER libnoise_sources EXCLUDE REGEX "/win32/")
add_library(seamroad_web_libnoise STATIC ${libnoise_sources})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-deps/include)
file(CREATE_LINK ${libnoise_src} ${CMAKE_BINARY_DIR}/web-deps/include/libnoise SYMBOLIC)
target_include_directories(seamroad_web_libnoise SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/web-deps/include)
seamroad_web_dependency(seamroad_web_libnoise)
add_library(libnoise::libnoise ALIAS seamroad_web_libnoise)

# Dear ImGui and its backends. Debian's stb is a library; here its two parts the
# engine calls (PNG writing, font rasterising) are compiled from its headers.
set(imgui_src ${SEAMROAD_WEB_SOURCES}/imgui)
add_library(seamroad_web_imgui STATIC
  ${imgui_src}/imgui.cpp ${imgui_src}/imgui_draw.cpp ${imgui_src}/imgui_tables.cpp
  ${imgui_src}/imgui_widgets.cpp)
target_include_directories(seamroad_web_imgui SYSTEM PUBLIC ${imgui_src})
seamroad_web_dependency(seamroad_web_imgui)
add_library(PkgConfig::IMGUI ALIAS seamroad_web_imgui)
set(IMGUI_BACKEND_SOURCES ${imgui_src}/backends)
set(IMGUI_BACKEND_HEADERS ${imgui_src}/backends)
file(WRITE ${CMAKE_BINARY_DIR}/web-deps/stb_parts.c
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(seamroad_web_stb STATIC ${CMAKE_BINARY_DIR}/web-deps/stb_parts.c)
target_include_directories(seamroad_web_stb SYSTEM PUBLIC ${SEAMROAD_WEB_HEADERS}/stb)
seamroad_web_dependency(seamroad_web_stb)
add_library(PkgConfig::STB ALIAS seamroad_web_stb)

# The browser binds the GL functions at link time: nothing stands for libepoxy.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
