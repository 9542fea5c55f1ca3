#pragma once
// Every simulated backend in one bundle: construct it (after the data folder
// is set), hand Backends() to the game before the services front is created,
// and Attach() it to the engine so its events arrive from the frame loop on
// the engine's thread. While the simulated ad network shows a full-screen ad
// the attached engine is covered (both clocks held, the game's code paused).
// Detaches itself when destroyed, unless its engine went first (which takes
// the hook along); whoever handed its backends out takes them back first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/service_backends.h"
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

    // The whole set: every entry one of the members below, or what an added
    // uplink put in its place (passing its calls on to that member).
    eng::ServiceBackends Backends();
    // Sends the set's calls on beyond the simulation too; kept, and ticked
    // with the bundle, until the bundle goes.
    void AddUplink(std::shared_ptr<eng::IServiceUplink> uplink);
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

    // Declared after the members they wrap, so that they go first.
    std::vector<std::shared_ptr<eng::IServiceUplink>> uplinks_;
    eng::ServiceBackends wrapped_;   // the set the uplinks made; used once there is one
    eng::Engine* engine_ = nullptr;  // attached to; null once it is gone
    eng::Engine::HookId hook_ = 0;
    bool hooked_ = false;
};

}  // namespace ba::sdk
