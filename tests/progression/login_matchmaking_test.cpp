/*
 * Follows a player from the login screen through matchmaking to the start of the match. Tests tap
 * and type through the scripted input, step simulated frames and read the widgets; a matchmaking
 * canvas at alpha 1 is the sign that a start was accepted. Many first run 0.8 s, because a tap is
 * aimed at where a control is at that moment and the panels slide in. One plain test draws
 * opponent ranks without a scene.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "hud_fixture.h"
#include "src/profile/game_settings.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_player_info.h"
#include "src/saver/save_manager.h"

namespace {

using ba::SaveManager;

class LoginTest : public ba_test::HudTest {
protected:
    // The screen is looked up anew on each call, so the result is still right after a second
    // LoadArena has replaced the scene. The arena must be loaded first, since the pointer is
    // dereferenced unchecked.
    ba::UILoginScreen& Login() { return *eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>(); }
    eng::InputField& Field() { return *Login().txtUsername; }
    eng::Button& Start() { return *Login().btnStartGame; }
    // Replaces the name by typing it, as a player would.
    void TypeName(const std::string& name) {
        Tap("UsernameField");
        EXPECT_TRUE(Field().isFocused());
        // Forty backspaces are more than the longest name used here, so the field ends up empty
        // whatever it held. They get a frame of their own before the new text is typed.
        input.TypeText(std::string(40, '\b'));
        engine.Step();
        input.TypeText(name);
        engine.Step();
    }
};

TEST_F(LoginTest, OnlyValidNamesEnableTheStartButtonAndAreStored) {
    SaveManager::Save("Username", "Keeper");
    LoadArena();
    Run(0.8f);  // the panels slide in
    EXPECT_EQ(Field().text(), "Keeper");
    struct Case {
        std::string name;
        bool valid;
        std::string problem = "";  // the line under the field
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNO", true},                             // 15 units
        {"ABCDEFGHIJKLMNOP", false, "At most 15 characters"},  // 16 units
        {"", false, "Type a name"},
        {" Ann", false, "No space at the start or the end"},
        {"Ann ", false, "No space at the start or the end"},
        {"Ann Lee", true},
        {"Ann%", false, "\"%\" is not allowed in a name"},
        {"Ann\u00B7", false, "\"\u00B7\" is not allowed in a name"},
        {"Mr.Smith", false, "\".\" is not allowed in a name"},
        {"Zo\u00EB", true},
        {"ABCDEFGHIJKLM\U0001F600", true},                             // 13 + a surrogate pair = 15 units
        {"ABCDEFGHIJKLMN\U0001F600", false, "At most 15 characters"},  // 16 units
    };
    // Carries the last valid name from case to case, which makes the order of the table matter.
    // After the 15-letter name is stored, the next four cases are refused and must leave it in
    // place until "Ann Lee" replaces it.
    std::string stored = "Keeper";
    for (const Case& c : cases) {
        TypeName(c.name);
        // The field has to take even a refused name whole; if it cut the 16-unit one to 15, the
        // checks below would be judging a different text.
        ASSERT_EQ(Field().text(), c.name);
        EXPECT_EQ(Start().interactable(), c.valid) << c.name;
        EXPECT_EQ(Login().lblNameProblem->text(), c.problem) << c.name;
        if (c.valid) stored = c.name;
        EXPECT_EQ(SaveManager::LoadString("Username"), stored) << c.name;
        EXPECT_EQ(Level().Stats().PlayerName(), stored);
    }
}

TEST_F(LoginTest, ALongNameIsClippedToItsField) {
    SaveManager::Save("Username", "WWWWWWWWWWWWWWW");  // 15 of the widest letter
    LoadArena();
    Run(0.8f);
    // The field clips what it shows (a mask), so the name never runs past its edges.
    auto* field = Named<eng::RectTransform>("UsernameField");
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetComponent<eng::RectMask2D>(), nullptr);
    const eng::Rect r = field->WorldRect();
    int seen = 0;
    eng::UiDraw::ForEach([&](const eng::UiDrawItem& item) {
        // Other items are skipped, so the clip bounds are compared for the name's own text alone,
        // with half a unit of slack for rounding.
        if (item.text != Login().txtUsername->textComponent()) return;
        ++seen;
        ASSERT_TRUE(item.clipped);
        EXPECT_GE(item.clip.x, r.x - 0.5f);
        EXPECT_LE(item.clip.x + item.clip.width, r.x + r.width + 0.5f);
    });
    // Without this count the test would also pass if the name were not drawn at all, since the
    // checks inside the callback would never run.
    EXPECT_EQ(seen, 1);
}

// Taps that land where PLAY comes to rest, before the panels are there:
// the first match must still start (it used to be lost).
TEST_F(LoginTest, ATapOnPlayDuringTheIntroIsTakenWhenItEnds) {
    SaveManager::Save("Username", "Early");
    LoadArena();
    auto& login = Login();
    ASSERT_TRUE(login.IntroRunning());
    auto* button = Named<eng::RectTransform>("LoginStartButton");
    auto* panel = Named<eng::RectTransform>("StartPanel");
    // The panel comes to rest at anchored y 285. The remaining way is in the panel's own units,
    // and the ratio of world height to local height turns it into screen units: from y -315 at a
    // ratio of 0.5 it would be 600 * 0.5 = 300.
    const float toRest = (285.0f - panel->anchoredPosition().y) * (panel->WorldRect().height / panel->rect().height);
    eng::Vec2 where = button->WorldRect().Center();
    where.y += toRest;
    input.Click(where);
    engine.Step();
    EXPECT_FALSE(Hud().matchmaker->canvasGroup->alpha() > 0.0f) << "nothing starts during the intro";
    Run(1.0f);
    EXPECT_FALSE(login.IntroRunning());
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 1.0f) << "the tap was kept for the end of the intro";
}

TEST_F(LoginTest, ATapElsewhereDuringTheIntroStartsNothing) {
    LoadArena();
    input.Click({5, 5});
    engine.Step();
    // The same wait as in the test above, so a tap wrongly kept for the end of the intro would
    // have started matchmaking by now.
    Run(1.0f);
    EXPECT_FALSE(Login().IntroRunning());
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 0.0f);
}

TEST_F(LoginTest, StartHandsOverToMatchmakingAndTheScreenHides) {
    LoadArena();
    Run(0.8f);
    auto& matchmaking = *Hud().matchmaker->canvasGroup;
    EXPECT_FLOAT_EQ(matchmaking.alpha(), 0.0f);
    Tap("LoginStartButton");
    // Matchmaking is fully visible in the very frame of the tap, while the login gets 0.35 s to
    // fade behind it.
    EXPECT_FLOAT_EQ(matchmaking.alpha(), 1.0f);
    EXPECT_NE(Hud().matchmaker->routine, 0u) << "the dots hop";
    Run(0.35f);
    eng::CanvasGroup& login = *Login().canvasGroup;
    EXPECT_FLOAT_EQ(login.alpha(), 0.0f);
    // The faded login must also let go of input, or it would go on catching taps while invisible.
    EXPECT_FALSE(login.blocksRaycasts());
    EXPECT_FALSE(login.interactable());
}

TEST_F(LoginTest, AnInvalidNameDoesNotStartMatchmaking) {
    LoadArena();
    Run(0.8f);
    TypeName("bad,name");
    // Called directly because the button is disabled for such a name; this tests the check inside
    // the method itself.
    Login().StartMatchMaker();
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 0.0f);
}

TEST_F(LoginTest, ANewPlayerSeesTheClickMePulseUntilTheFieldIsTapped) {
    LoadArena();
    Run(0.4f + 0.5f);
    EXPECT_TRUE(Login().onTutorial);
    float widest = 0;
    // The peak can fall on any frame, so the largest scale over 15 frames (0.5 s) is kept instead
    // of a single sample.
    for (int frame = 0; frame < 15; ++frame) {
        engine.Step();
        widest = std::max(widest, Login().usernameRect->transform().localScale().x);
    }
    EXPECT_NEAR(widest, 1.1f, 0.01f);
    EXPECT_EQ(Login().infoPanelRect->sizeDelta(), eng::Vec2(0, 525)) << "laid out size for a new player";
    Run(0.5f);
    Tap("UsernameField");
    Run(0.5f);
    // Two seconds are checked frame by frame, because one sample could fall between two pulses and
    // miss a pulse that still runs.
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step();
        EXPECT_FLOAT_EQ(Login().usernameRect->transform().localScale().x, 1.0f);
    }
}

TEST_F(LoginTest, AReturningPlayerSeesRankAndVictories) {
    SaveManager::Save("TutorialCompleted", true);
    SaveManager::Save("CurrentRank", std::int32_t{3});
    SaveManager::Save("GamesWon", std::int32_t{12});
    LoadArena();
    Run(0.8f);
    EXPECT_FALSE(Login().onTutorial);
    EXPECT_EQ(Login().infoPanelRect->sizeDelta(), eng::Vec2(755, 525));
    EXPECT_EQ(Login().lblCurrentRank->text(), "GOLD");
    // The stored rank 3 is also the index of its colour.
    EXPECT_EQ(Login().lblCurrentRank->color(), Login().rankColors[3]);
    EXPECT_EQ(Login().lblGamesWon->text(), "12");
    // Addresses are compared, not values: an equal copy of the profile would drift from the
    // match's own as soon as either changed.
    EXPECT_EQ(ba::UILoginScreen::Stats(), &Level().Stats()) << "the screens read the match's profile";
    EXPECT_EQ(ba::UIMatchmaker::Stats(), &Level().Stats());
}

TEST_F(LoginTest, TheControlsChoiceIsOnTheLoginToo) {
    // The settings are static and outlive a single test, so the stored choice is wiped and loaded
    // again to get the default. The same pair at the end keeps this test's choice from reaching
    // later ones.
    eng::PlayerPrefs::DeleteAll();
    ba::GameSettings::Load();
    LoadArena();
    Run(0.8f);
    EXPECT_EQ(Login().lblControls->text(), "CONTROLS: GLIDE");
    Tap("LoginControlsButton");
    EXPECT_EQ(Login().lblControls->text(), "CONTROLS: FOLLOW FINGER");
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Follow);
    EXPECT_FALSE(ba::UIManager::INS->matchmaker->canvasGroup->alpha() > 0.5f) << "a setting, not a start";
    Tap("LoginControlsButton");
    EXPECT_EQ(ba::GameSettings::Controls(), ba::ControlMode::Glide);
    eng::PlayerPrefs::DeleteAll();
    ba::GameSettings::Load();
}

TEST_F(LoginTest, TheNextMatchOfTheRunSkipsTheLogin) {
    LoadArena();
    // The first load leaves this static flag set, and it is what sends the second load straight to
    // matchmaking.
    EXPECT_TRUE(ba::UILoginScreen::FirstMatch);
    LoadArena();  // the scene reload of the next match
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 1.0f) << "matchmaking shows at once";
    // Gone from the first frame: it would show through the cover (which
    // fades out over the new scene, after an ad too) for the slide's 0.3 s.
    EXPECT_FLOAT_EQ(Login().canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(Login().canvasGroup->blocksRaycasts());
}

TEST_F(LoginTest, AStoredNameThatFailsTheCheckKeepsTheLoginOpenForAFix) {
    SaveManager::Save("Username", "bad,name");
    // Setting the flag by hand stands in for an earlier match, so one load is enough. The login
    // would normally be skipped now, but the refused name takes precedence.
    ba::UILoginScreen::FirstMatch = true;  // a later match of the run
    LoadArena();
    Run(0.8f);
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 0.0f);
    EXPECT_FALSE(Start().interactable());
    EXPECT_EQ(Login().usernameRect->anchoredPosition().y, -515.0f) << "the name panel slides in";
    TypeName("Fixed");
    Tap("LoginStartButton");
    EXPECT_FLOAT_EQ(Hud().matchmaker->canvasGroup->alpha(), 1.0f);
}

TEST(OpponentRank, DrawsStayNearThePlayersRank) {
    // This test has no fixture, so it brings up an engine itself before it seeds the random
    // numbers.
    eng::Engine engine;
    eng::Random::Seed(7);
    // Rank 0 meets only itself, and rank 2 does not meet 3, although 3 can meet 2. Values outside
    // the table, such as 9 and -1, draw from the same ranks as 5.
    const std::map<int, std::set<int>> expected = {
        {0, {0}},       {1, {0, 1, 2}}, {2, {1, 2}},    {3, {2, 3, 4}},
        {4, {3, 4, 5}}, {5, {4, 5, 6}}, {9, {4, 5, 6}}, {-1, {4, 5, 6}},
    };
    for (const auto& [player, ranks] : expected) {
        std::set<int> seen;
        // If three ranks are about equally likely, 400 draws practically cannot miss one.
        // Comparing whole sets then catches a missing rank as well as an extra one.
        for (int i = 0; i < 400; ++i) seen.insert(ba::UIMatchmaker::DrawOpponentRank(player));
        EXPECT_EQ(seen, ranks) << "player rank " << player;
    }
}

class MatchmakingTest : public LoginTest {
protected:
    ba::UIMatchmaker& Matchmaker() { return *Hud().matchmaker; }
    // The times can be set only after the load, which creates the matchmaker, and are set before
    // the tap so that they are in place when the search begins.
    void StartSearch(float searchingTime) {
        LoadArena();
        Matchmaker().searchingTime = searchingTime;
        Matchmaker().matchFoundTime = 2.0f;
        Run(0.8f);
        Tap("LoginStartButton");
    }
};

TEST_F(MatchmakingTest, ASearchOfOneSecondFindsTheOpponentThenStartsTheMatch) {
    SaveManager::Save("CurrentRank", std::int32_t{2});
    StartSearch(1.0f);
    const double start = eng::Time::timeExact();
    while (Matchmaker().oppStat.name.empty() && eng::Time::timeExact() - start < 3) engine.Step();
    // The result is noticed only at the end of a frame, hence a tolerance of one frame. The loop
    // above gives up after 3 s, so a search that never ends fails here and does not hang.
    EXPECT_NEAR(eng::Time::timeExact() - start, 1.0, 1.0 / 30 + 1e-6);
    // A copy, so the HUD is later compared with the opponent as first found.
    const ba::AIStats opponent = Matchmaker().oppStat;
    EXPECT_TRUE(opponent.rank == 1 || opponent.rank == 2) << opponent.rank;
    EXPECT_EQ(Matchmaker().lblEnemyUsername->text(), opponent.name);
    // The flag serves as a marker here: it stays set until StartGame clears it, which must not
    // happen before the 2 s of matchFoundTime are over.
    EXPECT_TRUE(Level().isNukeArmed) << "the match waits for the versus screen";

    Run(2.05f);
    EXPECT_FALSE(Level().isNukeArmed) << "StartGame ran";
    EXPECT_EQ(Hud().OpponentStats().name, opponent.name);
    EXPECT_EQ(Hud().OpponentStats().rank, opponent.rank);
    EXPECT_EQ(Hud().playersInfo[1]->lblUsername->text(), opponent.name);
    EXPECT_EQ(Hud().playersInfo[0]->lblUsername->text(), Level().Stats().PlayerName());
    Run(0.3f);
    EXPECT_FLOAT_EQ(Matchmaker().canvasGroup->alpha(), 0.0f);
}

TEST_F(MatchmakingTest, TheDotsHopOneAfterAnother) {
    StartSearch(5.0f);
    const double start = eng::Time::timeExact();
    std::vector<std::pair<int, double>> hops;  // dot, when it left the ground
    // The dots rest at y = 30, so a hop begins when a dot passes from 30 or below to above it. The
    // lift shows one frame after it starts, which is why a frame is subtracted from the recorded
    // time.
    std::vector<float> last(3, 30.0f);
    while (eng::Time::timeExact() - start < 1.5) {
        engine.Step();
        for (int i = 0; i < 3; ++i) {
            const float y = Matchmaker().dots[static_cast<std::size_t>(i)]->anchoredPosition().y;
            if (last[static_cast<std::size_t>(i)] <= 30.0f && y > 30.0f)
                hops.push_back({i, eng::Time::timeExact() - start - 1.0 / 30});
            last[static_cast<std::size_t>(i)] = y;
        }
    }
    ASSERT_EQ(hops.size(), 4u);
    // The dots leave 0.2 s apart from 0.4 s on, and the round repeats after 1.0 s. Dot 0 hops
    // again at 1.4 s, while dot 1 would follow at 1.6 s, outside the 1.5 s window. That makes four
    // hops, in the order 0, 1, 2, 0.
    const double at[] = {0.4, 0.6, 0.8, 1.4};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(hops[k].first, static_cast<int>(k % 3));
        EXPECT_NEAR(hops[k].second, at[k], 1.0 / 30 + 1e-6) << "hop " << k;
    }
}

}  // namespace
