# Fuzz targets need clang's libFuzzer; scripts/fuzz builds them in a separate
# clang build tree (-DBA_FUZZ=ON); a g++ build skips them. The libraries under
# test get coverage instrumentation so the fuzzer can find new paths.
option(BA_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND BA_FUZZ)
  # fuzz/compat supplies <source_location> where clang's own support is missing.
  # The warning set is tuned for g++; in this clang-only tree a clang-only
  # warning must not stop the run (the g++ builds keep warnings as errors).
  foreach(lib engine_core engine_io engine_physics engine_nav engine_render engine_input engine_ui ba_saver)
    if(TARGET ${lib})
      get_target_property(kind ${lib} TYPE)
      if(NOT kind STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${lib} PRIVATE -Wno-error -Wno-unknown-warning-option)
        target_include_directories(${lib} SYSTEM BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/compat)
        if(lib STREQUAL "engine_io" OR lib STREQUAL "ba_saver")
          target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
        endif()
      endif()
    endif()
  endforeach()
  file(GLOB BA_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${BA_FUZZ_SOURCES})
    get_filename_component(n ${src} NAME_WE)
    add_executable(${n} ${src})
    # Only what the readers need, so a half-built game library elsewhere
    # never stops the fuzz run.
    target_link_libraries(${n} PRIVATE ba_saver)
    target_compile_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined -Wno-error -Wno-unknown-warning-option)
    target_link_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_include_directories(${n} SYSTEM BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/compat)
    target_include_directories(${n} PRIVATE ${PROJECT_SOURCE_DIR})
  endforeach()
endif()
