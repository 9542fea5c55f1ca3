/*
 * Tells from the live scene whether a named screen can be seen in its settled state, past its
 * fades and slides. ScreenShown looks the objects up anew on each call and changes nothing, so it
 * can be asked repeatedly until it says true. Alphas and positions are compared with a small
 * tolerance, because animated values need not land exactly on their ends.
 */
#include "platform/headless/screen_probe.h"

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/console/debugger_controller.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"

namespace ba {

namespace {

// A missing group counts as not shown, and so does one whose object or a parent is inactive,
// whatever its alpha.
bool FullyShown(const eng::Ref<eng::CanvasGroup>& group) {
    const eng::CanvasGroup* g = group.get();
    return g && g->gameObject().activeInHierarchy() && g->alpha() >= 0.999f;
}

// The HUD's cover (faded in and out around scene changes) hides nothing.
bool Uncovered() {
    // Without a manager or a cover there is nothing to hide the screen, so that counts as
    // uncovered.
    UIManager* ui = UIManager::INS.get();
    return !ui || !ui->obscurerCanvas || !ui->obscurerCanvas->gameObject().activeInHierarchy() ||
           ui->obscurerCanvas->alpha() <= 0.001f;
}

}  // namespace

// Names must match exactly, in lower case; for an unknown one out keeps its value.
bool ParseShotScreen(const std::string& s, ShotScreen& out) {
    static const std::pair<const char*, ShotScreen> names[] = {{"login", ShotScreen::Login},
                                                               {"matchmaking", ShotScreen::Matchmaking},
                                                               {"match", ShotScreen::Match},
                                                               {"gameover", ShotScreen::GameOver},
                                                               {"debugger", ShotScreen::Debugger},
                                                               {"console", ShotScreen::Console}};
    for (const auto& [name, screen] : names)
        if (s == name) {
            out = screen;
            return true;
        }
    return false;
}

// The first spawner speaks for the match: having a level is not enough, it must also be allowed to
// spawn. No level, no spawners or an ended game all give false.
bool MatchRunning() {
    LevelManager* lm = LevelManager::INS.get();
    return lm && !lm->gameOver && !lm->spawners.empty() && lm->spawners[0] && lm->spawners[0]->canSpawn;
}

bool ScreenShown(ShotScreen screen) {
    switch (screen) {
        case ShotScreen::Login: {
            auto* login = eng::Engine::Current().FindObjectOfType<UILoginScreen>();
            // Shown once its name field and start button have slid into place.
            auto inPlace = [](const eng::Ref<eng::RectTransform>& r, float y) {
                // A missing rect does not hold the screen back; one that exists must be within
                // half a unit of its resting height.
                return !r || std::abs(r->anchoredPosition().y - y) < 0.5f;
            };
            return login && FullyShown(login->canvasGroup) && Uncovered() && inPlace(login->usernameRect, -515.0f) &&
                   inPlace(login->startGameRect, 285.0f);
        }
        case ShotScreen::Matchmaking: {
            auto* matchmaker = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
            auto* login = eng::Engine::Current().FindObjectOfType<UILoginScreen>();
            // The matchmaker can be fully opaque while the login screen is still fading, so both
            // are tested. A login screen that no longer exists counts as gone.
            const bool loginGone = !login || !login->canvasGroup || login->canvasGroup->alpha() <= 0.001f;
            return matchmaker && FullyShown(matchmaker->canvasGroup) && loginGone && Uncovered();
        }
        case ShotScreen::Match: {
            // The versus curtain slides away as the match starts: wait until it is gone.
            auto* matchmaker = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
            // Here only the alpha decides, and a missing matchmaker or group counts as gone, so a
            // match without one is not held back.
            const bool curtainGone =
                !matchmaker || !matchmaker->canvasGroup || matchmaker->canvasGroup->alpha() <= 0.001f;
            return MatchRunning() && Uncovered() && curtainGone;
        }
        case ShotScreen::GameOver: {
            auto* over = eng::Engine::Current().FindObjectOfType<UIGameOver>();
            // Either result will do, as a match ends in one of them; the cover must be gone as
            // well.
            return over && (FullyShown(over->victoryCanvas) || FullyShown(over->defeatCanvas)) && Uncovered();
        }
        case ShotScreen::Debugger:
        case ShotScreen::Console: {
            MorloDebugger* d = MorloDebugger::instance.get();
            // The panel's container rests at height 0, so a panel still sliding does not count.
            // Debugger accepts whichever window is open, Console only window 0.
            return d && d->showing && d->container && std::abs(d->container->anchoredPosition().y) < 0.5f &&
                   (screen == ShotScreen::Debugger || d->currentWindow == 0);
        }
        // No screen is never shown, so waiting for None would not end.
        case ShotScreen::None: return false;
    }
    return false;
}

}  // namespace ba
