/*
 * Keeps the typed lines, their stored copy and a browsing position. The stored form is one string
 * with a line break after each entry, which is why Add refuses lines that contain one. Persist and
 * Add both put the position back to the end once the list has changed.
 */
#include "src/console/console_history.h"

#include "engine/io/player_prefs.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<ConsoleHistory> kConsoleHistoryType;

void ConsoleHistory::Persist() {
    persistent_ = true;
    entries_.clear();
    const std::string stored = eng::PlayerPrefs::GetString(kPrefKey);
    std::string_view rest = stored;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        if (!line.empty()) entries_.emplace_back(line);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    if (entries_.size() > kMaxEntries)
        entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(kMaxEntries));
    StopBrowsing();
}

void ConsoleHistory::Add(std::string_view line) {
    StopBrowsing();
    if (line.empty() || line.front() == ' ' || line.find_first_of("\r\n") != std::string_view::npos) return;
    if (!entries_.empty() && entries_.back() == line) return;
    entries_.emplace_back(line);
    if (entries_.size() > kMaxEntries) entries_.erase(entries_.begin());
    // Needed again because the list has grown: the old end position would now point at the newest
    // entry.
    StopBrowsing();
    Store();
}

std::optional<std::string> ConsoleHistory::Older(std::string_view current) {
    if (at_ > entries_.size()) at_ = entries_.size();
    if (at_ == 0) return std::nullopt;
    // Saved only on the first step back; later steps pass a recalled entry, which must not replace
    // the draft.
    if (at_ == entries_.size()) draft_.assign(current);
    --at_;
    return entries_[at_];
}

std::optional<std::string> ConsoleHistory::Newer() {
    if (at_ >= entries_.size()) return std::nullopt;
    ++at_;
    return at_ == entries_.size() ? draft_ : entries_[at_];
}

void ConsoleHistory::Store() const {
    if (!persistent_) return;
    std::string joined;
    for (const std::string& e : entries_) {
        joined += e;
        joined += '\n';
    }
    eng::PlayerPrefs::SetString(kPrefKey, joined);
}

}  // namespace ba
