#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/common/scratch_folders.h"
#include "tests/saver/saver_fixture.h"

namespace {

using ba::SaveManager;

class SaveManagerTest : public ba_test::SaverTest {
protected:
    // A load of the wrong kind: unlike a missing key, the caller is told by
    // a SaveKindError naming the key and the reason.
    template <class Load>
    bool Refused(Load load, const std::string& reason) {
        try {
            (void)load();
        } catch (const ba::SaveKindError& e) {
            const std::string what = e.what();
            return what.find("Wrong kind for Key: ") == 0 && what.find(reason) != std::string::npos;
        }
        return false;
    }
};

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
    EXPECT_EQ(errors_,
              (std::vector<std::string>{"No existe Key: List_", "No existe Key: Names_", "No existe Key: Dict_"}));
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
    errors_.clear();
    EXPECT_TRUE(Refused([] { return SaveManager::LoadArray<float>("Ids"); },
                        "Wrong kind for Key: Ids_: the stored array holds System.Int32, not System.Single"));
    EXPECT_TRUE(Refused([] { return SaveManager::LoadList<std::string>("Ids"); }, "not System.String"));
    EXPECT_TRUE(errors_.empty()) << "a wrong kind is the caller's to report";
    EXPECT_EQ(SaveManager::LoadArray<float>("Absent"), std::nullopt) << "an absent key is no error of the caller";
}

// Which maps Save takes: a multimap would write a key twice, which the reader
// refuses, so the profile would be set aside at the next start.
template <class Map>
concept Saveable = requires(const Map& m) {
    SaveManager::Save("k", m);
};
static_assert(Saveable<std::map<std::string, std::int32_t>>);
static_assert(Saveable<std::unordered_map<std::string, float>>);
static_assert(Saveable<ba::OrderedMap<std::string>>);
static_assert(!Saveable<std::multimap<std::string, std::int32_t>>);
static_assert(!Saveable<std::unordered_multimap<std::string, std::int32_t>>);

TEST_F(SaveManagerTest, DictionariesCopyAndConvertNumericKinds) {
    std::map<std::string, std::int32_t> m{{"a", 1}, {"b", 300}};
    SaveManager::Save("Scores", m);
    m["a"] = 99;
    auto asInt = SaveManager::LoadDictionary<std::int32_t>("Scores");
    ASSERT_TRUE(asInt);
    EXPECT_EQ(asInt->at("a"), 1);
    EXPECT_EQ(SaveManager::LoadDictionary<double>("Scores")->at("b"), 300.0);
    EXPECT_TRUE(Refused([] { return SaveManager::LoadDictionary<std::uint8_t>("Scores"); },
                        "\"b\" cannot be read as System.Byte"));
    EXPECT_TRUE(Refused([] { return SaveManager::LoadDictionary<std::string>("Scores"); },
                        "as System.String (texts convert only to texts)"));
}

// Decimals are a numeric kind too: they convert to and from the others.
TEST_F(SaveManagerTest, DecimalDictionariesConvertToAndFromNumbers) {
    auto dec = [](const char* t) { return *eng::Decimal::Parse(t); };
    SaveManager::Save("Prices",
                      std::map<std::string, eng::Decimal>{{"a", dec("2.5")}, {"b", dec("-3.5")}, {"c", dec("7.25")}});
    EXPECT_EQ(Entries(*SaveManager::LoadDictionary<std::int32_t>("Prices")),
              (std::vector<std::pair<std::string, std::int32_t>>{{"a", 2}, {"b", -4}, {"c", 7}}));  // ties to even
    EXPECT_EQ(SaveManager::LoadDictionary<double>("Prices")->at("c"), 7.25);
    EXPECT_TRUE(Refused([] { return SaveManager::LoadDictionary<std::uint8_t>("Prices"); },
                        "\"b\" cannot be read as System.Byte"));  // -3.5

    SaveManager::Save("Big", std::map<std::string, eng::Decimal>{{"x", dec("79228162514264337593543950335")}});
    EXPECT_TRUE(Refused([] { return SaveManager::LoadDictionary<std::int64_t>("Big"); }, "it does not fit"));

    SaveManager::Save("Counts", std::map<std::string, std::int64_t>{{"min", INT64_MIN}, {"one", 1}});
    auto counts = SaveManager::LoadDictionary<eng::Decimal>("Counts");
    EXPECT_EQ(counts->at("min").ToString(), "-9223372036854775808");
    EXPECT_EQ(counts->at("one").ToString(), "1");

    SaveManager::Save("Reals", std::map<std::string, float>{{"tenth", 0.1f}, {"huge", 1e30f}});
    EXPECT_TRUE(Refused([] { return SaveManager::LoadDictionary<eng::Decimal>("Reals"); },
                        "\"huge\" cannot be read as System.Decimal"));  // beyond 96 bits
    SaveManager::Save("Reals", std::map<std::string, float>{{"tenth", 0.1f}});
    EXPECT_EQ(SaveManager::LoadDictionary<eng::Decimal>("Reals")->at("tenth").ToString(),
              "0.1");  // 7 digits for a float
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

// A pass phrase that is not 8 bytes long cannot read or write any file: the
// good save stays where it is, untouched by every save of the run, and reads
// back once the pass phrase is mended.
TEST_F(SaveManagerTest, AnUnusablePassPhraseLeavesAGoodSaveWhereItIs) {
    SaveManager::Save("Gold", 7);
    SaveManager::SaveAll();
    const ba_test::Bytes good = ba_test::ReadFile(SaveFile());
    ba::Saver::Configure("short");
    SaveManager::Init();
    EXPECT_TRUE(LoggedError("Save file not read"));
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 0u);
    EXPECT_TRUE(MovedAside().empty());
    SaveManager::instantSave = true;
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    EXPECT_TRUE(LoggedError("Error while saving file: no usable pass phrase"));
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), good);
    ba::Saver::ResetPassPhrase();
    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 7);
}

// A wrong pass phrase of the right length fails the padding check exactly as
// a damaged file does, and the file carries nothing to tell the two apart.
// Under a pass phrase of the player's own, the file is most likely sound:
// it stays where it is, byte for byte, nothing is saved over it, and the
// front says why so that the run can stop. The pass phrase itself never
// reaches the log.
TEST_F(SaveManagerTest, AWrongPassPhraseOfOurOwnLeavesTheSaveUntouched) {
    ba::Saver::Configure("Setting1");
    SaveManager::Save("Gold", 7);
    SaveManager::SaveAll();
    const ba_test::Bytes good = ba_test::ReadFile(SaveFile());
    ba::Saver::Configure("Wrong!!!");
    SaveManager::Init();
    EXPECT_NE(SaveManager::Unreadable().find("cannot be read with the pass phrase in use"), std::string::npos)
        << SaveManager::Unreadable();
    EXPECT_FALSE(LoggedError("Wrong!!!"));
    EXPECT_FALSE(LoggedError("Setting1"));
    EXPECT_TRUE(MovedAside().empty());
    SaveManager::Save("Gold", 1);
    EXPECT_FALSE(SaveManager::SaveAll());
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), good);
    // The right phrase reads it again, and a later Init forgets the refusal.
    ba::Saver::Configure("Setting1");
    SaveManager::Init();
    EXPECT_TRUE(SaveManager::Unreadable().empty());
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 7);
}

// With the built-in pass phrase an unreadable file is damaged or of another
// phrase: it is moved aside byte for byte, so it still opens with the pass
// phrase it was written with, and the run carries on with a fresh file.
TEST_F(SaveManagerTest, TheBuiltInPassPhraseMovesAnUnreadableSaveAsideIntact) {
    ba::Saver::Configure("Other!!!");
    SaveManager::Save("Gold", 7);
    SaveManager::SaveAll();
    const ba_test::Bytes good = ba_test::ReadFile(SaveFile());
    ba::Saver::ResetPassPhrase();
    SaveManager::Init();
    EXPECT_TRUE(SaveManager::Unreadable().empty());
    EXPECT_TRUE(LoggedError("unreadable"));
    EXPECT_FALSE(LoggedError("Other!!!"));
    EXPECT_EQ(SaveManager::SaveData().EntryCount(), 0u);
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ba_test::ReadFile(aside[0]), good);
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    EXPECT_TRUE(std::filesystem::exists(SaveFile())) << "saving goes on under the built-in pass phrase";
    ba::Saver::Configure("Other!!!");
    const ba::DataSave kept = ba::Saver::Load(aside[0]);
    const std::int32_t* gold = kept.intSave.Find("Gold_");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(*gold, 7);
}

// When an unreadable file cannot be moved aside, writing would destroy it:
// every save of the run is refused and the file keeps its bytes, until an
// Init that can move it.
TEST_F(SaveManagerTest, AFailedMoveAsideBlocksEverySave) {
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    ba_test::Bytes damaged = ba_test::ReadFile(SaveFile());
    damaged.pop_back();
    ba_test::WriteFile(SaveFile(), damaged);
    ba::SetMoveAsideFault(true);
    SaveManager::Init();
    EXPECT_TRUE(LoggedError("could not be moved aside"));
    EXPECT_TRUE(MovedAside().empty());
    SaveManager::instantSave = true;
    SaveManager::Save("Gold", 2);
    SaveManager::SaveAll();
    EXPECT_TRUE(LoggedError("saving is disabled"));
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), damaged);

    ba::SetMoveAsideFault(false);
    SaveManager::Init();
    ASSERT_EQ(MovedAside().size(), 1u);
    SaveManager::Save("Gold", 3);
    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 3) << "saving resumes once the file is out of the way";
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

// What the game stored comes back in its order, through the front and the
// file, however often it is loaded and saved again.
TEST_F(SaveManagerTest, LoadedDictionariesKeepTheirStoredOrder) {
    ba::OrderedMap<std::int32_t> scores;
    scores.Set("zed", 1);
    scores.Set("amy", 2);
    scores.Set("max", 3);
    SaveManager::Save("Scores", scores);
    auto loaded = SaveManager::LoadDictionary<std::int32_t>("Scores");
    ASSERT_TRUE(loaded);
    SaveManager::Save("Copy", *loaded);
    SaveManager::SaveAll();
    SaveManager::Init();
    const std::vector<std::pair<std::string, std::int32_t>> order{{"zed", 1}, {"amy", 2}, {"max", 3}};
    EXPECT_EQ(Entries(*SaveManager::LoadDictionary<std::int32_t>("Copy")), order);
    EXPECT_EQ(Entries(*SaveManager::LoadDictionary<std::int32_t>("Scores")), order);
}

std::string Stamp(std::chrono::system_clock::time_point t) {
    std::time_t at = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&at, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Every name a set-aside file could take in the next seconds is taken, well
// past -99: the new one finds a free name, and no earlier one is touched.
TEST_F(SaveManagerTest, SetAsideFilesAreNeverOverwritten) {
    SaveManager::Save("Gold", 1);
    SaveManager::SaveAll();
    ba_test::Bytes damaged = ba_test::ReadFile(SaveFile());
    damaged.pop_back();
    ba_test::WriteFile(SaveFile(), damaged);
    std::vector<std::filesystem::path> earlier;
    const auto now = std::chrono::system_clock::now();
    for (int second = 0; second < 3; ++second)
        for (int n = 0; n <= 120; ++n) {
            std::string name = "save.dat.unreadable-" + Stamp(now + std::chrono::seconds(second));
            if (n > 0) name += "-" + std::to_string(n);
            earlier.push_back(dir_ / name);
            ba_test::WriteFile(earlier.back(), ba_test::Bytes{static_cast<std::uint8_t>(n)});
        }
    SaveManager::Init();
    for (const auto& p : earlier) {
        const int n = p.string().back() == 'Z' ? 0 : std::stoi(p.string().substr(p.string().rfind('-') + 1));
        EXPECT_EQ(ba_test::ReadFile(p), ba_test::Bytes{static_cast<std::uint8_t>(n)}) << p;
    }
    std::filesystem::path kept;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        if (ba_test::ReadFile(e.path()) == damaged) kept = e.path();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(kept.filename().string().find("-121"), std::string::npos) << kept;
    // The log says where it went and how to bring it back.
    EXPECT_TRUE(LoggedError("kept as " + kept.string()));
    EXPECT_TRUE(LoggedError("rename " + kept.filename().string() + " back to save.dat"));
}

// A huge file is refused by its size, before a byte of it is read; a store
// too big to read back is never written.
TEST_F(SaveManagerTest, SaveFilesOverTheSizeLimitAreNeitherReadNorWritten) {
    { std::ofstream(SaveFile(), std::ios::binary).put('x'); }
    std::filesystem::resize_file(SaveFile(), ba::Saver::kMaxFileBytes + 8);  // sparse: costs no disk
    try {
        ba::Saver::Load();
        ADD_FAILURE() << "loaded";
    } catch (const ba::SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find("over the limit of 16777216"), std::string::npos) << e.what();
    }
    SaveManager::Init();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // set aside, untouched

    SaveManager::Save("Small", 1);
    ASSERT_TRUE(SaveManager::SaveAll());
    const ba_test::Bytes before = ba_test::ReadFile(SaveFile());
    SaveManager::Save("Huge", std::string(ba::Saver::kMaxFileBytes, 'h'));
    errors_.clear();
    EXPECT_FALSE(SaveManager::SaveAll());
    EXPECT_TRUE(LoggedError("over the limit"));
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), before);
}

// Another game holds the folder: this one reads the profile, plays on and
// writes nothing, an unreadable file included, without an error per save.
TEST_F(SaveManagerTest, AFolderAnotherGameHoldsIsReadButNeverWritten) {
    ba::DataSave s;
    s.intSave.Set("Gold_", 7);
    std::vector<std::uint8_t> cipher;
    std::string error;
    ASSERT_TRUE(ba::Saver::Encode(s, cipher, error));
    ba_test::WriteFile(SaveFile(), cipher);
    ba_test::ForeignLock game(dir_);
    ASSERT_TRUE(game.held());

    SaveManager::Init();
    EXPECT_EQ(SaveManager::LoadInt("Gold"), 7);
    SaveManager::Save("Gold", 8);
    errors_.clear();
    EXPECT_FALSE(SaveManager::SaveAll());
    EXPECT_FALSE(SaveManager::SaveAll());
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), cipher);

    cipher.pop_back();
    ba_test::WriteFile(SaveFile(), cipher);
    SaveManager::Init();
    EXPECT_TRUE(LoggedError("left as it is"));
    EXPECT_EQ(ba_test::ReadFile(SaveFile()), cipher);
    EXPECT_EQ(ba_test::Names(dir_), (std::vector<std::string>{"buffarena.lock", "save.dat"}));
}

}  // namespace
