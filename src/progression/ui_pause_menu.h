#pragma once
// The pause menu of a match: the HUD's pause button, Escape (a phone's or a
// browser's back key arrives as Escape) open it while a match runs; the
// match freezes (the scaled clock holds; the drag is let go). It offers
// Resume, the sound, music and vibration settings, the Controls choice and
// whether usage data may be shared (stored at once, see GameSettings) and Quit to menu, which after a confirmation
// forfeits the match: a defeat through the match controller's GameOver, like any other (experience, games played and
// the services' level events stay consistent), then the arena reloads with the login screen.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

namespace ba {

class UIPauseMenu : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::CanvasGroup> canvasGroup;   // the whole pause screen
    eng::Ref<eng::CanvasGroup> confirmGroup;  // "quit to the menu?"
    eng::Ref<eng::Button> btnPause;           // in the HUD, shown while a match runs
    eng::Ref<eng::Text> lblSound;
    eng::Ref<eng::Text> lblMusic;
    eng::Ref<eng::Text> lblHaptics;
    eng::Ref<eng::Text> lblControls;
    eng::Ref<eng::Text> lblUsageData;
    // The toggles' plates, lit while on: sound, music, vibration, usage data.
    std::array<eng::Ref<eng::Image>, 4> togglePlates;

    bool IsOpen() const { return open_; }
    bool IsConfirming() const { return confirming_; }
    // A match runs (started, not over): the only time the menu opens.
    static bool MatchRunning();

    void Open();
    void Resume();
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    void ToggleControls();
    void ToggleUsageData();
    void AskQuit();
    void CancelQuit();
    void ConfirmQuit();

    static void Reflect(eng::TypeBuilder<UIPauseMenu>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Show(eng::CanvasGroup* group, bool shown);
    void RefreshLabels();

    bool open_ = false;
    bool confirming_ = false;
    bool pauseShown_ = true;
};

}  // namespace ba
