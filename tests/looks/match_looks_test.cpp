// Pictures of a match at a phone's size (360 x 640), drawn by the real
// renderer from the real arena: what a player must be able to see.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "platform/boot/game_session.h"
#include "platform/boot/screen_probe.h"
#include "platform/headless/bot_player.h"
#include "platform/sdl/screenshot.h"
#include "src/match/buff_area.h"
#include "src/match/character.h"
#include "src/match/character_spawner.h"
#include "src/match/level_manager.h"
#include "src/match/unit_look.h"

namespace ba::test {
namespace {

constexpr int kW = 360, kH = 640;

struct Surface {
    explicit Surface(SDL_Surface* s) : s(s) {}
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    SDL_Color At(int x, int yDown) const {
        x = std::clamp(x, 0, s->w - 1);
        yDown = std::clamp(yDown, 0, s->h - 1);
        const Uint32 p = static_cast<const Uint32*>(s->pixels)[yDown * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Surface* s;
};

// WCAG's relative luminance and contrast ratio of two colours.
double Luminance(SDL_Color c) {
    auto lin = [](Uint8 v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(SDL_Color a, SDL_Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A strong, saturated pixel of a team's own colour: a living unit's body.
bool TeamPixel(Team team, SDL_Color c) {
    if (team == Team::allies) return c.b >= 150 && c.r < 120 && c.b > c.g + 20;
    return c.r >= 150 && c.g < 120 && c.r > c.b + 70;
}

class MatchLooks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.ok()) << session.error();
        ASSERT_TRUE(session.Start({.rank = 2, .headless = true})) << session.error();
        bot = std::make_unique<BotPlayer>(session.input(), PlayerPolicy::Bot);
        for (int f = 0; f < 30 * 60 && !ScreenShown(ShotScreen::Match); ++f) Step();
        ASSERT_TRUE(ScreenShown(ShotScreen::Match));
    }
    void TearDown() override { bot.reset(); }
    void Step(bool play = true) {
        if (play) bot->BeforeFrame();
        session.engine().Step();
    }
    std::unique_ptr<Surface> Shot() {
        std::string error;
        SDL_Surface* s = sdl::DrawFrame(kW, kH, error);
        EXPECT_NE(s, nullptr) << error;
        return std::make_unique<Surface>(s);
    }
    // A world point in the picture's pixels (y down).
    static eng::Vec2 OnScreen(eng::Vec3 world) {
        const eng::Vec3 s = eng::Camera::main()->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(kH) - s.y};
    }
    // The team-coloured pixels of the box a unit of height h stands in.
    static int TeamPixels(const Surface& shot, eng::Vec3 feet, float h, Team team) {
        const eng::Vec2 a = OnScreen(feet), b = OnScreen(feet + eng::Vec3{0, h, 0});
        const float tall = std::max(6.0f, a.y - b.y), half = tall * 0.6f;
        int n = 0;
        for (int y = static_cast<int>(b.y - 3); y <= static_cast<int>(a.y + 3); ++y)
            for (int x = static_cast<int>(a.x - half); x <= static_cast<int>(a.x + half); ++x)
                if (TeamPixel(team, shot.At(x, y))) ++n;
        return n;
    }

    GameSession session{{.seed = 4,
                         .scratchPrefix = "ba-looks",
                         .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                         .width = kW,
                         .height = kH}};
    std::unique_ptr<BotPlayer> bot;
};

// An empty buff area used to be grey-teal on green (1.05:1): its ring now
// stands out from the floor around it at 3:1 or more, in its team's hue.
TEST_F(MatchLooks, AnEmptyBuffAreaShowsARingThatStandsOutFromTheFloor) {
    std::vector<BuffArea*> areas;
    session.engine().FindObjectsOfType(areas);
    ASSERT_EQ(areas.size(), 2u);
    for (BuffArea* area : areas) ASSERT_FALSE(area->IsBuffing()) << "the match has only begun";
    const auto shot = Shot();
    for (BuffArea* area : areas) {
        SCOPED_TRACE(area->buffTeam == Team::allies ? "the player's area" : "the opponent's area");
        const eng::Vec3 c = area->MyTransform().position();
        const float r = area->areaSize;
        std::vector<double> contrasts;
        int teamHue = 0;
        constexpr int kAngles = 48;
        for (int i = 0; i < kAngles; ++i) {
            const float a = 2.0f * eng::kPi * static_cast<float>(i) / kAngles;
            const eng::Vec3 dir{std::cos(a), 0, std::sin(a)};
            const eng::Vec2 on = OnScreen(c + dir * (r * 0.9f)), off = OnScreen(c + dir * (r * 1.2f));
            const SDL_Color ring = shot->At(static_cast<int>(on.x), static_cast<int>(on.y));
            const SDL_Color floor = shot->At(static_cast<int>(off.x), static_cast<int>(off.y));
            contrasts.push_back(Contrast(ring, floor));
            teamHue += area->buffTeam == Team::allies ? ring.b > ring.r + 20 : ring.r > ring.b + 20;
        }
        std::sort(contrasts.begin(), contrasts.end());
        // A quarter of the ring may be hidden (a unit, an obstacle, the hand).
        EXPECT_GE(contrasts[kAngles / 4], 3.0) << "median " << contrasts[kAngles / 2];
        EXPECT_GE(teamHue, kAngles * 3 / 4) << "the ring is of its team's colour";
    }
}

// A killed unit used to stand unchanged for 2 s: within 0.3 s it now lies
// down and goes dark, and stays so until the pool takes it back.
TEST_F(MatchLooks, AUnitThatDiesLooksDeadWithinAThirdOfASecondAndStaysDown) {
    LevelManager* lm = LevelManager::INS.get();
    ASSERT_NE(lm, nullptr);
    struct Watched {
        int most = 0;  // team pixels of the living unit, the most of recent frames
        bool buffed = false;
    };
    std::map<Character*, Watched> watched;
    std::map<Character*, bool> wasDead;
    const float h = 2.0f;
    auto alone = [&](Character* u) {
        for (auto& s : lm->spawners)
            for (const auto& ref : s->GetCharacterArray()) {
                Character* o = ref.get();
                if (o && o != u && o->gameObject().activeInHierarchy() && !o->IsDead() &&
                    (o->MyTransform().position() - u->MyTransform().position()).Length() < 2.5f)
                    return false;
            }
        return true;
    };
    int checked = 0;
    for (int frame = 0; frame < 30 * 120 && checked < 2; ++frame) {
        // Pictures only while somebody is about to die.
        std::vector<Character*> hurt;
        for (auto& s : lm->spawners)
            for (const auto& ref : s->GetCharacterArray()) {
                Character* u = ref.get();
                if (u && u->gameObject().activeInHierarchy() && !u->IsDead() && !u->OnBase() &&
                    u->HealthFraction() < 0.7f)
                    hurt.push_back(u);
            }
        if (!hurt.empty()) {
            const auto shot = Shot();
            for (Character* u : hurt) {
                Watched& w = watched[u];
                w.most = std::max(w.most, TeamPixels(*shot, u->MyTransform().position(), h, u->CurrentTeam()));
                w.buffed = u->onBuff;
            }
        }
        Step();
        for (auto& s : lm->spawners)
            for (const auto& ref : s->GetCharacterArray()) {
                Character* u = ref.get();
                if (!u) continue;
                const bool dead = u->IsDead();
                const bool died = dead && !wasDead[u];
                wasDead[u] = dead;
                if (!died || u->OnBase() || !watched.count(u) || watched[u].buffed || watched[u].most < 15 || !alone(u))
                    continue;
                // This one: look at it 0.3 s on and again just before it returns.
                const int before = watched[u].most;
                const eng::Vec3 feet = u->MyTransform().position();
                const float diedAt = eng::Time::time();
                while (eng::Time::time() < diedAt + 0.3f - 1e-4f) Step(false);
                const int after = TeamPixels(*Shot(), feet, h, u->CurrentTeam());
                EXPECT_LE(after * 3, before) << "a dead unit still looks alive 0.3 s on: " << after << " of " << before;
                EXPECT_GE(u->MyTransform().localScale().x, 0.99f) << "the look changed, not the shrink 2 s later";
                while (eng::Time::time() < diedAt + 1.9f) Step(false);
                if (u->IsDead() && alone(u)) {
                    const int late = TeamPixels(*Shot(), feet, h, u->CurrentTeam());
                    EXPECT_LE(late * 3, before) << "it stays down until it returns";
                }
                ++checked;
                watched.clear();
                break;
            }
    }
    EXPECT_EQ(checked, 2) << "two deaths of lone, unbuffed units were looked at";
}

// A unit that died as one type and comes back as the other, then as the
// first again, wears its living look on every body: none stays dark.
TEST_F(MatchLooks, AUnitBackInPlayNeverWearsTheDeadLook) {
    CharacterSpawner* spawner = LevelManager::INS->spawners[0].get();
    ASSERT_GE(spawner->charData.size(), 2u);
    Character* u = nullptr;
    for (int f = 0; f < 30 * 20 && !u; ++f) {
        Step();
        for (const auto& ref : spawner->GetCharacterArray())
            if (ref && ref->gameObject().activeInHierarchy() && !ref->IsDead() && ref->enabled()) u = ref.get();
    }
    ASSERT_NE(u, nullptr);
    UnitLook* look = u->gameObject().GetComponent<UnitLook>();
    ASSERT_NE(look, nullptr);
    u->Damage(1e6f);
    for (int f = 0; f < 10; ++f) Step(false);
    ASSERT_EQ(u->mesh->sharedMaterial(), look->deadLook) << "dead, it is dark";
    const CharacterData* first = u->Data();
    const CharacterData* other = &spawner->charData[0] == first ? &spawner->charData[1] : &spawner->charData[0];
    for (const CharacterData* type : {other, first}) {
        while (!u->CanRespawn()) Step(false);
        u->Init(u->MyTransform().position(), eng::Quat::Identity(), spawner->enemyBase.get(), u->CurrentTeam(), type);
        for (int f = 0; f < 10; ++f) Step(false);
        for (const auto& body : u->teamMesh)
            EXPECT_NE(body->sharedMaterial(), look->deadLook) << body->gameObject().name();
        if (type == other) {
            u->Damage(1e6f);
            for (int f = 0; f < 10; ++f) Step(false);
        }
    }
}

// A walking unit bobs (up at mid-stride, down on each footfall); a shot
// tips it back; standing still it neither bobs nor sways.
TEST(UnitLookPose, BobsAsItWalksAndKicksBackAtAShot) {
    struct Case {
        const char* what;
        float phase, speed, recoil;
        float liftAtLeast, liftAtMost, tiltAtLeast, tiltAtMost;
    } cases[] = {
        {"standing", eng::kPi / 2, 0, 0, 0, 1e-4f, 0, 1e-3f},
        {"mid-stride", eng::kPi / 2, 3, 0, 0.08f, 0.2f, 0, 8},
        {"footfall", 0, 3, 0, 0, 1e-4f, 0, 1e-3f},
        {"a shot", 0, 0, 1, 0, 1e-4f, 5, 15},
    };
    for (const Case& c : cases) {
        const UnitLook::Pose p = UnitLook::PoseFor(-1, c.phase, c.speed, c.recoil);
        const eng::Vec3 up = p.rotation * eng::Vec3{0, 1, 0};
        const float tilt = std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / eng::kPi;
        EXPECT_GE(p.position.y, c.liftAtLeast) << c.what;
        EXPECT_LE(p.position.y, c.liftAtMost) << c.what;
        EXPECT_GE(tilt, c.tiltAtLeast) << c.what;
        EXPECT_LE(tilt, c.tiltAtMost) << c.what;
    }
}

// The fall itself: flat within kDeathFallSeconds, upright while alive.
TEST(UnitLookPose, FallsFlatWithinTheDeathTimeAndStandsWhileAlive) {
    struct Case {
        float deadSeconds, expectTiltAtLeast, expectTiltAtMost;
    } cases[] = {{-1, 0, 1},
                 {0, 0, 1},
                 {UnitLook::kDeathFallSeconds * 0.5f, 30, 80},
                 {UnitLook::kDeathFallSeconds, 80, 90},
                 {2.0f, 80, 90}};
    for (const Case& c : cases) {
        const UnitLook::Pose p = UnitLook::PoseFor(c.deadSeconds, 0, 0, 0);
        const eng::Vec3 up = p.rotation * eng::Vec3{0, 1, 0};
        const float tilt = std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / eng::kPi;
        EXPECT_GE(tilt, c.expectTiltAtLeast) << c.deadSeconds;
        EXPECT_LE(tilt, c.expectTiltAtMost) << c.deadSeconds;
    }
}

}  // namespace
}  // namespace ba::test
