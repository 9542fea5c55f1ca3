/*
 * Works out what Tab can offer for a line and applies the outcome as plain string work.
 * CompleteLine gathers candidates from the command list or the type registry, sorts them and finds
 * their shared start; ApplyTab picks between a whole word, that shared start and no change, and
 * builds the text through ReplaceLastWord. Both rely on the offset in the Completion, so pass them
 * the line it was made from.
 */
#include "src/console/console_completion.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "src/console/console_text.h"

namespace ba {
namespace {

// An empty prefix matches every word, so "ggv " followed by nothing offers each type that has
// statics.
bool StartsWithIgnoringCase(std::string_view word, std::string_view prefix) {
    if (prefix.size() > word.size()) return false;
    return ToLowerText(word.substr(0, prefix.size())) == ToLowerText(prefix);
}

}  // namespace

Completion CompleteLine(std::string_view line, const std::vector<Command>& commands) {
    Completion c;
    std::vector<std::pair<std::string, bool>> found;  // word, whether a word follows
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        // The command word (a line that starts with a space runs nothing).
        for (const Command& cmd : commands)
            if (StartsWithIgnoringCase(cmd.trigger, line)) found.emplace_back(cmd.trigger, cmd.maxParameters > 0);
    } else if (space > 0 && ToLowerText(line.substr(0, space)) == "ggv" &&
               line.find(' ', space + 1) == std::string_view::npos) {
        // For "ggv Mo" the space is at 3, so from is 4 and the word is "Mo"; a second space would
        // have skipped this branch.
        c.from = space + 1;
        const std::string_view word = line.substr(c.from);
        for (const eng::TypeInfo* t : eng::Registry::All())
            if (!t->statics.empty() && StartsWithIgnoringCase(t->fullName, word))
                found.emplace_back(t->fullName, false);
    }
    std::sort(found.begin(), found.end());
    // Pairs sort false before true, so a name found with both flags keeps the one without a space.
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        found.end());
    for (auto& [word, more] : found) {
        c.candidates.push_back(std::move(word));
        c.spaceAfter.push_back(more);
    }
    if (!c.candidates.empty()) {
        // Letter for letter: the candidates are distinct spellings.
        const std::string& first = c.candidates.front();
        // Starts at the full first word and only shrinks: "clear" then "close" takes n from 5 to
        // 2, leaving "cl".
        std::size_t n = first.size();
        for (const std::string& s : c.candidates) {
            std::size_t k = 0;
            while (k < n && k < s.size() && s[k] == first[k]) ++k;
            n = k;
        }
        c.common = c.candidates.front().substr(0, n);
    }
    return c;
}

std::string ReplaceLastWord(std::string_view line, const Completion& c, std::string_view word, bool space) {
    // The clamp keeps substr from throwing when from lies past the end of a shorter line.
    std::string out(line.substr(0, std::min(c.from, line.size())));
    out += word;
    if (space) out += ' ';
    return out;
}

std::string ApplyTab(std::string_view line, const Completion& c) {
    if (c.candidates.empty()) return std::string(line);
    if (c.candidates.size() == 1) return ReplaceLastWord(line, c, c.candidates.front(), c.spaceAfter.front());
    // Never shorter than what was typed (agreement is by letters, any case).
    if (c.common.size() < line.size() - c.from) return std::string(line);
    return ReplaceLastWord(line, c, c.common, false);
}

}  // namespace ba
