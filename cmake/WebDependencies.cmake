# The libraries of the field for the WebAssembly build (emcmake): built from
# their sources by scripts/web-libs into BA_WASM_PREFIX; nlohmann-json and
# tweeny are the desktop's headers, copied aside so the host's /usr/include
# never enters a wasm compile. Defines the same ba_third_* targets as the
# desktop, so the libraries of the game build unchanged.
set(BA_WASM_PREFIX "" CACHE PATH "Folder with the libraries built for WebAssembly (scripts/web-libs prints it)")
if(NOT BA_WASM_PREFIX OR NOT EXISTS "${BA_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BA_WASM_PREFIX must name the folder scripts/web-libs built (got \"${BA_WASM_PREFIX}\"); scripts/web sets it")
endif()

# Exceptions are off by default in emscripten; the game catches a few.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(BA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(header nlohmann/json.hpp tweeny/tweeny.h)
  get_filename_component(dir ${header} DIRECTORY)
  find_path(BA_HOST_${dir}_DIR ${header} PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT BA_HOST_${dir}_DIR)
    message(FATAL_ERROR "${header} not found on this machine (packages nlohmann-json3-dev, libtweeny-dev)")
  endif()
  file(COPY ${BA_HOST_${dir}_DIR}/${dir} DESTINATION ${BA_HOST_HEADERS})
endforeach()

set(lib ${BA_WASM_PREFIX}/lib)
add_library(ba_third_core INTERFACE)
target_include_directories(ba_third_core SYSTEM INTERFACE ${BA_HOST_HEADERS})

# engine/io: the cipher and the stored preferences.
add_library(ba_third_io INTERFACE)
target_include_directories(ba_third_io SYSTEM INTERFACE ${BA_WASM_PREFIX}/include)
target_link_libraries(ba_third_io INTERFACE ${lib}/libcrypto.a ${lib}/libsqlite3.a)

add_library(ba_third_recast INTERFACE)
target_include_directories(ba_third_recast SYSTEM INTERFACE ${BA_WASM_PREFIX}/include)
target_link_libraries(ba_third_recast INTERFACE ${lib}/libDetourCrowd.a ${lib}/libDetour.a ${lib}/libRecast.a)

add_library(ba_third_sdl INTERFACE)
target_include_directories(ba_third_sdl SYSTEM INTERFACE ${BA_WASM_PREFIX}/include ${BA_WASM_PREFIX}/include/SDL2)
target_link_libraries(ba_third_sdl INTERFACE ${lib}/libSDL2_ttf.a ${lib}/libfreetype.a ${lib}/libSDL2_image.a
  ${lib}/libSDL2_mixer.a ${lib}/libSDL2.a)
target_compile_definitions(ba_third_sdl INTERFACE BA_HAVE_SDL_MIXER=1)
unset(lib)
