#pragma once
// SDKManagerAd: one interstitial or rewarded placement of the ad-mediation
// SDK. Keeps the unit loaded (reload after every close and display failure,
// retry failed loads with a 2, 4, 8 ... 64 ms back-off), shows it on request
// and forwards the SDK's events to the callbacks of the latest Show.
//
// The SDK's events are per format: every unit of a format acts on the events
// of all units of that format, as the SDK delivers them.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/function.h"

namespace eng {
class IAdMediation;
}

namespace ba {

class SDKManagerAd {
public:
    enum class Type { Interstitial = 0, Rewarded = 1 };
    using Callback = std::function<void(const std::string& adUnitId)>;
    // Runs call after delayMs milliseconds of real time, without blocking.
    using Scheduler = std::function<void(int delayMs, std::function<void()> call)>;

    std::string name;
    std::string ID_Android;
    std::string ID_IOS;
    std::string id;
    std::int32_t retryAttempt = 0;
    Type type = Type::Interstitial;
    Callback OnHidden, OnClicked, OnReceivedReward;

    SDKManagerAd() = default;
    SDKManagerAd(std::string name_, std::string idAndroid, Type type_)
        : name(std::move(name_)), ID_Android(std::move(idAndroid)), type(type_) {}
    SDKManagerAd(const SDKManagerAd&) = delete;
    SDKManagerAd& operator=(const SDKManagerAd&) = delete;
    ~SDKManagerAd();

    // Takes the Android id, subscribes to the format's events and loads.
    void Initialize(eng::IAdMediation& sdk, Scheduler scheduler);
    void LoadAd();
    bool IsReady();
    void Show(Callback hidden, Callback clicked, Callback receivedReward);

    // The back-off before the next reload after the latest failure, in ms.
    static int RetryDelayMs(std::int32_t attempt);
    bool initialized() const { return sdk_ != nullptr; }
    // Drops the SDK without touching it (it is gone already).
    void Forget() { sdk_ = nullptr; }

    // The SDK's events (public so that tests and the SDK glue can drive them).
    void Loaded(const std::string& adUnitId);
    void LoadFailed(const std::string& adUnitId);
    void Hidden(const std::string& adUnitId);
    void Clicked(const std::string& adUnitId);
    void FailedToDisplay(const std::string& adUnitId);
    void ReceivedReward(const std::string& adUnitId);

private:
    void Unsubscribe();
    eng::IAdMediation* sdk_ = nullptr;
    Scheduler scheduler_;
    std::uint64_t tokens_[6] = {};
};

}  // namespace ba
