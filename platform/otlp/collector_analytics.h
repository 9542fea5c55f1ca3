#pragma once
// The analytics backends of the services front, sent on to a collector:
// each call goes to the backend it wraps (the simulated one keeps its
// journal as before) and, while the player agrees to share usage data, to
// the record sink (the platform's exporter) as one record.
//
//   design      DesignEvent(name, fields)          name, the fields
//   custom      CustomEvent(name[, value])         name, "value"
//   progression ProgressionEvent(status, env, st)  "progression", "status", "environment", "stage"
//   publisher   GameStart, Event, Level...         "game_start", the event's name, "level_start",
//                                                  "level_complete", "level_failed", "level_restart";
//                                                  "level", "attempt"
#include <functional>

#include "engine/services/service_backends.h"
#include "platform/otlp/analytics_record.h"

namespace ba::collector {

// Asked at each event: whether it may leave the device now.
using ConsentCheck = std::function<bool()>;

class CollectedDesignAnalytics final : public eng::IDesignAnalytics {
public:
    CollectedDesignAnalytics(eng::IDesignAnalytics* inner, RecordSink& exporter, ConsentCheck consent)
        : inner_(inner), exporter_(exporter), consent_(std::move(consent)) {}
    void Initialize() override;
    void DesignEvent(const std::string& name, const eng::ServiceParameters& fields) override;

private:
    eng::IDesignAnalytics* inner_;
    RecordSink& exporter_;
    ConsentCheck consent_;
};

class CollectedCustomAnalytics final : public eng::ICustomAnalytics {
public:
    CollectedCustomAnalytics(eng::ICustomAnalytics* inner, RecordSink& exporter, ConsentCheck consent)
        : inner_(inner), exporter_(exporter), consent_(std::move(consent)) {}
    void Initialize() override;
    void CustomEvent(const std::string& name) override;
    void CustomEvent(const std::string& name, float value) override;
    void ProgressionEvent(eng::ProgressionStatus status, const std::string& environment,
                          const std::string& stage) override;

private:
    void Send(const char* kind, const std::string& name, eng::ServiceParameters attributes);
    eng::ICustomAnalytics* inner_;
    RecordSink& exporter_;
    ConsentCheck consent_;
};

class CollectedPublisher final : public eng::IPublisherAnalytics {
public:
    CollectedPublisher(eng::IPublisherAnalytics* inner, RecordSink& exporter, ConsentCheck consent)
        : inner_(inner), exporter_(exporter), consent_(std::move(consent)) {}
    void GameStart() override;
    void Event(const std::string& name, const eng::ServiceParameters& parameters) override;
    void LevelStart(std::int32_t level, std::int32_t attempt) override;
    void LevelComplete(std::int32_t level, std::int32_t attempt) override;
    void LevelFail(std::int32_t level, std::int32_t attempt) override;
    void LevelRestart(std::int32_t level, std::int32_t attempt) override;

private:
    void Send(const std::string& name, eng::ServiceParameters attributes);
    void Level(const char* name, std::int32_t level, std::int32_t attempt);
    eng::IPublisherAnalytics* inner_;
    RecordSink& exporter_;
    ConsentCheck consent_;
};

}  // namespace ba::collector
