/*
 * Fills DataSave objects through their per-kind maps and checks what the key and tag calls do to
 * entries spread over several of them. Key calls take the full stored name, such as Gold_, while
 * tag calls look for an underscore followed by the tag. The fixed order of the maps decides which
 * entry a call meets first. Each test builds its own stores in memory, so no test depends on
 * another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/saver/data_save.h"

namespace {

using Keys = std::vector<std::string>;

TEST(DataSave, KeyInTwoMapsIsDeletedFromTheEarlierMapFirst) {
    ba::DataSave s;
    s.intSave.Set("Gold_", 3);
    s.stringSave.Set("Gold_", "three");
    s.byteSave.Set("B_", 1);
    EXPECT_TRUE(s.HasKey("Gold_"));
    s.DeleteKey("Gold_");
    // One call removes one entry: the int map comes before the string map, so the text under the
    // same key survives until the second call.
    EXPECT_FALSE(s.intSave.Contains("Gold_"));
    EXPECT_TRUE(s.HasKey("Gold_"));
    s.DeleteKey("Gold_");
    EXPECT_FALSE(s.HasKey("Gold_"));
    s.DeleteKey("Gold_");  // absent: ignored
    s.DeleteKey("B_");
    EXPECT_FALSE(s.HasKey("B_"));
    s.byteSave.Set("B_", 1);
    s.DeleteAllKeys();
    EXPECT_EQ(s.EntryCount(), 0u);
}

TEST(DataSave, TagsMatchAsSubstringsOfUnderscorePlusTag) {
    ba::DataSave s;
    // Each "_lvl" is cut out of the key wherever it stands: b_lvl2 gives b2, and a_lvl_lvl loses
    // both and gives a, the same name as a_lvl. Such duplicates stay in the result.
    s.intSave.Set("a_lvl", 1);
    s.stringSave.Set("a_lvl_lvl", "x");
    s.boolSave.Set("b_lvl2", true);
    s.floatSave.Set("c", 1.0f);
    // Maps are walked in order: bool, ..., int, ..., string.
    EXPECT_EQ(s.GetKeysByTag("lvl"), (Keys{"b2", "a", "a"}));
    EXPECT_TRUE(s.HasTag("lvl"));
    EXPECT_TRUE(s.HasTag(""));
    EXPECT_FALSE(s.HasTag("zzz"));
    ba::DataSave noUnderscore;
    noUnderscore.intSave.Set("plain", 1);
    // An empty tag still searches for the underscore, so a key without one has no tag at all.
    EXPECT_FALSE(noUnderscore.HasTag(""));
    ba::DataSave profile;
    profile.intSave.Set("CurrentRank_", 1);
    profile.stringSave.Set("Username_", "x");
    EXPECT_EQ(profile.GetKeysByTag(""), (Keys{"CurrentRank", "Username"}));
}

TEST(DataSave, ResetByTagKeepsKeysWithTheirKindsEmptyValue) {
    ba::DataSave s;
    s.boolSave.Set("b_t", true);
    s.intSave.Set("i_t", 5);
    s.floatSave.Set("f_t", 2.5f);
    s.stringSave.Set("s_t", "text");
    s.vector3Save.Set("v_t", ba::Vec3(1, 2, 3));
    // The wrapper shares this list, so a reset has to give the entry a new empty list; clearing
    // the old one would empty the caller's too.
    auto shared = std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2});
    s.arraySave.Set("a_t", ba::ArrayWrapper::Of<std::int32_t>(shared));
    ba::DictionaryWrapper d = ba::DictionaryWrapper::Empty(ba::ElementKind::String);
    d.keys = {"k"};
    d.values = std::vector<std::string>{"v"};
    s.dictionarySave.Set("d_t", d);
    s.intSave.Set("keep_u", 9);
    s.ResetByTag("t");
    EXPECT_EQ(s.EntryCount(), 8u);
    EXPECT_FALSE(*s.boolSave.Find("b_t"));
    EXPECT_EQ(*s.intSave.Find("i_t"), 0);
    EXPECT_EQ(*s.floatSave.Find("f_t"), 0.0f);
    EXPECT_EQ(*s.stringSave.Find("s_t"), "");
    EXPECT_EQ(*s.vector3Save.Find("v_t"), ba::Vec3());
    EXPECT_EQ(s.arraySave.Find("a_t")->type(), ba::ElementKind::Int32);
    EXPECT_EQ(s.arraySave.Find("a_t")->size(), 0u);
    EXPECT_EQ(shared->size(), 2u);  // the caller's list is left alone
    EXPECT_EQ(s.dictionarySave.Find("d_t")->dictionaryType(), ba::ElementKind::String);
    EXPECT_TRUE(s.dictionarySave.Find("d_t")->keys.empty());
    EXPECT_EQ(*s.intSave.Find("keep_u"), 9);
}

TEST(DataSave, DeleteAllKeysByTagRemovesOnlyMatches) {
    ba::DataSave s;
    s.intSave.Set("a_p1", 1);
    s.intSave.Set("b_p2", 2);
    s.stringSave.Set("c_p1x", "x");
    s.DeleteAllKeysByTag("zz");
    EXPECT_EQ(s.EntryCount(), 3u);
    s.DeleteAllKeysByTag("p1");
    EXPECT_EQ(s.EntryCount(), 1u);
    EXPECT_TRUE(s.HasKey("b_p2"));
    // Order of the rest is kept after removals.
    s.intSave.Set("d_", 4);
    // Setting a key that exists replaces the value in its place, so b_p2 stays ahead of the newer
    // d_.
    s.intSave.Set("b_p2", 5);
    std::vector<std::string> order;
    for (const auto& e : s.intSave) order.push_back(e.first);
    EXPECT_EQ(order, (Keys{"b_p2", "d_"}));
}

}  // namespace
