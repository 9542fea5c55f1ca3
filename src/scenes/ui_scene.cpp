/*
 * Builds the user-interface scene from the JSON resource "ui" and wires it together. The layout
 * creates the named objects first; each Make function then looks its objects up by name, adds the
 * screen's component and fills in references, sprites, button handlers and tuning fields. A Make
 * function whose main object is absent does nothing further, so one screen can be left out of the
 * layout without stopping the others. The HUD is the exception, because its manager is set up
 * before the other screens. LevelManager links this scene to the match: the restart button calls
 * it, and the cheer listens to its game-over event.
 */
#include "src/scenes/ui_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_data.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/match/level_manager.h"
#include "src/progression/cheer_text.h"
#include "src/progression/health_bar.h"
#include "src/progression/rank_up_flourish.h"
#include "src/progression/search_motion.h"
#include "src/progression/ui_game_over.h"
#include "src/progression/ui_layout.h"
#include "src/progression/ui_login_screen.h"
#include "src/progression/ui_manager.h"
#include "src/progression/ui_matchmaker.h"
#include "src/progression/ui_nuke_button.h"
#include "src/progression/ui_pause_menu.h"
#include "src/progression/ui_player_info.h"
#include "src/progression/ui_usage_consent.h"

namespace ba {

namespace {

using json = nlohmann::json;

// When the cheer pops in over a victory, once the result has been presented.
struct CheerTiming {
    float victoryDelay = 1.3f;  // seconds after the game over

    // Describes the delay to the scene data loader, so the "cheer" section can set it next to the
    // CheerText component's own fields. The lower bound of zero is there because the value ends up
    // as a waiting time.
    static void Reflect(eng::TypeBuilder<CheerTiming>& t) {
        t.Name("ba.CheerTiming")
            .Field("victoryDelay", &CheerTiming::victoryDelay, eng::Marker::SceneData, eng::FieldRange::AtLeast(0));
    }
};

// Returns a reference, either into layout or to the shared empty object, so layout has to outlive
// the result. A key that is absent or holds something other than an object, such as "hud": [],
// gives the empty object. Callers may therefore use value() on the result, which throws when
// called on a JSON value that is not an object.
const json& Section(const json& layout, const char* key) {
    static const json kEmpty = json::object();
    auto it = layout.find(key);
    // Both branches are const lvalues of the same type, so the conditional yields a reference and
    // no section is copied.
    return it != layout.end() && it->is_object() ? *it : kEmpty;
}

eng::RectTransform* RectOf(const UiLayout& ui, const char* name) { return ui.Get<eng::RectTransform>(name); }

// The bar's parts are found by suffix: "PlayerBar" leads to "PlayerBarFill", "PlayerBarDamage" and
// "PlayerBarHeal". Renaming a bar in the layout means renaming its parts too. Returns null when
// the layout has no object of that name.
HealthBar* MakeHealthBar(const UiLayout& ui, const std::string& name, const json& hud, eng::SceneDataReader& tuning) {
    eng::GameObject* go = ui.Find(name);
    if (!go) return nullptr;
    auto* bar = go->AddComponent<HealthBar>();
    bar->healthBar = ui.Get<eng::Image>(name + "Fill");
    bar->damageEffect = ui.Get<eng::Image>(name + "Damage");
    bar->healedEffect = ui.Get<eng::Image>(name + "Heal");
    // Both bars read the same "hud" section and so share their tuning. "nukeSprites" lives in that
    // section too but is read by MakeNukeButton, which is why it is named separately here.
    tuning.Apply(hud, "hud", {*bar}, {"nukeSprites"});
    // Has to follow Apply, which may change maxHealth; copied earlier, the bar would start with
    // the health from before the tuning.
    bar->currentHealth = bar->maxHealth;
    return bar;
}

// Uses the same suffix scheme as the health bars: "OpponentBadge" leads to "OpponentBadgeRank" and
// "OpponentBadgeName". An absent "badgeSprites" hands ReadSprites a null JSON value.
UIPlayerInfo* MakeBadge(const UiLayout& ui, const std::string& name, const json& ranks) {
    eng::GameObject* go = ui.Find(name);
    if (!go) return nullptr;
    auto* info = go->AddComponent<UIPlayerInfo>();
    info->rankSprites = ReadSprites(ranks.value("badgeSprites", json()));
    info->rankImage = ui.Get<eng::Image>(name + "Rank");
    info->lblUsername = ui.Get<eng::Text>(name + "Name");
    return info;
}

UINukeButton* MakeNukeButton(const UiLayout& ui, const json& hud) {
    eng::GameObject* go = ui.Find("NukeButton");
    if (!go) return nullptr;
    auto* nuke = go->AddComponent<UINukeButton>();
    const auto sprites = ReadSprites(hud.value("nukeSprites", json()));
    // Fills at most two slots. With one sprite in the data just slot 0 is set and slot 1 keeps its
    // value; a third sprite is ignored.
    for (std::size_t i = 0; i < 2 && i < sprites.size(); ++i) nuke->nukeSprites[i] = sprites[i];
    nuke->nukeFill = ui.Get<eng::Image>("NukeFill");
    // The background image and the button are components of the "NukeButton" object itself, while
    // the fill, the hand and the hint are objects with names of their own.
    nuke->nukeBackground = go->GetComponent<eng::Image>();
    nuke->hand = RectOf(ui, "NukeHand");
    nuke->handCanvas = ui.Get<eng::CanvasGroup>("NukeHand");
    nuke->hint = ui.Find("NukeHint");
    if (auto* button = go->GetComponent<eng::Button>()) button->onClick.Add(nuke, &UINukeButton::OnClick);
    return nuke;
}

// Tuning is applied last, after the references are set. The caller passes the "matchmaker" section
// through Section, so data is an object even when the layout has no such entry.
UIMatchmaker* MakeMatchmaker(const UiLayout& ui, const json& ranks, const json& data, eng::SceneDataReader& tuning) {
    eng::GameObject* go = ui.Find("MatchmakingScreen");
    if (!go) return nullptr;
    auto* mm = go->AddComponent<UIMatchmaker>();
    mm->inputSprites = ReadSprites(ranks.value("inputSprites", json()));
    mm->vsRankSprites = ReadSprites(ranks.value("vsSprites", json()));
    mm->imgPlayerUsername = ui.Get<eng::Image>("MatchPlayerBadge");
    mm->imgEnemyUsername = ui.Get<eng::Image>("MatchEnemyBadge");
    mm->lblUsername = ui.Get<eng::Text>("MatchPlayerName");
    mm->lblEnemyUsername = ui.Get<eng::Text>("MatchEnemyName");
    mm->canvasGroup = go->GetComponent<eng::CanvasGroup>();
    for (const char* dot : {"Dot0", "Dot1", "Dot2"}) mm->dots.push_back(RectOf(ui, dot));
    // The paired lists from here on put the player at index 0 and the enemy at index 1. Pivots,
    // halves, rank badges and rank names must keep the same order, or one side would show the
    // other's parts.
    mm->vsBackgroundsPivot = {RectOf(ui, "VsPlayerPivot"), RectOf(ui, "VsEnemyPivot")};
    mm->vsBackgrounds = {ui.Get<eng::Image>("VsPlayerHalf"), ui.Get<eng::Image>("VsEnemyHalf")};
    mm->imgVS = RectOf(ui, "VsEmblem");
    mm->imgBackground = RectOf(ui, "SearchBackground");
    mm->searchScreen = RectOf(ui, "SearchScreen");
    mm->linesPS = {ui.Get<eng::ParticleEffect>("VsLinesA"), ui.Get<eng::ParticleEffect>("VsLinesB")};
    mm->badgeSprites = ReadSprites(ranks.value("badgeSprites", json()));
    mm->vsRankBadges = {ui.Get<eng::Image>("VsPlayerRank"), ui.Get<eng::Image>("VsEnemyRank")};
    mm->vsRankNames = {ui.Get<eng::Text>("VsPlayerRankName"), ui.Get<eng::Text>("VsEnemyRankName")};
    // The waves and the sweep are moved by a separate component on "SearchScreen", a different
    // object from the one that carries the matchmaker. Without that object the matchmaker is still
    // built, just without this motion.
    if (eng::GameObject* search = ui.Find("SearchScreen")) {
        auto* motion = search->AddComponent<SearchMotion>();
        motion->waves = {RectOf(ui, "SearchWave0"), RectOf(ui, "SearchWave1"), RectOf(ui, "SearchWave2")};
        motion->sweep = RectOf(ui, "SearchSweep");
    }
    tuning.Apply(data, "matchmaker", {*mm});
    return mm;
}

// Sets the references before connecting the handlers, because the code below reads txtUsername and
// btnStartGame back from the component to decide what to connect.
void MakeLogin(const UiLayout& ui, const json& ranks) {
    eng::GameObject* go = ui.Find("LoginScreen");
    if (!go) return;
    auto* login = go->AddComponent<UILoginScreen>();
    login->inputSprites = ReadSprites(ranks.value("inputSprites", json()));
    login->rankColors = ReadColors(ranks.value("colors", json()));
    login->lblCurrentRank = ui.Get<eng::Text>("RankLabel");
    login->lblGamesWon = ui.Get<eng::Text>("WinsLabel");
    login->txtUsername = ui.Get<eng::InputField>("UsernameField");
    login->btnStartGame = ui.Get<eng::Button>("LoginStartButton");
    login->canvasGroup = go->GetComponent<eng::CanvasGroup>();
    login->usernameRect = RectOf(ui, "UsernamePanel");
    login->startGameRect = RectOf(ui, "StartPanel");
    login->infoPanelRect = RectOf(ui, "InfoPanel");
    login->lblNameProblem = ui.Get<eng::Text>("NameProblem");
    login->lblControls = ui.Get<eng::Text>("LoginControlsLabel");
    if (auto* controls = ui.Get<eng::Button>("LoginControlsButton"))
        controls->onClick.Add(login, &UILoginScreen::ToggleControls);
    // The input field's callbacks hold this Ref instead of a raw pointer and test it first, so an
    // event that arrives after the login screen is destroyed does nothing.
    eng::Ref<UILoginScreen> ref(login);
    if (auto* field = login->txtUsername.get()) {
        field->onValueChanged.AddCallback([ref](const std::string&) {
            if (ref) ref->CheckInput();
        });
        field->onSelect.AddCallback([ref] {
            if (ref) ref->OnClickInput();
        });
    }
    if (auto* start = login->btnStartGame.get()) start->onClick.Add(login, &UILoginScreen::StartMatchMaker);
}

// Collects the labels and plates that the menu updates, then connects its buttons from a table. To
// add a button, add a row with its object name and a UIPauseMenu method that takes no arguments
// and returns nothing.
void MakePauseMenu(const UiLayout& ui) {
    eng::GameObject* go = ui.Find("PauseScreen");
    if (!go) return;
    auto* menu = go->AddComponent<UIPauseMenu>();
    menu->canvasGroup = go->GetComponent<eng::CanvasGroup>();
    menu->confirmGroup = ui.Get<eng::CanvasGroup>("QuitConfirm");
    menu->btnPause = ui.Get<eng::Button>("PauseButton");
    menu->lblSound = ui.Get<eng::Text>("SoundToggleLabel");
    menu->lblMusic = ui.Get<eng::Text>("MusicToggleLabel");
    menu->lblHaptics = ui.Get<eng::Text>("HapticsToggleLabel");
    menu->lblControls = ui.Get<eng::Text>("ControlsToggleLabel");
    menu->lblUsageData = ui.Get<eng::Text>("UsageDataToggleLabel");
    // The order is sound, music, haptics, usage data. The controls toggle has a label above but no
    // plate in this list, so the positions here do not match the order of the action table below.
    menu->togglePlates = {ui.Get<eng::Image>("SoundToggle"), ui.Get<eng::Image>("MusicToggle"),
                          ui.Get<eng::Image>("HapticsToggle"), ui.Get<eng::Image>("UsageDataToggle")};
    const std::pair<const char*, void (UIPauseMenu::*)()> actions[] = {
        {"PauseButton", &UIPauseMenu::Open},
        {"ResumeButton", &UIPauseMenu::Resume},
        {"SoundToggle", &UIPauseMenu::ToggleSound},
        {"MusicToggle", &UIPauseMenu::ToggleMusic},
        {"HapticsToggle", &UIPauseMenu::ToggleHaptics},
        {"ControlsToggle", &UIPauseMenu::ToggleControls},
        {"UsageDataToggle", &UIPauseMenu::ToggleUsageData},
        {"QuitButton", &UIPauseMenu::AskQuit},
        {"QuitConfirmYes", &UIPauseMenu::ConfirmQuit},
        {"QuitConfirmNo", &UIPauseMenu::CancelQuit},
    };
    // A name without a button in the layout is skipped, and the remaining rows are still
    // connected.
    for (const auto& [name, action] : actions)
        if (auto* button = ui.Get<eng::Button>(name)) button->onClick.Add(menu, action);
}

// The usage-data question, under the game-over screen's result.
void MakeUsageConsent(const UiLayout& ui) {
    eng::GameObject* go = ui.Find("UsageConsent");
    if (!go) return;
    auto* consent = go->AddComponent<UIUsageConsent>();
    // The canvas group belongs to the inner "UsageConsentPanel", while the component sits on the
    // outer "UsageConsent" object.
    consent->canvasGroup = ui.Get<eng::CanvasGroup>("UsageConsentPanel");
    consent->btnYes = ui.Get<eng::Button>("UsageConsentYes");
    consent->btnNo = ui.Get<eng::Button>("UsageConsentNo");
    if (auto* yes = consent->btnYes.get()) yes->onClick.Add(consent, &UIUsageConsent::Accept);
    if (auto* no = consent->btnNo.get()) no->onClick.Add(consent, &UIUsageConsent::Decline);
}

// Wires three things: the result screen, the rank-up flourish on the same object, and the cheer.
// The cheer comes last because a layout without a "Cheer" object leaves the function at that
// point; anything added after it would be skipped too.
void MakeGameOver(const UiLayout& ui, const json& ranks, const json& cheerData, eng::SceneDataReader& tuning) {
    eng::GameObject* go = ui.Find("GameOver");
    if (!go) return;
    auto* over = go->AddComponent<UIGameOver>();
    over->victoryCanvas = ui.Get<eng::CanvasGroup>("VictoryCanvas");
    over->defeatCanvas = ui.Get<eng::CanvasGroup>("DefeatCanvas");
    over->victoryBackground = ui.Get<eng::UIGradient>("VictoryBackground");
    // Gradients are appended in file order, one for each array element. The type is checked first,
    // so a missing or non-array "gradients" adds nothing.
    if (auto it = ranks.find("gradients"); it != ranks.end() && it->is_array())
        for (const json& g : *it) over->rankGradientColors.push_back(ReadGradient(g));
    over->victoryPS = ui.Get<eng::ParticleEffect>("VictoryEffect");
    over->defeatPS = ui.Get<eng::ParticleEffect>("DefeatEffect");
    over->rankUpPS = ui.Get<eng::ParticleEffect>("RankUpEffect");
    over->rankSprites = ReadSprites(ranks.value("inputSprites", json()));  // name plates
    over->rankIcons = ReadSprites(ranks.value("icons", json()));
    over->imgUsername = ui.Get<eng::Image>("ResultBadge");
    over->imgXPBar = ui.Get<eng::Image>("XPFill");
    over->imgRanksIcons = {ui.Get<eng::Image>("XPIconHeld"), ui.Get<eng::Image>("XPIconNext")};
    over->lblUsername = ui.Get<eng::Text>("ResultName");
    over->victoryTitle = RectOf(ui, "VictoryTitle");
    over->defeatTitle = RectOf(ui, "DefeatTitle");
    over->btnRestart = RectOf(ui, "RestartPanel");
    over->xpBar = RectOf(ui, "XPBar");
    over->crossLines = {RectOf(ui, "CrossLineA"), RectOf(ui, "CrossLineB")};
    over->fillColor = ReadColors(ranks.value("fillColors", json()));
    over->lblRank = ui.Get<eng::Text>("ResultRank");
    over->lblXPGain = ui.Get<eng::Text>("ResultXP");
    over->lblProgress = ui.Get<eng::Text>("ResultProgress");
    over->rankUpBanner = RectOf(ui, "RankUpBanner");
    over->lblDefeat = ui.Get<eng::Text>("DefeatLine");
    over->imgRankEmblem = ui.Get<eng::Image>("ResultEmblem");
    // The emblems use the same "badgeSprites" table as the HUD badges, while rankSprites above
    // takes the name plates from "inputSprites". The two lists are not interchangeable.
    over->rankEmblems = ReadSprites(ranks.value("badgeSprites", json()));
    over->lblWhy = ui.Get<eng::Text>("ResultWhy");
    over->lblStats = ui.Get<eng::Text>("ResultStats");
    // The flourish points back at the result screen and shares its "ResultEmblem" object, so both
    // components work on the same emblem.
    auto* flourish = go->AddComponent<RankUpFlourish>();
    flourish->screen = over;
    flourish->emblem = RectOf(ui, "ResultEmblem");
    flourish->glow = RectOf(ui, "RankUpGlow");
    flourish->rays = RectOf(ui, "RankUpRays");

    if (auto* restart = ui.Get<eng::Button>("RestartButton")) {
        // The callback is stored in the button's own event, so it refers to the button through a
        // Ref that can be tested at the time of the press.
        eng::Ref<eng::Button> ref(restart);
        restart->onClick.AddCallback([ref] {
            // One press leads to the next match; a second would ask for a second reload.
            if (ref) ref->SetInteractable(false);
            // The level manager is looked up when the button is pressed, not when the scene is
            // built, so the press reaches whichever instance is current by then.
            if (LevelManager* level = LevelManager::INS.get()) level->NextLevel();
        });
    }

    eng::GameObject* cheerGo = ui.Find("Cheer");
    if (!cheerGo) return;
    auto* cheer = cheerGo->AddComponent<CheerText>();
    cheer->image = ui.Get<eng::Image>("CheerImage");
    cheer->particle = ui.Get<eng::ParticleEffect>("CheerBurst");
    cheer->sprites = ReadSprites(cheerData.value("sprites", json()));
    CheerTiming timing;
    // One section fills two targets: the CheerText component and the local timing struct. The
    // sprites were already read above.
    tuning.Apply(cheerData, "cheer", {*cheer, timing}, {"sprites"});
    // The subscription is made once, while the scene is being built, so the level manager has to
    // exist by then for a victory to start the cheer.
    if (LevelManager* level = LevelManager::INS.get()) {
        eng::Ref<CheerText> ref(cheer);
        // Copied out by value because timing is a local that ends with this function, while the
        // callback lives on in the level manager's event.
        const float delay = timing.victoryDelay;
        level->OnGameOver.AddCallback([ref, delay](int loser) {
            // The event carries the losing team, so a loss by the enemies is the player's victory.
            // With the default delay of 1.3, the animation starts 1.3 seconds after the event.
            // Invoke takes the method by name, so renaming StartAnimation means changing this
            // string as well.
            if (ref && loser == ToInt(Team::enemies)) ref->Invoke("StartAnimation", delay);
        });
    }
}

}  // namespace

// The order matters: load the data, build the objects, then attach the components that look those
// objects up. If the resource cannot be loaded, the error is logged and the scene receives no
// objects from here.
void BuildUiScene(eng::Scene& scene) {
    auto loaded = eng::Resources::LoadJson("ui");
    if (!loaded) {
        eng::Log::Error("User-interface scene: cannot read its layout: " + loaded.error);
        return;
    }
    // The sections taken below are references into this document, which stays alive in loaded
    // until the function returns.
    const json& layout = loaded.value;
    UiLayout ui;
    ui.Build(layout, &scene);
    // The layout (roots, sprites) and the rank tables of sprites and colours
    // are read by the layout's own readers; the screens' tuning fields by the
    // scene data loader.
    eng::SceneDataReader tuning("ui.json");
    // No component is given here or for "ranks" below, so these two passes just name the keys that
    // are read elsewhere. A new top-level section or rank table should be added to the matching
    // list.
    tuning.Apply(layout, "", {}, {"sprites", "ranks", "hud", "matchmaker", "cheer", "roots"});
    const json& ranks = Section(layout, "ranks");
    tuning.Apply(ranks, "ranks", {},
                 {"badgeSprites", "inputSprites", "vsSprites", "icons", "colors", "fillColors", "gradients"});
    const json& hud = Section(layout, "hud");

    // The screens need an event system; one kept across loads (the debugger's) serves as well.
    if (!eng::Engine::Current().FindObjectOfType<eng::EventSystem>())
        eng::GameObject::Create("EventSystem", &scene)->AddComponent<eng::EventSystem>();

    // Without the HUD object the function ends here, so the login, matchmaking, game-over, consent
    // and pause screens get no components either.
    eng::GameObject* hudGo = ui.Find("HUD");
    if (!hudGo) return;
    auto* manager = hudGo->AddComponent<UIManager>();
    manager->btnNuke = MakeNukeButton(ui, hud);
    // Index 0 is the player and index 1 the opponent, in the health bars and in the badges below.
    // An entry is null when its object is absent from the layout.
    manager->teamHealthBars = {MakeHealthBar(ui, "PlayerBar", hud, tuning),
                               MakeHealthBar(ui, "OpponentBar", hud, tuning)};
    manager->playersInfo = {MakeBadge(ui, "PlayerBadge", ranks), MakeBadge(ui, "OpponentBadge", ranks)};
    manager->obscurerCanvas = ui.Get<eng::CanvasGroup>("Obscurer");
    manager->tutorialHand = RectOf(ui, "TutorialHand");
    manager->tutorialLine = ui.Find("TutorialLine");
    manager->nukeCount = ui.Get<eng::Text>("NukeCount");
    // The manager keeps a pointer to the matchmaker. The login, game-over, consent and pause
    // screens built next are not handed to it.
    manager->matchmaker = MakeMatchmaker(ui, ranks, Section(layout, "matchmaker"), tuning);
    MakeLogin(ui, ranks);
    MakeGameOver(ui, ranks, Section(layout, "cheer"), tuning);
    MakeUsageConsent(ui);
    MakePauseMenu(ui);
    if (ui.errorCount() > 0)
        eng::Log::Error("User-interface scene: " + std::to_string(ui.errorCount()) + " layout errors");
}

}  // namespace ba
