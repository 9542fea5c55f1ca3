/*
 * Hands LeakSanitizer the suppression list that DesktopLibraryLeaks builds.
 */
#include "tests/common/desktop_library_leaks.h"

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return ba_test::DesktopLibraryLeaks(); }
