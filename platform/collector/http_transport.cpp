/*
 * Posts one JSON body per call to a fixed endpoint through libcurl and turns the result into a
 * PostOutcome. Post blocks its calling thread and uses a fresh handle that it frees before judging
 * the result. Transport failures become Retry with curl's own text as the detail, while an HTTP
 * answer is judged by OutcomeOfStatus.
 */
#include <curl/curl.h>

#include <mutex>

#include "platform/collector/log_transport.h"

namespace ba::collector {
namespace {

constexpr long kConnectTimeoutSeconds = 5;
// Covers the whole request, connecting included: a connection that takes 4 seconds leaves 6 for
// the rest.
constexpr long kTimeoutSeconds = 10;

// Returning the full byte count tells libcurl the data was taken; a smaller one would abort the
// transfer. With no callback set, the answer would be printed to stdout.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

class HttpTransport final : public LogTransport {
public:
    explicit HttpTransport(std::string endpoint) : endpoint_(std::move(endpoint)) {
        // curl_global_init is not thread-safe; once per process, before any handle.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    PostOutcome Post(const std::string& body, std::string& detail) override {
        CURL* curl = curl_easy_init();
        if (!curl) {
            detail = "libcurl could not start";
            return PostOutcome::Retry;
        }
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(curl, CURLOPT_URL, endpoint_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // the exporter's thread must not take signals
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl keeps this pointer without copying, so body must stay unchanged until the
        // transfer ends. The explicit size below saves it from measuring the text with strlen.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        // An HTTP error such as 503 still gives CURLE_OK here, so the status is judged separately
        // below.
        if (code != CURLE_OK) {
            detail = curl_easy_strerror(code);
            return PostOutcome::Retry;
        }
        const PostOutcome outcome = OutcomeOfStatus(status);
        if (outcome != PostOutcome::Sent) detail = "the collector answered HTTP " + std::to_string(status);
        return outcome;
    }

private:
    std::string endpoint_;
};

}  // namespace

std::unique_ptr<LogTransport> MakeHttpTransport(const std::string& endpoint) {
    return std::make_unique<HttpTransport>(endpoint);
}

}  // namespace ba::collector
