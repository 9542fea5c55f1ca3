#pragma once
// Replacing a file so that a crash or a full disk at any moment leaves
// either the old file or the new one, never a mix: write a temporary file in
// the same folder, flush it to disk, rename it over the target, flush the
// folder.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ba {

// False with a message when any step fails; the temporary file is removed
// and the target is untouched then.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string& error);

// Test seam: make one step of the next writes in the current engine fail (None: no failure).
// PartialWrite writes half the bytes and then fails, as a full disk does.
enum class AtomicWriteStep { None, Create, PartialWrite, Flush, Rename };
void SetAtomicWriteFault(AtomicWriteStep step);

}  // namespace ba
