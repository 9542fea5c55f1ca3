# Fuzz targets need clang's libFuzzer; they are built by scripts/fuzz in a
# separate clang build tree, and skipped in a g++ build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND BA_FUZZ)
  file(GLOB BA_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*.cpp)
  foreach(src ${BA_FUZZ_SOURCES})
    get_filename_component(n ${src} NAME_WE)
    add_executable(${n} ${src})
    target_link_libraries(${n} PRIVATE ba_all)
    target_compile_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${n} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_include_directories(${n} PRIVATE ${PROJECT_SOURCE_DIR})
  endforeach()
endif()
