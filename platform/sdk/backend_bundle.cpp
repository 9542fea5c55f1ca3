#include "platform/sdk/backend_bundle.h"

namespace ba::sdk {

BackendBundle::BackendBundle(const SimAdMediation::Config& adConfig) { ads.config() = adConfig; }

BackendBundle::~BackendBundle() { Detach(); }

eng::ServiceBackends BackendBundle::Backends() {
    eng::ServiceBackends b;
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
    return b;
}

void BackendBundle::Attach(eng::Engine& engine) {
    Detach();
    engine_ = &engine;
    hook_ = engine.AddFrameHook(eng::FramePhase::EarlyUpdate, [this] { Tick(); });
}

void BackendBundle::Detach() {
    if (engine_ && eng::Engine::HasCurrent() && &eng::Engine::Current() == engine_) engine_->RemoveFrameHook(hook_);
    engine_ = nullptr;
}

void BackendBundle::Tick() {
    ads.Tick(eng::Time::unscaledTimeExact());
    review.Tick();
}

}  // namespace ba::sdk
