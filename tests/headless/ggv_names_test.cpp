// The console's ggv reads the game's static data under our type names and
// under the maker's package paths, the save front's inspection lists among
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/boot/game_commands.h"
#include "src/saver/save_manager.h"
#include "tests/console/overlay_fixture.h"

namespace {

class GgvNamesTest : public ba_test::OverlayTest {
protected:
    // The names of the rows one ggv line printed, in order.
    std::vector<std::string> Rows(const std::string& line) {
        // Remembers the length of the list, so that only rows added by this line are returned.
        const std::size_t before = console().elements.size();
        console().SendCommand(line);
        std::vector<std::string> names;
        for (std::size_t i = before; i < console().elements.size(); ++i) {
            const std::string& t = console().elements[i].text;
            // Cuts a row such as "ShowInt: ..." at the first ": " and keeps the name; a row
            // without one is kept whole.
            names.push_back(t.substr(0, t.find(": ")));
        }
        return names;
    }
};

TEST_F(GgvNamesTest, TypesAnswerToTheirPackagePathsAndShowTheStaticDataOfTheSaveFront) {
    ba::AddGameCommands();
    // Gives the inspection list of strings an entry to show; the key appears there with an
    // underscore added, as Username_.
    ba::SaveManager::Save("Username", std::string("Ana"));
    const std::vector<std::string> saveFront = {"SaveData",    "CurrentTag", "instantSave",   "ShowBool",
                                                "ShowInt",     "ShowLong",   "ShowFloat",     "ShowString",
                                                "ShowVector3", "ShowArray",  "ShowDictionary"};
    // Both names must lead to the same type, with the same rows in the same order.
    EXPECT_EQ(Rows("ggv com.Morlo.Saver.SaveManager"), saveFront);
    EXPECT_EQ(Rows("ggv ba.SaveManager"), saveFront);
    console().SendCommand("ggv com.Morlo.Saver.SaveManager");
    bool shown = false;
    // Goes through the rows of the whole console and needs one that starts with this text; find
    // has to return 0, not just any position.
    for (const auto& row : console().elements) shown = shown || row.text.find("ShowString: [Username_=Ana]") == 0;
    EXPECT_TRUE(shown) << "the inspection list holds the saved text";
    // For these types only an answer is asked for, not its contents, so new static fields do not
    // break the test.
    for (const char* name : {"com.Morlo.Saver.Saver", "com.Morlo.CurrencyManager", "ObjectPooler",
                             "com.Morlo.Tools.MorloUtilities", "Morlo.Console"})
        EXPECT_FALSE(Rows(std::string("ggv ") + name).empty()) << name;
    EXPECT_EQ(Rows("ggv com.Morlo.Tools.MorloUtilities"), (std::vector<std::string>{"_PropertyBlock", "randomNames"}));
}

}  // namespace
