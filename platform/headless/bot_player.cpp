#include "platform/headless/bot_player.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/input_manager.h"
#include "src/match/level_manager.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_nuke_button.h"

namespace ba {

namespace {

constexpr int kFinger = 0;
// Fastest the bot asks its buff area to move, metres per second.
constexpr float kAreaSpeed = 6.0f;
// Frames the bot looks at the game-over screen before it restarts.
constexpr int kGameOverPause = 75;

LevelManager* Match() { return LevelManager::INS.get(); }

bool MatchRunning() {
    LevelManager* lm = Match();
    return lm && lm->MatchStarted() && !lm->gameOver;
}


bool ScreenCenterOf(eng::Button* b, eng::Vec2& out) {
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable()) return false;
    eng::Rect r = eng::RectTransform::Of(b->gameObject()).WorldRect();
    if (r.width <= 0 || r.height <= 0) return false;
    out = r.Center();
    return true;
}

}  // namespace

void BotPlayer::Reset() {
    input_.ClearTouches();
    gameOverFrames_ = 0;
    finger_ = Finger::Up;
    cooldown_ = 0;
}

void BotPlayer::Tap(eng::Vec2 screen) {
    if (finger_ == Finger::Dragging) input_.EndTouch(kFinger);
    input_.BeginTouch(kFinger, screen);
    finger_ = Finger::TapDown;
}

bool BotPlayer::NukeReady() const {
    LevelManager* lm = Match();
    return lm && MatchRunning() && lm->nukeEnabled && lm->isNukeArmed;
}

bool BotPlayer::TapUiButtons() {
    eng::Vec2 at;
    if (NukeReady()) {
        UIManager* hud = UIManager::INS.get();
        UINukeButton* nuke = hud ? hud->btnNuke.get() : nullptr;
        if (nuke && ScreenCenterOf(nuke->ButtonScript(), at)) {
            Tap(at);
            ++nukeTaps_;
            return true;
        }
    }
    LevelManager* lm = Match();
    gameOverFrames_ = lm && lm->gameOver ? gameOverFrames_ + 1 : 0;
    if (gameOverFrames_ > kGameOverPause) {
        // The game-over screen has slid in: press its restart control.
        std::vector<UIGameOver*> screens;
        eng::Engine::Current().FindObjectsOfType(screens);
        for (UIGameOver* g : screens) {
            eng::Button* restart = g->btnRestart ? g->btnRestart->gameObject().GetComponentInChildren<eng::Button>() : nullptr;
            if (ScreenCenterOf(restart, at) && at.x > 0 && at.y > 0 && at.x < static_cast<float>(eng::Camera::screenWidth()) &&
                at.y < static_cast<float>(eng::Camera::screenHeight())) {
                Tap(at);
                gameOverFrames_ = 0;
                return true;
            }
        }
    }
    if (!MatchRunning()) {
        std::vector<UILoginScreen*> logins;
        eng::Engine::Current().FindObjectsOfType(logins);
        for (UILoginScreen* l : logins)
            if (ScreenCenterOf(l->btnStartGame.get(), at)) {
                Tap(at);
                return true;
            }
    }
    return false;
}

void BotPlayer::BeforeFrame() {
    if (mode_ == Mode::Idle) return;
    switch (finger_) {
        case Finger::TapDown:
            input_.EndTouch(kFinger);
            finger_ = Finger::TapUp;
            return;
        case Finger::TapUp:
            finger_ = Finger::Up;
            cooldown_ = 10;
            return;
        default:
            break;
    }
    if (cooldown_ > 0) --cooldown_;
    if (cooldown_ == 0 && TapUiButtons()) return;
    if (MatchRunning()) Drag();
    else if (finger_ == Finger::Dragging) {
        input_.EndTouch(kFinger);
        finger_ = Finger::Up;
    }
}

BuffArea* BotPlayer::PlayerArea() {
    if (playerArea_ && !playerArea_->IsAI()) return playerArea_.get();
    std::vector<BuffArea*> areas;
    eng::Engine::Current().FindObjectsOfType(areas);
    for (BuffArea* a : areas)
        if (!a->IsAI()) {
            playerArea_ = a;
            return a;
        }
    return nullptr;
}

void BotPlayer::Drag() {
    LevelManager* lm = Match();
    BuffArea* area = PlayerArea();
    eng::Camera* cam = eng::Camera::main();
    if (!lm || !area || !cam || lm->spawners.empty() || !lm->spawners[0]) return;

    // Head for the middle of the own units in play.
    eng::Vec3 sum{};
    int n = 0;
    for (const auto& ref : lm->spawners[0]->GetCharacterArray()) {
        Character* u = ref.get();
        if (!u || u->IsDead() || u->OnBase() || !u->gameObject().activeInHierarchy()) continue;
        sum += u->MyTransform().position();
        ++n;
    }
    const eng::Vec3 here = area->MyTransform().position();
    eng::Vec3 want = n > 0 ? sum / static_cast<float>(n) - here : eng::Vec3{};
    want.y = 0;

    const float dt = eng::Engine::Current().config().fixedDeltaTime;
    const float gain = lm->buffAreaSpee * area->screenDiv;  // the area's step per unit of finger travel and second
    const float maxStep = kAreaSpeed * dt;
    if (want.Length() > maxStep) want = want.Normalized() * maxStep;
    // The finger travel on the floor that makes the area step by want this frame.
    const eng::Vec3 travel = gain > 0 ? want / (gain * dt) : eng::Vec3{};

    const eng::Vec2 center{static_cast<float>(eng::Camera::screenWidth()) * 0.5f,
                           static_cast<float>(eng::Camera::screenHeight()) * 0.5f};
    if (finger_ != Finger::Dragging) {
        input_.BeginTouch(kFinger, center);
        fingerScreen_ = center;
        eng::RaycastHit hit;
        fingerWorld_ = eng::Physics::Raycast(cam->ScreenPointToRay(center), hit,
                                             std::numeric_limits<float>::infinity(),
                                             InputManager::INS ? InputManager::INS->inputLayer : eng::kAllLayers)
                           ? hit.point
                           : here;
        finger_ = Finger::Dragging;
        return;
    }
    const eng::Vec3 next = fingerWorld_ + travel;
    const eng::Vec3 screen = cam->WorldToScreenPoint(next);
    const bool onScreen = screen.z > 0 && screen.x >= 1 && screen.y >= 1 &&
                          screen.x < static_cast<float>(eng::Camera::screenWidth()) - 1 &&
                          screen.y < static_cast<float>(eng::Camera::screenHeight()) - 1;
    if (!onScreen || !lm->arenaBounds.Contains({next.x, lm->arenaBounds.center.y, next.z})) {
        // Out of room: lift the finger and put it down again in the middle.
        input_.EndTouch(kFinger);
        finger_ = Finger::Up;
        return;
    }
    fingerWorld_ = next;
    fingerScreen_ = {screen.x, screen.y};
    input_.MoveTouch(kFinger, fingerScreen_);
}

}  // namespace ba
