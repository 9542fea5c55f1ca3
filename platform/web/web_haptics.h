#pragma once
// The services' vibration in a browser: the Vibration API
// (navigator.vibrate) where the browser has one, silence where it has not.
// Each call is still recorded, as the simulated backend records it.
#include "engine/services/service_backends.h"

namespace ba::web {

class WebHaptics final : public eng::IHaptics {
public:
    // record: the backend that keeps the call in the service log.
    explicit WebHaptics(eng::IHaptics& record) : record_(record) {}
    void Vibrate() override;
    // Calls the browser took (false where it has no vibration or refused).
    int buzzes() const { return buzzes_; }

    static constexpr int kMilliseconds = 120;  // a short, heavy buzz

private:
    eng::IHaptics& record_;
    int buzzes_ = 0;
};

}  // namespace ba::web
