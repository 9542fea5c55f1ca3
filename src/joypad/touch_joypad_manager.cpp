/*
 * Reads fingers, mouse and axes into pointer records each frame, and only then has the joysticks
 * raise their direction events, so listeners get this frame's values. A record's joypad pointer
 * and that joystick's active flag together mean "held": TryTake sets both, LetGo and DropSilently
 * clear both. The axes come last and may take the first joystick from a finger or the mouse.
 * Initialize must have run first, because it gives the joysticks and records their pointer back to
 * the manager.
 */
#include "src/joypad/touch_joypad_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace ba {

eng::SingleInstance<TouchJoypadManager> TouchJoypadManager::instance;

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<TouchJoypadManager> kTouchJoypadManagerType;

eng::Vec2 TouchData::Offset() const {
    const float width = static_cast<float>(eng::Screen::width());
    const float reference = manager ? manager->ReferenceWidth() : width;
    if (width <= 0) return {};
    // On a screen 540 pixels wide with a reference width of 1080, a drag of 50 pixels is 100
    // units.
    return (pointCurrent - pointInitial) / width * reference;
}

eng::Vec2 TouchData::Direction() const {
    // Continuing with a radius of 250, 100 units give 100 / 250 * 2 = 0.8; from 125 units on the
    // length stays 1.
    eng::Vec2 d = Offset() / TouchJoypadManager::joypadSocketRadius * 2.0f;
    if (d.SqrLength() > 1.0f) d = d / d.Length();
    return d;
}

TouchJoypadManager* TouchJoypadManager::Instance() {
    if (instance) return instance.get();
    if (!eng::Engine::HasCurrent()) return nullptr;
    return eng::Engine::Current().FindObjectOfType<TouchJoypadManager>();
}

void TouchJoypadManager::Awake() {
    // A manager that can't claim the slot stops here; registered_ stays false, so its OnDestroy
    // leaves the slot and the input setting alone.
    if (!instance.Claim(*this)) return;
    // The root is passed so that the whole hierarchy around the manager survives a scene load.
    eng::GameObject::DontDestroyOnLoad(&transform().root()->gameObject());
    registered_ = true;
    Initialize();
}

void TouchJoypadManager::OnDestroy() {
    if (registered_ && instance == this) {
        instance.Release(*this);
        eng::Input::SetSimulateMouseWithTouches(true);
    }
}

void TouchJoypadManager::Initialize() {
    eng::Input::SetSimulateMouseWithTouches(false);
    // Old holds are forgotten without resetting their joysticks, so run this while no joystick is
    // held; the home position below would otherwise be read from a moved socket.
    for (TouchData& t : touchData) t = TouchData{false, {}, {}, this, nullptr};
    mouseData = TouchData{false, {}, {}, this, nullptr};
    controllerData = TouchData{false, {}, {}, this, nullptr};
    for (const auto& ref : touchJoypads) {
        TouchJoypad* j = ref.get();
        if (!j) continue;
        j->SetVisible(j->visibleWhenInactive);
        j->manager = this;
        if (j->socket) j->initialPosition = j->socket->anchoredPosition();
    }
}

float TouchJoypadManager::ReferenceWidth() {
    if (!canvasScaler) canvasScaler = GetComponent<eng::CanvasScaler>();
    if (!canvas) canvas = GetComponent<eng::Canvas>();
    if (canvasScaler) return canvasScaler->referenceResolution().x;
    return static_cast<float>(eng::Screen::width());
}

float TouchJoypadManager::KnobRadiusPixels() {
    const float reference = ReferenceWidth();
    if (reference <= 0) return 0;
    // Half the socket radius in pixels: 250 * 540 / (2 * 1080) = 62.5 on a screen 540 wide with
    // reference width 1080.
    return joypadSocketRadius * static_cast<float>(eng::Screen::width()) / (2.0f * reference);
}

bool TouchJoypadManager::PointerOverUi(int pointerId) {
    const eng::EventSystem* events = eng::EventSystem::current();
    return events && events->IsPointerOverGameObject(pointerId);
}

void TouchJoypadManager::TryTake(TouchData& record, eng::Vec2 p) {
    for (const auto& ref : touchJoypads) {
        TouchJoypad* j = ref.get();
        if (!j || j->active) continue;
        eng::RectTransform* area = j->RectArea();
        if (!area || !area->ContainsScreenPoint(p)) continue;
        // The started event is raised in here, before the record points at the joystick, so a
        // listener that reads Direction at that moment gets (0, 0).
        j->Take(p);
        record.joypad = j;
        return;
    }
}

void TouchJoypadManager::LetGo(TouchData& record) {
    // Cleared before Release, so a listener of the release event reads a direction of (0, 0).
    record.ClearPoints();
    if (record.joypad) record.joypad->Release();
    record.joypad = nullptr;
}

void TouchJoypadManager::DropSilently(TouchData& record) {
    record.ClearPoints();
    if (record.joypad) record.joypad->Reset();
    record.joypad = nullptr;
}

void TouchJoypadManager::PlaceKnob(TouchData& record) {
    if (record.joypad) record.joypad->PlaceKnob(record.pointInitial, record.pointCurrent, KnobRadiusPixels());
}

void TouchJoypadManager::Update() {
    UpdateFingers();
    UpdateMouse();
    UpdateAxes();
    for (const auto& ref : touchJoypads)
        if (TouchJoypad* j = ref.get()) j->JoypadEventUpdate();
}

void TouchJoypadManager::UpdateFingers() {
    std::array<bool, maxTouches> seen{};
    for (const eng::Touch& touch : eng::Input::touches()) {
        // The finger id is the index into touchData and seen, so an id outside the range must not
        // get past this line.
        if (touch.fingerId < 0 || touch.fingerId >= maxTouches) continue;
        seen[static_cast<std::size_t>(touch.fingerId)] = true;
        TouchData& record = touchData[static_cast<std::size_t>(touch.fingerId)];
        const bool overUi = PointerOverUi(touch.fingerId);
        if (!overUi && touch.phase == eng::TouchPhase::Began) {
            // Joysticks are taken only in the Began phase. A finger that slides into an area later
            // takes nothing.
            record.pointInitial = touch.position;
            TryTake(record, touch.position);
        }
        // Moving over the UI ends the hold even in mid-drag, and coming back does not restore it;
        // the finger has to be lifted and put down again.
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled || overUi) {
            LetGo(record);
        } else {
            record.pointCurrent = touch.position;
            record.touching = true;
            PlaceKnob(record);
        }
    }
    // A finger that vanished without an Ended phase (the platform lost the
    // touches) would otherwise hold its joystick for ever.
    for (std::size_t id = 0; id < touchData.size(); ++id)
        if (!seen[id] && (touchData[id].touching || touchData[id].joypad)) LetGo(touchData[id]);
}

void TouchJoypadManager::UpdateMouse() {
    const bool overUi = PointerOverUi(eng::kMouseLeftPointerId);
    const eng::Vec2 mouse = eng::Input::mousePosition();
    if (eng::Input::GetMouseButtonDown(0) && !overUi) {
        mouseData.pointInitial = mouse;
        TryTake(mouseData, mouse);
    }
    if (eng::Input::GetMouseButton(0) && !overUi) {
        mouseData.pointCurrent = mouse;
        mouseData.touching = true;
        PlaceKnob(mouseData);
    }
    // Comes last, so a press and release seen in the same frame still take the joystick and give
    // it back, with both events.
    if (eng::Input::GetMouseButtonUp(0) || overUi) LetGo(mouseData);
}

void TouchJoypadManager::UpdateAxes() {
    eng::Vec2 a{eng::Input::GetAxisRaw("Horizontal"), eng::Input::GetAxisRaw("Vertical")};
    // Scaled to length 1 whatever the tilt: (0.3, 0) becomes (1, 0), and (1, 1) becomes about
    // (0.71, 0.71).
    a = a.Length() > 0.00001f ? a / a.Length() : eng::Vec2{};
    if (a.x == 0 && a.y == 0) {
        // Silent because the axes also take the joystick without a started event.
        DropSilently(controllerData);
        return;
    }
    TouchJoypad* first = touchJoypads.empty() ? nullptr : touchJoypads.front().get();
    if (!first) {
        // Warned once per manager, not in every frame the axes are moved.
        if (!warnedNoJoypad_) eng::Log::Warning("TouchJoypadManager: the axes need a first joystick in touchJoypads");
        warnedNoJoypad_ = true;
        return;
    }
    controllerData.touching = true;
    // The axes take the first joystick away from whichever pointer holds it.
    for (TouchData& record : touchData)
        if (record.joypad == first) {
            // The pointer loses the joystick without a Reset, since it stays active for the axes.
            // A finger still down gets it back only with a new touch.
            record.ClearPoints();
            record.joypad = nullptr;
        }
    if (mouseData.joypad == first) {
        mouseData.ClearPoints();
        mouseData.joypad = nullptr;
    }
    controllerData.joypad = first;
    // Keeps TryTake from giving the joystick to a finger or the mouse while the axes hold it.
    first->active = true;
    controllerData.pointInitial = {};
    const float reference = ReferenceWidth();
    // Converts to pixels so that Offset can convert back: a = (1, 0) gives an offset of 250 units,
    // which Direction turns into 2 and then limits to 1.
    controllerData.pointCurrent =
        reference > 0 ? a * static_cast<float>(eng::Screen::width()) / reference * joypadSocketRadius : eng::Vec2{};
    // The socket stays hidden while the axes steer; DropSilently brings back the inactive look.
    first->SetVisible(false);
}

void TouchJoypadManager::Disable() {
    // Done before deactivation, because no Update would follow to let these pointers go.
    for (TouchData& record : touchData) DropSilently(record);
    DropSilently(mouseData);
    gameObject().SetActive(false);
}

void TouchJoypadManager::Enable() { gameObject().SetActive(true); }

// At most one record holds a given joystick. Pass a real one: null would match the first record
// that holds nothing.
const TouchData* TouchJoypadManager::FindHolder(const TouchJoypad* joypad) const {
    for (const TouchData& record : touchData)
        if (record.joypad == joypad) return &record;
    if (mouseData.joypad == joypad) return &mouseData;
    if (controllerData.joypad == joypad) return &controllerData;
    return nullptr;
}

TouchJoypad* TouchJoypadManager::GetJoypad(int joypadIndex) const {
    if (joypadIndex < 0 || static_cast<std::size_t>(joypadIndex) >= touchJoypads.size()) return nullptr;
    return touchJoypads[static_cast<std::size_t>(joypadIndex)].get();
}

TouchJoypad* TouchJoypadManager::GetJoypad(std::string_view joypadName) const {
    // Without this an empty name would match the first joystick that was left unnamed.
    if (joypadName.empty()) return nullptr;
    for (const auto& ref : touchJoypads)
        if (ref && ref->joypadName == joypadName) return ref.get();
    return nullptr;
}

TouchJoypadButton* TouchJoypadManager::GetJoypadButton(int buttonIndex) const {
    if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= touchJoypadButtons.size()) return nullptr;
    return touchJoypadButtons[static_cast<std::size_t>(buttonIndex)].get();
}

TouchJoypadButton* TouchJoypadManager::GetJoypadButton(std::string_view buttonName) const {
    if (buttonName.empty()) return nullptr;
    for (const auto& ref : touchJoypadButtons)
        if (ref && ref->buttonName == buttonName) return ref.get();
    return nullptr;
}

}  // namespace ba
