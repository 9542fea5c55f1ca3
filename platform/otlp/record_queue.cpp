/*
 * Keeps encoded records in a bounded deque under rising sequence numbers, so a sender can copy the
 * front, wait for an answer and then remove by number what it sent, even if records were pushed or
 * dropped meanwhile. The numbers live only in memory: Serialize leaves them out, and Load pushes
 * the saved records anew under fresh ones.
 */
#include "platform/otlp/record_queue.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace ba::collector {

std::uint64_t RecordQueue::Push(nlohmann::ordered_json record) {
    // The constructor raises a capacity of 0 to 1, so there is a record to pop here. With capacity
    // 3, the fourth Push drops sequence 1, counts it and returns 4.
    if (records_.size() >= capacity_) {
        records_.pop_front();
        ++dropped_;
    }
    records_.push_back({nextSequence_, std::move(record)});
    return nextSequence_++;
}

std::vector<nlohmann::ordered_json> RecordQueue::Front(std::size_t count, std::uint64_t& lastSequence) const {
    std::vector<nlohmann::ordered_json> out;
    // Stays 0 when nothing is copied; numbers start at 1, so RemoveThrough(0) then removes
    // nothing.
    lastSequence = 0;
    for (const Entry& e : records_) {
        if (out.size() >= count) break;
        out.push_back(e.record);
        lastSequence = e.sequence;
    }
    return out;
}

void RecordQueue::RemoveThrough(std::uint64_t lastSequence) {
    while (!records_.empty() && records_.front().sequence <= lastSequence) records_.pop_front();
}

std::string RecordQueue::Serialize() const {
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const Entry& e : records_) records.push_back(e.record);
    return nlohmann::ordered_json{{"dropped", dropped_}, {"records", std::move(records)}}.dump() + "\n";
}

void RecordQueue::Load(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        error = file.string() + " is " + (ec ? "unreadable" : "larger than a queue of ours can be") +
                "; its events are dropped";
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The file is ours, but a damaged one must not take the game down: the
    // parser's callback refuses anything nested deeper than a record is.
    constexpr int kMaxDepth = 8;
    auto depthGuard = [](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        return depth <= kMaxDepth;
    };
    // The false turns exceptions off: malformed text comes back as a discarded value, tested
    // below.
    auto j = nlohmann::ordered_json::parse(text.str(), depthGuard, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("records") || !j["records"].is_array()) {
        error = file.string() + " is not an event queue; its events are dropped";
        return;
    }
    // Added to the count, so drops already noted are kept; a negative or fractional number is
    // ignored.
    if (j.contains("dropped") && j["dropped"].is_number_unsigned()) dropped_ += j["dropped"].get<std::uint64_t>();
    std::size_t skipped = 0;
    for (auto& record : j["records"]) {
        if (!record.is_object() || !record.contains("body")) {
            ++skipped;
            continue;
        }
        // Push applies the capacity here too: 2100 saved records loaded into an empty queue of
        // 2000 lose the oldest 100, which count as dropped.
        Push(std::move(record));
    }
    if (skipped) error = file.string() + ": " + std::to_string(skipped) + " damaged events dropped";
}

}  // namespace ba::collector
