/*
 * Checks how the HUD follows the match: base bars, screen cover, tutorial hand, blast count and
 * nuke button. Tests raise the level's events or start a match, step simulated frames and read the
 * widgets' state. LoadArena has to run before Hud() or Level() is used, since both dereference
 * instances that the loaded scenes create. Where saved progress matters, it is stored before that
 * load.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hud_fixture.h"
#include "src/match/input_manager.h"
#include "src/progression/health_bar.h"
#include "src/progression/ui_nuke_button.h"
#include "src/saver/save_manager.h"

namespace {

using ba::SaveManager;
using HudTest = ba_test::HudTest;

TEST_F(HudTest, ADepletedBaseBarEndsTheMatchWithThatSideAsLoser) {
    struct Case {
        int bar, loser;
    };
    // The arena is loaded again for the second case, so it begins with full bars and a match that
    // is not over.
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        LoadArena();
        std::vector<int> losers;
        Level().OnGameOver.AddCallback([&](int team) { losers.push_back(team); });
        // The untouched bar shows a maximum of 20, so the 20th hit empties this one and hits 21 to
        // 25 land on an empty bar. A bar reports depletion again for such hits, yet the list must
        // hold a single loser.
        for (int hit = 0; hit < 25; ++hit) c.bar == 0 ? Hud().UpdateTeam1Healthbar(1) : Hud().UpdateTeam2Healthbar(1);
        EXPECT_EQ(losers, std::vector<int>{c.loser}) << "bar " << c.bar << ": only the first GameOver counts";
        EXPECT_EQ(Hud().teamHealthBars[c.bar]->currentHealth, 0.0f);
        EXPECT_EQ(Hud().teamHealthBars[1 - c.bar]->currentHealth, 20.0f);
    }
}

TEST_F(HudTest, TheCoverFadesOutAtStartAndBackInOnRequest) {
    LoadArena();
    eng::CanvasGroup& cover = *Hud().obscurerCanvas;
    EXPECT_TRUE(cover.blocksRaycasts()) << "covered while the scene comes up";
    Run(0.3f);
    EXPECT_FLOAT_EQ(cover.alpha(), 0.0f);
    // A cover at alpha 0 that still blocked raycasts would swallow taps meant for the controls
    // beneath it.
    EXPECT_FALSE(cover.blocksRaycasts());
    EXPECT_FALSE(cover.interactable());

    Hud().ShowObscurer();
    EXPECT_TRUE(cover.blocksRaycasts());
    EXPECT_TRUE(cover.interactable());
    Run(0.3f);
    EXPECT_FLOAT_EQ(cover.alpha(), 1.0f);
}

// The hand shows how to play (its path over the arena is tested with the
// real scenes): a tap elsewhere leaves it, the first drag of the area ends it.
TEST_F(HudTest, TheArenaHandStaysThroughTapsAndEndsAtTheFirstDrag) {
    LoadArena();
    // The arena scene has no InputManager of its own, so the test supplies one before StartGame
    // sets the hand's routine going.
    auto* drag = eng::GameObject::Create("Input")->AddComponent<ba::InputManager>();
    Level().StartGame();
    drag->SetCheckInputs(true);
    // A routine id of 0 means that nothing is running; the checks below use it to tell whether the
    // lesson is still on.
    ASSERT_NE(Hud().onBoardingRoutine, 0u);
    eng::RectTransform& hand = *Hud().tutorialHand;
    Run(0.3f);
    EXPECT_GT(hand.transform().localScale().x, 0.8f) << "shown, pressing";

    input.Click({10, 10});
    Run(0.5f);
    EXPECT_NE(Hud().onBoardingRoutine, 0u) << "a tap is not the lesson";
    EXPECT_GT(hand.transform().localScale().x, 0.5f);

    // A press over a control is not registered, yet the frames after it
    // are measured as a drag: that is no drag of the circle.
    drag->OnDrag.Raise({0.5f, 0, 0});
    EXPECT_NE(Hud().onBoardingRoutine, 0u) << "a drag that did not start on the floor";
    // The drag that follows is the same as the one just ignored, so the press on the floor is the
    // only thing that makes it count.
    drag->OnPressFloor.Raise({0, 0, 0});
    drag->OnDrag.Raise({0.5f, 0, 0});
    EXPECT_EQ(Hud().onBoardingRoutine, 0u);
    Run(0.3f);
    EXPECT_FLOAT_EQ(hand.transform().localScale().x, 0.0f);
    // The hand is already scaled to zero here, so a position that holds for another 0.5 s shows
    // that its movement ended too and was not merely hidden.
    const eng::Vec2 stopped = hand.anchoredPosition();
    Run(0.5f);
    EXPECT_EQ(hand.anchoredPosition(), stopped);
}

// After a blast the HUD counts what it destroyed, over the blast, for a moment.
TEST_F(HudTest, ANukesCountPopsUpOverTheBlast) {
    LoadArena();
    eng::Text& count = *Hud().nukeCount;
    EXPECT_FLOAT_EQ(count.transform().localScale().x, 0.0f) << "nothing to count yet";
    // The last argument is the number destroyed, shown after a multiplication sign. The count is
    // at full size 0.5 s later and has shrunk away by 2 s.
    Level().OnNukeBlast.Raise(0, {0, 0, 5}, 3);
    EXPECT_EQ(count.text(), "\u00d73");
    Run(0.5f);
    EXPECT_FLOAT_EQ(count.transform().localScale().x, 1.0f);
    Run(1.5f);
    EXPECT_FLOAT_EQ(count.transform().localScale().x, 0.0f) << "gone again";
    Level().OnNukeBlast.Raise(1, {0, 0, -5}, 0);
    EXPECT_EQ(count.text(), "\u00d70") << "a blast that hit nothing";
}

TEST_F(HudTest, APlayerWhoFinishedAMatchSeesNoArenaHand) {
    SaveManager::Save("TutorialCompleted", false);  // presence counts, not the value
    LoadArena();
    Level().StartGame();
    EXPECT_EQ(Hud().onBoardingRoutine, 0u);
}

TEST_F(HudTest, AHudThatIsGoneNoLongerListensToTheMatch) {
    LoadArena();
    // The level sits on an object of its own, so this reference stays valid after the HUD's object
    // is destroyed.
    ba::LevelManager& level = Level();
    // One handler beforehand proves that the HUD did subscribe; without this, the zero counts at
    // the end could pass for a HUD that never listened.
    ASSERT_EQ(level.OnNextLevel.Count(), 1u);
    eng::Object::Destroy(&Hud().gameObject());
    engine.Step();  // freed at the end of the frame
    ASSERT_FALSE(ba::UIManager::INS);
    // A handler left behind would run on freed memory here.
    level.StartGame();
    level.OnNukeCharge.Raise(0.5f);
    level.OnNukeReady.Raise(true);
    level.OnBaseHit.Raise(0, 1);
    level.NextLevel();
    for (std::size_t handlers : {level.OnMatchStarted.Count(), level.OnNukeDisabled.Count(), level.OnNukeCharge.Count(),
                                 level.OnNukeReady.Count(), level.OnBaseHit.Count(), level.OnNextLevel.Count()})
        EXPECT_EQ(handlers, 0u);
}

// Both pointers stay null until StartRankedMatch has run. A test that must not store a rank loads
// the arena itself and reaches the button through Hud().
class NukeButtonTest : public ba_test::HudTest {
protected:
    // A ranked player (the nuke is hidden from unranked ones), in a started match.
    void StartRankedMatch(bool tutorialDone, bool nukeTutorialDone) {
        SaveManager::Save("CurrentRank", std::int32_t{1});
        if (tutorialDone) SaveManager::Save("TutorialCompleted", true);
        if (nukeTutorialDone) SaveManager::Save("NukeTutorialCompleted", true);
        LoadArena();
        eng::Engine::Current().FindObjectOfType<ba::UILoginScreen>()->Hide();  // it would take the taps
        // Set before StartGame so that the first charge takes 10 s; the waits of about 10 s in the
        // tests below depend on this value.
        Level().maxNukeTimer = 10;
        Level().StartGame();
        button = Hud().btnNuke.get();
        ASSERT_NE(button, nullptr);
        ui = button->ButtonScript();
    }
    ba::UINukeButton* button = nullptr;
    eng::Button* ui = nullptr;
};

TEST_F(NukeButtonTest, IdleWhileChargingThenArmedAndPulsing) {
    StartRankedMatch(true, true);
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_FALSE(ui->interactable());
    EXPECT_EQ(button->nukeBackground->sprite(), button->nukeSprites[0]);
    Run(5.0f);
    // Five of ten seconds give 0.5, and the tolerance of 0.03 allows 0.3 s of charge either way.
    // The next 5.1 s carry the total just past 10 s.
    EXPECT_NEAR(button->nukeFill->fillAmount(), 0.5f, 0.03f) << "the fill follows the charge";
    Run(5.1f);
    EXPECT_TRUE(ui->interactable());
    EXPECT_EQ(button->nukeBackground->sprite(), button->nukeSprites[1]);
    EXPECT_EQ(button->routine, 0u) << "no hand once the nuke tutorial is done";

    std::vector<double> rises;  // frames at which a pulse peaks
    float before = 1, last = 1;
    // 75 frames of 1/30 s cover 2.5 s, enough for two cycles of 1.0 s with two pulses in each,
    // hence at least four peaks.
    for (int frame = 0; frame < 75; ++frame) {
        engine.Step();
        const float now = button->transform().localScale().x;
        // A peak is known only one frame late, once the scale stops rising: in 1.0, 1.2, 1.1 the
        // third sample reveals the second. One frame is therefore taken off the time, and the 1.1
        // threshold drops small ripples. The 0.035 s tolerances below are just over one frame.
        if (last > 1.1f && last > before && last >= now) rises.push_back(eng::Time::timeExact() - 1.0 / 30);
        before = last;
        last = now;
    }
    ASSERT_GE(rises.size(), 4u);
    EXPECT_NEAR(rises[1] - rises[0], 0.1, 0.035) << "two pulses 0.1 s apart";
    EXPECT_NEAR(rises[2] - rises[0], 1.0, 0.035) << "one cycle lasts 1.0 s";
    EXPECT_NEAR(rises[3] - rises[2], 0.1, 0.035);
}

TEST_F(NukeButtonTest, TheFirstReadyNukeShowsTheHandAndAClickFiresIt) {
    StartRankedMatch(true, false);
    int nukes = 0;
    Level().OnNuke.AddCallback([&] { ++nukes; });
    Run(10.1f);
    ASSERT_NE(button->routine, 0u);
    EXPECT_EQ(button->hand->anchoredPosition(), eng::Vec2(325, 80));
    Run(0.3f);
    EXPECT_GT(button->handCanvas->alpha(), 0.9f);
    ASSERT_NE(button->hint.get(), nullptr);
    EXPECT_TRUE(button->hint->activeSelf()) << "the line says what the nuke does";
    eng::Time::SetPaused(true);
    // Frames still run while the game is paused, and the hint follows the pause state in the next
    // one, so a step comes before both checks.
    engine.Step();
    EXPECT_FALSE(button->hint->activeSelf()) << "not through the pause menu";
    eng::Time::SetPaused(false);
    engine.Step();
    EXPECT_TRUE(button->hint->activeSelf());

    Tap("NukeButton");
    EXPECT_EQ(nukes, 1);
    EXPECT_FLOAT_EQ(button->handCanvas->alpha(), 0.0f);
    EXPECT_FALSE(button->hint->activeSelf());
    EXPECT_TRUE(SaveManager::HasKey("NukeTutorialCompleted"));
    EXPECT_FALSE(ui->interactable());
    EXPECT_EQ(button->nukeBackground->sprite(), button->nukeSprites[0]);
    Run(0.5f);
    EXPECT_LT(button->nukeFill->fillAmount(), 0.05f) << "the fill eases back down";

    // With the 0.5 s above, this is 11.7 s after the click, beyond the 10 s of the first charge.
    // The extra 0.5 s below gives a second hand time to fade in, if one were coming.
    Run(11.2f);
    ASSERT_TRUE(ui->interactable()) << "armed again after the longer recharge";
    Run(0.5f);
    EXPECT_FLOAT_EQ(button->handCanvas->alpha(), 0.0f) << "the hand shows once per match";
}

// The result screen does not cover the HUD: what belongs to the match goes.
TEST_F(NukeButtonTest, TheGameOverTakesTheMatchsControlsAndBarsAway) {
    StartRankedMatch(true, false);
    // The 0.4 s after the charge let the hand and hint appear, so their absence after GameOver is
    // a real change. The button and hint go within one frame, while the bars get up to a second
    // for the last drain to show.
    Run(10.4f);
    ASSERT_GT(button->handCanvas->alpha(), 0.5f);
    ASSERT_TRUE(button->hint->activeSelf());
    Level().GameOver(1);
    engine.Step();
    EXPECT_FALSE(button->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(button->handCanvas->alpha(), 0.0f) << "the hand, mid-fade as it was";
    EXPECT_FALSE(button->hint->activeSelf());
    EXPECT_TRUE(Hud().teamHealthBars[0]->gameObject().activeInHierarchy()) << "the last hit still drains the bar";
    Run(1.0f);
    for (const auto& bar : Hud().teamHealthBars)
        EXPECT_FALSE(bar->gameObject().activeInHierarchy()) << "gone under the result";
}

TEST_F(NukeButtonTest, AClickWhileTheHandFadesInHidesItForGood) {
    StartRankedMatch(true, false);
    Run(9.9f);
    // Stepping singly from just before the 10 s mark stops on the first frame with a running
    // routine, wherever rounding puts it. The limit of 10 frames keeps a hand that never comes
    // from hanging the test.
    for (int frame = 0; frame < 10 && button->routine == 0; ++frame) engine.Step();
    ASSERT_NE(button->routine, 0u);
    engine.Step();  // the hand is still fading in and growing back
    const float fading = button->handCanvas->alpha();
    ASSERT_GT(fading, 0.0f);
    ASSERT_LT(fading, 1.0f);
    Tap("NukeButton");
    // Left alone, the fade would be nearly complete after 0.3 s, so 0.5 s is long enough for a
    // surviving tween to show itself.
    Run(0.5f);
    EXPECT_FLOAT_EQ(button->handCanvas->alpha(), 0.0f) << "the fade-in does not bring it back";
}

TEST_F(NukeButtonTest, NoHandBeforeTheFirstFinishedMatch) {
    // The nuke still charges and arms here; only the missing TutorialCompleted key holds the hand
    // back.
    StartRankedMatch(false, false);
    Run(10.1f);
    EXPECT_TRUE(ui->interactable());
    EXPECT_EQ(button->routine, 0u);
}

TEST_F(NukeButtonTest, AnUnrankedPlayerNeverSeesTheButton) {
    LoadArena();
    Level().StartGame();
    EXPECT_FALSE(Hud().btnNuke->gameObject().activeSelf());
}

TEST_F(NukeButtonTest, DestroyingTheButtonEndsEveryTweenOfTheGame) {
    StartRankedMatch(true, true);
    eng::GameObject* other = eng::GameObject::Create("Other");
    // The tween lasts 5 s and belongs to an unrelated object. Only two frames pass before the
    // check, so it cannot have ended by itself.
    const eng::TweenId id = eng::Tweens::Scale(&other->transform(), {3, 3, 3}, 5.0f).id();
    engine.Step();
    eng::Object::Destroy(&button->gameObject());
    engine.Step();
    EXPECT_FALSE(eng::Tweens::IsTweening(id));
}

}  // namespace
