# Run at every build (cmake -DSOURCE_DIR=... -DOUT=... -P BuildCommit.cmake):
# writes the commit the sources are at into a header, touching it only when
# the text changes so that nothing recompiles otherwise. "-dirty" marks a
# tree with uncommitted changes to tracked files; "unknown" a tree without git.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-dirty")
  endif()
endif()
set(text "#pragma once\n// Written at build time by cmake/BuildCommit.cmake.\nnamespace eng {\ninline constexpr const char kBuildCommit[] = \"${commit}\";\n}\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
