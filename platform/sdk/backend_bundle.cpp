#include "platform/sdk/backend_bundle.h"

namespace ba::sdk {
namespace {

// The engine's end of the link: lives in the engine, so that an engine that
// goes before its bundle tells the bundle.
struct BundleLink {
    BackendBundle* bundle = nullptr;
    ~BundleLink() {
        if (bundle) bundle->EngineGone();
    }
};

}  // namespace

BackendBundle::BackendBundle(const SimAdMediation::Config& adConfig) {
    ads.config() = adConfig;
    // A full-screen ad covers the game of the engine the bundle is attached to.
    ads.overlayChanged.AddCallback([this](bool shown) {
        if (engine_ && hooked_) engine_->SetCovered(shown);
    });
}

BackendBundle::~BackendBundle() {
    Detach();
    if (engine_) engine_->Subsystem<BundleLink>().bundle = nullptr;
}

void BackendBundle::Link(eng::Engine& engine) {
    if (engine_ == &engine) return;
    if (engine_) engine_->Subsystem<BundleLink>().bundle = nullptr;  // moving to another engine
    engine_ = &engine;
    BundleLink& link = engine.Subsystem<BundleLink>();
    if (link.bundle && link.bundle != this) link.bundle->EngineGone();  // a later bundle takes the engine over
    link.bundle = this;
}

void BackendBundle::EngineGone() {
    engine_ = nullptr;
    hooked_ = false;
}

eng::ServiceBackends BackendBundle::Backends() {
    if (!uplinks_.empty()) return wrapped_;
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

void BackendBundle::AddUplink(std::shared_ptr<eng::IServiceUplink> uplink) {
    if (!uplink) return;
    const eng::ServiceBackends inner = Backends();
    wrapped_ = uplink->Wrap(inner);
    uplinks_.push_back(std::move(uplink));
}

void BackendBundle::Attach(eng::Engine& engine) {
    Detach();
    Link(engine);
    hook_ = engine.AddFrameHook(eng::FramePhase::EarlyUpdate, [this] { Tick(); });
    hooked_ = true;
}

void BackendBundle::Detach() {
    if (hooked_ && engine_) {
        engine_->RemoveFrameHook(hook_);
        engine_->SetCovered(false);  // an engine left covered would stand still for good
    }
    hooked_ = false;
}

void BackendBundle::Tick() {
    ads.Tick(eng::Time::realtimeSinceStartup());
    review.Tick();
    for (const auto& uplink : uplinks_) uplink->Tick();
}

}  // namespace ba::sdk
