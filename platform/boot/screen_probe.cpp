/*
 * Answers two questions from live scene objects: which screen has fully arrived, and where a touch
 * would land. The screen tests read canvas opacity, panel positions and match state afresh at each
 * call, so an answer holds just for the moment it is asked. ShownScreen tries those tests from the
 * topmost layer down. TargetOnScreen finds a control, takes its centre or projected position, and
 * rejects points outside the camera's screen. A missing screen or control counts as not shown or
 * not touchable, while a missing cover or curtain counts as gone.
 */
#include "platform/boot/screen_probe.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "platform/sdk/ad_overlay_view.h"
#include "src/console/debugger_controller.h"
#include "src/match/buff_area.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_nuke_button.h"
#include "src/progression/ui_usage_consent.h"

namespace ba {

namespace {

// The 0.999 floor accepts a fade that ends a rounding error short of 1. A missing group counts as
// not shown.
bool FullyShown(const eng::Ref<eng::CanvasGroup>& group) {
    const eng::CanvasGroup* g = group.get();
    return g && g->gameObject().activeInHierarchy() && g->alpha() >= 0.999f;
}

// The HUD's cover (faded in and out around scene changes) hides nothing.
bool Uncovered() {
    // Without a HUD or a cover nothing can hide the screen, so null means uncovered here, the
    // reverse of FullyShown.
    UIManager* ui = UIManager::INS.get();
    return !ui || !ui->obscurerCanvas || !ui->obscurerCanvas->gameObject().activeInHierarchy() ||
           ui->obscurerCanvas->alpha() <= 0.001f;
}

// Both directions of the name lookup read this table. None has no row, so "none" does not parse
// back.
constexpr std::pair<const char*, ShotScreen> kNames[] = {
    {"login", ShotScreen::Login},       {"matchmaking", ShotScreen::Matchmaking}, {"match", ShotScreen::Match},
    {"gameover", ShotScreen::GameOver}, {"debugger", ShotScreen::Debugger},       {"console", ShotScreen::Console}};

bool ScreenCenterOf(eng::Button* b, eng::Vec2& out) {
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) return false;
    // out is written only once the button is usable and its rect has an area, so a failed call
    // leaves the caller's value alone.
    eng::Rect r = eng::RectTransform::Of(b->gameObject()).WorldRect();
    if (r.width <= 0 || r.height <= 0) return false;
    out = r.Center();
    return true;
}

bool OnScreen(eng::Vec2 p) {
    // The edges are excluded: on a screen 1080 wide, x = 1079.5 passes while 0 and 1080 fail.
    return p.x > 0 && p.y > 0 && p.x < static_cast<float>(eng::Camera::screenWidth()) &&
           p.y < static_cast<float>(eng::Camera::screenHeight());
}

}  // namespace

bool ParseShotScreen(const std::string& s, ShotScreen& out) {
    for (const auto& [name, screen] : kNames)
        if (s == name) {
            out = screen;
            return true;
        }
    return false;
}

const char* ShotScreenName(ShotScreen screen) {
    for (const auto& [name, s] : kNames)
        if (s == screen) return name;
    return "none";
}

bool MatchRunning() {
    LevelManager* lm = LevelManager::INS.get();
    // The first spawner stands for the whole match: until its canSpawn is set, a level with
    // spawners does not count as running.
    return lm && !lm->gameOver && !lm->spawners.empty() && lm->spawners[0] && lm->spawners[0]->canSpawn;
}

bool ScreenShown(ShotScreen screen) {
    switch (screen) {
        case ShotScreen::Login: {
            auto* login = eng::Engine::Current().FindObjectOfType<UILoginScreen>();
            // Shown once its name field and start button have slid into place.
            auto inPlace = [](const eng::Ref<eng::RectTransform>& r, float y) {
                // A panel at -514.7 passes for the target -515, one at -514 is still sliding. A
                // missing panel counts as in place, so it cannot hold the screen back.
                return !r || std::abs(r->anchoredPosition().y - y) < 0.5f;
            };
            return login && FullyShown(login->canvasGroup) && Uncovered() && inPlace(login->usernameRect, -515.0f) &&
                   inPlace(login->startGameRect, 285.0f);
        }
        case ShotScreen::Matchmaking: {
            auto* matchmaker = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
            auto* login = eng::Engine::Current().FindObjectOfType<UILoginScreen>();
            // The Login case needs an alpha of at least 0.999 and this one at most 0.001, so
            // halfway through a fade, at 0.5, neither screen is reported.
            const bool loginGone = !login || !login->canvasGroup || login->canvasGroup->alpha() <= 0.001f;
            return matchmaker && FullyShown(matchmaker->canvasGroup) && loginGone && Uncovered();
        }
        case ShotScreen::Match: {
            // The versus curtain slides away as the match starts: wait until it is gone.
            auto* matchmaker = eng::Engine::Current().FindObjectOfType<UIMatchmaker>();
            const bool curtainGone =
                !matchmaker || !matchmaker->canvasGroup || matchmaker->canvasGroup->alpha() <= 0.001f;
            return MatchRunning() && Uncovered() && curtainGone;
        }
        case ShotScreen::GameOver: {
            auto* over = eng::Engine::Current().FindObjectOfType<UIGameOver>();
            return over && (FullyShown(over->victoryCanvas) || FullyShown(over->defeatCanvas)) && Uncovered();
        }
        case ShotScreen::Debugger:
        case ShotScreen::Console: {
            // Both overlay cases share one test: the container has to rest within half a unit of y
            // = 0. Console also needs window 0 to be the current one.
            MorloDebugger* d = MorloDebugger::instance.get();
            return d && d->showing && d->container && std::abs(d->container->anchoredPosition().y) < 0.5f &&
                   (screen == ShotScreen::Debugger || d->currentWindow == 0);
        }
        case ShotScreen::None: return false;
    }
    return false;
}

ShotScreen ShownScreen() {
    // Whenever Console's test passes, Debugger's passes too, so Console has to be tried first or
    // it would never be returned.
    for (ShotScreen s : {ShotScreen::Console, ShotScreen::Debugger, ShotScreen::GameOver, ShotScreen::Match,
                         ShotScreen::Matchmaking, ShotScreen::Login})
        if (ScreenShown(s)) return s;
    return ShotScreen::None;
}

BuffArea* PlayerBuffArea() {
    std::vector<BuffArea*> areas;
    eng::Engine::Current().FindObjectsOfType(areas);
    for (BuffArea* a : areas)
        if (!a->IsAI()) return a;
    return nullptr;
}

bool TargetOnScreen(Target target, eng::Vec2& out) {
    switch (target) {
        case Target::Play: {
            std::vector<UILoginScreen*> logins;
            eng::Engine::Current().FindObjectsOfType(logins);
            // Each login screen found is tried until one has a touchable button. A centre that
            // fails OnScreen stays in out, so out means something only when the result is true.
            for (UILoginScreen* l : logins)
                if (ScreenCenterOf(l->btnStartGame.get(), out) && OnScreen(out)) return true;
            return false;
        }
        case Target::Nuke: {
            UIManager* hud = UIManager::INS.get();
            UINukeButton* nuke = hud ? hud->btnNuke.get() : nullptr;
            return nuke && ScreenCenterOf(nuke->ButtonScript(), out) && OnScreen(out);
        }
        case Target::Restart: {
            std::vector<UIGameOver*> screens;
            eng::Engine::Current().FindObjectsOfType(screens);
            for (UIGameOver* g : screens) {
                // The button is looked up from btnRestart's object. If there is none, the null
                // goes on to ScreenCenterOf, which turns it down.
                eng::Button* restart =
                    g->btnRestart ? g->btnRestart->gameObject().GetComponentInChildren<eng::Button>() : nullptr;
                if (ScreenCenterOf(restart, out) && OnScreen(out)) return true;
            }
            return false;
        }
        case Target::BuffArea: {
            BuffArea* area = PlayerBuffArea();
            eng::Camera* cam = eng::Camera::main();
            if (!area || !cam) return false;
            const eng::Vec3 p = cam->WorldToScreenPoint(area->MyTransform().position());
            out = {p.x, p.y};
            // A point behind the camera can still project inside the screen's bounds, so the depth
            // has to be positive as well.
            return p.z > 0 && OnScreen(out);
        }
        case Target::ShareYes:
        case Target::ShareNo: {
            auto* consent = eng::Engine::Current().FindObjectOfType<UIUsageConsent>();
            if (!consent || !consent->IsShown()) return false;
            const auto& button = target == Target::ShareYes ? consent->btnYes : consent->btnNo;
            return ScreenCenterOf(button.get(), out) && OnScreen(out);
        }
        case Target::CloseAd: {
            auto* view = eng::Engine::Current().FindObjectOfType<sdk::AdOverlayView>();
            eng::GameObject* close = view ? view->closeControl() : nullptr;
            return close && ScreenCenterOf(close->GetComponent<eng::Button>(), out) && OnScreen(out);
        }
    }
    return false;
}

}  // namespace ba
