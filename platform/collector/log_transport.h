#pragma once
// How an export request reaches the collector. The exporter decides what
// to do with the answer: keep the batch and try again later, or let it go.
#include <memory>
#include <string>

namespace ba::collector {

enum class PostOutcome {
    Sent,      // the collector took the batch (2xx)
    Retry,     // no answer, a timeout, 408, 429 or a server error: keep it
    Rejected,  // the collector refused the batch itself (another 4xx): sending it again won't help
};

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
