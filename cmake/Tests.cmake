# Every folder under tests/ that holds .cpp files becomes one test program,
# test_<folder path with _>, linked against the library it mirrors.
include(GoogleTest)
file(GLOB_RECURSE BA_TEST_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.cpp)
set(BA_TEST_DIRS "")
foreach(f ${BA_TEST_FILES})
  get_filename_component(d ${f} DIRECTORY)
  list(APPEND BA_TEST_DIRS ${d})
endforeach()
list(REMOVE_DUPLICATES BA_TEST_DIRS)
# tests/common is shared by the programs, not one of them.
list(REMOVE_ITEM BA_TEST_DIRS ${PROJECT_SOURCE_DIR}/tests/common)

# A full disk on demand (tests/common/file_write_fault.h): every test program
# links the wrappers, and the linker sends the project's own calls of these
# system functions to them. Shipped programs call the system directly.
add_library(ba_test_faults OBJECT ${PROJECT_SOURCE_DIR}/tests/common/file_write_fault.cpp)
target_include_directories(ba_test_faults PRIVATE ${PROJECT_SOURCE_DIR})
ba_target_defaults(ba_test_faults)
set(BA_TEST_WRAPPED mkostemp open write fsync close rename)
list(TRANSFORM BA_TEST_WRAPPED PREPEND "LINKER:--wrap=" OUTPUT_VARIABLE BA_TEST_WRAP_FLAGS)
# What a test folder includes beyond the library it mirrors (a folder whose
# tests include only that library needs no line). A missing entry shows as
# an undefined reference when the test program links.
set(BA_TEST_ALSO_console     ba_match)
set(BA_TEST_ALSO_headless    platform_sdk)
set(BA_TEST_ALSO_looks       platform_boot platform_headless platform_sdl)  # pictures of the real game
set(BA_TEST_ALSO_otlp      engine_io)
set(BA_TEST_ALSO_mix         platform_boot platform_headless platform_sdl)  # its recorded sound
set(BA_TEST_ALSO_match       ba_scenes)
set(BA_TEST_ALSO_profile     ba_scenes ba_progression)
set(BA_TEST_ALSO_progression ba_scenes)
set(BA_TEST_ALSO_scenes      platform_boot platform_sdl ba_joypad ba_console ba_services)
set(BA_TEST_ALSO_services    platform_sdk)

foreach(d ${BA_TEST_DIRS})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${d})
  if(rel STREQUAL "sdl" AND NOT TARGET platform_sdl)
    continue()  # no SDL: nothing to test there
  endif()
  if(rel STREQUAL "app" AND NOT TARGET ba_app)
    continue()  # no game executable, no command line
  endif()
  string(REPLACE "/" "_" tname "test_${rel}")
  file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
  add_executable(${tname} ${srcs})
  # Each program links the library its folder mirrors (engine_<piece>,
  # ba_<folder>, platform_<folder>) and the libraries of the other headers
  # its tests include (BA_TEST_ALSO_<folder> below); their own dependencies
  # come with them. An edit then rebuilds only the programs that can see it.
  string(REPLACE "/" "_" libname "${rel}")
  set(libs "")
  if(rel STREQUAL "app")
    set(libs ba_app)
  elseif(TARGET ${libname})
    set(libs ${libname})
  elseif(TARGET ba_${libname})
    set(libs ba_${libname})
  elseif(TARGET platform_${libname})
    set(libs platform_${libname})
  endif()
  foreach(lib ${BA_TEST_ALSO_${libname}})
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  if(NOT libs)
    set(libs engine_core)  # tests/compat: the standard library's gaps, and the core's use of them
  endif()
  target_link_libraries(${tname} PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
  target_sources(${tname} PRIVATE $<TARGET_OBJECTS:ba_test_faults>)
  target_link_options(${tname} PRIVATE ${BA_TEST_WRAP_FLAGS})
  target_compile_definitions(${tname} PRIVATE BA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  ba_target_defaults(${tname})
  # Test suites named Window... open a real window: they carry the label
  # window, which scripts/test runs on a private X server.
  gtest_discover_tests(${tname} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    TEST_FILTER "-Window*"
    PROPERTIES ENVIRONMENT "BA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${tname} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    TEST_FILTER "Window*"
    PROPERTIES ENVIRONMENT "BA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS window)
endforeach()

# The command line, driven as a user drives it.
if(TARGET buffarena)
  add_test(NAME app_cli COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/cli_test.sh $<TARGET_FILE:buffarena> ${PROJECT_VERSION})
  set_tests_properties(app_cli PROPERTIES TIMEOUT 600)
  # What a user hands the program (assets, save files, keys, output paths) never crashes it or
  # touches anything outside its folders.
  add_test(NAME app_hostile_input COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/hostile_input_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(app_hostile_input PROPERTIES TIMEOUT 600)
  # A really full and a read-only file system (a tmpfs; skipped unless root).
  # The lab's shards, merge, stop and resume through the real binary.
  add_test(NAME app_balance_cli COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/balance_cli_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(app_balance_cli PROPERTIES TIMEOUT 900)
  # A one-node Slurm cluster on localhost plays a sharded run (skipped
  # without slurm-wlm and munge, or without root).
  add_test(NAME cluster_slurm COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cluster/slurm_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(cluster_slurm PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77 LABELS cluster)
  # The player's last ten matches kept as replays, each of which plays again.
  add_test(NAME app_player_replays COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/player_replays_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(app_player_replays PROPERTIES TIMEOUT 600)
  add_test(NAME app_full_disk COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/full_disk_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(app_full_disk PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME app_docs COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/app/docs_test.py
    $<TARGET_FILE:buffarena> ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  add_test(NAME app_cli_window COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/window_cli_test.sh $<TARGET_FILE:buffarena>)
  set_tests_properties(app_cli_window PROPERTIES LABELS window SKIP_RETURN_CODE 77 TIMEOUT 300)
  # Every public static field of the game, found in its headers, read through "ggv".
  add_test(NAME console_ggv_statics COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/console/ggv_statics_test.py
    --buffarena $<TARGET_FILE:buffarena> --source-dir ${PROJECT_SOURCE_DIR})
  set_tests_properties(console_ggv_statics PROPERTIES TIMEOUT 300)
  # The installed program, and the Debian package on a fresh Debian root
  # (a package of a sanitizer build is no package to ship).
  add_test(NAME install_tree COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install_tree PROPERTIES TIMEOUT 300)
  if(NOT BA_SANITIZE AND NOT EMSCRIPTEN)
    add_test(NAME install_deb COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/deb_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(install_deb PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 1200 RUN_SERIAL ON)
  endif()
  # The console's terminal prompt, typed into through a pseudo-terminal.
  if(TARGET ba_third_libedit)
    add_test(NAME console_prompt COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/console/console_prompt_test.py
      --buffarena $<TARGET_FILE:buffarena>)
    set_tests_properties(console_prompt PROPERTIES TIMEOUT 600 LABELS interactive)
  endif()
endif()

# The include graph against the layer table of docs/architecture.md, and the
# checker itself against small trees with known faults.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/layers/check_layers.py
  --root ${PROJECT_SOURCE_DIR})
add_test(NAME layers_checker COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/layers/check_layers_test.py)
# Every runner (app, platform, bench, tests) builds its game session through
# platform/boot's GameSession, never by hand; and that checker against trees with known faults.
add_test(NAME sessions COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/layers/check_sessions.py
  --root ${PROJECT_SOURCE_DIR})
add_test(NAME sessions_checker COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/layers/check_sessions_test.py)
# A game file's preprocessed size with this build's flags: the engine headers
# it includes keep the standard library they do not need out; and that
# checker against a one-file build.
add_test(NAME preprocessed_size COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/layers/check_preprocessed.py
  --compile-commands ${CMAKE_BINARY_DIR}/compile_commands.json --source src/match/buff_area.cpp --limit 40000)
add_test(NAME preprocessed_size_checker COMMAND ${Python3_EXECUTABLE} -B
  ${PROJECT_SOURCE_DIR}/tests/layers/check_preprocessed_test.py)
set_tests_properties(layers layers_checker sessions sessions_checker preprocessed_size preprocessed_size_checker
  PROPERTIES LABELS layers TIMEOUT 60)

# The README's command blocks, pasted into a scratch copy of the tree (it
# builds a Release tree there: label readme, run by scripts/test on its own).
add_test(NAME readme_blocks COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/app/readme_test.py
  --source-dir ${PROJECT_SOURCE_DIR})
set_tests_properties(readme_blocks PROPERTIES LABELS readme TIMEOUT 1800 RUN_SERIAL ON)
# ... and that runner against small READMEs with known faults.
add_test(NAME readme_runner COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/app/readme_test_test.py)
set_tests_properties(readme_runner PROPERTIES TIMEOUT 300)

# Every script's --help, which must do none of the script's work.
add_test(NAME scripts_help COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/scripts_help_test.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(scripts_help PROPERTIES TIMEOUT 60)
