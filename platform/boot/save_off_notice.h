#pragma once
// The strip across the top of the screen that tells the player this game is
// not being saved: another game (or tool) holds the profile's data folder.
// It stays for the whole run, above the game and below a showing ad, and
// lets touches through.
#include <string_view>

namespace eng {
class Text;
}

namespace ba {

// Builds the strip, showing text, on a canvas kept across scene loads;
// returns its text. (Why, with the folder and the other process, goes to the
// log.)
eng::Text* ShowSaveOffNotice(std::string_view text);

// What players see: another game holds the profile, or its folder cannot be
// written at all.
inline constexpr std::string_view kSaveOffNotice = "Another Buff Arena is using this profile: this game is not saved";
inline constexpr std::string_view kSaveFailsNotice = "This profile cannot be saved here: this game is not saved";

}  // namespace ba
