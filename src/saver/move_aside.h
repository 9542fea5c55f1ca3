#pragma once
// Moving an unreadable file out of the way under a name that keeps it:
// "<file>.unreadable-<UTC time>" (with "-1", "-2"... when that name is taken,
// without limit, never replacing a file), in the same folder, so that nothing
// is lost and a fresh file can take its place.
#include <filesystem>
#include <string>

namespace ba {

// True with the new name in movedTo; false with the reason in error, and the
// file left where it was.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo, std::string& error);

// Test seam: make the next moves in the current engine fail as a read-only folder would.
void SetMoveAsideFault(bool fail);

}  // namespace ba
