/*
 * Moves the overlay's container between its open place on screen and a parked place one container
 * height higher, on a two-finger swipe, a key press or a direct call. Awake claims the single
 * instance and subscribes to scene loads; Prepare then parks the container and reloads the watched
 * variables at start and after scene loads. Update first corrects the parked position, then reads
 * the gesture and the key. The flag showing flips as soon as a slide begins, while slide_
 * identifies the running tween, so the two together tell whether the container may be repositioned
 * directly.
 */
#include "src/console/debugger_controller.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "src/console/console.h"
#include "src/console/debugging_variables.h"
#include "src/console/error_notification.h"

namespace ba {

eng::SingleInstance<MorloDebugger> MorloDebugger::instance;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<MorloDebugger> kMorloDebuggerType;

namespace {
constexpr float kSlideSeconds = 0.3f;
}

void MorloDebugger::Reflect(eng::TypeBuilder<MorloDebugger>& t) {
    t.Name("MorloDebugger")
        .Static("instance", &MorloDebugger::instance)
        .Static("SWIPE_LENGTH_PERCENTAGE", &MorloDebugger::SWIPE_LENGTH_PERCENTAGE)
        .Static("MAX_TIME_SWIPE", &MorloDebugger::MAX_TIME_SWIPE)
        .Static("kTabColor", &MorloDebugger::kTabColor)
        .Static("kSelectedTabColor", &MorloDebugger::kSelectedTabColor)
        .Field("currentWindow", &MorloDebugger::currentWindow)
        .Field("showing", &MorloDebugger::showing)
        .Field("swipeState", &MorloDebugger::swipeState)
        .Method("ShowDebugger", &MorloDebugger::ShowDebugger)
        .Method("HideDebugger", &MorloDebugger::HideDebugger)
        .Method("RefreshDebuggableVariables", &MorloDebugger::RefreshDebuggableVariables);
}

void MorloDebugger::Awake() {
    // The first overlay wins; a copy in a later scene removes itself.
    if (!instance.Claim(*this)) return;
    // Set only once the claim has succeeded. Start, Update and OnDestroy test it, so a losing copy
    // neither reads input nor releases the winner's claim.
    owner_ = true;
    eng::GameObject::DontDestroyOnLoad(&gameObject());
    if (console) console->Initialize();
    else eng::Log::Error("MorloDebugger: no console is set; log rows will not be kept");
    canvas = GetComponent<eng::Canvas>();
    canvasScaler = GetComponent<eng::CanvasScaler>();
    // Selecting tab 1 also switches off the console's window, 0, and makes tab 1 the one the first
    // ShowDebugger opens.
    SetActiveWindow(1);
    eng::SceneManager::sceneLoaded().Add(this, &MorloDebugger::OnSceneLoaded);
    std::vector<eng::EventSystem*> systems;
    eng::Engine::Current().FindObjectsOfType(systems);
    if (systems.empty()) {
        eng::GameObject* es = eng::GameObject::Create("Event System");
        es->AddComponent<eng::EventSystem>();
        // Kept with the overlay: otherwise its input would go with the first
        // scene load into a scene that has no event system of its own.
        eng::GameObject::DontDestroyOnLoad(es);
    }
}

void MorloDebugger::OnDestroy() {
    if (!owner_) return;
    eng::SceneManager::sceneLoaded().Remove(this, &MorloDebugger::OnSceneLoaded);
    instance.Release(*this);
}

void MorloDebugger::Start() {
    if (owner_) Prepare();
}

void MorloDebugger::OnSceneLoaded(eng::Scene*, eng::LoadSceneMode) {
    if (IsAlive()) Prepare();
}

// The running slide is cancelled before the container is moved, or its next step would overwrite
// the parked position. A container 600 units high is parked at y = 600.
void MorloDebugger::Prepare() {
    if (container) {
        if (slide_) eng::Tweens::Cancel(slide_);
        slide_ = 0;
        container->SetAnchoredPosition({0, container->size().y});
    }
    if (canvas) canvas->SetEnabled(true);
    if (debuggingVariables) debuggingVariables->LoadData();
}

void MorloDebugger::SetEnabled(bool on) {
    enabled = on;
    // Works although enabled is already false, because HideDebugger does not test it. Enabling
    // again does not reopen the overlay.
    if (!on && showing) HideDebugger();
    if (!on && errorNotification) errorNotification->HideError();
}

void MorloDebugger::Update() {
    if (!owner_) return;
    // Runs before the enabled test, so a disabled overlay also stays out of view when the screen
    // changes size.
    KeepParked();
    if (!enabled) return;
    TrackSwipe();
    if (toggleKey != eng::KeyCode::None && eng::Input::GetKeyDown(toggleKey)) {
        if (showing) HideDebugger();
        else ShowDebugger();
    }
}

// Anything but exactly two touches resets the state to 0. State 2 lasts until then, so one gesture
// cannot open the overlay and close it again.
void MorloDebugger::TrackSwipe() {
    if (eng::Input::touchCount() != 2) {
        swipeState = 0;
        return;
    }
    const eng::Touch t1 = eng::Input::GetTouch(0);
    const eng::Touch t2 = eng::Input::GetTouch(1);
    // Measured on the real clock: a slow-motion time scale must not make a
    // slow swipe count as a quick one.
    const float now = eng::Time::unscaledTime();
    if (swipeState == 0) {
        input1StartPos = t1.position;
        input2StartPos = t2.position;
        swipeState = 1;
        startSwipeTime = now;
    }
    if (swipeState != 1) return;
    const int height = eng::Screen::height();
    if (height <= 0) return;
    // Distance in percent of the screen height, positive for a downward move. On a 1000 pixel
    // screen, going from y = 900 to 740 gives 16, just over the limit of 15.
    const float d1 = (input1StartPos.y - t1.position.y) * 100.0f / static_cast<float>(height);
    const float d2 = (input2StartPos.y - t2.position.y) * 100.0f / static_cast<float>(height);
    const float limit = static_cast<float>(SWIPE_LENGTH_PERCENTAGE);
    // A swipe that passes the limit too late stays in state 1 and cannot fire any more, since its
    // start time is kept until the touches change.
    const bool quick = now - startSwipeTime < MAX_TIME_SWIPE;
    if (d1 > limit && d2 > limit && !showing) {
        if (quick) {
            swipeState = 2;
            ShowDebugger();
        }
    } else if (d1 < -limit && d2 < -limit && showing) {
        if (quick) {
            swipeState = 2;
            HideDebugger();
        }
    }
}

void MorloDebugger::KeepParked() {
    // Hidden means just above the top edge, wherever that is now: a screen
    // that grew (an address bar hiding, a phone turned) would otherwise show
    // the overlay's lower edge as a band over the top of the game.
    if (showing || !container || eng::Tweens::IsTweening(slide_)) return;
    const eng::Vec2 parked{0, container->size().y};
    if (container->anchoredPosition().x != parked.x || container->anchoredPosition().y != parked.y)
        container->SetAnchoredPosition(parked);
}

void MorloDebugger::ShowDebugger() {
    if (!enabled) return;
    showing = true;
    // Chosen at each opening, so a turned screen gets its matching reference the next time the
    // overlay is shown.
    if (canvasScaler)
        canvasScaler->SetReferenceResolution(eng::Screen::IsPortrait() ? eng::Vec2{800, 600} : eng::Vec2{2000, 600});
    if (container) eng::UiTweens::AnchoredPosition(container.get(), {0, 0}, kSlideSeconds).Replacing(slide_);
    SetActiveWindow(currentWindow);
}

void MorloDebugger::HideDebugger() {
    showing = false;
    if (container)
        eng::UiTweens::AnchoredPosition(container.get(), {0, container->size().y}, kSlideSeconds).Replacing(slide_);
}

void MorloDebugger::SetActiveWindow(int windowIndex) {
    for (std::size_t k = 0; k < windows.size(); ++k) {
        const bool selected = static_cast<int>(k) == windowIndex;
        // The selected window is switched off and on again even when it was already current, so
        // reopening the overlay re-enables it too.
        if (eng::GameObject* w = windows[k].get()) w->SetActive(false);
        if (k < windowsButtons.size() && windowsButtons[k]) windowsButtons[k]->SetColor(kTabColor);
        if (selected) {
            if (eng::GameObject* w = windows[k].get()) w->SetActive(true);
            if (k < windowsButtons.size() && windowsButtons[k]) windowsButtons[k]->SetColor(kSelectedTabColor);
        }
    }
    currentWindow = windowIndex;
    if (currentWindow == 0 && errorNotification) errorNotification->HideError();
}

void MorloDebugger::RefreshDebuggableVariables() {
    if (debuggingVariables) debuggingVariables->LoadData();
}

}  // namespace ba
