/*
 * Tests the command that dumps a save file as JSON and writes one back from JSON. Run passes a
 * verb and two paths to ba::RunSaveCommand and catches both output streams, so a test can check
 * the exit code, the JSON and the messages apart from each other. Saves come from ba::Saver::Save
 * or from JSON text, go through dump or write, and are read back with the JSON parser or
 * ba::Saver::Load. An empty file path stands for save.dat in the data folder in use, which some
 * tests move with eng::DataFolder::Set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/saver/save_cli.h"
#include "tests/common/scratch_folders.h"
#include "tests/saver/saver_fixture.h"

namespace {

class SaveCliTest : public ba_test::SaverTest {
protected:
    using Verb = ba::SaveCommandOptions::Verb;
    // Empties both streams first, so out_ and err_ hold the text of the latest call alone. Returns
    // the exit code: 0 when the command did its work, 1 when it refused or failed.
    int Run(Verb verb, const std::filesystem::path& file = {}, const std::filesystem::path& json = {}) {
        out_.str("");
        err_.str("");
        return ba::RunSaveCommand({.verb = verb, .jsonFile = json.string(), .file = file.string()}, out_, err_);
    }
    std::ostringstream out_, err_;
};

TEST_F(SaveCliTest, DumpPrintsTheSectionsInOrderWithTheFilesKeys) {
    ba::DataSave s;
    s.boolSave.Set("TutorialCompleted_", true);
    s.intSave.Set("PlayerXP_", 120);
    s.intSave.Set("CurrentRank_", 3);
    s.floatSave.Set("Volume_", 0.1f);
    s.vector3Save.Set("Pos_", ba::Vec3(1, 2, 3));
    // One UTF-16 unit, 0x00E9. The dump must turn it into UTF-8, the two bytes C3 A9 checked
    // below.
    s.arraySave.Set("Chars_", ba::ArrayWrapper::Of<char16_t>(
                                  std::make_shared<std::vector<char16_t>>(std::vector<char16_t>{u'\u00E9'})));
    ba::DictionaryWrapper d = ba::DictionaryWrapper::Empty(ba::ElementKind::Decimal);
    d.keys = {"price"};
    // The trailing zero counts: the dump must print the decimal as the text "9.90", which a JSON
    // number would not keep.
    d.values = std::vector<eng::Decimal>{*eng::Decimal::Parse("9.90")};
    s.dictionarySave.Set("Shop_", d);
    ba::Saver::Save(s);

    ASSERT_EQ(Run(Verb::Dump), 0) << err_.str();  // save.dat in the data folder
    // ordered_json keeps members in the order of the text. The plain json type sorts them by name
    // and would hide a wrong order.
    auto j = nlohmann::ordered_json::parse(out_.str());
    std::vector<std::string> members;
    for (const auto& [k, v] : j.items()) members.push_back(k);
    EXPECT_EQ(members, (std::vector<std::string>{"bool", "byte", "short", "int", "long", "float", "string", "vector3",
                                                 "array", "dictionary"}));
    // The keys were set in reverse alphabetical order, so a dump that sorted them would fail here.
    std::vector<std::string> intKeys;
    for (const auto& [k, v] : j["int"].items()) intKeys.push_back(k);
    EXPECT_EQ(intKeys, (std::vector<std::string>{"PlayerXP_", "CurrentRank_"}));
    EXPECT_EQ(j["bool"]["TutorialCompleted_"], true);
    // 0.1f widened to double prints as 0.10000000149011612. Getting "0.1" shows that the dump
    // picks its digits for a 32-bit real.
    EXPECT_EQ(j["float"]["Volume_"].dump(), "0.1");
    EXPECT_EQ(j["vector3"]["Pos_"], nlohmann::ordered_json::parse("[1.0, 2.0, 3.0]"));
    EXPECT_EQ(j["array"]["Chars_"]["type"], "System.Char");
    EXPECT_EQ(j["array"]["Chars_"]["values"][0], "\xC3\xA9");
    EXPECT_EQ(j["dictionary"]["Shop_"]["values"][0], "9.90");
}

TEST_F(SaveCliTest, WriteBuildsAFileThatDumpsBackTheSame) {
    // The long is -(2^53 + 1), which a double cannot hold, so it survives only if it stays an
    // integer all the way. NaN is given as a string because JSON has no number for it. The key a_
    // stands in two sections, which is allowed: keys need to be unique only within their own
    // section. There are 12 entries: two each in bool and float, one in each of the other eight
    // sections.
    const std::string json = R"({"bool":{"a_":true,"b_":false},"byte":{"y_":255},"short":{"s_":-2},"int":{"i_":7},
        "long":{"l_":-9007199254740993},"float":{"f_":1.5,"n_":"NaN"},"string":{"t_":"Zo\u00eb"},"vector3":{"v_":[0,1,2]},
        "array":{"a_":{"type":"System.Int32","values":[1,2]}},
        "dictionary":{"d_":{"type":"System.String","keys":["k"],"values":["v"]}}})";
    auto in = dir_ / "in.json";
    std::filesystem::create_directories(dir_);
    { std::ofstream(in) << json; }
    auto file = dir_ / "crafted.dat";
    ASSERT_EQ(Run(Verb::Write, file, in), 0) << err_.str();
    EXPECT_EQ(out_.str(), "") << "the message goes to the error stream";
    EXPECT_NE(err_.str().find("wrote 12 entries"), std::string::npos) << err_.str();
    ba::DataSave s = ba::Saver::Load(file);
    EXPECT_EQ(*s.longSave.Find("l_"), -9007199254740993LL);
    EXPECT_EQ(*s.byteSave.Find("y_"), 255);
    ASSERT_EQ(Run(Verb::Dump, file), 0) << err_.str();
    // ordered_json compares objects member by member in order, so the JSON above has to list its
    // sections in the order dump prints them.
    EXPECT_EQ(nlohmann::ordered_json::parse(out_.str()), nlohmann::ordered_json::parse(json));
}

TEST_F(SaveCliTest, FailuresExitWithOneAndAMessage) {
    struct Case {
        Verb verb;
        std::filesystem::path file, json;
    };
    std::filesystem::create_directories(dir_);
    // 13 bytes of value 7. The length is no multiple of the 8-byte cipher block, so this cannot be
    // decrypted.
    ba_test::WriteFile(dir_ / "garbage.dat", ba_test::Bytes(13, 7));
    { std::ofstream(dir_ / "bad.json") << R"({"int":{"x_":"seven"}})"; }
    { std::ofstream(dir_ / "range.json") << R"({"byte":{"x_":256}})"; }
    { std::ofstream(dir_ / "broken.json") << "{"; }
    { std::ofstream(dir_ / "real.json") << R"({"vector3":{"v_":[0,1e39,0]}})"; }
    // The JSON inputs fail for different reasons: a string for an integer, 256 in a byte, a text
    // that is not JSON, 1e39 for a 32-bit real, and no input file at all. The write cases share
    // one output path, so a single check after the loop covers them all.
    const Case cases[] = {
        {Verb::Dump, dir_ / "missing.dat", {}},
        {Verb::Dump, dir_ / "garbage.dat", {}},
        {Verb::Dump, {}, {}},  // no save.dat in the data folder yet
        {Verb::Write, dir_ / "o.dat", dir_ / "bad.json"},
        {Verb::Write, dir_ / "o.dat", dir_ / "range.json"},
        {Verb::Write, dir_ / "o.dat", dir_ / "broken.json"},
        {Verb::Write, dir_ / "o.dat", dir_ / "real.json"},
        {Verb::Write, dir_ / "o.dat", dir_ / "nope.json"},
    };
    for (const Case& c : cases) {
        const std::string line = (c.verb == Verb::Dump ? "dump " : "write ") + c.file.string() + " " + c.json.string();
        EXPECT_EQ(Run(c.verb, c.file, c.json), 1) << line << "\n" << err_.str();
        EXPECT_FALSE(err_.str().empty()) << line;
        // A failed dump must leave standard output empty, so that a script reading it never gets
        // half a document.
        EXPECT_EQ(out_.str(), "") << line;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "o.dat"));
    // Run once more because err_ holds only the last case of the loop. The message must be exactly
    // one line, ended by its newline.
    Run(Verb::Dump, dir_ / "garbage.dat");
    const std::string message = err_.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

// Compares the stored bytes because == calls -0.0 and 0.0 equal, which would hide a lost sign.
// Both arguments share one T, so comparing a float with a double does not compile instead of
// giving a meaningless answer.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison): the very bits
}

// Every edge real, in every place a real can stand, comes back bit for bit
// from a dump written back; dictionaries keep their order on the way.
TEST_F(SaveCliTest, EdgeRealsAndDictionaryOrderSurviveDumpAndWrite) {
    // Includes the largest and smallest magnitudes, negative zero, and values such as 0.333333343f
    // that need nine digits to come back exactly. 16777216 is 2^24, beyond which a float no longer
    // holds every integer.
    const float floats[] = {FLT_MAX,      -FLT_MAX,   FLT_MIN,     std::numeric_limits<float>::denorm_min(),
                            -0.0f,        0.1f,       3.14159274f, 123456.789f,
                            0.333333343f, 16777216.0f};
    const double doubles[] = {DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(), -0.0, 0.1, 2.0 / 3.0};
    ba::DataSave s;
    std::vector<float> list(std::begin(floats), std::end(floats));
    // The same reals go in as single entries f0_ to f9_ and again as one array, since each place
    // has to keep the bits.
    for (std::size_t i = 0; i < list.size(); ++i) s.floatSave.Set("f" + std::to_string(i) + "_", list[i]);
    s.vector3Save.Set("v_", ba::Vec3(FLT_MAX, -0.0f, std::numeric_limits<float>::denorm_min()));
    s.arraySave.Set("singles_", ba::ArrayWrapper::Of<float>(std::make_shared<std::vector<float>>(list)));
    s.arraySave.Set("doubles_", ba::ArrayWrapper::Of<double>(
                                    std::make_shared<std::vector<double>>(std::begin(doubles), std::end(doubles))));
    ba::DictionaryWrapper d = ba::DictionaryWrapper::Empty(ba::ElementKind::Single);
    d.keys = {"zeta", "alpha", "mid"};
    d.values = std::vector<float>{FLT_MAX, FLT_MIN, -0.0f};
    s.dictionarySave.Set("d_", d);
    ba::Saver::Save(s);

    ASSERT_EQ(Run(Verb::Dump), 0) << err_.str();
    // These are the shortest digits that give FLT_MAX back as a float. Read as a double they lie
    // slightly above FLT_MAX, so the write below has to round to a float before it judges the
    // range, or it would refuse its own dump.
    EXPECT_NE(out_.str().find("3.4028235e+38"), std::string::npos);
    { std::ofstream(dir_ / "dumped.json") << out_.str(); }
    ASSERT_EQ(Run(Verb::Write, dir_ / "back.dat", dir_ / "dumped.json"), 0) << err_.str();
    ba::DataSave back = ba::Saver::Load(dir_ / "back.dat");

    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_TRUE(SameBits(*back.floatSave.Find("f" + std::to_string(i) + "_"), list[i])) << i;
    const ba::Vec3 v = *back.vector3Save.Find("v_");
    EXPECT_TRUE(SameBits(v.x, FLT_MAX) && SameBits(v.y, -0.0f) &&
                SameBits(v.z, std::numeric_limits<float>::denorm_min()));
    // std::get throws if the array came back as another kind, so this checks the element type as
    // well as the values.
    const auto& singles = *std::get<ba::SharedList<float>>(back.arraySave.Find("singles_")->array);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(SameBits(singles.at(i), list[i])) << i;
    const auto& doubleList = *std::get<ba::SharedList<double>>(back.arraySave.Find("doubles_")->array);
    for (std::size_t i = 0; i < std::size(doubles); ++i) EXPECT_TRUE(SameBits(doubleList.at(i), doubles[i])) << i;
    EXPECT_EQ(back.dictionarySave.Find("d_")->keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_TRUE(SameBits(std::get<std::vector<float>>(back.dictionarySave.Find("d_")->values).at(2), -0.0f));
}

TEST_F(SaveCliTest, KeysGivenTwiceAndRealsOutOfRangeAreNamed) {
    // Each message names the path of the bad value, with an index inside arrays. A finished JSON
    // object holds one value per key, so a repeated key has to be noticed during parsing. 3.5e38
    // is a valid double but exceeds the largest float, about 3.4028e38, and 1.0 is refused as an
    // integer although it is whole. The last text opens 100,000 arrays: the depth limit must stop
    // it with a message.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"int":{"a_":1,"a_":2}})", "int.a_: key appears twice"},
        {R"({"int":{},"int":{}})", "int: key appears twice"},
        {R"({"array":{"x_":{"type":"System.Int32","type":"System.Byte","values":[]}}})",
         "array.x_.type: key appears twice"},
        {R"({"float":{"f_":3.5e38}})", "float.f_: out of range for a 32-bit real"},
        {R"({"array":{"x_":{"type":"System.Single","values":[0.5,1e39]}}})",
         "array.x_[1]: out of range for a 32-bit real"},
        {R"({"int":{"i_":1.0}})", "int.i_: expected an integer"},
        {(R"({"array":{"x_":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}}"),
         "array.x_: nests deeper than 64 levels"},
    };
    for (const auto& [json, message] : cases) {
        { std::ofstream(dir_ / "in.json") << json; }
        // Only the first 80 characters are shown on failure, because the nested case is over
        // 200,000 characters long.
        EXPECT_EQ(Run(Verb::Write, dir_ / "o.dat", dir_ / "in.json"), 1) << json.substr(0, 80);
        EXPECT_NE(err_.str().find(message), std::string::npos) << json.substr(0, 80) << "\n"
                                                               << err_.str().substr(0, 300);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "o.dat"));
}

// dump only reads: it creates no folder and no file; write waits for no
// one: a folder another game holds is refused.
TEST_F(SaveCliTest, DumpTouchesNothingAndWriteKeepsToTheFoldersOneWriter) {
    const auto elsewhere = dir_ / "nobody";
    eng::DataFolder::Set(elsewhere);
    EXPECT_EQ(Run(Verb::Dump), 1);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));

    const auto held = dir_ / "held";
    ba_test::ForeignLock game(held);
    // Without the lock really held, the refusal below would prove nothing.
    ASSERT_TRUE(game.held());
    { std::ofstream(dir_ / "in.json") << R"({"int":{"i_":1}})"; }
    eng::DataFolder::Set(held);
    EXPECT_EQ(Run(Verb::Write, {}, dir_ / "in.json"), 1);
    EXPECT_NE(err_.str().find("another Buff Arena"), std::string::npos) << err_.str();
    EXPECT_FALSE(std::filesystem::exists(held / "save.dat"));

    // Back to a folder that nobody holds, with a good save in it, so that only the output stream
    // can make the next dump fail.
    eng::DataFolder::Set(dir_);
    ba::DataSave s;
    s.intSave.Set("i_", 1);
    ASSERT_TRUE(ba::Saver::Save(s));
    std::ostringstream full;
    full.setstate(std::ios::badbit);  // standard output on a full disk
    // Called directly because Run passes out_, which works. err_ is not emptied here and still
    // holds the earlier refusal, hence the search for this failure's own words.
    EXPECT_EQ(ba::RunSaveCommand({.verb = Verb::Dump}, full, err_), 1);
    EXPECT_NE(err_.str().find("cannot write standard output"), std::string::npos) << err_.str();
}

// A save file written into a folder that is no data folder (a download
// folder, /tmp): the file alone appears there; other programs' temporary
// files and names like ours but not of our prefix stay, and no lock file is
// left behind.
TEST_F(SaveCliTest, WriteOutsideADataFolderTouchesNothingElseThere) {
    const auto data = dir_ / "data";
    const auto other = dir_ / "downloads";
    std::filesystem::create_directories(other);
    eng::DataFolder::Set(data);
    const std::vector<std::string> theirs = {"report.txt.tmp-Ab12Cd", "save.dat.tmp", "notifications.json.tmp",
                                             "editor.tmp-q1w2e3"};
    for (const std::string& name : theirs) std::ofstream(other / name) << "theirs";
    { std::ofstream(dir_ / "in.json") << R"({"int":{"i_":1}})"; }
    ASSERT_EQ(Run(Verb::Write, other / "save.dat", dir_ / "in.json"), 0) << err_.str();
    std::vector<std::string> expected = theirs;
    expected.push_back("save.dat");
    // The lists are compared position by position. Sorted, save.dat comes before save.dat.tmp
    // because it is a prefix of it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ba_test::Names(other), expected);
    EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder in use is not made for a file elsewhere";
    // In the data folder in use the writer's lock is taken, as a game takes it.
    ASSERT_EQ(Run(Verb::Write, data / "save.dat", dir_ / "in.json"), 0) << err_.str();
    // The lock file remains after the write here, unlike in the other folder, where the list of
    // names above shows none.
    EXPECT_TRUE(std::filesystem::exists(data / eng::DataFolderAccess::kLockFileName));
}

}  // namespace
