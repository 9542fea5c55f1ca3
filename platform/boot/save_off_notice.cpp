/*
 * Builds a coloured strip with a centred message on a canvas of its own and hands back the text
 * object, so the wording can still be changed afterwards.
 */
#include "platform/boot/save_off_notice.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace ba {
namespace {

constexpr eng::Vec2 kReference{1080, 1920};
constexpr int kAboveTheGame = 29000;  // the ad overlay draws above, at 30000
constexpr float kHeight = 90;

}  // namespace

eng::Text* ShowSaveOffNotice(std::string_view message) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Save Off Notice", kReference, 0.5f, kAboveTheGame);
    eng::GameObject::DontDestroyOnLoad(&canvas->gameObject());
    eng::Image* strip =
        eng::UiBuilder::CreateImage("Strip", &canvas->transform(), {}, {0, kHeight}, {0.55f, 0.1f, 0.1f, 0.9f});
    strip->SetRaycastTarget(false);
    auto* rect = strip->GetComponent<eng::RectTransform>();
    // Anchors at both top corners with a zero width delta make the strip as wide as its parent,
    // and the top pivot hangs it kHeight units down from the upper edge.
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, kHeight});
    // 1040 of the 1080 reference units leaves 20 free on either side.
    eng::Text* text = eng::UiBuilder::CreateText("SaveOffText", &strip->transform(), {}, {1040, kHeight}, message, 30);
    text->SetAlignment(eng::TextAnchor::MiddleCenter);
    return text;
}

}  // namespace ba
