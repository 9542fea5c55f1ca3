#pragma once
// The login screen, shown before the first match of each run: the player's
// name (editable), rank and victories. Every valid edit is stored; an
// invalid one says under the field which rule it breaks. The start button
// hands over to matchmaking; a tap on it while the panels are still sliding
// in (the intro) is kept and taken when they are in place. Later matches of
// the run skip the screen.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_local.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/render/texture.h"
#include "src/progression/screen_helpers.h"

namespace eng {
class Button;
class CanvasGroup;
class InputField;
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class PlayerStats;

class UILoginScreen : public eng::Component {
public:
    // Characters a user name may not hold.
    static const std::u16string InvalidChars;
    // Set once the login screen has been shown in this run; survives scene reloads.
    static eng::EngineLocal<bool> FirstMatch;
    // Longest accepted name + 1, in UTF-16 units (names of 1 to 15 units pass).
    static constexpr std::int16_t kNameLimit = 16;

    // Scene-configured.
    std::vector<const eng::Sprite*> inputSprites;  // name field background, by rank
    std::vector<eng::Color> rankColors;            // rank label colour, by rank
    eng::Ref<eng::Text> lblCurrentRank;
    eng::Ref<eng::Text> lblGamesWon;
    eng::Ref<eng::InputField> txtUsername;
    eng::Ref<eng::Button> btnStartGame;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<eng::RectTransform> usernameRect;
    eng::Ref<eng::RectTransform> startGameRect;
    eng::Ref<eng::RectTransform> infoPanelRect;
    eng::Ref<eng::Text> lblNameProblem;  // under the field: the rule an invalid name breaks
    eng::Ref<eng::Text> lblControls;     // the Controls choice, above the start button

    bool onTutorial = false;  // the click-me pulse was started

    void Init();
    void CheckInput();
    void OnClickInput();
    void StartMatchMaker();
    void Hide();
    // The other Controls mode (stored), shown at once.
    void ToggleControls();

    static bool IsValidName(const std::string& name);
    // What the player reads about an invalid name; empty for a valid one.
    static std::string NameProblem(const std::string& name);
    // The panels are sliding in; a tap on start now waits for the end.
    bool IntroRunning() const { return introRunning_; }
    void EndIntro();

    // The match controller's profile, or none while no arena scene is loaded.
    static PlayerStats* Stats() { return MatchStats(); }

    static void Reflect(eng::TypeBuilder<UILoginScreen>& t);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine ClickMeAnim();
    const std::string& FieldText() const;
    void ShowNameProblem();
    bool OnStartButtonInPlace(eng::Vec2 screen) const;

    bool handedOver_ = false;
    bool introRunning_ = false;
    bool startQueued_ = false;
};

}  // namespace ba
