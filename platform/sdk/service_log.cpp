#include "platform/sdk/service_log.h"

#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace ba::sdk {

ServiceLog::ServiceLog() { entries_.reserve(256); }

std::filesystem::path ServiceLog::FilePath() const { return eng::DataFolder::Path() / "services.jsonl"; }

void ServiceLog::Record(const std::string& service, const std::string& event, nlohmann::ordered_json args) {
    nlohmann::ordered_json line = {{"service", service}, {"event", event}};
    for (auto& [k, v] : args.items()) line[k] = v;
    if (writeToFile_) {
        std::filesystem::path p = FilePath();
        if (!file_.is_open() || p != openPath_) {
            file_.close();
            file_.open(p, std::ios::app);
            openPath_ = p;
            if (!file_) eng::Log::Error("Cannot append to " + p.string());
        }
        if (file_) {
            file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            file_.flush();
        }
    }
    entries_.push_back(std::move(line));
}

std::vector<nlohmann::ordered_json> ServiceLog::Find(const std::string& service, const std::string& event) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : entries_)
        if (e["service"] == service && e["event"] == event) out.push_back(e);
    return out;
}

}  // namespace ba::sdk
