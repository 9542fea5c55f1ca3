/*
 * Decides whether analytics leave the device and, if so, puts collecting wrappers around the
 * analytics backends. ForTool and ForPlayer fill in the options and pass them to Open, which
 * checks the address and gets an exporter shared across the process. Wrap then returns a set of
 * backends that feed that exporter under the consent check. The uplink owns those wrappers, so it
 * must outlive any use of the returned set.
 */
#include "platform/collector/analytics_uplink.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ba::collector {
namespace {

// One exporter per process and endpoint, alive while a session uses it.
std::shared_ptr<Exporter> SharedExporter(const std::string& endpoint, const UplinkOptions& options) {
    static std::mutex mutex;
    static std::weak_ptr<Exporter> current;
    static std::string currentEndpoint;
    std::lock_guard<std::mutex> lock(mutex);
    // The weak pointer lets the exporter end with its last session. A live one for the same
    // endpoint is returned as it is, so the install id and queue file it was made with stay in
    // force.
    if (auto alive = current.lock(); alive && currentEndpoint == endpoint) return alive;
    ExporterConfig config;
    config.resource.serviceVersion = eng::Application::version();
    config.resource.instanceId = options.installId;
    config.queueFile = options.queueFile;
    auto made = std::make_shared<Exporter>(std::move(config), MakeHttpTransport(endpoint));
    current = made;
    currentEndpoint = endpoint;
    return made;
}

}  // namespace

std::unique_ptr<AnalyticsUplink> AnalyticsUplink::Open(const UplinkOptions& options) {
    if (options.address.empty()) return nullptr;
    const std::string endpoint = LogsEndpoint(options.address);
    if (endpoint.empty()) {
        eng::Log::Warning(std::string("Analytics: ") + kAddressVariable +
                          " is not an http:// or https:// address; nothing is sent");
        return nullptr;
    }
    eng::Log::Message("Analytics: events go to " + endpoint);
    return std::unique_ptr<AnalyticsUplink>(new AnalyticsUplink(SharedExporter(endpoint, options), options.consent));
}

namespace {
std::string AddressFromEnvironment() {
    const char* address = std::getenv(kAddressVariable);
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return address ? address : "";
}
}  // namespace

std::unique_ptr<AnalyticsUplink> AnalyticsUplink::ForTool() {
    UplinkOptions options;
    options.address = AddressFromEnvironment();
    if (options.address.empty()) return nullptr;
    options.consent = [] { return true; };
    options.installId = NewInstallId();  // a tool's run is nobody's install
    return Open(options);
}

std::unique_ptr<AnalyticsUplink> AnalyticsUplink::ForPlayer(ConsentCheck playerConsent) {
    UplinkOptions options;
    options.address = AddressFromEnvironment();
    // Returning before StoredInstallId means that a session with no address set does not touch the
    // stored id.
    if (options.address.empty()) return nullptr;
    options.consent = std::move(playerConsent);
    options.installId = StoredInstallId();
    options.queueFile = eng::DataFolder::Path() / kQueueFileName;
    return Open(options);
}

AnalyticsUplink::AnalyticsUplink(std::shared_ptr<Exporter> exporter, ConsentCheck consent)
    : exporter_(std::move(exporter)), consent_(std::move(consent)) {}

eng::ServiceBackends AnalyticsUplink::Wrap(eng::ServiceBackends inner) {
    // The wrappers take the original backend pointers here, before the assignments below overwrite
    // them; in the other order the originals would be lost.
    design_ = std::make_unique<CollectedDesignAnalytics>(inner.designAnalytics, *exporter_, consent_);
    custom_ = std::make_unique<CollectedCustomAnalytics>(inner.customAnalytics, *exporter_, consent_);
    publisher_ = std::make_unique<CollectedPublisher>(inner.publisher, *exporter_, consent_);
    inner.designAnalytics = design_.get();
    inner.customAnalytics = custom_.get();
    inner.publisher = publisher_.get();
    return inner;
}

}  // namespace ba::collector
