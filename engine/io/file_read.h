#pragma once
// Reading a file from outside whole, within a size limit checked before
// anything is read (a huge or endless file costs no memory), and only when
// it is a regular file (a folder, pipe or device under the name is refused).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// False with a message naming the file when it cannot be opened, is not a
// regular file, is over maxBytes or cannot be read to its end. `what` names
// the kind of file in the message ("a save file").
bool ReadFileWhole(const std::filesystem::path& file, std::uint64_t maxBytes, std::vector<std::uint8_t>& out,
                   std::string& error, std::string_view what = "this file");
bool ReadFileWhole(const std::filesystem::path& file, std::uint64_t maxBytes, std::string& out, std::string& error,
                   std::string_view what = "this file");

}  // namespace eng
