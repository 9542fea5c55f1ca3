#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "platform/boot/game_session.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/screenshot.h"
#include "src/console/debugger_controller.h"
#include "src/match/buff_area.h"
#include "src/match/level_manager.h"
#include "src/profile/stored_keys.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_pause_menu.h"
#include "src/saver/save_manager.h"

namespace ba::test {
namespace {

// What the player sees of one text or button: its box in screen pixels
// (y up), and the object it belongs to.
struct Shown {
    const eng::GameObject* object;
    std::string what;
    eng::Rect box;
    eng::Rect plate{};  // a text's drawn parent image (a name plate, a button), if any
    bool onPlate = false;
    // In points, a point being a pixel of the 360 x 640 phone (three canvas
    // units, at the canvas's scale): a text's drawn size, a
    // control's smaller side. 0 for what is neither.
    float textPoints = 0;
    float controlPoints = 0;
};

// The smallest readable text and the smallest target a finger hits.
constexpr float kMinTextPoints = 12;
constexpr float kMinControlPoints = 44;

bool Inside(const eng::GameObject* a, const eng::GameObject* b) {
    for (const eng::Transform* t = &a->transform(); t; t = t->parent())
        if (&t->gameObject() == b) return true;
    return false;
}

eng::Rect Intersect(eng::Rect a, eng::Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

eng::Rect Bounds(const eng::Vec3 (&c)[4]) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::Vec3& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The block of lines a text draws: its words wrapped to the rectangle's
// width (a word wider than it runs over), aligned as the text says.
eng::Rect TextBlock(const eng::UiDrawItem& item) {
    const eng::Text& text = *item.text;
    const eng::Rect rect = text.rectTransform().rect();
    const eng::Rect screen = Bounds(item.corners);
    const float scale = rect.width > 0 ? screen.width / rect.width : 1.0f;
    const eng::TextMeasurer& m = eng::Text::measurer();
    const eng::Vec2 full = text.preferredSize();
    float widest = 0;
    std::istringstream words(text.text());
    for (std::string w; words >> w;) widest = std::max(widest, m.Measure(w, text.shownFontSize(), text.fontStyle()).x);
    float width = full.x, height = full.y;
    if (full.x > rect.width + 0.5f) {
        const int lines = static_cast<int>(std::ceil(full.x / std::max(rect.width, 1.0f)));
        width = std::max(std::min(full.x, rect.width), widest);
        height = full.y * static_cast<float>(lines);
    }
    const int align = static_cast<int>(text.alignment()), h = align % 3, v = align / 3;
    const float x = h == 0 ? 0 : (h == 1 ? 0.5f * (rect.width - width) : rect.width - width);
    const float y = v == 0 ? rect.height - height : (v == 1 ? 0.5f * (rect.height - height) : 0);
    return {screen.x + x * scale, screen.y + y * scale, width * scale, height * scale};
}

// Every text and control (button, field) a player can see now: drawn, not covered by an
// opaque full-screen panel drawn after it, and clipped by its masks.
std::vector<Shown> Visible(int w, int h) {
    struct Item {
        Shown shown;
        bool cover;
    };
    std::vector<Item> items;
    eng::UiDraw::ForEach([&](const eng::UiDrawItem& item) {
        if (item.color.a <= 0.02f) return;
        const eng::GameObject& go = item.graphic->gameObject();
        eng::Rect box = Bounds(item.corners);
        bool cover = false;
        std::string what;
        if (item.text) {
            if (item.text->text().empty()) return;
            box = TextBlock(item);
            what = "text \"" + item.text->text() + "\"";
        } else if (item.image) {
            cover = item.color.a >= 0.97f && box.x <= 0.5f && box.y <= 0.5f &&
                    box.x + box.width >= static_cast<float>(w) - 0.5f &&
                    box.y + box.height >= static_cast<float>(h) - 0.5f;
            if (!go.GetComponent<eng::Selectable>() && !cover) return;
            what = "control";
        }
        if (item.clipped) {
            box = Intersect(box, item.clip);
            if (box.width <= 0.5f || box.height <= 0.5f) return;
        }
        Shown shown{&go, what + " " + go.name(), box};
        if (const auto* rect = go.GetComponent<eng::RectTransform>(); rect && rect->rect().width > 0) {
            // Screen pixels per canvas unit, and so per point (3 units).
            const float unitPixels = Bounds(item.corners).width / rect->rect().width;
            const float pointPixels = 3 * unitPixels;
            if (item.text) {
                shown.textPoints = static_cast<float>(item.text->shownFontSize()) * unitPixels / pointPixels;
            } else if (go.GetComponent<eng::Selectable>()) {
                shown.controlPoints = std::min(Bounds(item.corners).width, Bounds(item.corners).height) / pointPixels;
            }
        }
        // A text on an image of its own (a plate, a field, a button) must stay on it.
        if (item.text && !item.clipped)
            if (const eng::Transform* parent = go.transform().parent())
                if (const auto* plate = parent->gameObject().GetComponent<eng::Image>();
                    plate && plate->enabled() && parent->gameObject().activeInHierarchy())
                    if (const auto* rect = parent->gameObject().GetComponent<eng::RectTransform>()) {
                        shown.plate = rect->WorldRect();
                        shown.onPlate = true;
                    }
        items.push_back({shown, cover});
    });
    std::size_t firstSeen = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].cover) firstSeen = i;  // what is drawn before a cover is hidden by it
    std::vector<Shown> out;
    for (std::size_t i = firstSeen; i < items.size(); ++i)
        if (!items[i].cover) out.push_back(items[i].shown);
    return out;
}

struct ScreenSize {
    int w, h;
};
const ScreenSize kSizes[] = {{360, 640},   {412, 915},   {720, 1280}, {1080, 1920},
                             {1080, 2400}, {1536, 2048}, {1920, 1080}};

std::string Describe(eng::Rect r) {
    std::ostringstream o;
    o << "[" << r.x << ", " << r.y << " " << r.width << "x" << r.height << "]";
    return o.str();
}

// Every screen of the game at every size of the table, through the real
// start-up and scenes: each text and control inside the game's screen, no two
// of them on top of each other (a label inside its own button aside).
// BA_LAYOUT_PICTURES=DIR also writes a PNG of each screen checked.
class LayoutTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        measurer_ = std::make_unique<sdl::TtfMeasurer>(fonts_);
        if (!fonts_.ok()) GTEST_SKIP() << "no font to measure texts with (fonts-dejavu-core)";
    }

    // must: objects that have to be on the screen (whole) for it to work.
    // sized: the player's screens hold every text to 12 pt and every
    // control to 44 pt (the developer overlay is a tool, not for players).
    void Check(const char* screen, ScreenSize size, std::initializer_list<const char*> must, bool sized = true) {
        const int w = eng::Screen::width(), h = eng::Screen::height();
        const std::string where = std::string(screen) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        std::vector<Shown> shown;
        // Parked wholly off the screen (a panel before it slides in, the
        // overlay above the top) is not shown; partly off it is a fault.
        for (const Shown& s : Visible(w, h))
            if (Intersect(s.box, {0, 0, static_cast<float>(w), static_cast<float>(h)}).width > 0.5f &&
                Intersect(s.box, {0, 0, static_cast<float>(w), static_cast<float>(h)}).height > 0.5f)
                shown.push_back(s);
        for (const char* name : must)
            EXPECT_TRUE(
                std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.object->name() == name; }))
                << where << ": " << name << " is not on the screen";
        // BA_LAYOUT_PICTURES=DIR keeps a picture of every screen checked, to look at.
        if (const char* pictures = std::getenv("BA_LAYOUT_PICTURES")) {
            std::string name =
                std::string(screen) + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
            std::replace(name.begin(), name.end(), ' ', '-');
            std::string error;  // logged by the writer too
            sdl::SaveFramePng((std::filesystem::path(pictures) / name).string(), size.w, size.h, error);
            eng::Text::SetMeasurer(measurer_.get());  // the picture's renderer took its own away with it
        }
        for (const Shown& s : shown) {
            EXPECT_TRUE(s.box.x >= -1 && s.box.y >= -1 && s.box.x + s.box.width <= static_cast<float>(w) + 1 &&
                        s.box.y + s.box.height <= static_cast<float>(h) + 1)
                << where << ": " << s.what << " " << Describe(s.box) << " leaves the " << w << "x" << h << " screen";
        }
        for (const Shown& s : shown) {
            if (!sized) break;
            if (s.textPoints > 0) {
                EXPECT_GE(s.textPoints, kMinTextPoints - 0.01f)
                    << where << ": " << s.what << " is drawn at " << s.textPoints << " pt";
            }
            if (s.controlPoints > 0) {
                EXPECT_GE(s.controlPoints, kMinControlPoints - 0.01f)
                    << where << ": " << s.what << " " << Describe(s.box) << " is " << s.controlPoints << " pt across";
            }
        }
        for (const Shown& s : shown) {
            if (!s.onPlate) continue;
            EXPECT_TRUE(s.box.x >= s.plate.x - 2 && s.box.x + s.box.width <= s.plate.x + s.plate.width + 2)
                << where << ": " << s.what << " " << Describe(s.box) << " runs off its plate " << Describe(s.plate);
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown &a = shown[i], &b = shown[j];
                if (Inside(a.object, b.object) || Inside(b.object, a.object)) continue;
                const eng::Rect both = Intersect(a.box, b.box);
                EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f)
                    << where << ": " << a.what << " " << Describe(a.box) << " overlaps " << b.what << " "
                    << Describe(b.box);
            }
    }

    sdl::Fonts fonts_;
    std::unique_ptr<sdl::TtfMeasurer> measurer_;
};

TEST_F(LayoutTableTest, EveryScreenFitsEverySizeWithoutOverlaps) {
    for (const ScreenSize size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        {
            GameSession session({.seed = 11,
                                 .scratchPrefix = "ba-layout",
                                 .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                                 .width = size.w,
                                 .height = size.h});
            eng::Engine& engine = session.engine();
            eng::Text::SetMeasurer(measurer_.get());  // the real font's widths, in this engine's UI
            UILoginScreen::FirstMatch = false;
            // The overlay on in a release build too.
            ASSERT_TRUE(session.Start({.rank = 2, .headless = true, .developerOverlay = true})) << session.error();
            // A returning player with the widest name there is, close to a rank-up.
            SaveManager::Save(StoredKeys::Username, std::string("WWWWWWWWWWWWWWW"), "");
            SaveManager::Save(StoredKeys::TutorialCompleted, true, "");
            SaveManager::Save(StoredKeys::PlayerXP, 55.0f, "");  // rank 2 needs 2 x 10 x 1.25 x 1.5 = 37.5 -> 38
            SaveManager::Save(StoredKeys::GamesWon, 1234, "");
            UILoginScreen::FirstMatch = false;
            LevelManager::INS->RestartLevel();
            engine.RunFor(1.2f);
            auto* login = engine.FindObjectOfType<UILoginScreen>();
            ASSERT_NE(login, nullptr);
            Check("login", size,
                  {"LoginTitle", "UsernameText", "RankLabel", "WinsLabel", "LoginControlsButton", "LoginStartButton",
                   "LoginStartLabel"});

            login->StartMatchMaker();
            engine.RunFor(0.8f);
            Check("matchmaking", size, {"SearchCaption"});
            auto* matchmaker = engine.FindObjectOfType<UIMatchmaker>();
            for (int i = 0; i < 30 * 10 && !LevelManager::INS->MatchStarted(); ++i) {
                engine.Step();
                if (matchmaker->oppStat.name.size() > 0 && !LevelManager::INS->MatchStarted() &&
                    matchmaker->vsBackgroundsPivot[0]->anchoredPosition().x == 0.0f) {
                    engine.RunFor(0.6f);
                    if (!LevelManager::INS->MatchStarted())
                        Check("versus", size, {"MatchPlayerName", "MatchEnemyName", "VsLabel"});
                    break;
                }
            }
            for (int i = 0; i < 30 * 10 && !LevelManager::INS->MatchStarted(); ++i) engine.Step();
            ASSERT_TRUE(LevelManager::INS->MatchStarted());
            engine.RunFor(1.0f);
            Check("match", size, {"PlayerBadgeName", "OpponentBadgeName", "PauseButton", "NukeButton", "NukeLabel"});
            // The nuke's first ready state: its line beside the button.
            for (int i = 0; i < 30 * 40 && !LevelManager::INS->isNukeArmed; ++i) engine.Step();
            ASSERT_TRUE(LevelManager::INS->isNukeArmed);
            engine.RunFor(0.6f);
            Check("nuke ready", size, {"NukeButton", "NukeHintText"});

            auto* pause = engine.FindObjectOfType<UIPauseMenu>();
            pause->Open();
            engine.Step();
            Check("pause", size,
                  {"PauseTitle", "ResumeButton", "SoundToggle", "MusicToggle", "HapticsToggle", "ControlsToggle",
                   "QuitButton"});
            pause->ToggleControls();  // the longest label
            engine.Step();
            Check("pause, follow finger", size, {"ControlsToggleLabel"});
            pause->ToggleControls();
            pause->AskQuit();
            engine.Step();
            Check("quit confirmation", size, {"QuitConfirmText", "QuitConfirmYes", "QuitConfirmNo"});
            pause->CancelQuit();
            pause->Resume();

            LevelManager::INS->GameOver(1);
            engine.RunFor(3.0f);
            Check("victory with rank-up", size,
                  {"VictoryTitle", "ResultName", "ResultRank", "RankUpBanner", "ResultXP", "ResultProgress",
                   "ResultWhy", "ResultStats", "RestartButton", "RestartLabel"});

            MorloDebugger::instance->ShowDebugger();
            engine.RunFor(0.6f);
            Check("developer overlay", size, {"Console", "Info", "Actions", "Watch"}, false);
            MorloDebugger::instance->HideDebugger();
            engine.RunFor(0.6f);

            eng::Ref<LevelManager> first = LevelManager::INS;
            first->NextLevel();  // an interstitial first (the scene ran 40 s), then the next match
            auto nextStarted = [&] {
                return LevelManager::INS && LevelManager::INS.get() != first.get() && LevelManager::INS->MatchStarted();
            };
            for (int i = 0; i < 30 * 30 && !nextStarted(); ++i) engine.Step();
            ASSERT_TRUE(nextStarted());
            engine.RunFor(1.0f);
            LevelManager::INS->GameOver(0);
            engine.RunFor(3.0f);

            Check("defeat", size,
                  {"DefeatTitle", "ResultName", "ResultRank", "DefeatLine", "ResultWhy", "ResultStats", "RestartButton",
                   "RestartLabel"});
        }
    }
}

// A first match at every size: the line for the circle shows with the
// hand, whose fingertip presses on the player's circle, until the player
// first drags the circle; a tap on the pause button is no drag.
TEST_F(LayoutTableTest, TheFirstMatchTeachesAtEverySize) {
    for (const ScreenSize size : kSizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        {
            GameSession session({.seed = 5,
                                 .scratchPrefix = "ba-first-match",
                                 .assetsDir = std::filesystem::path(BA_SOURCE_DIR) / "assets",
                                 .width = size.w,
                                 .height = size.h});
            eng::Engine& engine = session.engine();
            eng::ScriptedInputSource& input = session.input();
            eng::Text::SetMeasurer(measurer_.get());
            UILoginScreen::FirstMatch = false;
            ASSERT_TRUE(session.Start({.rank = 0, .headless = true})) << session.error();
            engine.RunFor(1.2f);
            auto* login = engine.FindObjectOfType<UILoginScreen>();
            ASSERT_NE(login, nullptr);
            login->StartMatchMaker();
            for (int i = 0; i < 30 * 15 && !LevelManager::INS->MatchStarted(); ++i) engine.Step();
            ASSERT_TRUE(LevelManager::INS->MatchStarted());
            engine.RunFor(0.25f);  // the hand has grown in and presses where the drag starts
            Check("first match", size, {"TutorialLineText", "PauseButton"});

            UIManager* hud = UIManager::INS.get();
            ASSERT_NE(hud, nullptr);
            BuffArea* circle = nullptr;
            std::vector<BuffArea*> areas;
            engine.FindObjectsOfType(areas);
            for (BuffArea* a : areas)
                if (!a->IsAI()) circle = a;
            ASSERT_NE(circle, nullptr);
            const eng::Camera* cam = eng::Camera::main();
            const eng::Vec3 centre = circle->transform().position();
            const eng::Vec3 c = cam->WorldToScreenPoint(centre);
            const eng::Vec3 rim = cam->WorldToScreenPoint(centre + eng::Vec3{circle->areaSize, 0, 0});
            const float radius = std::abs(rim.x - c.x);
            const eng::RectTransform& hand = *hud->tutorialHand;
            const eng::Rect handBox = hand.WorldRect();
            const float unitPixels = handBox.width / hand.rect().width;
            const eng::Vec2 tip = handBox.Center() + kHandFingertip * unitPixels;
            EXPECT_LT(std::hypot(tip.x - c.x, tip.y - c.y), 0.5f * radius)
                << "the fingertip at " << tip.x << ", " << tip.y << " presses beside the circle at " << c.x << ", "
                << c.y << " (radius " << radius << " px)";

            // A tap on pause (open and shut) keeps the lesson.
            auto* menu = engine.FindObjectOfType<UIPauseMenu>();
            ASSERT_NE(menu, nullptr);
            const eng::Vec2 pause = menu->btnPause->GetComponent<eng::RectTransform>()->WorldRect().Center();
            input.BeginTouch(0, pause);
            engine.Step();
            input.EndTouch(0);
            engine.Step();
            EXPECT_TRUE(menu->IsOpen()) << "the tap reached the pause button";
            menu->Resume();
            engine.Step();
            EXPECT_NE(hud->onBoardingRoutine, 0u) << "a tap on pause ended the lesson";
            EXPECT_TRUE(hud->tutorialLine->activeSelf()) << "a tap on pause took the line away";

            // A drag of the circle ends it.
            const eng::Vec2 at{c.x, c.y};
            input.BeginTouch(0, at);
            engine.Step();
            input.MoveTouch(0, at + eng::Vec2{0, 40});
            engine.Step();
            input.EndTouch(0);
            engine.Step();
            EXPECT_EQ(hud->onBoardingRoutine, 0u) << "the first drag ends the lesson";
            EXPECT_FALSE(hud->tutorialLine->activeSelf());
        }
    }
}

}  // namespace
}  // namespace ba::test
