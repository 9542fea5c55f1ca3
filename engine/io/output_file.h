#pragma once
// Files a command writes for its user (reports, pictures): "-" stands for
// standard output, and a path is checked before the long work that fills it,
// so that a typo fails at once instead of after every match has run.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace eng::OutputFile {

// Whether path names standard output ("-").
bool IsStdout(std::string_view path);

// True when a file can be written at path now; false with the reason in
// problem otherwise. Opens the file for writing without truncating it, and
// removes it again when it did not exist, so nothing is left behind. "-" is
// always writable.
bool CheckWritable(const std::filesystem::path& path, std::string& problem);

// Writes text to path (replacing the file atomically, readable by others),
// or to out when path is "-". False with the reason in error when the bytes
// did not all arrive; a file then keeps what it held before.
bool Write(const std::string& path, std::string_view text, std::ostream& out, std::string& error);

}  // namespace eng::OutputFile
