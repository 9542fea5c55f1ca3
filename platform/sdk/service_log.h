#pragma once
// The record of every call the simulated service backends receive: one JSON
// object per line in "services.jsonl" in the data folder, with the members
// "service", "event" and the call's arguments, so a designer or a test can
// read what a run reported. Keys, tokens and ad unit ids are never written.
//
// Each record is appended and handed to the system at once; the file is
// rotated by size (services.jsonl.1 to .3 keep the older records). Memory
// stays bounded however long a run lasts: the log keeps only the most recent
// records and a count per service and event.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"

namespace ba::sdk {

class ServiceLog {
public:
    static constexpr std::size_t kRecentRecords = 256;
    static constexpr std::uint64_t kRotateBytes = 1u << 20;  // a file is rotated before it grows past this
    static constexpr int kKeptFiles = 3;                     // rotated files kept besides the current one

    // Appends to the data folder's services.jsonl (opened on first write).
    ServiceLog();
    // Appends {"service": service, "event": event, ...args} as one line.
    void Record(const std::string& service, const std::string& event,
                nlohmann::ordered_json args = nlohmann::ordered_json::object());

    // Records of one service and event among the kRecentRecords most recent
    // ones of this process, in order.
    std::vector<nlohmann::ordered_json> Find(const std::string& service, const std::string& event) const;
    // How many records of one service and event this process made, all told.
    std::size_t Count(const std::string& service, const std::string& event) const;
    std::filesystem::path FilePath() const;
    void SetWriteToFile(bool on) { writeToFile_ = on; }

    // Every whole record of a record file, in order. A line that is not a
    // JSON object, such as the half line a crash mid-write leaves at the
    // end, is skipped.
    static std::vector<nlohmann::ordered_json> ReadFile(const std::filesystem::path& file);

private:
    void Append(const std::string& line);
    void Rotate();

    std::vector<nlohmann::ordered_json> recent_;  // a ring of kRecentRecords
    std::size_t next_ = 0;                        // where the next record goes in the ring
    std::unordered_map<std::string, std::size_t> counts_;
    eng::AppendFile file_;
    bool writeToFile_ = true;
    bool failing_ = false;  // the last append failed (logged once until one succeeds)
};

}  // namespace ba::sdk
