/*
 * Turns analytics records into the JSON of an OTLP logs request and works out the address to post
 * it to. LogRecordJson encodes one record at a time, so that encoded records can wait in a queue;
 * LogsRequestBody later wraps a batch of them in one resource and one scope. Both build their
 * attributes through KeyValue and AnyValue, which pick the type tag from the value.
 */
#include "platform/otlp/otlp_logs.h"

#include <chrono>
#include <variant>

namespace ba::collector {
namespace {

using Json = nlohmann::ordered_json;

// An AnyValue: 64-bit integers travel as decimal strings in OTLP's JSON.
Json AnyValue(const eng::ServiceValue& v) {
    // The match is on the exact type, and whatever is left over is written as a string. So the
    // integer 7 gives {"intValue":"7"} and the double 0.5 gives {"doubleValue":0.5}.
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) return Json{{"boolValue", x}};
            else if constexpr (std::is_same_v<T, std::int64_t>) return Json{{"intValue", std::to_string(x)}};
            else if constexpr (std::is_same_v<T, double>) return Json{{"doubleValue", x}};
            else return Json{{"stringValue", x}};
        },
        v);
}

Json KeyValue(const std::string& key, const eng::ServiceValue& v) { return Json{{"key", key}, {"value", AnyValue(v)}}; }

}  // namespace

std::int64_t NowUnixNanos() {
    using namespace std::chrono;
    // The clock's own tick may be coarser than a nanosecond, so neighbouring events can carry
    // equal times.
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

Json LogRecordJson(const AnalyticsRecord& record) {
    Json attributes = Json::array();
    attributes.push_back(KeyValue("event.name", record.name));
    attributes.push_back(KeyValue("event.kind", record.kind));
    for (const auto& entry : record.attributes) attributes.push_back(KeyValue(entry.first, entry.second));
    const std::string time = std::to_string(record.unixNanos);
    // Keep "body" in each record: RecordQueue::Load takes a saved record without it for damaged
    // and skips it.
    return Json{{"timeUnixNano", time},
                {"observedTimeUnixNano", time},
                {"severityNumber", 9},  // INFO
                {"severityText", "INFO"},
                {"eventName", record.name},
                {"body", Json{{"stringValue", record.name}}},
                {"attributes", std::move(attributes)}};
}

std::string LogsRequestBody(const std::vector<Json>& logRecords, const OtlpResource& resource) {
    Json attributes = Json::array();
    attributes.push_back(KeyValue("service.name", resource.serviceName));
    // An empty version or install id leaves its attribute out, while the scope below still carries
    // the version, as an empty string.
    if (!resource.serviceVersion.empty()) attributes.push_back(KeyValue("service.version", resource.serviceVersion));
    if (!resource.instanceId.empty()) attributes.push_back(KeyValue("service.instance.id", resource.instanceId));
    Json scope{{"scope", Json{{"name", "buffarena.analytics"}, {"version", resource.serviceVersion}}},
               {"logRecords", logRecords}};
    Json body{{"resourceLogs", Json::array({Json{{"resource", Json{{"attributes", std::move(attributes)}}},
                                                 {"scopeLogs", Json::array({std::move(scope)})}}})}};
    return body.dump();
}

std::string LogsEndpoint(const std::string& address) {
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    if (!web) return {};
    // Control characters and spaces never belong in the address we send to.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return {};
    constexpr std::string_view kPath = "/v1/logs";
    // The size test must come first: for a shorter address the subtraction would wrap round and
    // compare would throw.
    if (address.size() >= kPath.size() && address.compare(address.size() - kPath.size(), kPath.size(), kPath) == 0)
        return address;
    std::string base = address;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(kPath);
}

}  // namespace ba::collector
