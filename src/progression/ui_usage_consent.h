#pragma once
// The one question about usage data: "Share anonymous usage data?" with YES
// and NO, shown on the game-over screen of a match while the player has not
// answered it yet (so after the first match, and again after the next one
// when the first was left without an answer). An answer is stored at once
// (GameSettings: the setting and that it was asked); the pause menu's switch
// changes it later. Nothing is shared before a YES.
//
// The panel sits above the match's result and does not cover CONTINUE: a
// player who skips it carries on as before.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {
class Button;
class CanvasGroup;
}  // namespace eng

namespace ba {

class UIUsageConsent : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::CanvasGroup> canvasGroup;  // the question and its two buttons
    eng::Ref<eng::Button> btnYes;
    eng::Ref<eng::Button> btnNo;
    float showDelay = 1.6f;  // after the game over: once the result is on screen

    bool IsShown() const { return shown_; }
    void Accept();
    void Decline();

    static void Reflect(eng::TypeBuilder<UIUsageConsent>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameOver(int loser);
    void ShowQuestion();
    void Answer(bool share);
    void SetShown(bool shown);

    bool shown_ = false;
    bool subscribed_ = false;
};

}  // namespace ba
