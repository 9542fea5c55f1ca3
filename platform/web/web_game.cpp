#include "platform/web/web_game.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/boot/game_session.h"
#include "platform/replay/match_recorder.h"
#include "platform/sdl/window.h"
#include "platform/web/page_status.h"
#include "platform/web/text_field_bridge.h"
#include "platform/web/tuning_hash_value.h"  // generated
#include "platform/web/web_haptics.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_uplink.h"
#include "src/services/installed_backends.h"

namespace {

// Where the page put things (shell/data_folder.js, the --preload-file list).
constexpr const char* kDataFolder = "/data";
constexpr const char* kAssets = "/assets";
constexpr const char* kFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/Display-Bold.otf";

int SpeedFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--speed") continue;
        char* end = nullptr;
        const long n = std::strtol(argv[i + 1], &end, 10);
        if (end && *end == '\0' && n >= 1 && n <= 16) return static_cast<int>(n);
        eng::Log::Warning(std::string("Ignoring --speed ") + argv[i + 1] + ": give a whole number from 1 to 16");
    }
    return 1;
}

bool DevFrom(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--dev") return true;
    return false;
}

// 64 bits from the browser's cryptographic generator.
EM_JS(double, BrowserRandomHalf, (), {
    var word = new Uint32Array(1);
    crypto.getRandomValues(word);
    return word[0];
});

// --seed N (the page's ?seed=N) repeats a session; else a fresh seed from
// crypto.getRandomValues, so that every new player gets a name and an
// opponent of their own.
std::uint64_t SeedFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--seed") continue;
        const std::string text = argv[i + 1];
        std::uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return seed;
        eng::Log::Warning("Ignoring --seed " + text + ": give a whole number from 0 to 18446744073709551615");
    }
    return (static_cast<std::uint64_t>(BrowserRandomHalf()) << 32) | static_cast<std::uint64_t>(BrowserRandomHalf());
}

// Everything the page's lifetime holds; never freed (the page ends first).
struct WebGame {
    std::unique_ptr<ba::GameSession> session;
    std::unique_ptr<ba::MatchRecorder> replays;
    ba::sdl::GameWindow window;
    std::shared_ptr<ba::web::WebUplink> uplink;
    std::unique_ptr<ba::web::WebHaptics> haptics;
    std::unique_ptr<ba::web::WebLoop> loop;
    ba::web::TextFieldBridge textField;
};

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto* game = static_cast<WebGame*>(data);
    game->loop->SetHidden(e->hidden != 0);
    if (e->hidden) game->uplink->PageHiding();
    return EM_FALSE;
}

}  // namespace

namespace ba::web {

int StartGame(int argc, char** argv) {
    // The canvas is the one display there is (SDL's emscripten video driver).
    setenv("SDL_VIDEODRIVER", "emscripten", 0);
    setenv("BUFFARENA_ASSETS_DIR", kAssets, 0);
    setenv("BUFFARENA_FONT", kFont, 0);
    setenv("BUFFARENA_FONT_BOLD", kBoldFont, 0);
    // Every engine's data folder: the one the page mounted on IndexedDB.
    setenv("BUFFARENA_DATA_DIR", kDataFolder, 1);

    auto* game = new WebGame;
    // The canvas's window brings its own input.
    game->session = std::make_unique<ba::GameSession>(
        ba::SessionOptions{.seed = SeedFrom(argc, argv), .dataDir = kDataFolder, .scriptedInput = false});
    // On the page's console, as a window prints it on the terminal.
    std::printf("buffarena: session seed %llu (?seed=%llu in the address plays it again)\n",
                static_cast<unsigned long long>(game->session->seed()),
                static_cast<unsigned long long>(game->session->seed()));
    ba::sdl::WindowOptions options;
    // The page sizes the canvas (a portrait shape that fills the screen);
    // the window follows the canvas. Opened first, so that the game's first
    // scene has the canvas's screen.
    options.width = 360;
    options.height = 640;
    // The player's matches kept as replays in the data folder, as the window keeps them.
    game->replays = std::make_unique<ba::MatchRecorder>(*game->session, ba::SessionOptions{}.arena, BA_WEB_TUNING_HASH);
    options.afterStep = [replays = game->replays.get()] { replays->AfterStep(); };
    if (!game->window.Open(game->session->engine(), options)) return 1;
    // Analytics, reminders and the listing through the page.
    game->uplink = std::make_shared<ba::web::WebUplink>();
    if (!game->session->Start({.developerOverlay = DevFrom(argc, argv), .uplinks = {game->uplink}})) {
        eng::Log::Error("The game could not start: " + game->session->error());
        return 1;
    }
    game->replays->Start();
    // The browser's vibration in place of the simulated one; the rest stays.
    eng::ServiceBackends backends = ba::Services();
    game->haptics = std::make_unique<ba::web::WebHaptics>(*backends.haptics);
    backends.haptics = game->haptics.get();
    ba::InstallServiceBackends(backends);
    game->loop = std::make_unique<ba::web::WebLoop>(game->window, SpeedFrom(argc, argv));
    game->loop->SetTextField(&game->textField);
    ba::web::SetStatusSources(game->loop.get(), game->haptics.get(), game->uplink.get());
    emscripten_set_visibilitychange_callback(game, EM_FALSE, OnVisibility);
    game->loop->Start();
    return 0;
}

}  // namespace ba::web
