/*
 * Builds a JSON snapshot of the running game on request, reading the live objects at the moment of
 * the call. Screen, touch targets and settings come from the game's own global state; loop,
 * vibration and network figures come from the three pointers given to SetStatusSources. A source
 * that is null leaves its keys out of the answer, so a reader must allow for missing keys.
 */
#include "platform/web/page_status.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "platform/boot/screen_probe.h"
#include "platform/web/page_analytics.h"
#include "platform/web/page_reminders.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_uplink.h"
#include "src/console/frame_rate_panel.h"
#include "src/match/level_manager.h"
#include "src/profile/game_settings.h"
#include "src/profile/player_stats.h"

namespace ba::web {

namespace {
// Borrowed, not owned: each object must stay alive while status calls can still reach it.
const WebLoop* g_loop = nullptr;
const WebHaptics* g_haptics = nullptr;
const WebUplink* g_uplink = nullptr;
}  // namespace

void SetStatusSources(const WebLoop* loop, const WebHaptics* haptics, const WebUplink* uplink) {
    g_loop = loop;
    g_haptics = haptics;
    g_uplink = uplink;
}

}  // namespace ba::web

extern "C" EMSCRIPTEN_KEEPALIVE const char* ba_web_status() {
    using ba::web::g_haptics;
    using ba::web::g_loop;
    using ba::web::g_uplink;
    nlohmann::json s;
    s["screen"] = ba::ShotScreenName(ba::ShownScreen());
    s["screenSize"] = {eng::Camera::screenWidth(), eng::Camera::screenHeight()};
    // Starts as an object so that the page gets {} rather than null when nothing can be touched.
    nlohmann::json targets = nlohmann::json::object();
    constexpr std::pair<const char*, ba::Target> kTargets[] = {
        {"play", ba::Target::Play},         {"nuke", ba::Target::Nuke},         {"restart", ba::Target::Restart},
        {"buffArea", ba::Target::BuffArea}, {"shareYes", ba::Target::ShareYes}, {"shareNo", ba::Target::ShareNo},
        {"closeAd", ba::Target::CloseAd}};
    for (const auto& [name, target] : kTargets) {
        eng::Vec2 at;
        // A target that can't be touched now has no key at all.
        if (ba::TargetOnScreen(target, at)) targets[name] = {at.x, at.y};
    }
    s["targets"] = targets;
    // Without a level manager, gamesPlayed and playerName are absent rather than zero or empty.
    if (ba::LevelManager* lm = ba::LevelManager::INS.get()) {
        s["gamesPlayed"] = lm->Stats().GamesPlayed();
        s["playerName"] = lm->Stats().PlayerName();
    }
    if (g_loop) {
        s["frames"] = g_loop->frames();
        s["steps"] = g_loop->steps();
        s["turned"] = g_loop->turned();
        s["speed"] = g_loop->speed();
        s["hidden"] = g_loop->hidden();
        const auto& t = g_loop->times();
        // Pairs that start with a string make a JSON object here, while the bare numbers of
        // screenSize make an array.
        s["frameMs"] = {{"mean", t.Mean()}, {"p95", t.Percentile(0.95)}, {"max", t.Max()}, {"count", t.count()}};
    }
    if (g_haptics) s["buzzes"] = g_haptics->buzzes();
    if (g_uplink) {
        const auto& a = g_uplink->analytics();
        s["analytics"] = {{"endpoint", a.endpoint()},
                          {"waiting", a.queue().Waiting()},
                          {"sent", a.queue().sent()},
                          {"dropped", a.queue().droppedTotal()},
                          {"inFlight", a.inFlight()},
                          {"reachable", a.queue().Reachable()},
                          {"settingsRead", g_uplink->settingsRead()}};
        // Unlike the missing sources, absent reminders are reported as 0.
        s["reminders"] = g_uplink->reminders() ? g_uplink->reminders()->scheduled() : 0;
    }
    s["shareUsageData"] = ba::GameSettings::UsageDataShared();
    s["platformNote"] = ba::MorloInfo::PlatformNote();
    // Kept until the next call; the page copies it out at once.
    static std::string text;
    // The static string keeps the returned pointer valid after this function ends; the next call
    // overwrites the text, and may move it.
    text = s.dump();
    return text.c_str();
}
