/*
 * Checks the JSON text of an OTLP logs request and the address it is posted to. Records pass
 * through LogRecordJson and LogsRequestBody, and the text is parsed again, so the checks see what
 * a collector would read. OTLP keeps attributes as a list of key and value objects, which is why
 * the tests look them up through Attribute.
 */
#include "platform/otlp/otlp_logs.h"

#include <gtest/gtest.h>

namespace ba::collector {
namespace {

using Json = nlohmann::ordered_json;

// The attribute's value object under `key`, or null when there is none.
Json Attribute(const Json& attributes, const std::string& key) {
    // Linear search in which the first match wins. A missing key gives a JSON null, so a
    // comparison with an expected value fails cleanly instead of throwing.
    for (const Json& a : attributes)
        if (a["key"] == key) return a["value"];
    return nullptr;
}

TEST(OtlpLogsTest, ARequestNamesTheGameAndCarriesOneLogRecordPerEvent) {
    // The four attributes cover an integer, a boolean, a double and a string, since each kind
    // travels under its own value name.
    const AnalyticsRecord design{
        "design",
        "morlo_victory",
        {{"rank", std::int64_t{3}}, {"fast", true}, {"seconds", 61.5}, {"arena", std::string("standard")}},
        1700000000123456789};
    const AnalyticsRecord level{"publisher", "level_start", {{"level", std::int64_t{2}}}, 1700000000200000000};
    const Json body =
        Json::parse(LogsRequestBody({LogRecordJson(design), LogRecordJson(level)}, {"buffarena", "0.1.0", "abc123"}));

    const Json& resource = body["resourceLogs"][0]["resource"]["attributes"];
    EXPECT_EQ(Attribute(resource, "service.name"), Json({{"stringValue", "buffarena"}}));
    EXPECT_EQ(Attribute(resource, "service.version"), Json({{"stringValue", "0.1.0"}}));
    EXPECT_EQ(Attribute(resource, "service.instance.id"), Json({{"stringValue", "abc123"}}));

    const Json& records = body["resourceLogs"][0]["scopeLogs"][0]["logRecords"];
    ASSERT_EQ(records.size(), 2u);
    const Json& first = records[0];
    // This number lies far above 2^53, so a reader that holds JSON numbers as doubles would lose
    // its last digits.
    EXPECT_EQ(first["timeUnixNano"], "1700000000123456789");  // 64-bit integers travel as strings
    EXPECT_EQ(first["body"], Json({{"stringValue", "morlo_victory"}}));
    EXPECT_EQ(first["severityNumber"], 9);
    const Json& attributes = first["attributes"];
    EXPECT_EQ(Attribute(attributes, "event.name"), Json({{"stringValue", "morlo_victory"}}));
    EXPECT_EQ(Attribute(attributes, "event.kind"), Json({{"stringValue", "design"}}));
    EXPECT_EQ(Attribute(attributes, "rank"), Json({{"intValue", "3"}}));
    EXPECT_EQ(Attribute(attributes, "fast"), Json({{"boolValue", true}}));
    EXPECT_EQ(Attribute(attributes, "seconds"), Json({{"doubleValue", 61.5}}));
    EXPECT_EQ(Attribute(attributes, "arena"), Json({{"stringValue", "standard"}}));
    // The second record keeps its own attributes, and the records stay in the order in which they
    // were passed in.
    EXPECT_EQ(Attribute(records[1]["attributes"], "level"), Json({{"intValue", "2"}}));
}

TEST(OtlpLogsTest, AnInstallWithoutAnIdSendsNone) {
    // With an empty id the attribute is left out altogether, not sent as an empty string. An empty
    // record list still yields the full nesting around an empty logRecords array.
    const Json body = Json::parse(LogsRequestBody({}, {"buffarena", "0.1.0", ""}));
    EXPECT_TRUE(Attribute(body["resourceLogs"][0]["resource"]["attributes"], "service.instance.id").is_null());
    EXPECT_TRUE(body["resourceLogs"][0]["scopeLogs"][0]["logRecords"].empty());
}

TEST(OtlpLogsTest, OnlyHttpAddressesBecomeEndpoints) {
    // An empty endpoint means the address is refused: another scheme, no scheme, a space or a line
    // break. Accepted addresses gain /v1/logs without a doubled slash, and one that already ends
    // in that path stays as it is.
    const struct {
        const char* address;
        const char* endpoint;
    } cases[] = {
        {"http://127.0.0.1:4318", "http://127.0.0.1:4318/v1/logs"},
        {"http://127.0.0.1:4318/", "http://127.0.0.1:4318/v1/logs"},
        {"https://collector.example/otlp", "https://collector.example/otlp/v1/logs"},
        {"https://collector.example/v1/logs", "https://collector.example/v1/logs"},
        {"", ""},
        {"file:///etc/passwd", ""},
        {"ftp://collector.example", ""},
        {"collector.example:4318", ""},
        {"http://collector.example/a b", ""},
        {"http://collector.example/\r\nX-Injected: 1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogsEndpoint(c.address), c.endpoint) << c.address;
}

}  // namespace
}  // namespace ba::collector
