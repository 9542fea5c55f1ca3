#pragma once
// The record of every call the simulated service backends receive: one JSON
// object per line in "services.jsonl" in the data folder, with the members
// "service", "event" and the call's arguments, so a designer or a test can
// read what a run reported. Keys, tokens and ad unit ids are never written.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ba::sdk {

class ServiceLog {
public:
    // Appends to the data folder's services.jsonl (opened on first write).
    ServiceLog();
    // Appends {"service": service, "event": event, ...args} and flushes the line.
    void Record(const std::string& service, const std::string& event, nlohmann::ordered_json args = nlohmann::ordered_json::object());

    // What this process recorded, in order.
    const std::vector<nlohmann::ordered_json>& entries() const { return entries_; }
    // Records of one service and event, in order.
    std::vector<nlohmann::ordered_json> Find(const std::string& service, const std::string& event) const;
    std::filesystem::path FilePath() const;
    void SetWriteToFile(bool on) { writeToFile_ = on; }

private:
    std::vector<nlohmann::ordered_json> entries_;
    std::ofstream file_;
    std::filesystem::path openPath_;
    bool writeToFile_ = true;
};

}  // namespace ba::sdk
