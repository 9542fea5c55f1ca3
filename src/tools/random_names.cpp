/*
 * Holds a table of names and hands out one entry by a random draw. The table is an array of string
 * views on literals; the generator turns it into an array of strings the first time it runs, and
 * later calls only draw an index and return a reference into that array.
 */
#include "engine/core/random.h"
#include "src/tools/utilities.h"

namespace ba::MorloUtilities {

// The size comes from kRandomNameCount in the header, so the two change together: a name too many
// does not compile, while a name too few leaves an empty view at the end that could be drawn.
const std::array<std::string_view, kRandomNameCount> randomNames = {
    "AnhartEvents",    "Aurance",       "Beautyho",       "Blottos",        "Brainer",     "Buffer",
    "ConfidentFox",    "Drummiq",       "Essencap",       "Grindergo",      "Hannahli",    "Hearter",
    "Ianae",           "Kubassa",       "LatinaMew",      "Lucam",          "Mcff",        "Meriton",
    "Nicera",          "Niphq",         "Nousen",         "Onlinete",       "PhobicXbox",  "Readerer",
    "Realisman",       "Simbaka",       "Sohnet",         "Surefr",         "Trustat",     "Twittergi",
    "Baklary",         "BugHelp",       "Burketo",        "Cheenp",         "Cheens",      "ClassyPuppy",
    "Clessal",         "FollowChic",    "Hoopel",         "HulkLive",       "LinkinPanet", "Melro",
    "Melyt",           "Metexpe",       "Mobinery",       "Oceansh",        "PlotStorm",   "Portecen",
    "ProdigyMaxi",     "Questiss",      "RaeTale",        "Saking",         "Sisterun",    "SisTheborg",
    "Smarterer",       "TerrificDream", "Vibrant",        "VibrantArsenal", "Weirdue",     "Wzyrl",
    "Tyrrex",          "IHaveHands",    "Tyrasaurus Rex", "Disguised Frog", "FrogMilk",    "Gamerfrog",
    "The Gaming Frog", "ScaryGem",      "SlightKnight",   "SinfulGem",      "WaryDragon",  "MoonlitSteam",
    "BooshSpy",        "Masterve",      "Micanvil",       "Shgiters",       "Cheelysi",    "Followla",
    "Louleaf",         "RozWakeboard",  "Smoothouse",     "Cutieti",        "Micanvil",    "Shgiters",
};

const std::string& GenerateRandomName() {
    // Strings made once, so a name can be handed out by reference.
    static const std::array<std::string, kRandomNameCount> names = [] {
        std::array<std::string, kRandomNameCount> a;
        for (std::size_t i = 0; i < kRandomNameCount; ++i) a[i] = std::string(randomNames[i]);
        return a;
    }();
    // The upper bound is exclusive, so r runs from 0 to 83 and is a valid index as it stands.
    const int r = eng::Random::Range(0, static_cast<int>(kRandomNameCount));
    return names[static_cast<std::size_t>(r)];
}

}  // namespace ba::MorloUtilities
