/*
 * Wraps three analytics backends so that each event call first reaches the wrapped backend, if
 * there is one, and is then offered to the record sink. The event calls of the three classes all
 * end in SendIfAllowed, the one place that asks for consent, stamps the time and builds the
 * record. Consent governs only the sink: the wrapped backend gets its call either way. The
 * wrappers hold a plain pointer and a reference, so the backend and the sink must outlive them.
 */
#include "platform/otlp/collector_analytics.h"

namespace ba::collector {
namespace {

void SendIfAllowed(RecordSink& exporter, const ConsentCheck& consent, const char* kind, const std::string& name,
                   eng::ServiceParameters attributes) {
    // An empty consent function counts as a refusal, since calling it would throw
    // std::bad_function_call. A refused event is discarded here, not held back for a later yes.
    if (!consent || !consent()) return;
    exporter.Add(AnalyticsRecord{kind, name, std::move(attributes), NowUnixNanos()});
}

}  // namespace

void CollectedDesignAnalytics::Initialize() {
    if (inner_) inner_->Initialize();
}

void CollectedDesignAnalytics::DesignEvent(const std::string& name, const eng::ServiceParameters& fields) {
    if (inner_) inner_->DesignEvent(name, fields);
    SendIfAllowed(exporter_, consent_, "design", name, fields);
}

void CollectedCustomAnalytics::Initialize() {
    if (inner_) inner_->Initialize();
}

void CollectedCustomAnalytics::CustomEvent(const std::string& name) {
    if (inner_) inner_->CustomEvent(name);
    Send("custom", name, {});
}

void CollectedCustomAnalytics::CustomEvent(const std::string& name, float value) {
    if (inner_) inner_->CustomEvent(name, value);
    // Widening keeps the float's own rounding: 0.1f is recorded as about 0.10000000149.
    Send("custom", name, {{"value", static_cast<double>(value)}});
}

void CollectedCustomAnalytics::ProgressionEvent(eng::ProgressionStatus status, const std::string& environment,
                                                const std::string& stage) {
    if (inner_) inner_->ProgressionEvent(status, environment, stage);
    Send("progression", "progression",
         {{"status", std::string(eng::ProgressionStatusName(status))}, {"environment", environment}, {"stage", stage}});
}

void CollectedCustomAnalytics::Send(const char* kind, const std::string& name, eng::ServiceParameters attributes) {
    SendIfAllowed(exporter_, consent_, kind, name, std::move(attributes));
}

void CollectedPublisher::GameStart() {
    if (inner_) inner_->GameStart();
    Send("game_start", {});
}

void CollectedPublisher::Event(const std::string& name, const eng::ServiceParameters& parameters) {
    if (inner_) inner_->Event(name, parameters);
    Send(name, parameters);
}

void CollectedPublisher::LevelStart(std::int32_t level, std::int32_t attempt) {
    if (inner_) inner_->LevelStart(level, attempt);
    Level("level_start", level, attempt);
}

void CollectedPublisher::LevelComplete(std::int32_t level, std::int32_t attempt) {
    if (inner_) inner_->LevelComplete(level, attempt);
    Level("level_complete", level, attempt);
}

void CollectedPublisher::LevelFail(std::int32_t level, std::int32_t attempt) {
    if (inner_) inner_->LevelFail(level, attempt);
    Level("level_failed", level, attempt);
}

void CollectedPublisher::LevelRestart(std::int32_t level, std::int32_t attempt) {
    if (inner_) inner_->LevelRestart(level, attempt);
    Level("level_restart", level, attempt);
}

void CollectedPublisher::Level(const char* name, std::int32_t level, std::int32_t attempt) {
    // Widened to 64 bits so that AnyValue (otlp_logs.cpp) encodes them as intValue: level 3,
    // attempt 2 leave as "3" and "2".
    Send(name, {{"level", std::int64_t{level}}, {"attempt", std::int64_t{attempt}}});
}

void CollectedPublisher::Send(const std::string& name, eng::ServiceParameters attributes) {
    SendIfAllowed(exporter_, consent_, "publisher", name, std::move(attributes));
}

}  // namespace ba::collector
