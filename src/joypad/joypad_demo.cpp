/*
 * Builds a scene with two joysticks and a button, then plays a fixed script of touches and key
 * presses against it. BuildJoypadDemo wires everything on an inactive canvas and activates it
 * last. For each frame, RunJoypadDemo feeds the script's input, steps the engine and prints the
 * label, which the readout component rewrites in LateUpdate.
 */
#include "src/joypad/joypad_demo.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui.h"

namespace ba {
namespace {

// Shows the joysticks' directions and the button's state on a label.
class JoypadDemoReadout : public eng::Component {
public:
    JoypadDemo demo;
    int taps = 0;

    // Needs demo to be assigned first, since it reads the button from it. Each call adds another
    // callback, so binding twice would count every tap twice.
    void Bind() {
        if (demo.button) demo.button->buttonTappedEvent.AddCallback([this](TouchJoypadButton*) { ++taps; });
    }
    // Fixed buffer: formatting the label each frame allocates nothing.
    const char* Format() {
        // A missing joystick reads as (0, 0).
        const eng::Vec2 l = demo.left ? demo.left->Direction() : eng::Vec2{};
        const eng::Vec2 r = demo.right ? demo.right->Direction() : eng::Vec2{};
        const bool held = demo.button && demo.button->pressedByPointerId.has_value();
        std::snprintf(line_, sizeof line_, "left (%.2f, %.2f) right (%.2f, %.2f) button %s taps %d", l.x, l.y, r.x, r.y,
                      held ? "held" : "up", taps);
        // Points into line_, so the text lasts only until the next call.
        return line_;
    }

protected:
    void LateUpdate() override {
        if (demo.readout) demo.readout->SetText(Format());
    }

private:
    char line_[128] = {};
};

eng::RectTransform* MakeRect(const char* name, eng::Transform* parent, eng::Vec2 at, eng::Vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(name, parent->gameObject().scene());
    eng::RectTransform& r = eng::RectTransform::Of(*go);
    // Parented before position and size are set, so both are given in the new parent's terms.
    go->transform().SetParent(parent, false);
    r.SetAnchoredPosition(at);
    r.SetSizeDelta(size);
    return &r;
}

eng::Image* MakeImage(const char* name, eng::Transform* parent, eng::Vec2 at, eng::Vec2 size, eng::Color color,
                      bool raycastTarget) {
    auto* image = MakeRect(name, parent, at, size)->gameObject().AddComponent<eng::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

// Socket and knob are not raycast targets: the area under them must stay "not UI".
TouchJoypad* MakeJoystick(eng::Transform* parent, const char* name, eng::Vec2 areaCentre, eng::Vec2 areaSize) {
    eng::RectTransform* area = MakeRect(name, parent, areaCentre, areaSize);
    auto* joypad = area->gameObject().AddComponent<TouchJoypad>();
    joypad->joypadName = name;
    const float size = TouchJoypadManager::joypadSocketRadius;
    eng::Image* socket =
        MakeImage("Socket", &area->transform(), {0, 0}, {size, size}, eng::Color{1, 1, 1, 0.35f}, false);
    // A child of the socket, so it travels along when the socket moves.
    eng::Image* knob = MakeImage("Knob", &socket->transform(), {0, 0}, {110, 110}, eng::Color{1, 1, 1, 0.8f}, false);
    joypad->socket = &socket->rectTransform();
    joypad->knob = &knob->rectTransform();
    return joypad;
}

}  // namespace

JoypadDemo BuildJoypadDemo(eng::Scene* scene) {
    JoypadDemo demo;
    eng::GameObject& root = *eng::GameObject::Create("JoypadCanvas", scene);
    // Configure while inactive: the manager initializes when first activated.
    root.SetActive(false);
    root.AddComponent<eng::Canvas>();
    root.AddComponent<eng::CanvasScaler>()->SetReferenceResolution({kJoypadDemoWidth, kJoypadDemoHeight});
    eng::Transform* parent = &root.transform();
    // Each joystick gets half the width and half the height, and the quarter offsets set the two
    // side by side. On a 1080 by 1920 canvas an area is 540 by 960, with offsets (-270, -480) and
    // (270, -480).
    const eng::Vec2 area{kJoypadDemoWidth / 2, kJoypadDemoHeight / 2};
    demo.left = MakeJoystick(parent, "Left", {-kJoypadDemoWidth / 4, -kJoypadDemoHeight / 4}, area);
    demo.right = MakeJoystick(parent, "Right", {kJoypadDemoWidth / 4, -kJoypadDemoHeight / 4}, area);
    // Unlike the joystick images, this one is a raycast target, so pointers can hit it.
    eng::Image* buttonImage = MakeImage("Fire", parent, {0, 300}, {280, 280}, eng::Color{0.9f, 0.3f, 0.2f, 1}, true);
    demo.button = buttonImage->gameObject().AddComponent<TouchJoypadButton>();
    demo.button->buttonName = "Fire";
    demo.button->unpressedByMoveFinger = true;
    demo.readout = MakeRect("Readout", parent, {0, 800}, {1000, 80})->gameObject().AddComponent<eng::Text>();
    demo.readout->SetFontSize(36);
    demo.manager = root.AddComponent<TouchJoypadManager>();
    demo.manager->touchJoypads = {demo.left, demo.right};
    demo.manager->touchJoypadButtons = {demo.button};
    auto* readout = root.AddComponent<JoypadDemoReadout>();
    // The readout keeps its own copy, so this must come after the fields it reads are filled in
    // and before Bind.
    readout->demo = demo;
    readout->Bind();
    root.SetActive(true);
    return demo;
}

namespace {

// The scripted gestures, by frame.
void Script(eng::ScriptedInputSource& input, int frame) {
    // These points follow the layout on a 1080 by 1920 screen: the button sits at the centre (540,
    // 960) plus its offset (0, 300), giving (540, 1260). Moving a control in BuildJoypadDemo means
    // moving its point here too.
    const eng::Vec2 leftStart{270, 480}, rightStart{810, 480}, button{540, 1260};
    switch (frame) {
        case 1: input.BeginTouch(0, leftStart); break;
        case 2: input.MoveTouch(0, leftStart + eng::Vec2{60, 0}); break;
        // Moves are measured from the start point, not from the last position, so the finger goes
        // to (270, 780) and the 60 units of frame 2 are dropped.
        case 3: input.MoveTouch(0, leftStart + eng::Vec2{0, 300}); break;
        case 4: input.BeginTouch(1, rightStart); break;
        case 5: input.MoveTouch(1, rightStart + eng::Vec2{-100, -100}); break;
        // The third finger stays down until frame 9 while both joystick touches are still held, so
        // three pointers are active together.
        case 6: input.BeginTouch(2, button); break;
        case 9: input.EndTouch(2); break;
        case 10: input.EndTouch(0); break;
        case 11: input.EndTouch(1); break;
        // All touches have ended by now, so the arrow key acts alone until its release at frame
        // 16.
        case 13: input.PressKey(eng::KeyCode::RightArrow); break;
        case 16: input.ReleaseKey(eng::KeyCode::RightArrow); break;
        // Later frames add no input. A run of fewer than 16 frames cuts the script short and can
        // end with a touch or the key still down.
        default: break;
    }
}

}  // namespace

// Returns 1 when the manager is missing or is not the current instance, otherwise 0. A frame count
// of zero or less prints no frames and still returns 0.
int RunJoypadDemo(const JoypadDemoOptions& options, std::ostream& out, std::ostream& err) {
    eng::Engine engine;
    eng::ScriptedInputSource input;
    // The screen has the canvas's reference size, so script coordinates and canvas units share one
    // scale.
    input.SetScreen(static_cast<int>(kJoypadDemoWidth), static_cast<int>(kJoypadDemoHeight));
    eng::Input::Attach(engine, &input);
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    const JoypadDemo demo = BuildJoypadDemo();
    if (!demo.manager || TouchJoypadManager::instance.get() != demo.manager) {
        err << "joypad-demo: the joypad manager could not be set up\n";
        eng::Input::Detach();
        return 1;
    }
    for (int frame = 1; frame <= options.frames; ++frame) {
        // Input goes in before the step, so the line printed below already shows this frame's
        // gesture.
        Script(input, frame);
        engine.Step();
        out << "frame " << frame << ": " << demo.readout->text() << "\n";
    }
    // The source is a local of this function, so it is detached on both ways out before it is
    // destroyed.
    eng::Input::Detach();
    return 0;
}

}  // namespace ba
