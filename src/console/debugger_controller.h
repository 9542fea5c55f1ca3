#pragma once
// The debugger overlay: lives for the whole run above the top edge of the
// screen; a quick two-finger swipe down slides it in, one up slides it out
// (on a desktop, toggleKey does both). It holds the tabs and their windows;
// window 0 is the console. While it is not enabled (a release build whose
// player has not turned it on) nothing opens it and errors raise no strip;
// the console still keeps its rows.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/single_instance.h"
#include "engine/core/tween.h"
#include "engine/input/input_types.h"

namespace eng {
class Canvas;
class CanvasScaler;
class Image;
class RectTransform;
}  // namespace eng

namespace ba {

class Console;
class Actions;
class ErrorNotification;
class DebuggingVariables;

class MorloDebugger : public eng::Component {
public:
    static eng::SingleInstance<MorloDebugger> instance;

    eng::Ref<eng::Canvas> canvas;              // looked up on this object at creation
    eng::Ref<eng::CanvasScaler> canvasScaler;  // looked up on this object at creation
    // Scene-configured.
    eng::Ref<eng::RectTransform> container;
    std::vector<eng::Ref<eng::GameObject>> windows;
    std::vector<eng::Ref<eng::Image>> windowsButtons;
    eng::Ref<Console> console;
    eng::Ref<Actions> action;
    eng::Ref<ErrorNotification> errorNotification;
    eng::Ref<DebuggingVariables> debuggingVariables;
    // The desktop twin of the swipe: toggles the overlay.
    eng::KeyCode toggleKey = eng::KeyCode::F1;

    int currentWindow = 0;
    bool showing = false;
    bool enabled = true;  // see SetEnabled
    int swipeState = 0;   // 0 idle, 1 tracking, 2 done
    float startSwipeTime = 0;
    eng::Vec2 input1StartPos{}, input2StartPos{};

    static constexpr int SWIPE_LENGTH_PERCENTAGE = 15;
    static constexpr float MAX_TIME_SWIPE = 0.35f;
    static constexpr eng::Color kTabColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr eng::Color kSelectedTabColor{1, 0.7f, 0.35f, 1};

    // Off: hidden at once if showing, and the gesture, toggleKey and
    // ShowDebugger do nothing until it is on again.
    void SetEnabled(bool on);
    void ShowDebugger();
    void HideDebugger();
    void SetActiveWindow(int windowIndex);
    void RefreshDebuggableVariables();

    static void Reflect(eng::TypeBuilder<MorloDebugger>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Prepare();
    void OnSceneLoaded(eng::Scene* scene, eng::LoadSceneMode mode);
    void TrackSwipe();
    // Keeps the hidden overlay parked above the top edge as the screen changes size.
    void KeepParked();

    bool owner_ = false;  // false for a second copy that is destroying itself
    eng::TweenId slide_ = 0;
};

}  // namespace ba
