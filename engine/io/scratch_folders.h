#pragma once
// Scratch folders of a process: fresh folders in the system's temporary
// folder, named "<prefix>-<process id>-XXXXXX" (mkdtemp: a name nobody can
// guess or take first), removed when done, when the process is stopped by
// SIGINT or SIGTERM, and, for a process that died without either (SIGKILL,
// a crash), by the next process that makes one: the process id in the name
// tells whose it was.
//
// Process-wide: a signal stops the whole process, whichever thread made the
// folder.
#include <filesystem>
#include <string>

namespace eng::ScratchFolders {

// Makes a folder, registers it for removal on SIGINT and SIGTERM, and the
// first time removes the folders of prefix that processes no longer alive
// left behind. prefix is the program's own ("buffarena-sim"; no '/').
// Empty, with the reason in *error, when none could be made.
std::filesystem::path Make(const std::string& prefix, std::string* error = nullptr);
// Removes a folder made by Make (and forgets it); false with the reason in
// *error when it could not be removed whole.
bool Remove(const std::filesystem::path& folder, std::string* error = nullptr);
// Removes every folder still registered, for a signal handler of the
// caller's own (the cleanup is installed only where SIGINT and SIGTERM had
// their default action). Not async-signal-safe: call it from a thread.
void RemoveAllNow();
// Removes, in folder (default: the system's temporary folder), every
// scratch folder of prefix whose process is no longer alive; how many.
int SweepStale(const std::string& prefix, const std::filesystem::path& folder = {});

}  // namespace eng::ScratchFolders
