#pragma once
// Every simulated backend in one bundle: construct it (after the data folder
// is set), Install() it in the current engine before the services front is
// created, and Attach() it to that engine so its events arrive from the
// frame loop on the engine's thread. Detaches and uninstalls itself when
// destroyed, unless its engine went first (which takes both along).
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
    // Called by the engine's side of the link when the engine goes first.
    void EngineGone();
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
    void Link(eng::Engine& engine);

    eng::Engine* engine_ = nullptr;  // installed in or attached to; null once it is gone
    eng::Engine::HookId hook_ = 0;
    bool hooked_ = false;
    bool installed_ = false;
};

}  // namespace ba::sdk
