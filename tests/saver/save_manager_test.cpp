#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/saver/saver_fixture.h"

namespace {

using ba::SaveManager;

class SaveManagerTest : public ba_test::SaverTest {};

// A loaded dictionary's entries, in the order it walks them.
template <class T>
std::vector<std::pair<std::string, T>> Entries(const ba::OrderedMap<T>& m) {
    return {m.begin(), m.end()};
}

TEST_F(SaveManagerTest, EmptyTagMeansCurrentTagInTheFullKey) {
    SaveManager::Save("CurrentRank", 3);
    EXPECT_TRUE(SaveManager::SaveData().intSave.Contains("CurrentRank_"));
    EXPECT_TRUE(SaveManager::HasKey("CurrentRank"));
    EXPECT_FALSE(SaveManager::HasKey("CurrentRank", "x"));
    EXPECT_EQ(SaveManager::LoadInt("CurrentRank"), 3);

    SaveManager::SetCurrentGlobalTag("p2");
    SaveManager::Save("Coins", 5);
    EXPECT_TRUE(SaveManager::SaveData().intSave.Contains("Coins_p2"));
    EXPECT_EQ(SaveManager::LoadInt("Coins"), 5);
    EXPECT_EQ(SaveManager::LoadInt("Coins", "p2"), 5);
    EXPECT_EQ(SaveManager::GetKeysByTag("p2"), (std::vector<std::string>{"Coins"}));
}

TEST_F(SaveManagerTest, AbsentKeysLogAndGiveDefaults) {
    EXPECT_EQ(SaveManager::LoadInt("Coins"), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0], "No existe Key: Coins_");
    EXPECT_EQ(SaveManager::LoadString("Name"), "");
    EXPECT_FALSE(SaveManager::LoadBool("Flag"));
    EXPECT_EQ(SaveManager::LoadVector3("Pos"), ba::Vec3());
    errors_.clear();
    EXPECT_FALSE(SaveManager::LoadArray<std::int32_t>("List"));
    EXPECT_FALSE(SaveManager::LoadList<std::string>("Names"));
    EXPECT_FALSE(SaveManager::LoadDictionary<std::int32_t>("Dict"));
    EXPECT_EQ(errors_, (std::vector<std::string>{"No existe Key: List_", "No existe Key: Names_", "No existe Key: Dict_"}));
    SaveManager::Save("Gold", 7);
    errors_.clear();
    EXPECT_EQ(SaveManager::LoadFloat("Gold"), 0.0f);  // an integer is not a real
    EXPECT_TRUE(LoggedError("No existe Key: Gold_"));
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 1u);  // loads never add entries
}

TEST_F(SaveManagerTest, SavingAKeyAgainReplacesItsValue) {
    SaveManager::Save("Name", "Ana");
    SaveManager::Save("Name", std::string("Bea"));
    EXPECT_EQ(SaveManager::SaveData().stringSave.size(), 1u);
    EXPECT_EQ(SaveManager::LoadString("Name"), "Bea");
    SaveManager::Save("Flags", ba::BitFlag8(5));
    EXPECT_EQ(SaveManager::LoadByte("Flags"), 5);
    SaveManager::Save("Flags", std::uint8_t{9});
    EXPECT_EQ(SaveManager::LoadBitFlag8("Flags").GetByte(), 9);
    EXPECT_EQ(SaveManager::SaveData().byteSave.size(), 1u);
    SaveManager::Save("Pos", 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(SaveManager::LoadVector3("Pos"), ba::Vec3(1, 2, 3));
    SaveManager::Save("Tutorial", true);
    EXPECT_TRUE(SaveManager::LoadBool("Tutorial"));
}

TEST_F(SaveManagerTest, ArraysShareTheCallersListAndCheckTheirKind) {
    auto list = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2});
    SaveManager::Save<std::int32_t>("Ids", list);
    list->push_back(3);
    EXPECT_EQ(SaveManager::LoadArray<std::int32_t>("Ids"), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(SaveManager::LoadList<std::int32_t>("Ids"), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_THROW(SaveManager::LoadArray<float>("Ids"), ba::SaveTypeError);
}

TEST_F(SaveManagerTest, DictionariesCopyAndConvertNumericKinds) {
    std::map<std::string, std::int32_t> m{{"a", 1}, {"b", 300}};
    SaveManager::Save("Scores", m);
    m["a"] = 99;
    auto asInt = SaveManager::LoadDictionary<std::int32_t>("Scores");
    ASSERT_TRUE(asInt);
    EXPECT_EQ(asInt->at("a"), 1);
    EXPECT_EQ(SaveManager::LoadDictionary<double>("Scores")->at("b"), 300.0);
    EXPECT_THROW(SaveManager::LoadDictionary<std::uint8_t>("Scores"), ba::SaveTypeError);  // 300 does not fit
    EXPECT_THROW(SaveManager::LoadDictionary<std::string>("Scores"), ba::SaveTypeError);
}

// Decimals are a numeric kind too: they convert to and from the others.
TEST_F(SaveManagerTest, DecimalDictionariesConvertToAndFromNumbers) {
    auto dec = [](const char* t) { return *eng::Decimal::Parse(t); };
    SaveManager::Save("Prices", std::map<std::string, eng::Decimal>{{"a", dec("2.5")}, {"b", dec("-3.5")}, {"c", dec("7.25")}});
    EXPECT_EQ(Entries(*SaveManager::LoadDictionary<std::int32_t>("Prices")),
              (std::vector<std::pair<std::string, std::int32_t>>{{"a", 2}, {"b", -4}, {"c", 7}}));  // ties to even
    EXPECT_EQ(SaveManager::LoadDictionary<double>("Prices")->at("c"), 7.25);
    EXPECT_THROW(SaveManager::LoadDictionary<std::uint8_t>("Prices"), ba::SaveTypeError);  // -3.5 does not fit

    SaveManager::Save("Big", std::map<std::string, eng::Decimal>{{"x", dec("79228162514264337593543950335")}});
    EXPECT_THROW(SaveManager::LoadDictionary<std::int64_t>("Big"), ba::SaveTypeError);

    SaveManager::Save("Counts", std::map<std::string, std::int64_t>{{"min", INT64_MIN}, {"one", 1}});
    auto counts = SaveManager::LoadDictionary<eng::Decimal>("Counts");
    EXPECT_EQ(counts->at("min").ToString(), "-9223372036854775808");
    EXPECT_EQ(counts->at("one").ToString(), "1");

    SaveManager::Save("Reals", std::map<std::string, float>{{"tenth", 0.1f}, {"huge", 1e30f}});
    EXPECT_THROW(SaveManager::LoadDictionary<eng::Decimal>("Reals"), ba::SaveTypeError);  // beyond 96 bits
    SaveManager::Save("Reals", std::map<std::string, float>{{"tenth", 0.1f}});
    EXPECT_EQ(SaveManager::LoadDictionary<eng::Decimal>("Reals")->at("tenth").ToString(), "0.1");  // 7 digits for a float
}

TEST_F(SaveManagerTest, InspectionListsMirrorTheStore) {
    SaveManager::Save("b", true);
    SaveManager::Save("i", 3);
    SaveManager::Save("y", std::uint8_t{2});
    SaveManager::Save("s", std::int16_t{-1});
    SaveManager::Save("t", "x");
    SaveManager::Save<std::string>("a", std::vector<std::string>{"q"});
    ASSERT_EQ(SaveManager::ShowInts().size(), 3u);
    // 8-bit, then 16-bit, then 32-bit entries.
    EXPECT_EQ(SaveManager::ShowInts()[0].key, "y_");
    EXPECT_EQ(SaveManager::ShowInts()[1].data, -1);
    EXPECT_EQ(SaveManager::ShowInts()[2].data, 3);
    EXPECT_EQ(SaveManager::ShowBools().size(), 1u);
    EXPECT_EQ(SaveManager::ShowStrings()[0].data, "x");
    EXPECT_EQ(SaveManager::ShowArray(), (std::vector<std::string>{"a_"}));
}

TEST_F(SaveManagerTest, InstantSaveDecidesWhetherARestartKeepsTheValue) {
    SaveManager::Save("Gold", 1);
    SaveManager::Init();  // a restart: the store is read from the file again
    EXPECT_FALSE(SaveManager::HasKey("Gold"));
    SaveManager::instantSave = true;
    SaveManager::Save("Gold", 2);
    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 2);
}

TEST_F(SaveManagerTest, ClearThenSaveAllWritesAnEmptyStore) {
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    SaveManager::Clear();
    SaveManager::SaveAll();
    EXPECT_EQ(ba_test::ReadFile(SaveFile()).size(), 48u);
}

TEST_F(SaveManagerTest, UnreadableFileIsMovedAsideAndTheFrontStartsEmpty) {
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    ba_test::Bytes damaged = ba_test::ReadFile(SaveFile());
    damaged.pop_back();
    ba_test::WriteFile(SaveFile(), damaged);
    SaveManager::Init();
    EXPECT_TRUE(LoggedError("unreadable"));
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) {
        if (e.path().filename().string().rfind("save.dat.unreadable-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ba_test::ReadFile(e.path()), damaged);
        }
    }
    EXPECT_EQ(kept, 1);
    // The profile carries on with defaults and the next save is a fresh file.
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 0);
    SaveManager::Save("Gold", 4);
    SaveManager::SaveAll();
    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 4);
}

// A folder standing where the file belongs opens as a stream of unbounded
// length; the front must treat it as unreadable, not run out of memory.
TEST_F(SaveManagerTest, AFolderNamedLikeTheSaveIsMovedAsideToo) {
    std::filesystem::create_directories(SaveFile());
    SaveManager::Init();
    EXPECT_TRUE(LoggedError("unreadable"));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    SaveManager::Save("Gold", 4);
    SaveManager::SaveAll();
    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 4);
}

TEST_F(SaveManagerTest, QueriesAndDeletionsTouchOnlyMemory) {
    SaveManager::Save("a", 1, "t");
    SaveManager::Save("b", 2, "t");
    SaveManager::Save("c", 3);
    EXPECT_TRUE(SaveManager::HasTag("t"));
    SaveManager::ResetAllByTag("t");
    EXPECT_EQ(SaveManager::LoadInt("a", "t"), 0);
    SaveManager::DeleteKey("a", "t");
    EXPECT_FALSE(SaveManager::HasKey("a", "t"));
    SaveManager::DeleteAllKeysByTag("t");
    EXPECT_FALSE(SaveManager::HasTag("t"));
    EXPECT_TRUE(SaveManager::HasKey("c"));
    SaveManager::DeleteAllKeys();
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

}  // namespace
