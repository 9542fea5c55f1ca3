#pragma once
// The events waiting to be sent, oldest first, bounded: when it is full the
// oldest event gives way to the newest, and the queue counts what it dropped
// so that the next export can say so. Optionally kept in a file, so that
// events recorded offline survive until the game runs with a network again.
//
// Not thread-safe: the exporter guards it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ba::collector {

class RecordQueue {
public:
    static constexpr std::size_t kDefaultCapacity = 2000;
    // A queue file larger than this is not read (it cannot be one of ours).
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

    explicit RecordQueue(std::size_t capacity = kDefaultCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    // Adds an encoded LogRecord; returns its sequence number.
    std::uint64_t Push(nlohmann::ordered_json record);
    // Up to `count` of the oldest records, and the sequence number of the last.
    std::vector<nlohmann::ordered_json> Front(std::size_t count, std::uint64_t& lastSequence) const;
    // Removes the records up to and including `lastSequence` (those already
    // dropped are simply gone).
    void RemoveThrough(std::uint64_t lastSequence);

    std::size_t Size() const { return records_.size(); }
    bool Empty() const { return records_.empty(); }
    std::size_t Capacity() const { return capacity_; }
    // Events dropped for room and not yet reported.
    std::uint64_t Dropped() const { return dropped_; }
    void ClearDropped() { dropped_ = 0; }
    // A count of drops has been reported; later ones wait for the next report.
    void ForgetDropped(std::uint64_t reported) { dropped_ -= reported < dropped_ ? reported : dropped_; }

    // The queue as a file's text, and back. Load keeps what it can of a
    // damaged file and says what was wrong in `error` (empty when nothing was).
    std::string Serialize() const;
    void Load(const std::filesystem::path& file, std::string& error);

private:
    struct Entry {
        std::uint64_t sequence;
        nlohmann::ordered_json record;
    };
    std::deque<Entry> records_;
    std::size_t capacity_;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t dropped_ = 0;
};

}  // namespace ba::collector
