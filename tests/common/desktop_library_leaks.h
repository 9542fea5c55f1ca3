#pragma once
// The desktop libraries SDL loads for a window (D-Bus, X11, GL drivers) keep
// a few allocations until exit on purpose; they are not ours to free. A test
// program that opens a window returns this from __lsan_default_suppressions.
namespace ba_test {

inline const char* DesktopLibraryLeaks() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n";
}

}  // namespace ba_test
