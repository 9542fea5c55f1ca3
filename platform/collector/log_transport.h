#pragma once
// How an export request reaches the collector. The exporter decides what
// to do with the answer: keep the batch and try again later, or let it go.
#include <memory>
#include <string>

#include "platform/otlp/send_queue.h"

namespace ba::collector {

class LogTransport {
public:
    virtual ~LogTransport() = default;
    // Sends one request body; blocks for at most the transport's timeout.
    // `detail` says what went wrong for the log.
    virtual PostOutcome Post(const std::string& body, std::string& detail) = 0;
};

// HTTP POST of application/json to `endpoint` with libcurl: http and https
// only, no redirects followed, a few seconds' timeout.
std::unique_ptr<LogTransport> MakeHttpTransport(const std::string& endpoint);

}  // namespace ba::collector
