/*
 * Pins down the save file format byte by byte and the way ba::Saver reads, writes and protects the
 * file. Plain and FromPlain run a store through its serializer without encryption, Append and
 * AppendText build expected or odd plaintext by hand, and Cipher encrypts such bytes apart from
 * ba::Saver, so a mistake in the saver cannot cancel itself out. The tests compare these bytes
 * with what Saver puts on disk, or plant them there and see what Load makes of them. The rest
 * covers failed writes, the choice of pass phrase, the openssl command and deletion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "engine/io/des_cbc.h"
#include "tests/common/file_write_fault.h"
#include "tests/saver/saver_fixture.h"

namespace {

using ba_test::Bytes;
using ba_test::ReadFile;
using ba_test::WriteFile;

// Gives the bytes as they are before encryption. The writer fills out through a reference, so out
// has to outlive it.
Bytes Plain(const ba::DataSave& s) {
    Bytes out;
    eng::BinaryWriter w(out);
    s.Serialize(w);
    return out;
}

// Reads plaintext directly, so a test can feed bytes that no store would write, such as unknown
// type names.
ba::DataSave FromPlain(const Bytes& b) {
    ba::DataSave s;
    eng::BinaryReader r(b);
    s.Deserialize(r);
    return s;
}

// Takes ints so that calls need no casts, and keeps the low 8 bits of each. Numbers wider than a
// byte are spelled out by the caller, lowest byte first: 3 as a 32-bit integer is 3, 0, 0, 0.
void Append(Bytes& b, std::initializer_list<int> v) {
    for (int x : v) b.push_back(static_cast<std::uint8_t>(x));
}
// Writes the length as one byte and then the characters, with no end mark: "A_" becomes 2, 'A',
// '_'. Only for short texts, since the cast would cut a larger length.
void AppendText(Bytes& b, const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// The same 8 bytes serve as key and as initial vector, as in the save file. Exactly 8 bytes are
// read from key, so a shorter literal must not be passed. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
Bytes Cipher(const Bytes& plain, const char* key = "MorloKey") {
    Bytes k(key, key + 8), out;
    std::string error;
    EXPECT_TRUE(eng::DesCbc::Encrypt(plain, k, k, out, error)) << error;
    return out;
}

class SaveFileTest : public ba_test::SaverTest {};

TEST_F(SaveFileTest, WorkedExampleIs77BytesOfPlaintextAnd80OfFile) {
    ba::DataSave s;
    s.boolSave.Set("TutorialCompleted_", true);
    s.intSave.Set("CurrentRank_", 3);
    Bytes expected;
    Append(expected, {1, 0, 0, 0});
    AppendText(expected, "TutorialCompleted_");
    // In order: the packed byte with the one boolean set, the zero counts of the byte and short
    // sections, then the count of 1 for the int section.
    Append(expected, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    AppendText(expected, "CurrentRank_");
    Append(expected, {3, 0, 0, 0});
    // The zero counts of long, float, string, vector3, array and dictionary. The sum is 24 bytes
    // for the booleans, 8 for the two empty counts, 21 for the int section and 24 here, 77 in all.
    for (int i = 0; i < 6; ++i) Append(expected, {0, 0, 0, 0});
    ASSERT_EQ(expected.size(), 77u);
    EXPECT_EQ(Plain(s), expected);

    ba::Saver::Save(s);
    Bytes file = ReadFile(SaveFile());
    // Padding fills the last 8-byte block, so 77 bytes grow to 80.
    EXPECT_EQ(file.size(), 80u);
    EXPECT_EQ(file, Cipher(expected));
    ba::DataSave back = ba::Saver::Load();
    EXPECT_EQ(back.EntryCount(), 2u);
    EXPECT_TRUE(*back.boolSave.Find("TutorialCompleted_"));
    EXPECT_EQ(*back.intSave.Find("CurrentRank_"), 3);
}

TEST_F(SaveFileTest, EmptyStoreIs41And48Bytes) {
    // Ten section counts of 4 bytes, plus one packed byte that is written even when there are no
    // booleans. Padding takes 41 to 48.
    Bytes expected(41, 0);
    EXPECT_EQ(Plain(ba::DataSave{}), expected);
    ba::Saver::Save(ba::DataSave{});
    EXPECT_EQ(ReadFile(SaveFile()).size(), 48u);
    EXPECT_EQ(ba::Saver::Load().EntryCount(), 0u);
}

TEST_F(SaveFileTest, NoFileLoadsEmptyAndCreatesNothing) {
    EXPECT_EQ(ba::Saver::Load().EntryCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveFileTest, BooleanPackingsByCount) {
    struct Case {
        std::size_t n, packedBytes;
    };
    // The counts sit on both sides of each step. The packed field takes 1, 2, 4, 8 or 16 bytes,
    // the smallest of these with a bit for every value, and never less than one byte.
    const Case cases[] = {{0, 1},  {8, 1},  {9, 2},   {16, 2},   {17, 4},  {32, 4},
                          {33, 8}, {64, 8}, {65, 16}, {100, 16}, {128, 16}};
    for (const Case& c : cases) {
        ba::DataSave s;
        std::size_t keyBytes = 0;
        for (std::size_t i = 0; i < c.n; ++i) {
            std::string key = "k" + std::to_string(i) + "_";
            keyBytes += 1 + key.size();
            // Sets every third value, starting at a place that depends on the count, so a shifted
            // or reversed bit order shows up.
            s.boolSave.Set(key, (i * 7 + c.n) % 3 == 0);
        }
        Bytes plain = Plain(s);
        // Boolean count, keys with their length bytes, packed field, then nine empty sections. For
        // 9 booleans: 4 + 36 + 2 + 36 = 78.
        EXPECT_EQ(plain.size(), 4 + keyBytes + c.packedBytes + 9 * 4) << c.n;
        ba::DataSave back = FromPlain(plain);
        ASSERT_EQ(back.boolSave.size(), c.n);
        std::size_t i = 0;
        for (const auto& [k, v] : back.boolSave) {
            EXPECT_EQ(k, "k" + std::to_string(i) + "_");
            EXPECT_EQ(v, (i * 7 + c.n) % 3 == 0) << c.n << " value " << i;
            ++i;
        }
    }
}

// Value 40 lies beyond the reach of a 32-bit shift, so packing code that shifts a plain int would
// lose or misplace it.
TEST_F(SaveFileTest, SixtyFourBooleansWithOnlyValue40Set) {
    ba::DataSave s;
    for (int i = 0; i < 64; ++i) s.boolSave.Set("b" + std::to_string(i), i == 40);
    Bytes plain = Plain(s);
    // The packed uint64 sits just before the nine zero counts: bit 40 is bit 0 of byte 5.
    std::size_t packed = plain.size() - 36 - 8;
    for (std::size_t b = 0; b < 8; ++b) EXPECT_EQ(plain[packed + b], b == 5 ? 1 : 0);
    ba::DataSave back = FromPlain(plain);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(*back.boolSave.Find("b" + std::to_string(i)), i == 40);
}

TEST_F(SaveFileTest, ArrayEntryEncoding) {
    ba::DataSave s;
    s.arraySave.Set("A_", ba::ArrayWrapper::Of<std::int32_t>(
                              std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2})));
    Bytes plain = Plain(s);
    // An array entry is the key, the element count, the type name and then the elements. The count
    // comes before the type name.
    Bytes entry;
    AppendText(entry, "A_");
    Append(entry, {2, 0, 0, 0});
    AppendText(entry, "System.Int32");
    Append(entry, {1, 0, 0, 0, 2, 0, 0, 0});
    // Cuts the entry out from the end: the last 4 bytes are the zero count of the dictionary
    // section, and the 28 bytes before them are the entry.
    Bytes tail(plain.end() - static_cast<std::ptrdiff_t>(entry.size() + 4), plain.end() - 4);
    EXPECT_EQ(tail, entry);
}

TEST_F(SaveFileTest, EveryKindRoundTripsThroughTheFile) {
    ba::DataSave s;
    s.boolSave.Set("b_", true);
    s.byteSave.Set("y_", 250);
    s.shortSave.Set("s_", -30000);
    s.intSave.Set("i_", -5);
    s.longSave.Set("l_", 1LL << 50);
    s.floatSave.Set("f_", 0.1f);
    s.stringSave.Set("t_", "h\xC3\xA9llo");
    s.vector3Save.Set("v_", ba::Vec3(1.5f, -2, 3));
    // T is deduced from the vector, so each call below picks its element kind by its argument
    // alone.
    auto put = [&]<class T>(const std::string& key, std::vector<T> v) {
        s.arraySave.Set(key, ba::ArrayWrapper::Of<T>(std::make_shared<std::vector<T>>(std::move(v))));
    };
    put("ab_", std::vector<bool>{true, false, true});
    put("ac_", std::vector<char16_t>{u'a', u'\u00E9', u'\u20AC'});
    put("ay_", std::vector<std::uint8_t>{0, 255});
    put("as_", std::vector<std::int16_t>{-1});
    put("al_", std::vector<std::int64_t>{-1LL << 40});
    put("af_", std::vector<float>{2.5f});
    put("ad_", std::vector<double>{1e300});
    put("am_", std::vector<eng::Decimal>{*eng::Decimal::Parse("-12.50")});
    put("at_", std::vector<std::string>{"", "x"});
    ba::DictionaryWrapper d = ba::DictionaryWrapper::Empty(ba::ElementKind::Double);
    d.keys = {"one", "two"};
    d.values = std::vector<double>{1.0, 2.0};
    s.dictionarySave.Set("d_", d);

    ba::Saver::Save(s);
    ba::DataSave back = ba::Saver::Load();
    // Comparing serialized bytes covers every entry at once. Something the serializer left out
    // would be missing on both sides, so the checks below also look at some loaded values
    // directly.
    EXPECT_EQ(Plain(back), Plain(s));
    EXPECT_EQ(*back.stringSave.Find("t_"), "h\xC3\xA9llo");
    EXPECT_EQ(std::get<ba::SharedList<char16_t>>(back.arraySave.Find("ac_")->array)->at(2), u'\u20AC');
    // The scale has to survive too: -12.5 would be equal in value but print differently.
    EXPECT_EQ(std::get<ba::SharedList<eng::Decimal>>(back.arraySave.Find("am_")->array)->at(0).ToString(), "-12.50");
    EXPECT_EQ(back.dictionarySave.Find("d_")->keys, (std::vector<std::string>{"one", "two"}));
}

TEST_F(SaveFileTest, UnknownKindTagsAreDroppedAndLaterEntriesStillLoad) {
    // Eight counts of 4 bytes and the packed byte, 33 in all, so the bytes that follow begin with
    // the array count.
    Bytes plain(4 * 8 + 1, 0);  // bools (count + packed byte) and sections 2..8 empty
    Append(plain, {2, 0, 0, 0});
    AppendText(plain, "odd_");
    // The unknown array claims 3 elements, yet the next key follows its type name at once. The
    // reader must skip no element bytes here, or it would lose its place before ok_.
    Append(plain, {3, 0, 0, 0});
    AppendText(plain, "System.Guid");
    AppendText(plain, "ok_");
    Append(plain, {1, 0, 0, 0});
    AppendText(plain, "System.Byte");
    Append(plain, {7});
    Append(plain, {2, 0, 0, 0});
    AppendText(plain, "odd_");
    // An unknown dictionary still carries its keys but no values. Both keys have to be read past
    // to reach dict_.
    Append(plain, {2, 0, 0, 0});
    AppendText(plain, "Some.Type");
    AppendText(plain, "k1");
    AppendText(plain, "k2");
    AppendText(plain, "dict_");
    Append(plain, {1, 0, 0, 0});
    AppendText(plain, "System.Int16");
    AppendText(plain, "k");
    Append(plain, {9, 0});
    ba::DataSave s = FromPlain(plain);
    ASSERT_EQ(s.arraySave.size(), 1u);
    EXPECT_EQ(std::get<ba::SharedList<std::uint8_t>>(s.arraySave.Find("ok_")->array)->at(0), 7);
    ASSERT_EQ(s.dictionarySave.size(), 1u);
    EXPECT_EQ(std::get<std::vector<std::int16_t>>(s.dictionarySave.Find("dict_")->values).at(0), 9);
}

TEST_F(SaveFileTest, UnreadableFilesFailToLoad) {
    ba::DataSave s;
    s.intSave.Set("CurrentRank_", 3);
    s.stringSave.Set("Username_", "Ana");
    ba::Saver::Save(s);
    const Bytes good = ReadFile(SaveFile());
    Bytes plain = Plain(s);

    Bytes twice;  // one key twice in the int section
    Append(twice, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    AppendText(twice, "k_");
    Append(twice, {1, 0, 0, 0});
    AppendText(twice, "k_");
    Append(twice, {2, 0, 0, 0});
    for (int i = 0; i < 6; ++i) Append(twice, {0, 0, 0, 0});

    // The reason tells two stages apart. Cipher means that decryption or its padding check failed,
    // Format that the file decrypted but its plaintext does not parse.
    struct Case {
        const char* name;
        Bytes file;
        ba::SaveFileError::Reason reason;
    };
    // One byte less leaves no whole number of blocks, and an empty file lacks even the block that
    // padding always adds. Cutting 3 bytes from the plaintext before encrypting gives correct
    // padding but an incomplete last count, so that file fails only in the parser.
    const Case cases[] = {
        {"truncated by one byte", Bytes(good.begin(), good.end() - 1), ba::SaveFileError::Reason::Cipher},
        {"empty", Bytes{}, ba::SaveFileError::Reason::Cipher},
        {"wrong pass phrase", Cipher(plain, "Another!"), ba::SaveFileError::Reason::Cipher},
        {"plaintext ends early", Cipher(Bytes(plain.begin(), plain.end() - 3)), ba::SaveFileError::Reason::Format},
        {"key twice in one section", Cipher(twice), ba::SaveFileError::Reason::Format},
        {"garbage", Cipher(Bytes(40, 0xFF)), ba::SaveFileError::Reason::Format},
    };
    for (const Case& c : cases) {
        WriteFile(SaveFile(), c.file);
        try {
            ba::Saver::Load();
            ADD_FAILURE() << c.name << " loaded";
        } catch (const ba::SaveFileError& e) { EXPECT_EQ(e.reason, c.reason) << c.name << ": " << e.what(); }
    }
}

// An interrupted save leaves the previous file, readable, and no plaintext.
TEST_F(SaveFileTest, AFailureAtAnyWriteStepKeepsTheOldFile) {
    ba::DataSave old;
    old.intSave.Set("CurrentRank_", 1);
    ba::Saver::Save(old);
    const Bytes before = ReadFile(SaveFile());
    ba::DataSave next;
    next.intSave.Set("CurrentRank_", 2);
    next.stringSave.Set("Username_", "PLAINTEXT-MARKER");
    for (auto step :
         {ba::test::FileWriteFault::Create, ba::test::FileWriteFault::PartialWrite, ba::test::FileWriteFault::Flush,
          ba::test::FileWriteFault::Close, ba::test::FileWriteFault::Rename}) {
        // Emptied for each step, so the message has to come from this step and not from an earlier
        // one.
        errors_.clear();
        ba::test::SetFileWriteFault(step);
        ba::Saver::Save(next);
        EXPECT_TRUE(LoggedError("Error while saving file: ")) << static_cast<int>(step);
        EXPECT_EQ(ReadFile(SaveFile()), before);
        EXPECT_EQ(*ba::Saver::Load().intSave.Find("CurrentRank_"), 1);
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            // The lock file is expected to stay in the folder. Anything else besides save.dat
            // would be a leftover of the failed write.
            if (entry.path().filename() == eng::DataFolderAccess::kLockFileName) continue;
            EXPECT_EQ(entry.path().filename(), "save.dat") << "left behind: " << entry.path();
            Bytes b = ReadFile(entry.path());
            EXPECT_EQ(std::string(b.begin(), b.end()).find("PLAINTEXT-MARKER"), std::string::npos);
        }
    }
    // With the fault off the same store saves, so the five failures have left nothing behind that
    // blocks later saves.
    ba::test::SetFileWriteFault(ba::test::FileWriteFault::None);
    ba::Saver::Save(next);
    EXPECT_EQ(*ba::Saver::Load().intSave.Find("CurrentRank_"), 2);
}

TEST_F(SaveFileTest, ResetEntriesWriteAndReadBackAsEmptyValues) {
    ba::DataSave s;
    s.stringSave.Set("name_p", "Ana");
    s.vector3Save.Set("pos_p", ba::Vec3(1, 2, 3));
    s.arraySave.Set("list_p", ba::ArrayWrapper::Of<std::string>(
                                  std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"})));
    // The tag is the part of the key after the underscore, so all three entries match. Reset keeps
    // the entries and empties their values; the array also keeps its element kind, which is
    // written to the file even for 0 elements.
    s.ResetByTag("p");
    ba::Saver::Save(s);
    ba::DataSave back = ba::Saver::Load();
    EXPECT_EQ(*back.stringSave.Find("name_p"), "");
    EXPECT_EQ(*back.vector3Save.Find("pos_p"), ba::Vec3());
    EXPECT_EQ(back.arraySave.Find("list_p")->type(), ba::ElementKind::String);
    EXPECT_EQ(back.arraySave.Find("list_p")->size(), 0u);
}

TEST_F(SaveFileTest, PassPhraseSettingEnvironmentAndBadLengths) {
    ba::DataSave s;
    s.intSave.Set("x_", 1);
    ba::Saver::Configure("Setting1");
    ba::Saver::Save(s);
    const Bytes withSetting = ReadFile(SaveFile());
    EXPECT_EQ(withSetting, Cipher(Plain(s), "Setting1"));

    ::setenv(ba::Saver::kKeyEnvironment, "FromEnv!", 1);
    ba::Saver::Configure("Setting1");  // resolved again: the environment wins
    // The file on disk was written with the setting, while the environment's phrase is now in use.
    EXPECT_THROW(ba::Saver::Load(), ba::SaveFileError);
    ba::Saver::Save(s);
    EXPECT_EQ(ReadFile(SaveFile()), Cipher(Plain(s), "FromEnv!"));

    ::setenv(ba::Saver::kKeyEnvironment, "short", 1);
    // A changed environment takes effect when Configure resolves the pass phrase again. This one
    // has 5 bytes, not 8.
    ba::Saver::Configure("Setting1");
    errors_.clear();
    // With an unusable phrase Save logs and returns, while Load below throws BadKey.
    ba::Saver::Save(s);
    EXPECT_TRUE(LoggedError("8 bytes"));
    EXPECT_TRUE(LoggedError("Error while saving file: "));
    // The log is searched for the phrase itself, so no message on this path may use the word
    // "short" even in its ordinary sense.
    for (const auto& e : errors_) EXPECT_EQ(e.find("short"), std::string::npos) << "pass phrase logged: " << e;
    try {
        ba::Saver::Load();
        ADD_FAILURE() << "loaded with a bad key";
    } catch (const ba::SaveFileError& e) { EXPECT_EQ(e.reason, ba::SaveFileError::Reason::BadKey); }
}

// The openssl command line reads our files and we read its files.
TEST_F(SaveFileTest, InteroperatesWithOpensslEnc) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    const std::string hexKey = "4d6f726c6f4b6579";  // "MorloKey"
    // Single DES sits in OpenSSL's legacy provider. Naming one provider stops the default one from
    // loading by itself, so both are given.
    const std::string cipherArgs = " -K " + hexKey + " -iv " + hexKey + " -provider legacy -provider default ";
    ba::DataSave s;
    s.boolSave.Set("TutorialCompleted_", true);
    s.intSave.Set("CurrentRank_", 3);
    ba::Saver::Save(s);
    auto plainPath = dir_ / "plain.bin";
    std::string dec = "openssl enc -d -des-cbc" + cipherArgs + "-in " + SaveFile().string() + " -out " +
                      plainPath.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(dec.c_str()), 0);
    EXPECT_EQ(ReadFile(plainPath), Plain(s));

    ba::DataSave other;
    other.stringSave.Set("Username_", "Zo\xC3\xAB");
    WriteFile(plainPath, Plain(other));
    // Overwrites the save with openssl's output. Its default padding is the one Load expects, so
    // no further option is needed.
    std::string enc = "openssl enc -des-cbc" + cipherArgs + "-in " + plainPath.string() + " -out " +
                      SaveFile().string() + " 2>/dev/null";
    ASSERT_EQ(std::system(enc.c_str()), 0);
    EXPECT_EQ(*ba::Saver::Load().stringSave.Find("Username_"), "Zo\xC3\xAB");
}

TEST_F(SaveFileTest, EncryptAndDecryptFileInPlace) {
    auto p = dir_ / "blob";
    Bytes data = {1, 2, 3, 4, 5};
    WriteFile(p, data);
    ba::Saver::EncryptFile(p, "MorloKey");
    // The 5 bytes on disk are replaced by one padded block of 8.
    EXPECT_EQ(ReadFile(p), Cipher(data));
    EXPECT_EQ(ba::Saver::DencryptFile(p, "MorloKey"), data);
    EXPECT_THROW(ba::Saver::DencryptFile(p, "Wrong!!!"), ba::SaveFileError);
}

TEST_F(SaveFileTest, EraseDeletesTheFileAndForgetsTheStoreWhileClearOnlyDeletesTheFile) {
    ba::SaveManager::Save("Gold", 5);
    ba::SaveManager::SaveAll();
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));
    ba::Saver::Clear();  // the file layer: the front's store stays
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(ba::SaveManager::HasKey("Gold"));
    // Writes the file again from memory, which works because Clear left the store alone.
    ba::SaveManager::SaveAll();
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));
    ba::SaveManager::Erase();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_FALSE(ba::SaveManager::HasKey("Gold"));
    errors_.clear();
    ba::SaveManager::Erase();  // nothing to delete: no failure
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
