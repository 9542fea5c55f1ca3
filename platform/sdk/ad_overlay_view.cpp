/*
 * Puts the simulated ad network's full-screen ad on a canvas of its own and passes taps back to
 * the network. Create builds the hidden panel once, subscribes to overlayChanged and then matches
 * the current state. From there control runs in a circle: a tap calls the ads object, and its
 * change of state comes back through Show, which alone switches the panel after Build.
 */
#include "platform/sdk/ad_overlay_view.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "platform/sdk/simulated_ads.h"

namespace ba::sdk {
namespace {

constexpr eng::Vec2 kReference{1080, 1920};
constexpr int kAboveEverything = 30000;

// Anchors on the parent's opposite corners with no extra size make the rect follow the parent at
// whatever size it has.
void Stretch(eng::RectTransform* rect) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

}  // namespace

AdOverlayView* AdOverlayView::Create(SimAdMediation& ads) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Ad Overlay", kReference, 0.5f, kAboveEverything);
    if (auto* scaler = canvas->GetComponent<eng::CanvasScaler>())
        scaler->SetScreenMatchMode(eng::CanvasScaler::ScreenMatchMode::Expand);
    eng::GameObject::DontDestroyOnLoad(&canvas->gameObject());
    auto* view = canvas->gameObject().AddComponent<AdOverlayView>();
    // Set before the Show below, which reads ads_ when an ad is already up.
    view->ads_ = &ads;
    view->Build();
    eng::Ref<AdOverlayView> ref(view);
    // The ads may outlive the view (and the view the ads): the handler holds a checked reference.
    ads.overlayChanged.AddCallback([ref](bool shown) {
        if (ref) ref->Show(shown);
    });
    // The callback hears only of later changes, so an ad that is already showing has to be picked
    // up here.
    view->Show(ads.overlay().visible);
    return view;
}

void AdOverlayView::Build() {
    // The ad itself: a tap anywhere on it is a click on the ad.
    eng::Button* body = eng::UiBuilder::CreateButton("Ad", &transform(), {}, kReference);
    // The button is created at the reference size, which leaves strips uncovered on other screen
    // shapes, so it is stretched over the whole canvas.
    Stretch(body->GetComponent<eng::RectTransform>());
    if (auto* img = body->GetComponent<eng::Image>()) img->SetColor({0.05f, 0.06f, 0.1f, 0.96f});
    body->onClick.AddCallback([this] { ClickAd(); });
    panel_ = &body->gameObject();

    eng::Text* caption =
        eng::UiBuilder::CreateText("Caption", &body->transform(), {0, 120}, {900, 300}, "ADVERTISEMENT", 72);
    caption->SetAlignment(eng::TextAnchor::MiddleCenter);
    caption_ = caption;
    // Framed as an ad, never as part of the game: a yellow border all round
    // and an "AD" tag in the corner, as real ad formats mark themselves.
    const eng::Color frame{1.0f, 0.8f, 0.1f, 1};
    constexpr float kFrame = 14;
    // Top, bottom, left and right. Each pair of anchors spans one side, and size gives the
    // thickness across it, with 0 along the side because the anchors already stretch it.
    struct Edge {
        eng::Vec2 min, max, size;
    } edges[] = {{{0, 1}, {1, 1}, {0, kFrame}},
                 {{0, 0}, {1, 0}, {0, kFrame}},
                 {{0, 0}, {0, 1}, {kFrame, 0}},
                 {{1, 0}, {1, 1}, {kFrame, 0}}};
    for (const Edge& e : edges) {
        eng::Image* line = eng::UiBuilder::CreateImage("Frame", &body->transform(), {}, {});
        auto* r = line->GetComponent<eng::RectTransform>();
        r->SetAnchors(e.min, e.max);
        // The middle of the anchors puts the pivot on the screen's edge, so the line grows inward:
        // the top edge gets (0.5, 1) and hangs 14 units down.
        r->SetPivot({(e.min.x + e.max.x) * 0.5f, (e.min.y + e.max.y) * 0.5f});
        r->SetAnchoredPosition({0, 0});
        r->SetSizeDelta(e.size);
        line->SetColor(frame);
        // The decoration takes no taps, so one on the border still reaches the ad's button beneath
        // it.
        line->SetRaycastTarget(false);
    }
    eng::Image* tag = eng::UiBuilder::CreateImage("AdTag", &body->transform(), {}, {150, 80});
    auto* tagRect = tag->GetComponent<eng::RectTransform>();
    tagRect->SetAnchors({0, 1}, {0, 1});
    tagRect->SetPivot({0, 1});
    // From the top left corner 40 units right and 40 down, which clears the 14 unit frame.
    tagRect->SetAnchoredPosition({40, -40});
    tag->SetColor(frame);
    tag->SetRaycastTarget(false);
    eng::Text* tagText = eng::UiBuilder::CreateText("AdTagLabel", &tag->transform(), {}, {150, 80}, "AD", 52);
    tagText->SetAlignment(eng::TextAnchor::MiddleCenter);
    tagText->SetFontStyle(eng::FontStyle::Bold);
    tagText->SetColor({0.1f, 0.08f, 0.02f, 1});
    eng::Text* hint = eng::UiBuilder::CreateText("Hint", &body->transform(), {0, -80}, {900, 120}, kHint, 36);
    hint->SetAlignment(eng::TextAnchor::MiddleCenter);
    hint_ = hint;

    // Inside the portrait phone area's corner on any screen shape.
    const float inset = kCloseSize / 2 + 30;
    eng::Button* close =
        eng::UiBuilder::CreateButton("Close", &body->transform(), {-inset, -inset}, {kCloseSize, kCloseSize}, "X");
    auto* closeRect = close->GetComponent<eng::RectTransform>();
    closeRect->SetAnchors({1, 1}, {1, 1});
    // The position counts from the anchors, so it is given again once they sit in the top right
    // corner.
    closeRect->SetAnchoredPosition({-inset, -inset});
    if (auto* label = close->gameObject().GetComponentInChildren<eng::Text>()) {
        label->SetFontSize(84);
        label->SetFontStyle(eng::FontStyle::Bold);
    }
    close_ = &close->gameObject();
    if (auto* img = close->GetComponent<eng::Image>()) img->SetColor({0.85f, 0.2f, 0.2f, 1});
    close->onClick.AddCallback([this] {
        eng::Audio::Play(eng::Audio::Clip("tap"));  // the game's button click, heard over the ad too
        CloseAd();
    });
    // Starts hidden, and Create then shows it if an ad is already up.
    body->gameObject().SetActive(false);
}

// Texts are set only on showing. The caption is read from the overlay at that moment, so the ads
// object must have filled in its overlay before it reports true. Setting the hint again clears the
// clicked message an earlier ad may have left.
void AdOverlayView::Show(bool visible) {
    if (eng::GameObject* panel = panel_.get()) panel->SetActive(visible);
    if (visible && caption_) caption_->SetText(ads_->overlay().rewarded ? "REWARDED AD" : "ADVERTISEMENT");
    if (visible && hint_) hint_->SetText(kHint);
}

void AdOverlayView::CloseAd() {
    // Does nothing without a showing ad, so a late call cannot close what is not there. The panel
    // is not hidden here: that waits for overlayChanged to call Show.
    if (ads_ && ads_->overlay().visible) ads_->Close();
}

void AdOverlayView::ClickAd() {
    if (!ads_ || !ads_->overlay().visible) return;
    ads_->Click();
    // A click leaves the panel up, so the changed hint is the visible answer, and it stays until
    // the next Show(true).
    if (hint_) hint_->SetText(kClickedHint);
}

}  // namespace ba::sdk
