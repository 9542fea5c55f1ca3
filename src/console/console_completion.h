#pragma once
// Tab completion of a console line: the first word completes to a command
// name, the parameter of "ggv" to the full name of a type with public static
// fields. Matching ignores case; candidates keep their own spelling. The
// words a destructive command takes to confirm are never offered.
//
// The console splits a line at every space and counts an empty piece as a
// parameter, so a completed word is followed by a space only where another
// word must come: after a command that takes parameters, never after a
// command without any or after the last parameter.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/console/command.h"

namespace ba {

struct Completion {
    std::size_t from = 0;                 // where the word being completed starts
    std::vector<std::string> candidates;  // whole words, sorted, no repeats
    std::vector<bool> spaceAfter;         // for each candidate: whether a word follows it
    std::string common;                   // the longest prefix every candidate shares
};

// What may complete the last word of line (the text before the cursor).
Completion CompleteLine(std::string_view line, const std::vector<Command>& commands);

// line with its last word replaced by word, and a space after it (ready for
// the next word) when asked.
std::string ReplaceLastWord(std::string_view line, const Completion& c, std::string_view word, bool space);

// What Tab makes of line: one candidate completes the word (and adds a space
// where a word follows); several complete it as far as they agree; none
// leave it as it is.
std::string ApplyTab(std::string_view line, const Completion& c);

}  // namespace ba
