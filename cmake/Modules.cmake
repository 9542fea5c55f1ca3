# ba_module(NAME folder DEPS dep...): a static library of every .cpp in the
# folder. A folder with only headers gives an interface library, so the
# dependency graph stays the same while the tree grows.
#
# Includes are written from the repository root ("engine/core/log.h"), and
# every target of ours gets that root privately (ba_target_defaults), so a
# compiler alone cannot tell a missing dependency; the layer test does.
function(ba_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ba_module(${name}): one folder per library, not ${dir} ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    ba_target_defaults(${name})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
