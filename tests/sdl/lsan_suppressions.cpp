// The desktop libraries SDL loads for a window (D-Bus, X11, GL drivers) keep
// a few allocations until exit on purpose; they are not ours to free.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:dri.so\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n";
}
