/*
 * Writes one JSON type file after another into a scratch resource root and counts the types
 * CharacterData::LoadAll returns for each. A whole, small model index loads; a fractional,
 * negative or huge one, or a zero fire rate, leaves the list empty.
 */
#include "src/match/character_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace ba::test {
namespace {

struct TypeFileRow {
    const char* text;
    bool loads;
};

TEST(CharacterDataLoad, ABadModelIndexSkipsTheTypeInsteadOfConvertingBadly) {
    eng::Engine engine;
    const auto root = std::filesystem::temp_directory_path() / "ba-character-data";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "CharacterData");
    eng::Resources::SetRoot(root);
    const TypeFileRow rows[] = {
        {R"({"modelIndex": 2, "maxHealth": 50})", true},
        {R"({"modelIndex": 1.5})", false},
        {R"({"modelIndex": 3000000000})", false},
        {R"({"modelIndex": 1e20})", false},
        {R"({"modelIndex": -1})", false},
        {R"({"fireRate": 0})", false},
    };
    for (const TypeFileRow& r : rows) {
        // The temporary stream truncates the file and closes at the end of this statement, so
        // LoadAll reads one complete row.
        std::ofstream(root / "CharacterData" / "Unit.json") << r.text;
        const auto types = CharacterData::LoadAll();
        EXPECT_EQ(types.size(), r.loads ? 1u : 0u) << r.text;
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace ba::test
