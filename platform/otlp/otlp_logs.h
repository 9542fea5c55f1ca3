#pragma once
// OpenTelemetry logs in the OTLP/HTTP JSON encoding, as an OpenTelemetry
// Collector takes them at POST .../v1/logs: one LogRecord per analytics
// event (its name as the body and as "event.name", its kind as
// "event.kind", its parameters as attributes), under one resource naming the
// game, its version and the install.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/otlp/analytics_record.h"

namespace ba::collector {

struct OtlpResource {
    std::string serviceName = "buffarena";
    std::string serviceVersion;
    std::string instanceId;  // the random install id; empty: left out
};

// One LogRecord object of the encoding.
nlohmann::ordered_json LogRecordJson(const AnalyticsRecord& record);

// A whole export request: {"resourceLogs": [...]} holding the records given.
std::string LogsRequestBody(const std::vector<nlohmann::ordered_json>& logRecords, const OtlpResource& resource);

// The logs endpoint for a collector's address: "http://host:4318" and
// "http://host:4318/" become "http://host:4318/v1/logs"; an address that
// already ends in "/v1/logs" is kept. Empty when the address is not an
// http:// or https:// URL (nothing else is ever contacted).
std::string LogsEndpoint(const std::string& address);

}  // namespace ba::collector
