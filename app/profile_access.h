#pragma once
// How commands treat the profile's data folder: inspections never change it,
// and a command whose writes failed says so with exit code 1.
#include <iosfwd>

namespace app {

// For commands that only look: the data folder becomes read-only for this
// run (nothing is locked, moved, created or written there), and a profile
// that exists but cannot be read is an error instead of a reason to set it
// aside. False after a message on err, when it cannot be read.
bool OpenProfileReadOnly(const char* command, std::ostream& err);

// code, or 1 (with a message on err) when any write to the data folder
// failed during the run.
int ExitCodeAfterWrites(int code, const char* command, std::ostream& err);

}  // namespace app
