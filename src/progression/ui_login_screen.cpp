#include "src/progression/ui_login_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/profile/player_stats.h"
#include "src/profile/stored_keys.h"
#include "src/progression/screen_helpers.h"
#include "src/progression/ui_manager.h"
#include "src/saver/save_manager.h"
#include "src/tools/extensions.h"

namespace ba {

const std::u16string UILoginScreen::InvalidChars = u"-,.;:!\"\u00B7$%";
eng::EngineLocal<bool> UILoginScreen::FirstMatch{false};

namespace {
const std::string kNoText;
}

void UILoginScreen::Reflect(eng::TypeBuilder<UILoginScreen>& t) {
    t.Name("ba.UILoginScreen")
        .Static("FirstMatch", &UILoginScreen::FirstMatch)
        .Method("Init", &UILoginScreen::Init)
        .Method("Hide", &UILoginScreen::Hide)
        .Method("CheckInput", &UILoginScreen::CheckInput)
        .Method("OnClickInput", &UILoginScreen::OnClickInput)
        .Method("StartMatchMaker", &UILoginScreen::StartMatchMaker);
}

bool UILoginScreen::IsValidName(const std::string& name) {
    return MorloExtensions::VerifyName(name, 0, kNameLimit, std::u16string_view(InvalidChars));
}

const std::string& UILoginScreen::FieldText() const {
    return txtUsername ? txtUsername->text() : kNoText;
}

void UILoginScreen::Start() {
    PlayerStats* stats = Stats();
    if (stats) {
        const std::int32_t rank = stats->CurrentRank();
        if (txtUsername) {
            txtUsername->SetTextWithoutNotify(stats->PlayerName());
            // A stored name that fails the check (an old or edited save) leaves start disabled.
            if (btnStartGame) btnStartGame->SetInteractable(IsValidName(txtUsername->text()));
            if (auto* background = txtUsername->GetComponent<eng::Image>())
                background->SetSprite(RankEntry(inputSprites, rank));
        }
        if (lblCurrentRank) {
            lblCurrentRank->SetColor(RankEntry(rankColors, rank));
            lblCurrentRank->SetText(RankDisplayName(rank));
        }
        if (lblGamesWon) lblGamesWon->SetText(std::to_string(stats->GamesWon()));
    }
    if (FirstMatch) {
        StartMatchMaker();
        // A stored name that fails the check cannot hand over: show the
        // screen so that it can be mended, rather than leave the run stuck.
        if (!handedOver_) Invoke("Init", 0.4f);
        return;
    }
    FirstMatch = true;
    Invoke("Init", 0.4f);
}

void UILoginScreen::Init() {
    if (usernameRect)
        eng::UiTweens::AnchoredPositionY(usernameRect.get(), -515.0f, 0.3f)
            .SetEase(eng::Ease::OutSine);
    if (startGameRect)
        eng::UiTweens::AnchoredPositionY(startGameRect.get(), 285.0f, 0.3f)
            .SetEase(eng::Ease::OutSine);
    if (SaveManager::HasKey(StoredKeys::TutorialCompleted)) {
        if (infoPanelRect)
            eng::UiTweens::Size(infoPanelRect.get(), {755, 525}, 0.3f).SetEase(eng::Ease::InCirc);
    } else {
        // A player who never finished a match: pulse the name panel.
        StartRoutine(ClickMeAnim());
        onTutorial = true;
    }
}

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

void UILoginScreen::CheckInput() {
    const std::string& name = FieldText();
    const bool valid = IsValidName(name);
    if (btnStartGame) btnStartGame->SetInteractable(valid);
    if (valid) {
        if (PlayerStats* stats = Stats()) stats->SetPlayerName(name);
    }
}

void UILoginScreen::OnClickInput() {
    StopAllRoutines();
}

void UILoginScreen::StartMatchMaker() {
    if (!IsValidName(FieldText())) return;
    // A second press before the screen hides would start a second search and
    // a second match start.
    if (handedOver_) return;
    handedOver_ = true;
    if (UIManager* hud = UIManager::INS.get()) hud->StartMatchmaking();
    if (startGameRect)
        eng::UiTweens::AnchoredPositionY(startGameRect.get(), -450.0f, 0.3f)
            .SetEase(eng::Ease::InSine);
    if (infoPanelRect)
        eng::UiTweens::Size(infoPanelRect.get(), {0, 525}, 0.3f).SetEase(eng::Ease::InCirc);
    Invoke("Hide", 0.3f);
}

void UILoginScreen::Hide() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(0);
    canvasGroup->SetBlocksRaycasts(false);
    canvasGroup->SetInteractable(false);
}

}  // namespace ba
