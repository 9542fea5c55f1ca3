#pragma once
// Text helpers of the developer console: placeholder formatting, the source
// reference shown under a log row, and strict parsing of command parameters.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ba {

// Replaces {0}, {1}, ... by the arguments in order; an index without an
// argument is kept as written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// Splits at every occurrence of sep; empty pieces are kept ("a  b" -> "a", "", "b").
std::vector<std::string> SplitKeepEmpty(std::string_view text, char sep);

std::string ToLowerAscii(std::string_view s);
std::string ToUpperAscii(std::string_view s);

// Lower or upper case of UTF-8 text, letter by letter beyond ASCII too
// ("ÉCHO" -> "écho"); bytes that are not valid UTF-8 are kept as they are.
std::string ToLowerText(std::string_view s);
std::string ToUpperText(std::string_view s);

// The "file:line" of the first line of a stack trace that names a source file
// (".cpp:", ".h:", ".cs:", ...), read from that line's last parenthesised
// part; a leading "at " is dropped and paths under the project root are made
// relative to it. Only that first line is examined; none when it holds no
// such part.
std::optional<std::string> SourceReference(std::string_view stackTrace);

// A log message with its source reference appended as a small second line,
// or the message unchanged when the trace names no source file.
std::string WithSourceReference(std::string_view message, std::string_view stackTrace);

// A 32-bit signed decimal integer: optional sign, then digits only.
enum class IntParse { Ok, NotDecimal, OutOfRange };
IntParse ParseInt32(std::string_view s, std::int32_t& out);

}  // namespace ba
