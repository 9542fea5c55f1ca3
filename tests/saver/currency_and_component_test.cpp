/*
 * Covers two separate stores. CurrencyManager keeps an amount under a key in the player
 * preferences, and each change is stored at once. ShowDataSaved links engine events to the save
 * manager: it loads the file when created and writes it on pause, loss of focus, quit, a timer or
 * a scene load. Its tests put a value into the save front, raise one event and then look at the
 * file.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/io/player_prefs.h"
#include "src/saver/currency_manager.h"
#include "src/saver/show_data_saved.h"
#include "tests/saver/saver_fixture.h"

namespace {

class CurrencyTest : public ba_test::SaverTest {};

TEST_F(CurrencyTest, NewKeyStartsAtZeroAndStoresIt) {
    ba::CurrencyManager c("Gems");
    EXPECT_EQ(c.CurrentCurrency(), 0);
    // The zero is written, not just returned, so the key exists before any amount is added.
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("Gems"));
    ba::CurrencyManager money;
    EXPECT_EQ(money.keyName(), "Money");
}

TEST_F(CurrencyTest, AddCapsSubstractFloorsAndNegativesPassThrough) {
    struct Case {
        int start;
        bool add;
        int quantity;
        int expected;
    };
    // Each operation guards only its own direction: 9998 + 5 is cut to 9999 and 10 - 20 to 0, but
    // adding -20 to 10 gives -10 and subtracting -5 from 9999 gives 10004.
    const Case cases[] = {
        {9998, true, 5, 9999}, {10, false, 20, 0}, {10, true, -20, -10}, {9999, false, -5, 10004}, {5, true, 3, 8}};
    for (const Case& c : cases) {
        eng::PlayerPrefs::SetInt("Money", c.start);
        ba::CurrencyManager m;
        ASSERT_EQ(m.CurrentCurrency(), c.start);
        c.add ? m.Add(c.quantity) : m.Substract(c.quantity);
        EXPECT_EQ(m.CurrentCurrency(), c.expected) << c.start << (c.add ? " + " : " - ") << c.quantity;
        // The stored value is compared as well, since a change held only in memory would be lost.
        EXPECT_EQ(eng::PlayerPrefs::GetInt("Money"), c.expected);
    }
}

class ShowDataSavedTest : public ba_test::SaverTest {
protected:
    ba::ShowDataSaved* Make(bool timeSaving) {
        auto* go = eng::GameObject::Create("Saver");
        // Built inactive so the fields are set before activation starts the component; on an
        // active object it would start with the default settings.
        go->SetActive(false);
        auto* c = go->AddComponent<ba::ShowDataSaved>();
        c->timeSaving = timeSaving;
        c->timeToSave = 1.0f;
        go->SetActive(true);
        return c;
    }
};

TEST_F(ShowDataSavedTest, CreationLoadsTheFileIntoTheFront) {
    ba::SaveManager::Save("Gold", 3);
    ba::SaveManager::SaveAll();
    // Memory is emptied, so the 3 found below can only come from the file.
    ba::SaveManager::Clear();
    Make(false);
    EXPECT_EQ(ba::SaveManager::LoadInt("Gold"), 3);
}

TEST_F(ShowDataSavedTest, PauseFocusAndQuitWriteTheFile) {
    Make(false);
    int n = 0;
    // The unary plus turns each lambda into a plain function pointer, giving the list the one
    // element type it needs.
    for (auto raise : {+[] { eng::Application::NotifyPause(true); }, +[] { eng::Application::NotifyFocus(false); },
                       +[] { eng::Application::quitting().Raise(); }}) {
        // Each round saves a new number, so a file left by the previous event cannot pass for this
        // one.
        ba::SaveManager::Save("Gold", ++n);
        raise();
        // In the file the key carries a trailing underscore. A missing entry reads as -1, which no
        // round expects.
        EXPECT_EQ(ba::Saver::Load().intSave.Find("Gold_") ? *ba::Saver::Load().intSave.Find("Gold_") : -1, n);
    }
}

TEST_F(ShowDataSavedTest, TimerSavesEveryTimeToSaveSeconds) {
    Make(true);
    ba::SaveManager::Save("Gold", 1);
    // Half a second is short of the one-second interval; the next 0.6 brings the total to 1.1 and
    // past it.
    engine_.RunFor(0.5f);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    engine_.RunFor(0.6f);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(ShowDataSavedTest, SettingsPassedAtCreationApplyBeforeItsFirstStep) {
    ba::ShowDataSaved::Settings s;
    s.enableInsantSave = true;
    // The object is already active here, so the settings go in with AddComponent instead of being
    // set afterwards.
    eng::GameObject::Create("Saver")->AddComponent<ba::ShowDataSaved>(s);
    EXPECT_TRUE(ba::SaveManager::instantSave);
    // No SaveAll and no event follows: with instant saving on, Save alone must reach the file.
    ba::SaveManager::Save("Gold", 2);
    EXPECT_EQ(*ba::Saver::Load().intSave.Find("Gold_"), 2);
}

TEST_F(ShowDataSavedTest, SceneLoadsSaveWhenConfigured) {
    // The scene is empty, so the write can only come from the load itself.
    eng::SceneManager::Register(0, "arena", [](eng::Scene&) {});
    Make(false);
    ba::SaveManager::Save("Gold", 5);
    eng::SceneManager::LoadSceneNow(0);
    EXPECT_EQ(*ba::Saver::Load().intSave.Find("Gold_"), 5);
}

TEST_F(ShowDataSavedTest, DestroyedComponentNoLongerSaves) {
    ba::ShowDataSaved* c = Make(false);
    eng::Object::Destroy(&c->gameObject());
    // The destruction gets a frame to take effect before the pause is raised.
    engine_.Step();
    ba::SaveManager::Save("Gold", 1);
    eng::Application::NotifyPause(true);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

}  // namespace
