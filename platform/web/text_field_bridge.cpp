#include "platform/web/text_field_bridge.h"

#include <emscripten/emscripten.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "src/progression/ui_login_screen.h"

// The page's side (page_library.js): where the input goes, in canvas pixels
// from the bottom left (width 0: nowhere), and the longest text it takes.
extern "C" void ba_page_place_text_field(int x, int y, int width, int height, int maxUnits);

namespace ba::web {

namespace {
// The longest valid name (the name rules take 1 to 15 UTF-16 units).
constexpr int kNameUnits = 15;
TextFieldBridge* g_bridge = nullptr;
}  // namespace

eng::InputField* TextFieldBridge::Field() {
    g_bridge = this;
    if (field_) return field_.get();
    // A scene reload makes a new login screen; looked for at most twice a second.
    const double now = eng::Time::realtimeSinceStartup();
    if (now < nextLookup_) return nullptr;
    nextLookup_ = now + 0.5;
    if (auto* login = eng::Engine::Current().FindObjectOfType<UILoginScreen>()) field_ = login->txtUsername;
    return field_.get();
}

void TextFieldBridge::Frame() {
    int r[4] = {0, 0, 0, 0};
    eng::InputField* field = Field();
    if (field && field->IsActiveAndEnabled() && field->IsInteractable()) {
        const eng::Rect w = eng::RectTransform::Of(field->gameObject()).WorldRect();
        if (w.width > 1 && w.height > 1) {
            r[0] = static_cast<int>(std::lround(w.x));
            r[1] = static_cast<int>(std::lround(w.y));
            r[2] = static_cast<int>(std::lround(w.width));
            r[3] = static_cast<int>(std::lround(w.height));
        }
    }
    if (r[0] == placed_[0] && r[1] == placed_[1] && r[2] == placed_[2] && r[3] == placed_[3]) return;
    for (int i = 0; i < 4; ++i) placed_[i] = r[i];
    ba_page_place_text_field(r[0], r[1], r[2], r[3], kNameUnits);
}

}  // namespace ba::web

using ba::web::g_bridge;

extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_text_input(const char* utf8) {
    eng::InputField* field = g_bridge ? g_bridge->field() : nullptr;
    if (field && utf8) field->SetText(utf8);
}

extern "C" EMSCRIPTEN_KEEPALIVE void ba_web_text_focus(int focused) {
    eng::InputField* field = g_bridge ? g_bridge->field() : nullptr;
    if (!field) return;
    if (focused && !field->isFocused()) {
        field->ActivateInputField();
        field->onSelect.Raise();  // as a click on the field does: the click-me pulse stops
    } else if (!focused) {
        field->DeactivateInputField();
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ba_web_text_value() {
    static std::string text;
    eng::InputField* field = g_bridge ? g_bridge->field() : nullptr;
    text = field ? field->text() : std::string();
    return text.c_str();
}
