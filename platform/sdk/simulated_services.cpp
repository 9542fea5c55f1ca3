/*
 * Puts one set of simulated backends behind the engine's services and, once attached to an engine,
 * ticks ads and reviews from a frame hook.
 */
#include "platform/sdk/simulated_services.h"

namespace ba::sdk {

SimulatedServices::SimulatedServices(const SimAdMediation::Config& adConfig) { ads.config() = adConfig; }

SimulatedServices::~SimulatedServices() {
    // The hook captures this, so it must go before the members it ticks.
    Detach();
    if (installed_) InstallServiceBackends({});
}

void SimulatedServices::Install() {
    ServiceBackends b;
    b.ads = &ads;
    b.designAnalytics = &designAnalytics;
    b.customAnalytics = &customAnalytics;
    b.publisher = &publisher;
    b.social = &social;
    b.attribution = &attribution;
    b.notifications = &notifications;
    b.review = &review;
    b.haptics = &haptics;
    b.clock = &clock;
    InstallServiceBackends(b);
    installed_ = true;
}

void SimulatedServices::Attach(eng::Engine& engine) {
    Detach();
    // Kept for Detach, which touches the engine only if it is still the current one.
    engine_ = &engine;
    hook_ = engine.AddFrameHook(eng::FramePhase::EarlyUpdate, [this] { Tick(); });
}

void SimulatedServices::Detach() {
    if (engine_ && eng::Engine::HasCurrent() && &eng::Engine::Current() == engine_) engine_->RemoveFrameHook(hook_);
    engine_ = nullptr;
}

void SimulatedServices::Tick() {
    // Unscaled time keeps ads running while game time is paused.
    ads.Tick(eng::Time::unscaledTimeExact());
    review.Tick();
}

}  // namespace ba::sdk
