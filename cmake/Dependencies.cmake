# Libraries of the field, all from Debian's packages (see scripts/setup). Each
# is required only by what is switched on: GoogleTest with BA_BUILD_TESTS,
# Google Benchmark with BA_BUILD_BENCH, SDL2 (with SDL2_ttf and SDL2_image)
# only by the window front end, the game executable and their tests; CLI11
# only by the game executable. The WebAssembly build takes them from their
# sources instead (cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
if(BA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# tweeny and Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

add_library(ba_third_core INTERFACE)
target_include_directories(ba_third_core SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
target_link_libraries(ba_third_core INTERFACE nlohmann_json::nlohmann_json Threads::Threads)

# engine/io: the cipher and the stored preferences.
add_library(ba_third_io INTERFACE)
target_link_libraries(ba_third_io INTERFACE OpenSSL::Crypto SQLite::SQLite3)

add_library(ba_third_recast INTERFACE)
target_include_directories(ba_third_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
# Order matters for static linking: the crowd needs Detour, Detour nothing.
target_link_libraries(ba_third_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# libedit (BSD line editing) for the console's terminal prompt; optional.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LIBEDIT QUIET IMPORTED_TARGET libedit)
endif()
if(TARGET PkgConfig::LIBEDIT)
  add_library(ba_third_libedit INTERFACE)
  target_link_libraries(ba_third_libedit INTERFACE PkgConfig::LIBEDIT)
else()
  message(STATUS "libedit not found: buffarena console reads standard input without a prompt")
endif()

# libcurl sends analytics to a collector, and sd-bus (libsystemd) talks to
# the desktop's notification service (native builds; a page has its own).
if(NOT EMSCRIPTEN)
  find_package(CURL REQUIRED)
  add_library(ba_third_curl INTERFACE)
  target_link_libraries(ba_third_curl INTERFACE CURL::libcurl)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDBUS REQUIRED IMPORTED_TARGET libsystemd)
  add_library(ba_third_sdbus INTERFACE)
  target_link_libraries(ba_third_sdbus INTERFACE PkgConfig::SDBUS)
endif()

find_package(SDL2 QUIET)
find_package(SDL2_ttf QUIET)
find_library(SDL2_TTF_LIB SDL2_ttf)
find_library(SDL2_IMAGE_LIB SDL2_image)
find_path(SDL2_IMAGE_INCLUDE_DIR SDL2/SDL_image.h)
if(TARGET SDL2::SDL2 AND (TARGET SDL2_ttf::SDL2_ttf OR SDL2_TTF_LIB) AND SDL2_IMAGE_LIB AND SDL2_IMAGE_INCLUDE_DIR)
  add_library(ba_third_sdl INTERFACE)
  target_include_directories(ba_third_sdl SYSTEM INTERFACE ${SDL2_IMAGE_INCLUDE_DIR})
  if(TARGET SDL2_ttf::SDL2_ttf)
    target_link_libraries(ba_third_sdl INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf ${SDL2_IMAGE_LIB})
  else()
    target_link_libraries(ba_third_sdl INTERFACE SDL2::SDL2 ${SDL2_TTF_LIB} ${SDL2_IMAGE_LIB})
  endif()
  # Sound is optional per platform: without SDL2_mixer the window is silent.
  find_library(SDL2_MIXER_LIB SDL2_mixer)
  find_path(SDL2_MIXER_INCLUDE_DIR SDL2/SDL_mixer.h)
  if(SDL2_MIXER_LIB AND SDL2_MIXER_INCLUDE_DIR)
    target_include_directories(ba_third_sdl SYSTEM INTERFACE ${SDL2_MIXER_INCLUDE_DIR})
    target_link_libraries(ba_third_sdl INTERFACE ${SDL2_MIXER_LIB})
    target_compile_definitions(ba_third_sdl INTERFACE BA_HAVE_SDL_MIXER=1)
  else()
    message(STATUS "SDL2_mixer not found: the window plays no sound (install libsdl2-mixer-dev)")
  endif()
else()
  message(STATUS "SDL2, SDL2_ttf or SDL2_image not found: the window front end (platform/sdl), "
                 "the game executable and their tests and benchmarks are left out")
endif()

# CLI11 (header-only) parses the game executable's command line.
if(TARGET ba_third_sdl)
  find_package(CLI11 2 REQUIRED)
  add_library(ba_third_cli INTERFACE)
  target_link_libraries(ba_third_cli INTERFACE CLI11::CLI11)
endif()
