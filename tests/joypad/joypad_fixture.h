#pragma once
// A canvas of 1080 x 1920 reference units on a 1080 x 1920 screen (one unit
// per pixel), an event system and a scripted input source: the joypad is
// driven through the real input model and UI event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "src/joypad/touch_joypad_manager.h"

namespace joypad_test {

// Screen pixel of a canvas point (canvas origin at the screen centre).
inline eng::Vec2 Screen(eng::Vec2 canvas) { return canvas + eng::Vec2{540, 960}; }

// Counts a joystick's events.
struct Recorder {
    int started = 0, released = 0, moves = 0;
    eng::Vec2 last{};
    void Watch(ba::TouchJoypad* j) {
        j->joypadStarted.AddCallback([this](ba::TouchJoypad*) { ++started; });
        j->joypadReleased.AddCallback([this](ba::TouchJoypad*) { ++released; });
        j->joypadEvent.AddCallback([this](ba::TouchJoypad*, eng::Vec2 d) {
            ++moves;
            last = d;
        });
    }
};

class JoypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetScreen(1080, 1920);
        eng::Input::Attach(engine, &input);
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        root = eng::GameObject::Create("Canvas");
        root->SetActive(false);
        canvas = root->AddComponent<eng::Canvas>();
        auto* scaler = root->AddComponent<eng::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
    }

    eng::RectTransform* Rect(const char* name, eng::Transform* parent, eng::Vec2 at, eng::Vec2 size) {
        eng::GameObject* go = eng::GameObject::Create(name);
        eng::RectTransform& r = eng::RectTransform::Of(*go);
        go->transform().SetParent(parent, false);
        r.SetAnchoredPosition(at);
        r.SetSizeDelta(size);
        return &r;
    }
    // A joystick whose touch area is centred at `at` (canvas units); its
    // socket (250 units) and knob are not raycast targets.
    ba::TouchJoypad* Joystick(const char* name, eng::Vec2 at, eng::Vec2 size) {
        eng::RectTransform* area = Rect(name, &root->transform(), at, size);
        auto* j = area->gameObject().AddComponent<ba::TouchJoypad>();
        j->joypadName = name;
        eng::RectTransform* socket = Rect("Socket", &area->transform(), {0, 0}, {250, 250});
        socket->gameObject().AddComponent<eng::Image>()->SetRaycastTarget(false);
        eng::RectTransform* knob = Rect("Knob", &socket->transform(), {0, 0}, {100, 100});
        knob->gameObject().AddComponent<eng::Image>()->SetRaycastTarget(false);
        j->socket = socket;
        j->knob = knob;
        return j;
    }
    // A raycast-target image: "over the UI" for the joypad.
    eng::Image* Blocker(eng::Vec2 at, eng::Vec2 size) {
        return Rect("Blocker", &root->transform(), at, size)->gameObject().AddComponent<eng::Image>();
    }
    // Adds the manager with these joysticks and buttons and wakes the canvas.
    ba::TouchJoypadManager* Start(const std::vector<ba::TouchJoypad*>& joypads,
                                  const std::vector<ba::TouchJoypadButton*>& buttons = {}) {
        manager = root->AddComponent<ba::TouchJoypadManager>();
        for (auto* j : joypads) manager->touchJoypads.emplace_back(j);
        for (auto* b : buttons) manager->touchJoypadButtons.emplace_back(b);
        root->SetActive(true);
        engine.Step();
        return manager;
    }
    void Frame() { engine.Step(); }

    eng::Engine engine;
    eng::ScriptedInputSource input;
    eng::GameObject* root = nullptr;
    eng::Canvas* canvas = nullptr;
    ba::TouchJoypadManager* manager = nullptr;
};

}  // namespace joypad_test
