/*
 * Builds a small UI scene that a test drives frame by frame. SetUp attaches the input and gives it
 * a screen size before the first frame, then creates the event system and the canvas; a test puts
 * objects under root(), scripts touches and steps the engine to have them handled. A Recorder on
 * an object turns its callbacks into text, so events and their order can be compared with a list.
 */
#pragma once
// A fresh engine with scripted input, an event system and one canvas of
// 1080 x 1920 reference units on a 1080 x 1920 screen (one unit = one pixel,
// canvas centre at (540, 960)).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/ui.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Input::Attach(engine, &input);
        input.SetScreen(1080, 1920);
        engine.Step();
        eventSystem = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        canvas = eng::UiBuilder::CreateCanvas("Canvas", {1080, 1920});
    }

    eng::Transform* root() { return &canvas->transform(); }
    // Screen point of canvas coordinates relative to the canvas centre.
    static eng::Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

    void Tap(eng::Vec2 p) {
        // Press and release need a frame between them, or both would fall into the same one. The
        // last step leaves one more frame after the release before the test looks at the result.
        input.BeginTouch(0, p);
        engine.Step();
        input.EndTouch(0);
        engine.Step();
        engine.Step();
    }

    eng::Engine engine;
    eng::ScriptedInputSource input;
    eng::EventSystem* eventSystem = nullptr;
    eng::Canvas* canvas = nullptr;
};

// Records every UI event it receives, as "<name>:<event>".
class Recorder : public eng::Component,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IEndDragHandler,
                 public eng::ISelectHandler,
                 public eng::IDeselectHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerEnter(eng::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(eng::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(eng::PointerEventData&) override { Add("down"); }
    void OnPointerUp(eng::PointerEventData&) override { Add("up"); }
    void OnPointerClick(eng::PointerEventData&) override { Add("click"); }
    void OnBeginDrag(eng::PointerEventData&) override { Add("begindrag"); }
    void OnDrag(eng::PointerEventData& e) override {
        Add("drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(eng::PointerEventData&) override { Add("enddrag"); }
    void OnSelect(eng::BaseEventData&) override { Add("select"); }
    void OnDeselect(eng::BaseEventData&) override { Add("deselect"); }
    // Each drag overwrites this, so it is the latest step and not the total; it stays zero until a
    // drag arrives.
    eng::Vec2 lastDelta{};

private:
    void Add(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
    // Not owned: the vector must outlive the recorder. Recorders sharing one log show the order of
    // events across their objects.
    std::vector<std::string>* log_;
};

}  // namespace ui_test
