#pragma once
// The command lines typed into the console, oldest first, at most
// kMaxEntries. Once Persist is called the list comes from stored preferences
// (kPrefKey) and every line added is stored at once, so the next run, the
// in-game console and the terminal prompt all recall the same lines.
//
// Browsing works as the up and down keys of a shell: Older from the line
// being typed goes to the newest entry, then further back; Newer comes
// forward again and, past the newest, gives back the line that was being
// typed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace ba {

class ConsoleHistory {
public:
    static constexpr std::size_t kMaxEntries = 50;
    static constexpr const char* kPrefKey = "ConsoleHistory";

    // Reads the stored lines (replacing the list) and stores every later one.
    void Persist();
    // Adds a line that ran: not an empty one, one that starts with a space
    // (the console ignores those), one with a line break, or a repeat of the
    // newest. Ends any browsing.
    void Add(std::string_view line);
    const std::vector<std::string>& entries() const { return entries_; }

    // current: the field's text, kept for when Newer comes back past the newest.
    std::optional<std::string> Older(std::string_view current);
    std::optional<std::string> Newer();
    void StopBrowsing() { at_ = entries_.size(); }

    static void Reflect(eng::TypeBuilder<ConsoleHistory>& t) {
        t.Name("Morlo.ConsoleHistory")
            .Static("kMaxEntries", &ConsoleHistory::kMaxEntries)
            .Static("kPrefKey", &ConsoleHistory::kPrefKey);
    }

private:
    void Store() const;

    std::vector<std::string> entries_;
    std::size_t at_ = 0;  // the entry shown while browsing; entries_.size() when not
    std::string draft_;
    bool persistent_ = false;
};

}  // namespace ba
