#pragma once
// Collects the log's lines of one kind for as long as it lives (one test).
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ba_test {

class LogCapture {
public:
    explicit LogCapture(eng::LogType type = eng::LogType::Error) {
        id_ = eng::Log::Subscribe([this, type](const std::string& m, const std::string&, eng::LogType t) {
            if (t == type) lines.push_back(m);
        });
    }
    ~LogCapture() { eng::Log::Unsubscribe(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count() const { return static_cast<int>(lines.size()); }
    std::vector<std::string> lines;

private:
    eng::Log::HandlerId id_;
};

}  // namespace ba_test
