#pragma once
// Where the services front's analytics go beyond the device, for one
// session: the collector named by BUFFARENA_ANALYTICS_URL (an OpenTelemetry
// Collector's OTLP/HTTP address, e.g. "http://127.0.0.1:4318"), and only
// while the player agrees (the game's consent check, asked at each event).
// The headless tools (sim, balance) have no player to ask: setting the
// address for them is the consent.
//
// The sessions of one process share one exporter; it sends what is left when
// the last of them ends. A player's session keeps unsent events in
// "analytics-queue.json" in the data folder until the collector is reached.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/service_backends.h"
#include "platform/collector/exporter.h"
#include "platform/otlp/collector_analytics.h"
#include "platform/otlp/install_id.h"

namespace ba::collector {

inline constexpr const char kAddressVariable[] = "BUFFARENA_ANALYTICS_URL";

struct UplinkOptions {
    std::string address;              // the collector's address; empty: nothing leaves the device
    ConsentCheck consent;             // asked at each event; none: nothing is sent
    std::filesystem::path queueFile;  // empty: unsent events live in memory only
    std::string installId;            // random, never tied to the player
};

class AnalyticsUplink final : public eng::IServiceUplink {
public:
    // Null when no address is set or it is not an http(s) URL (said in the log).
    static std::unique_ptr<AnalyticsUplink> Open(const UplinkOptions& options);
    // From the environment and the data folder. A tool's run (sim, balance)
    // sends whenever the address is set; a player's session only while
    // playerConsent says yes (none: never), and its install id is made once
    // and kept in stored preferences.
    static std::unique_ptr<AnalyticsUplink> ForTool();
    static std::unique_ptr<AnalyticsUplink> ForPlayer(ConsentCheck playerConsent);

    // The same set with its analytics backends sent on through this uplink.
    eng::ServiceBackends Wrap(eng::ServiceBackends inner) override;
    Exporter& exporter() { return *exporter_; }

private:
    explicit AnalyticsUplink(std::shared_ptr<Exporter> exporter, ConsentCheck consent);

    std::shared_ptr<Exporter> exporter_;
    ConsentCheck consent_;
    std::unique_ptr<CollectedDesignAnalytics> design_;
    std::unique_ptr<CollectedCustomAnalytics> custom_;
    std::unique_ptr<CollectedPublisher> publisher_;
};

}  // namespace ba::collector
