# Libraries of the field, all from Debian's packages (see scripts/setup); the
# WebAssembly build takes them from their sources instead.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf QUIET)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# tweeny and Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(SDL2_IMAGE_LIB SDL2_image REQUIRED)
find_path(SDL2_IMAGE_INCLUDE_DIR SDL2/SDL_image.h REQUIRED)

add_library(ba_third_core INTERFACE)
target_include_directories(ba_third_core SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
target_link_libraries(ba_third_core INTERFACE nlohmann_json::nlohmann_json SQLite::SQLite3 Threads::Threads)

add_library(ba_third_crypto INTERFACE)
target_link_libraries(ba_third_crypto INTERFACE OpenSSL::Crypto)

add_library(ba_third_recast INTERFACE)
target_include_directories(ba_third_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
# Order matters for static linking: the crowd needs Detour, Detour nothing.
target_link_libraries(ba_third_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

add_library(ba_third_sdl INTERFACE)
target_include_directories(ba_third_sdl SYSTEM INTERFACE ${SDL2_IMAGE_INCLUDE_DIR})
if(TARGET SDL2_ttf::SDL2_ttf)
  target_link_libraries(ba_third_sdl INTERFACE SDL2::SDL2 SDL2_ttf::SDL2_ttf ${SDL2_IMAGE_LIB})
else()
  target_link_libraries(ba_third_sdl INTERFACE SDL2::SDL2 SDL2_ttf ${SDL2_IMAGE_LIB})
endif()
