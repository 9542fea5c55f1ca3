/*
 * Stages the search for an opponent, who is made up on the spot, and then starts the match.
 * SearchForOpponent sets the dots moving and waits a random time, OpponentFound draws a name and
 * rank and brings in the versus panels, and StartGame clears them away and hands over to the HUD
 * and the match controller. The steps are chained by timed Invoke calls, and oppStat carries the
 * opponent from the second to the third. Parts are hidden by a zero scale or alpha while their
 * objects stay active.
 */
#include "src/progression/ui_matchmaker.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/level_manager.h"
#include "src/progression/screen_helpers.h"
#include "src/progression/ui_manager.h"
#include "src/tools/utilities.h"

namespace ba {

namespace {
void ScaleNow(const eng::Ref<eng::RectTransform>& rect, eng::Vec3 scale) {
    if (rect) rect->transform().SetLocalScale(scale);
}
// Gives null for an unset image, so that callers have a single pointer to test.
eng::RectTransform* RectOf(const eng::Ref<eng::Image>& image) { return image ? &image->rectTransform() : nullptr; }
}  // namespace

void UIMatchmaker::Reflect(eng::TypeBuilder<UIMatchmaker>& t) {
    // The Invoke calls below name OpponentFound and StartGame by these strings, so a rename has to
    // change both places.
    t.Name("ba.UIMatchmaker")
        .Field("searchingTime", &UIMatchmaker::searchingTime, eng::Marker::SceneData)
        .Field("matchFoundTime", &UIMatchmaker::matchFoundTime, eng::Marker::SceneData)
        .Method("OpponentFound", &UIMatchmaker::OpponentFound)
        .Method("StartGame", &UIMatchmaker::StartGame);
}

// Keeps opponents near the player's level. Rank 0 meets only rank 0; from rank 1 the lower bound
// is one below the player's own, such as 2 for rank 3. Rank 5, and whatever else has no case,
// shares the last range.
std::int32_t UIMatchmaker::DrawOpponentRank(std::int32_t playerRank) {
    switch (playerRank) {
        case 0: return 0;
        case 1: return eng::Random::Range(0, 3);
        case 2: return eng::Random::Range(1, 3);
        case 3: return eng::Random::Range(2, 5);
        case 4: return eng::Random::Range(3, 6);
        default: return eng::Random::Range(4, 7);
    }
}

void UIMatchmaker::Toggle(bool toggle) {
    // Changes visibility alone; whether the group takes input is left as it was.
    if (canvasGroup) canvasGroup->SetAlpha(toggle ? 1.0f : 0.0f);
}

void UIMatchmaker::SearchForOpponent() {
    if (PlayerStats* stats = Stats()) {
        if (imgPlayerUsername) imgPlayerUsername->SetSprite(RankEntry(inputSprites, stats->CurrentRank()));
        SetClippedText(lblUsername.get(), stats->PlayerName());
    }
    // The id is kept because the animation never ends by itself while there are dots;
    // OpponentFound stops it.
    routine = StartRoutine(SearchingAnim());
    // Both ends included; a configured bound below 1 s searches for 1 s.
    Invoke("OpponentFound", eng::Random::Range(1.0f, std::max(1.0f, searchingTime)));
}

eng::Routine UIMatchmaker::SearchingAnim() {
    double due = eng::Time::timeExact() + 0.4;
    co_await WaitUntil(due);
    // Without dots there is nothing to wait between: stop rather than spin.
    if (dots.empty()) co_return;
    for (;;) {
        for (const eng::Ref<eng::RectTransform>& dot : dots) {
            // An unset dot is skipped but still uses its 0.2 s, which keeps the rhythm of the
            // others.
            if (eng::RectTransform* rect = dot.get()) {
                eng::UiTweens::AnchoredPositionY(rect, 100.0f, 0.2f).SetEase(eng::Ease::InOutSine);
                eng::Ref<eng::RectTransform> ref = dot;
                // The rise takes 0.2 s, so the dot hangs for 0.15 s before it drops. The next dot
                // sets off at 0.2 s, which makes a wave.
                AfterDelay(rect, 0.35f, [ref] {
                    if (ref) eng::UiTweens::AnchoredPositionY(ref.get(), 30.0f, 0.2f).SetEase(eng::Ease::InCirc);
                });
            }
            due += 0.2;
            co_await WaitUntil(due);
        }
        // The last dot is down 0.55 s after it set off, and the next round begins 0.6 s after that
        // same moment, so no dot is sent up while still falling. Three dots make a round of 3 x
        // 0.2 + 0.4 = 1 s.
        due += 0.4;
        co_await WaitUntil(due);
    }
}

void UIMatchmaker::OpponentFound() {
    StopRoutine(routine);
    routine = 0;
    // Scaled away rather than moved: a drop still pending from the animation then shifts a dot
    // nobody sees.
    for (const auto& dot : dots) ScaleNow(dot, eng::Vec3::Zero());

    PlayerStats* stats = Stats();
    // Without a profile the player counts as rank 0, and so meets a rank 0 opponent.
    const std::int32_t playerRank = stats ? stats->CurrentRank() : 0;
    const std::int32_t r = DrawOpponentRank(playerRank);
    oppStat = AIStats(MorloUtilities::GenerateRandomName(), r);

    if (imgEnemyUsername) imgEnemyUsername->SetSprite(RankEntry(inputSprites, r));
    SetClippedText(lblEnemyUsername.get(), oppStat.name);
    if (vsBackgrounds[0]) vsBackgrounds[0]->SetSprite(RankEntry(vsRankSprites, playerRank));
    if (vsBackgrounds[1]) vsBackgrounds[1]->SetSprite(RankEntry(vsRankSprites, r));
    // Index 0 is the player and 1 the opponent, the same order as in the badge, name and
    // background arrays.
    const std::int32_t sides[2] = {playerRank, r};
    for (std::size_t i = 0; i < 2; ++i) {
        if (vsRankBadges[i]) vsRankBadges[i]->SetSprite(RankEntry(badgeSprites, sides[i]));
        if (vsRankNames[i]) vsRankNames[i]->SetText(RankName(sides[i]));
    }

    if (vsBackgroundsPivot[0])
        eng::UiTweens::AnchoredPositionX(vsBackgroundsPivot[0].get(), 0.0f, 0.25f).SetEase(eng::Ease::OutSine);
    if (vsBackgroundsPivot[1]) {
        // The search background stays until the second panel has arrived, so that no gap shows
        // behind the panels as they slide in.
        eng::Ref<eng::RectTransform> background = imgBackground;
        eng::UiTweens::AnchoredPositionX(vsBackgroundsPivot[1].get(), 0.0f, 0.25f)
            .SetEase(eng::Ease::OutSine)
            .SetOnComplete([background] { ScaleNow(background, eng::Vec3::Zero()); });
    }
    if (imgVS)
        eng::Tweens::Scale(&imgVS->transform(), eng::Vec3::One(), 0.2f).SetEase(eng::Ease::OutElastic).SetDelay(0.25f);

    // The lines start 0.1 s before the panels come to rest.
    Invoke(0.15f, [this] {
        for (const auto& effect : linesPS) {
            if (!effect) continue;
            // Activated before Play, since the effect's object may have been inactive until now.
            effect->gameObject().SetActive(true);
            effect->Play();
        }
    });

    // The names wait for the panels' 0.25 s slide and then take 0.3 s, so they stand in place at
    // 0.55 s.
    if (eng::RectTransform* player = RectOf(imgPlayerUsername)) {
        eng::Ref<eng::RectTransform> ref = player;
        AfterDelay(player, 0.25f, [ref] {
            if (ref) eng::UiTweens::AnchoredPositionY(ref.get(), -60.0f, 0.3f).SetEase(eng::Ease::OutSine);
        });
    }
    if (eng::RectTransform* enemy = RectOf(imgEnemyUsername)) {
        eng::Ref<eng::RectTransform> ref = enemy;
        // The search screen is hidden once the opponent's name has settled. References are copied
        // because the callbacks run later, when their objects may be gone.
        eng::Ref<eng::RectTransform> screen = searchScreen;
        AfterDelay(enemy, 0.25f, [ref, screen] {
            if (!ref) return;
            eng::UiTweens::AnchoredPositionY(ref.get(), 0.0f, 0.3f).SetEase(eng::Ease::OutSine).SetOnComplete([screen] {
                ScaleNow(screen, eng::Vec3::Zero());
            });
        });
    }
    // Counted from now and not from the end of the animations, so matchFoundTime has to exceed
    // 0.55 s for the names to settle before they leave.
    Invoke("StartGame", matchFoundTime);
}

void UIMatchmaker::StartGame() {
    if (vsBackgroundsPivot[0])
        eng::UiTweens::AnchoredPositionX(vsBackgroundsPivot[0].get(), -2500.0f, 0.25f).SetEase(eng::Ease::InSine);
    if (vsBackgroundsPivot[1]) {
        // The whole screen turns invisible only when the second panel is out of view; done at
        // once, the exit would not be seen.
        eng::Ref<eng::CanvasGroup> group = canvasGroup;
        eng::UiTweens::AnchoredPositionX(vsBackgroundsPivot[1].get(), 2500.0f, 0.25f)
            .SetEase(eng::Ease::InSine)
            .SetOnComplete([group] {
                if (group) group->SetAlpha(0);
            });
    }
    if (imgVS) eng::Tweens::Scale(&imgVS->transform(), {0, 1, 1}, 0.1f);
    if (eng::RectTransform* player = RectOf(imgPlayerUsername))
        eng::UiTweens::AnchoredPositionY(player, 800.0f, 0.2f).SetEase(eng::Ease::InCirc);
    if (eng::RectTransform* enemy = RectOf(imgEnemyUsername))
        eng::UiTweens::AnchoredPositionY(enemy, -915.0f, 0.2f).SetEase(eng::Ease::InCirc);

    // The opponent is handed over before the match starts, since the controller gets it through
    // the HUD. Neither call waits for the exit tweens, so the match begins while the panels are
    // still leaving.
    if (UIManager* hud = UIManager::INS.get()) hud->UpdatePlayerInfo(oppStat);
    if (LevelManager* level = LevelManager::INS.get()) level->StartGame();
    else eng::Log::Error("UIMatchmaker: no match controller to start the match");
}

}  // namespace ba
