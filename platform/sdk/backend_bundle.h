#pragma once
// Every simulated backend in one bundle: construct it (after the data folder
// is set), Install() it before the services front is created, and Attach()
// it to the engine so its events arrive from the frame loop on the main
// thread. Detaches and uninstalls itself when destroyed.
#include <cstdint>

#include "engine/core/engine.h"
#include "platform/sdk/service_log.h"
#include "platform/sdk/simulated_ads.h"
#include "platform/sdk/simulated_backends.h"

namespace ba::sdk {

class BackendBundle {
public:
    explicit BackendBundle(const SimAdMediation::Config& adConfig = {});
    ~BackendBundle();
    BackendBundle(const BackendBundle&) = delete;
    BackendBundle& operator=(const BackendBundle&) = delete;

    void Install();
    void Attach(eng::Engine& engine);
    void Detach();
    // One step of the backends at the engine's real time (the frame hook calls it).
    void Tick();

    ServiceLog log;
    SimAdMediation ads{log};
    SimDesignAnalytics designAnalytics{log};
    SimCustomAnalytics customAnalytics{log};
    SimPublisher publisher{log};
    SimSocial social{log};
    SimAttribution attribution{log};
    SimNotifications notifications{log};
    SimReview review{log};
    SimHaptics haptics{log};
    SimClock clock;

private:
    eng::Engine* engine_ = nullptr;
    eng::Engine::HookId hook_ = 0;
    bool installed_ = false;
};

}  // namespace ba::sdk
