#include "src/progression/ui_login_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/core/utf.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/level_manager.h"
#include "src/match/sounds.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/screen_helpers.h"
#include "src/progression/setting_toggles.h"
#include "src/progression/ui_manager.h"
#include "src/saver/save_manager.h"
#include "src/tools/extensions.h"

namespace ba {

// ggv reads its static fields before any instance exists.
const eng::RegisterAtStart<UILoginScreen> kUILoginScreenType;

const std::u16string UILoginScreen::InvalidChars = u"-,.;:!\"\u00B7$%";
eng::EngineLocal<bool> UILoginScreen::FirstMatch{false};

namespace {
// FieldText returns a reference, so the case without a field needs a string that outlives the
// call.
const std::string kNoText;
}

void UILoginScreen::Reflect(eng::TypeBuilder<UILoginScreen>& t) {
    t.Name("ba.UILoginScreen")
        .Static("InvalidChars", [] { return eng::Utf::ToUtf8(InvalidChars); })
        .Static("FirstMatch", &UILoginScreen::FirstMatch)
        .Static("kNameLimit", &UILoginScreen::kNameLimit)
        .Method("Init", &UILoginScreen::Init)
        .Method("Hide", &UILoginScreen::Hide)
        .Method("CheckInput", &UILoginScreen::CheckInput)
        .Method("OnClickInput", &UILoginScreen::OnClickInput)
        .Method("StartMatchMaker", &UILoginScreen::StartMatchMaker)
        .Method("EndIntro", &UILoginScreen::EndIntro);
}

namespace {
constexpr float kStartPanelY = 285.0f;  // where the start panel slides to
constexpr float kSlideSeconds = 0.3f;
}  // namespace

std::string UILoginScreen::NameProblem(const std::string& name) {
    char16_t offending = 0;
    switch (MorloExtensions::BrokenNameRule(name, 0, kNameLimit, InvalidChars, &offending)) {
        case MorloExtensions::NameRule::Fine: return {};
        case MorloExtensions::NameRule::Empty: return "Type a name";
        case MorloExtensions::NameRule::TooLong:
        case MorloExtensions::NameRule::TooShort: return "At most " + std::to_string(kNameLimit - 1) + " characters";
        case MorloExtensions::NameRule::SpaceAtEnd: return "No space at the start or the end";
        case MorloExtensions::NameRule::InvalidCharacter:
            return "\"" + eng::Utf::ToUtf8(std::u16string(1, offending)) + "\" is not allowed in a name";
    }
    return {};
}

bool UILoginScreen::IsValidName(const std::string& name) {
    return MorloExtensions::VerifyName(name, 0, kNameLimit, std::u16string_view(InvalidChars));
}

const std::string& UILoginScreen::FieldText() const { return txtUsername ? txtUsername->text() : kNoText; }

void UILoginScreen::Start() {
    Sounds::MenuMusic();
    PlayerStats* stats = Stats();
    if (stats) {
        const std::int32_t rank = stats->CurrentRank();
        if (txtUsername) {
            txtUsername->SetTextWithoutNotify(stats->PlayerName());
            // A stored name that fails the check (an old or edited save) leaves start disabled.
            if (btnStartGame) btnStartGame->SetInteractable(IsValidName(txtUsername->text()));
            ShowNameProblem();
            if (auto* background = txtUsername->GetComponent<eng::Image>())
                background->SetSprite(RankEntry(inputSprites, rank));
        }
        if (lblCurrentRank) {
            lblCurrentRank->SetColor(RankEntry(rankColors, rank));
            lblCurrentRank->SetText(RankName(rank));  // every rank of the table has one
        }
        if (lblGamesWon) lblGamesWon->SetText(std::to_string(stats->GamesWon()));
    }
    ShowControls(lblControls.get(), GameSettings::Controls());
    if (FirstMatch) {
        StartMatchMaker();
        // Nobody sees this screen after the run's first match: gone at once,
        // or its title would show through the cover fading out over the new
        // scene (after an ad, too) for the slide's 0.3 s.
        if (handedOver_) Hide();
        // A stored name that fails the check cannot hand over: show the
        // screen so that it can be mended, rather than leave the run stuck.
        if (!handedOver_) Invoke("Init", 0.4f);
        return;
    }
    FirstMatch = true;
    introRunning_ = true;
    Invoke("Init", 0.4f);
}

void UILoginScreen::Update() {
    if (!introRunning_ || startQueued_) return;
    // Nothing takes the tap yet (the cover may still fade, the button still
    // slides): remember one that lands where the start button comes to rest.
    if (eng::Input::GetMouseButtonDown(0) && OnStartButtonInPlace(eng::Input::mousePosition())) startQueued_ = true;
}

// Tests the tap against the button's final place, not its present one: the current rectangle is
// shifted by the distance the panel still has to slide. This relies on the button moving with the
// panel. With the panel at y = -215, 500 units remain; at 2 pixels per unit the rectangle moves up
// 1000 pixels.
bool UILoginScreen::OnStartButtonInPlace(eng::Vec2 screen) const {
    if (!btnStartGame || !startGameRect) return false;
    auto* button = btnStartGame->GetComponent<eng::RectTransform>();
    if (!button) return false;
    eng::Rect r = button->WorldRect();
    const float height = startGameRect->rect().height;
    // World height over local height gives the scale; a panel of no height falls back to 1 instead
    // of dividing by zero.
    const float pixelsPerUnit = height > 0 ? startGameRect->WorldRect().height / height : 1.0f;
    r.y += (kStartPanelY - startGameRect->anchoredPosition().y) * pixelsPerUnit;
    return r.Contains(screen);
}

void UILoginScreen::EndIntro() {
    // Init also runs when a later match finds an invalid stored name. No intro is flagged then, so
    // its timer ends here.
    if (!introRunning_) return;
    introRunning_ = false;
    if (startQueued_) {
        startQueued_ = false;
        StartMatchMaker();
    }
}

void UILoginScreen::ToggleControls() {
    SwitchControls();
    ShowControls(lblControls.get(), GameSettings::Controls());
}

void UILoginScreen::Init() {
    if (usernameRect) eng::UiTweens::AnchoredPositionY(usernameRect.get(), -515.0f, 0.3f).SetEase(eng::Ease::OutSine);
    if (startGameRect)
        eng::UiTweens::AnchoredPositionY(startGameRect.get(), kStartPanelY, kSlideSeconds).SetEase(eng::Ease::OutSine);
    Invoke("EndIntro", kSlideSeconds);
    if (SaveManager::HasKey(StoredKeys::TutorialCompleted)) {
        if (infoPanelRect) eng::UiTweens::Size(infoPanelRect.get(), {755, 525}, 0.3f).SetEase(eng::Ease::InCirc);
    } else {
        // A player who never finished a match: pulse the name panel.
        StartRoutine(ClickMeAnim());
        onTutorial = true;
    }
}

// Pulses once a second until the routine is stopped. Each wake time is added to the last due time,
// not to the present, so late frames don't add up: 0.5, 1.5, 2.5 s after the start.
eng::Routine UILoginScreen::ClickMeAnim() {
    double due = eng::Time::timeExact() + 0.5;
    co_await WaitUntil(due);
    if (!usernameRect) co_return;
    for (;;) {
        eng::Tweens::Scale(&usernameRect->transform(), {1.1f, 1.1f, 1.1f}, 0.1f).SetLoopPingPong(2);
        due += 1.0;
        co_await WaitUntil(due);
    }
}

// An invalid text is not stored, so the profile keeps the last valid name: after "Bob", typing
// "Bob-" disables start and leaves "Bob" saved.
void UILoginScreen::CheckInput() {
    const std::string& name = FieldText();
    const bool valid = IsValidName(name);
    if (btnStartGame) btnStartGame->SetInteractable(valid);
    if (valid) {
        if (PlayerStats* stats = Stats()) stats->SetPlayerName(name);
    }
    ShowNameProblem();
}

void UILoginScreen::ShowNameProblem() {
    if (lblNameProblem) lblNameProblem->SetText(NameProblem(FieldText()));
}

void UILoginScreen::OnClickInput() { StopAllRoutines(); }

void UILoginScreen::StartMatchMaker() {
    if (!IsValidName(FieldText())) return;
    // A second press before the screen hides would start a second search and
    // a second match start.
    if (handedOver_) return;
    handedOver_ = true;
    introRunning_ = startQueued_ = false;
    if (UIManager* hud = UIManager::INS.get()) hud->StartMatchmaking();
    if (startGameRect) eng::UiTweens::AnchoredPositionY(startGameRect.get(), -450.0f, 0.3f).SetEase(eng::Ease::InSine);
    if (infoPanelRect) eng::UiTweens::Size(infoPanelRect.get(), {0, 525}, 0.3f).SetEase(eng::Ease::InCirc);
    Invoke("Hide", 0.3f);
}

void UILoginScreen::Hide() {
    if (!canvasGroup) return;
    // Transparency alone would leave an unseen screen catching taps, so raycasts and interaction
    // are turned off with it.
    canvasGroup->SetAlpha(0);
    canvasGroup->SetBlocksRaycasts(false);
    canvasGroup->SetInteractable(false);
}

}  // namespace ba
