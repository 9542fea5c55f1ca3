/*
 * Presents the result of a finished match and animates the experience bar. Start subscribes to the
 * level's game-over event and leaves the component disabled; Init takes the tally at once and
 * Present fills in the screen after a delay. Unless the player won at the top rank, StartBar then
 * enables Update, which eases the drawn bar toward fillAmmount while a tween moves that value.
 * Once the bar is nearly full, Update keeps requesting RankUpEffect, whose one-time part is
 * guarded by onRankUp. topRank and tally_ must be set before the texts that read them.
 */
#include "src/progression/ui_game_over.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "src/match/level_manager.h"
#include "src/match/sounds.h"
#include "src/match/team.h"
#include "src/profile/player_stats.h"
#include "src/progression/screen_helpers.h"

namespace ba {

namespace {
// Fill of the bar for an amount of experience; a requirement of 0 or less
// (a defeat, or a rank beyond the progression table) gives an empty bar.
float BarFill(float xp, float requirement) { return requirement > 0 ? xp / requirement : 0.0f; }

// Tweens to full size, so it shows only on a rect that the scene left at another scale; a null ref
// is skipped.
void ScaleIn(const eng::Ref<eng::RectTransform>& rect, eng::Ease ease) {
    if (rect) eng::Tweens::Scale(&rect->transform(), eng::Vec3::One(), 0.2f).SetEase(ease);
}
}  // namespace

// Update requests RankUpEffect by its registered name, so the string here and the one passed to
// Invoke have to match.
void UIGameOver::Reflect(eng::TypeBuilder<UIGameOver>& t) {
    t.Name("ba.UIGameOver")
        .Field("fillAmmount", &UIGameOver::fillAmmount)
        .Field("onRankUp", &UIGameOver::onRankUp)
        .Method("RankUpEffect", &UIGameOver::RankUpEffect);
}

void UIGameOver::Start() {
    if (LevelManager* level = LevelManager::INS.get()) {
        level->OnGameOver.Add(this, &UIGameOver::Init);
        subscribed_ = true;
    }
    // Update stays off until StartBar; otherwise it would pull the bar toward fillAmmount before
    // the result is known.
    SetEnabled(false);
}

// The level is looked up again rather than remembered, because it may be gone before this screen
// is.
void UIGameOver::OnDestroy() {
    if (!subscribed_) return;
    if (LevelManager* level = LevelManager::INS.get()) level->OnGameOver.Remove(this, &UIGameOver::Init);
}

void UIGameOver::Init(int loser) {
    // Without a level the tally keeps its earlier contents, and the presentation is still
    // scheduled.
    if (const LevelManager* level = LevelManager::INS.get()) tally_ = TallyMatch(*level);
    Invoke(0.8f, [this, loser] { Present(loser); });
}

void UIGameOver::ShowWhyAndTally(bool victory) {
    const int mine = tally_.breakIns[ToInt(Team::allies)], theirs = tally_.breakIns[ToInt(Team::enemies)];
    auto units = [](int n) { return std::to_string(n) + (n == 1 ? " unit" : " units"); };
    if (lblWhy) {
        const LevelManager* level = LevelManager::INS.get();
        // A forfeit is tested first, so it overrides the win or defeat wording.
        if (level && level->forfeited) lblWhy->SetText("You left the match");
        else if (victory)
            lblWhy->SetText(mine > 0 ? units(mine) + " of yours broke into the enemy base" : "The enemy base fell");
        else lblWhy->SetText(theirs > 0 ? units(theirs) + " of theirs broke into your base" : "Your base fell");
    }
    if (!lblStats) return;
    // Rounded to whole seconds before the split into minutes, so 119.6 becomes 120 and reads 2:00
    // instead of 1:60.
    const int seconds = static_cast<int>(std::lround(std::max(0.0f, tally_.seconds)));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%d:%02d", seconds / 60, seconds % 60);
    lblStats->SetText("Units lost " + std::to_string(tally_.lost[ToInt(Team::allies)]) + " \u00b7 destroyed " +
                      std::to_string(tally_.lost[ToInt(Team::enemies)]) + "\nNukes " +
                      std::to_string(tally_.nukes[ToInt(Team::allies)]) + " \u00b7 Time " + clock);
}

void UIGameOver::ShowNextRank(std::int32_t rank) {
    const LevelManager* level = LevelManager::INS.get();
    if (!lblProgress || !level) return;
    const PlayerRankProgression& table = level->RankProgress();
    // The early return keeps rank + 1 below from being asked for past the top of the table.
    if (table.IsTopRank(rank)) {
        lblProgress->SetText("TOP RANK");
        return;
    }
    // Experience restarts from 0 at a rank-up.
    lblProgress->SetText("0 / " + std::to_string(table.XPForNextLevel(rank)) + " XP to " + RankName(rank + 1));
}

void UIGameOver::Present(int loser) {
    PlayerStats* stats = Stats();
    if (!stats) return;
    const bool victory = loser == ToInt(Team::enemies);
    // A defeat leaves the Old* values at the fresh profile's 0: show the rank
    // held and an empty bar instead of rank 0 and a division by 0.
    const std::int32_t r = victory ? stats->OldRank() : stats->CurrentRank();
    // Zero on a defeat, which BarFill turns into an empty bar for both the starting fill and the
    // target.
    const float requirement = victory ? stats->XPForNextLevel() : 0.0f;
    const LevelManager* level = LevelManager::INS.get();
    // Set before ShowNumbers, which picks its text by it. A defeat at the top rank leaves it
    // false.
    topRank = victory && level && level->RankProgress().IsTopRank(r);

    if (imgUsername) imgUsername->SetSprite(RankEntry(rankSprites, r));
    if (imgRankEmblem) imgRankEmblem->SetSprite(RankEntry(rankEmblems, r));
    SetClippedText(lblUsername.get(), stats->PlayerName());
    if (imgRanksIcons[0]) imgRanksIcons[0]->SetSprite(RankEntry(rankIcons, r));
    if (imgRanksIcons[1]) imgRanksIcons[1]->SetSprite(RankEntry(rankIcons, r + 1));
    if (imgXPBar) {
        imgXPBar->SetColor(RankEntry(fillColor, r));
        imgXPBar->SetFillAmount(BarFill(stats->OldXP(), requirement));
    }

    ShowNumbers(victory, r, requirement);
    ShowWhyAndTally(victory);
    if (topRank) {
        // Nothing to fill toward: the bar stands full and no burst follows.
        if (imgXPBar) imgXPBar->SetFillAmount(1.0f);
    } else {
        // With 10 XP before, 30 after and 50 required, the bar starts at 0.2 and heads for 0.6.
        const float target = BarFill(stats->XP(), requirement);
        Invoke(0.2f, [this, target] { StartBar(target); });
    }

    if (imgUsername) eng::Tweens::Scale(&imgUsername->transform(), eng::Vec3::One(), 0.2f).SetEase(eng::Ease::OutSine);
    if (btnRestart) eng::UiTweens::AnchoredPositionY(btnRestart.get(), 300.0f, 0.2f).SetEase(eng::Ease::OutSine);

    Sounds::Play(victory ? Sounds::Cue::Victory : Sounds::Cue::Defeat);
    eng::ParticleEffect* effect = nullptr;
    if (victory) {
        // RankUpEffect later blends this gradient in place, starting from the colours of the rank
        // held before.
        if (victoryBackground) victoryBackground->effectGradient = RankEntry(rankGradientColors, r);
        ScaleIn(victoryTitle, eng::Ease::OutElastic);
        ScaleIn(xpBar, eng::Ease::OutSine);
        if (victoryCanvas) eng::UiTweens::Alpha(victoryCanvas.get(), 1.0f, 0.25f).SetEase(eng::Ease::OutCirc);
        effect = victoryPS.get();
    } else {
        if (defeatCanvas) eng::UiTweens::Alpha(defeatCanvas.get(), 1.0f, 0.25f).SetEase(eng::Ease::OutCirc);
        ScaleIn(defeatTitle, eng::Ease::OutElastic);
        constexpr eng::Vec2 kCrossEnds[2] = {{-169, -408}, {-241, -367}};
        for (int i = 0; i < 2; ++i) {
            if (!crossLines[i]) continue;
            // The ref is captured by value and tested again when the delay ends, since the line
            // may have been destroyed meanwhile.
            eng::Ref<eng::RectTransform> line = crossLines[i];
            const eng::Vec2 to = kCrossEnds[i];
            AfterDelay(line.get(), 0.25f, [line, to] {
                if (line) eng::UiTweens::AnchoredPosition(line.get(), to, 0.3f).SetEase(eng::Ease::OutCubic);
            });
        }
        effect = defeatPS.get();
    }
    if (effect) {
        effect->gameObject().SetActive(true);
        effect->Play();
    }
}

void UIGameOver::ShowRank(std::int32_t rank) {
    if (!lblRank) return;
    lblRank->SetText(RankName(rank));
    lblRank->SetColor(RankEntry(fillColor, rank));
}

// Present has already checked Stats(), so stats is used here without a test. A defeat clears both
// experience texts, so that nothing set in the scene shows through.
void UIGameOver::ShowNumbers(bool victory, std::int32_t rank, float requirement) {
    PlayerStats* stats = Stats();
    ShowRank(rank);
    if (lblDefeat) lblDefeat->gameObject().SetActive(!victory);
    if (!victory) {
        if (lblXPGain) lblXPGain->SetText("");
        if (lblProgress) lblProgress->SetText("");
        return;
    }
    const auto whole = [](float v) { return std::to_string(static_cast<long long>(std::lround(v))); };
    if (lblXPGain) lblXPGain->SetText("+" + whole(stats->XP() - stats->OldXP()) + " XP");
    if (!lblProgress) return;
    // The shown amount is capped at the requirement: 60 XP against 50 reads 50 / 50 XP.
    if (topRank) lblProgress->SetText("TOP RANK");
    else lblProgress->SetText(whole(std::min(stats->XP(), requirement)) + " / " + whole(requirement) + " XP");
}

// The tween moves only the target; Update makes the bar follow it, so the drawn fill lags behind
// and is still moving after the 0.25 s.
void UIGameOver::StartBar(float target) {
    SetEnabled(true);
    eng::Tweens::Value(this, fillAmmount, target, 0.25f).SetEase(eng::Ease::OutSine).SetOnUpdate([this](float v) {
        fillAmmount = v;
    });
}

void UIGameOver::Update() {
    if (!imgXPBar) return;
    const float fill = imgXPBar->fillAmount();
    // Closes a share of the gap each frame: at 0.02 s that is 8 percent. The cap at 1 stops a
    // frame longer than 0.25 s from overshooting.
    imgXPBar->SetFillAmount(fill + (fillAmmount - fill) * std::min(1.0f, 4.0f * eng::Time::deltaTime()));
    // Asked again on every frame while the bar stays full: each request runs
    // the effect once, 0.25 s later, which blends the colours a step further.
    if (imgXPBar->fillAmount() >= 0.98f) Invoke("RankUpEffect", 0.25f);
}

// Runs many times over: the first run swaps the badge and plays the burst, and each run, the first
// included, moves the bar and background colours a step nearer to those of the current rank.
void UIGameOver::RankUpEffect() {
    PlayerStats* stats = Stats();
    if (!stats) return;
    const std::int32_t n = stats->CurrentRank();
    if (!onRankUp) {
        if (imgUsername) imgUsername->SetSprite(RankEntry(rankSprites, n));
        if (rankUpPS) {
            rankUpPS->gameObject().SetActive(true);
            rankUpPS->Play();
        }
        Sounds::Play(Sounds::Cue::RankUp);
        // The bar can reach the top without a rank-up (a target of 0.98): the
        // banner and the new name only for a rank that rose.
        if (n > stats->OldRank()) {
            ShowRank(n);
            if (imgRankEmblem) imgRankEmblem->SetSprite(RankEntry(rankEmblems, n));
            if (rankUpBanner)
                eng::Tweens::Scale(&rankUpBanner->transform(), eng::Vec3::One(), 0.3f).SetEase(eng::Ease::OutElastic);
            ShowNextRank(n);
        }
        onRankUp = true;
    }
    const float t = std::min(1.0f, 4.0f * eng::Time::deltaTime());
    if (imgXPBar) imgXPBar->SetColor(eng::Color::Lerp(imgXPBar->color(), RankEntry(fillColor, n), t));
    if (victoryBackground && !rankGradientColors.empty()) {
        // Runs every frame while the bar stays full: blend in place, no copies.
        const std::size_t goalIndex =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), rankGradientColors.size() - 1);
        // The index was clamped above: rank 7 with five gradients uses the last, index 4, and a
        // negative rank uses 0.
        const auto& goalKeys = rankGradientColors[goalIndex].colorKeys();
        eng::Gradient& gradient = victoryBackground->effectGradient;
        const auto& keys = gradient.colorKeys();
        // Key i blends toward key i of the new rank's gradient (times unchanged).
        for (std::size_t i = 0; i < keys.size() && i < goalKeys.size(); ++i)
            gradient.SetKeyColor(i, eng::Color::Lerp(keys[i].color, goalKeys[i].color, t));
        victoryBackground->offset += 1e-11f;
    }
}

}  // namespace ba
