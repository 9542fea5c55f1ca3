# The first match of a fresh profile played in the real game window on a
# private X server (Xvfb), with real X input events (xdotool) and window
# captures (xwd). The test reports "skipped" where those tools are missing.
find_package(Python3 COMPONENTS Interpreter)
if(NOT TARGET buffarena)
  return()
endif()
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: the window test (label window) is left out")
  return()
endif()
set(BA_WINDOW_TEST_DIR ${PROJECT_SOURCE_DIR}/tests/window)
add_test(NAME window_play_first_match
  COMMAND ${Python3_EXECUTABLE} -B ${BA_WINDOW_TEST_DIR}/play_in_window.py
    --buffarena $<TARGET_FILE:buffarena>
    --source-dir ${PROJECT_SOURCE_DIR}
    --out-dir ${CMAKE_BINARY_DIR}/window_test
    --lsan-suppressions ${BA_WINDOW_TEST_DIR}/lsan_suppressions.txt
    --timeout 230)
# Two processors: the game, the X server and the captures each want a core,
# and a starved game runs its fixed-step match slower than real time.
set_tests_properties(window_play_first_match PROPERTIES
  LABELS window SKIP_RETURN_CODE 77 TIMEOUT 300 PROCESSORS 2)
