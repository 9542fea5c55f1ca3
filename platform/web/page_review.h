#pragma once
// The review request in a browser: the calls go on to the wrapped backend
// (whose answers the services front reads), and a launched review flow
// shows the page's link to the game's listing (config.json's "listing", an
// http:// or https:// address), which opens when the player taps it. With
// no listing configured nothing visible happens.
#include <memory>
#include <string>

#include "engine/services/service_backends.h"

namespace ba::web {

class PageReview final : public eng::IReview {
public:
    explicit PageReview(eng::IReview* inner) : inner_(inner) {}
    std::shared_ptr<eng::ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<eng::ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) override;

private:
    eng::IReview* inner_;
};

}  // namespace ba::web
