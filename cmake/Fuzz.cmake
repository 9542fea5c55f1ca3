# Fuzz targets need clang's libFuzzer; they build in the clang tree
# (`cmake --preset clang`, -DBA_FUZZ=ON) beside its tests, and scripts/fuzz
# runs them; a g++ build skips them. The libraries under test get coverage
# instrumentation so the fuzzer can find new paths (the tests that link them
# run unchanged: the sanitizer runtime brings the coverage hooks).
option(BA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND BA_FUZZ)
  foreach(lib engine_core engine_io ba_saver)
    get_target_property(kind ${lib} TYPE)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  file(GLOB BA_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${BA_FUZZ_SOURCES})
    get_filename_component(n ${src} NAME_WE)
    add_executable(${n} ${src})
    # Only what the readers need: the save reader's the saver alone, the
    # asset readers' the toolkit (the random names) beside it.
    target_link_libraries(${n} PRIVATE ba_saver)
    if(n STREQUAL "asset_reader_fuzz")
      target_link_libraries(${n} PRIVATE ba_tools)
    endif()
    ba_target_defaults(${n})
    target_compile_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
endif()
