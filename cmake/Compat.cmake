# Standard library pieces the game uses that some toolchains still lack
# (clang 14 over libstdc++, emscripten 3.1.6's libc++). Each is tried with the
# compiler in use; compat/std goes in front of the standard headers only when
# something is missing, and then fills in just that (see compat/README.md).
include(CheckCXXSourceCompiles)

set(BA_COMPAT_MISSING "")
macro(ba_compat_check name code)
  check_cxx_source_compiles("${code}" BA_STDLIB_HAS_${name})
  if(NOT BA_STDLIB_HAS_${name})
    list(APPEND BA_COMPAT_MISSING ${name})
  endif()
endmacro()

ba_compat_check(COROUTINE [=[
#include <coroutine>
int main() { std::coroutine_handle<> h; return h ? 1 : 0; }]=])
ba_compat_check(SOURCE_LOCATION [=[
#include <source_location>
int main() { return static_cast<int>(std::source_location::current().line()) > 0 ? 0 : 1; }]=])
ba_compat_check(BIT_CAST [=[
#include <bit>
#include <cstdint>
int main() { return static_cast<int>(std::bit_cast<std::uint32_t>(1.0f) >> 31); }]=])
ba_compat_check(FLOAT_FROM_CHARS [=[
#include <charconv>
int main() { const char s[] = "1.5"; float f = 0; double d = 0; std::from_chars(s, s + 3, f); std::from_chars(s, s + 3, d); return f == 1.5f && d == 1.5 ? 0 : 1; }]=])
ba_compat_check(FLOAT_TO_CHARS [=[
#include <charconv>
int main() { char b[32]; std::to_chars(b, b + 32, 1.5f); return std::to_chars(b, b + 32, 1.5).ptr == b ? 1 : 0; }]=])

if(BA_COMPAT_MISSING)
  message(STATUS "compat: the standard library lacks ${BA_COMPAT_MISSING}; compat/std fills in")
  include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/compat/std)
  if(COROUTINE IN_LIST BA_COMPAT_MISSING AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Coroutines then run on the experimental header, which clang 14 warns
    # about at every co_await; that is the point of the stand-in here.
    add_compile_options(-Wno-deprecated-experimental-coroutine)
  endif()
  if(FLOAT_FROM_CHARS IN_LIST BA_COMPAT_MISSING)
    add_compile_definitions(BA_COMPAT_FLOAT_FROM_CHARS=1)
  endif()
  if(FLOAT_TO_CHARS IN_LIST BA_COMPAT_MISSING)
    add_compile_definitions(BA_COMPAT_FLOAT_TO_CHARS=1)
  endif()
endif()
