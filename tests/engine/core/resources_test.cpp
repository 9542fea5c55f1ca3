/*
 * Checks finding, loading, parsing and listing data files against a small folder tree that is
 * written anew for each fixture test. SetUp points the engine's resource root at a temporary
 * folder, and the tests then name resources relative to it, with or without an extension. Loading
 * returns a result with ok(), a value and an error text, and bad input is checked for the position
 * it reports. The last tests turn to how the root is chosen: set by hand, through the environment
 * or from the program's place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    eng::Engine engine;  // the root is the engine's
    // The process id keeps test processes that run side by side out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("ba_resources_" + std::to_string(::getpid()));

    void SetUp() override {
        // Clears what a broken-off run with the same process id may have left, since a stray file
        // could satisfy a lookup that must fail.
        fs::remove_all(root);
        fs::create_directories(root / "CharacterData");
        Write("RankProgress.json", R"({"victoryBaseValue": 50})");
        Write("RandomNames.txt", "{\"Names\": [\"A\"]}");
        Write("CharacterData/Heavy.json", "{}");
        Write("CharacterData/Basic.json", "{}");
        Write("Broken.json", "{\n  \"a\": 1,\n  \"b\": oops\n}");
        eng::Resources::SetRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is written out and closed when the statement ends,
    // before a test reads it. The folder must exist already, because a stream creates none.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(ResourcesTest, FindsResourcesWithOrWithoutTheirExtension) {
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {
        {"RankProgress", "RankProgress.json"},
        {"RankProgress.json", "RankProgress.json"},
        {"RandomNames", "RandomNames.txt"},
        {"CharacterData/Basic", "CharacterData/Basic.json"},
    };
    for (const Case& c : cases) {
        auto found = eng::Resources::Find(c.path);
        ASSERT_TRUE(found) << c.path;
        EXPECT_EQ(*found, root / c.file) << c.path;
    }
    EXPECT_FALSE(eng::Resources::Find("Nothing"));
    EXPECT_FALSE(eng::Resources::Find(""));
    EXPECT_FALSE(eng::Resources::Find("CharacterData")) << "a folder is not a resource";
}

TEST_F(ResourcesTest, LoadsJsonResources) {
    auto r = eng::Resources::LoadJson("RankProgress");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value["victoryBaseValue"], 50);
    // The file behind this name ends in .txt: the content is parsed as JSON whatever the
    // extension.
    auto names = eng::Resources::LoadJson("RandomNames");
    ASSERT_TRUE(names.ok()) << names.error;
    EXPECT_EQ(names.value["Names"][0], "A");
}

TEST_F(ResourcesTest, BadJsonNamesFileLineAndColumnAndIsLogged) {
    std::string logged;
    auto id = eng::Log::Subscribe([&](const std::string& m, const std::string&, eng::LogType t) {
        if (t == eng::LogType::Error) logged = m;
    });
    auto r = eng::Resources::LoadJson("Broken");
    // The subscriber writes to a local by reference, so it has to be removed before that local
    // goes out of scope.
    eng::Log::Unsubscribe(id);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find((root / "Broken.json").string() + ":3:8:"), std::string::npos) << r.error;
    EXPECT_NE(logged.find("Broken.json:3:8"), std::string::npos) << logged;
}

TEST_F(ResourcesTest, MissingResourceIsAnErrorNamingThePath) {
    auto r = eng::Resources::LoadJson("CharacterData/Nope");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("\"CharacterData/Nope\""), std::string::npos) << r.error;
    EXPECT_FALSE(eng::Resources::LoadText("Nope").ok());
}

TEST_F(ResourcesTest, ParseJsonReportsPositionOnFirstLineAndEmptyText) {
    auto r = eng::Resources::ParseJson("[1, 2,, 3]", "inline");
    // Finding the text at position 0 means that the message starts with it. The second of the two
    // commas is the seventh character, hence column 7.
    EXPECT_EQ(r.error.rfind("inline:1:7:", 0), 0u) << r.error;
    EXPECT_FALSE(eng::Resources::ParseJson("", "empty").ok());
}

TEST_F(ResourcesTest, ListsAFolderSortedWithoutExtensions) {
    auto list = eng::Resources::List("CharacterData");
    // SetUp writes Heavy before Basic, so this order is not that of creation. The names include
    // the folder, which makes them usable as resource paths again.
    EXPECT_EQ(list, (std::vector<std::string>{"CharacterData/Basic", "CharacterData/Heavy"}));
    EXPECT_TRUE(eng::Resources::List("NoSuchFolder").empty());
}

TEST_F(ResourcesTest, EnvironmentPointsElsewhereUnlessARootIsSet) {
    fs::path other = root / "CharacterData";
    ::setenv("BUFFARENA_ASSETS_DIR", other.c_str(), 1);
    // An empty path takes back the root that SetUp set; only then does the environment variable
    // decide.
    eng::Resources::SetRoot({});
    EXPECT_EQ(eng::Resources::Root(), other);
    EXPECT_TRUE(eng::Resources::Find("Basic"));
    // The variable is still set here, so this shows that a root set by hand wins over it.
    eng::Resources::SetRoot(root);
    EXPECT_EQ(eng::Resources::Root(), root);
    ::unsetenv("BUFFARENA_ASSETS_DIR");
}

TEST(ResourcesDefaultRoot, IsTheSourceTreesAssetsFolder) {
    ::unsetenv("BUFFARENA_ASSETS_DIR");
    eng::Engine engine;  // a fresh engine searches for its root
    if (!fs::is_directory(fs::path(BA_SOURCE_DIR) / "assets")) GTEST_SKIP() << "no assets folder yet";
    // Both sides are brought to canonical form, so links or dots in either path do not make equal
    // folders look different.
    EXPECT_EQ(fs::weakly_canonical(eng::Resources::Root()), fs::weakly_canonical(fs::path(BA_SOURCE_DIR) / "assets"));
}

// Where the program sits decides the root: an installed program's share
// folder before an "assets" folder above it, a build tree's "assets" above.
TEST(ResourcesDefaultRoot, FollowsTheProgramsPlace) {
    ::unsetenv("BUFFARENA_ASSETS_DIR");
    const fs::path top = fs::temp_directory_path() / ("ba_resources_exe_" + std::to_string(::getpid()));
    // The folders that exist for a case, the program's supposed path and the root expected from
    // them. The program file itself is not created; its path alone is enough.
    struct Case {
        const char* exe;
        std::vector<const char*> folders;
        const char* root;
    };
    const Case cases[] = {
        {"prefix/bin/buffarena", {"prefix/share/buffarena/assets", "assets"}, "prefix/share/buffarena/assets"},
        {"prefix/bin/buffarena", {"assets"}, "assets"},
        {"build/release/buffarena", {"build/release/assets", "assets"}, "build/release/assets"},
        {"build/release/buffarena", {"assets"}, "assets"},
        // Only a bin folder is an installed program's.
        {"prefix/tools/buffarena", {"prefix/share/buffarena/assets", "assets"}, "assets"},
    };
    for (const Case& c : cases) {
        // Without this, folders from an earlier case would answer for a later one: the second case
        // expects the plain "assets" only because the share folder of the first is gone.
        fs::remove_all(top);
        for (const char* f : c.folders) fs::create_directories(top / f);
        // The root belongs to the engine, so a fresh one for each case keeps the previous answer
        // from carrying over.
        eng::Engine engine;
        eng::Resources::SetExecutablePath(top / c.exe);
        EXPECT_EQ(eng::Resources::Root(), top / c.root) << c.exe;
    }
    fs::remove_all(top);
}

}  // namespace
