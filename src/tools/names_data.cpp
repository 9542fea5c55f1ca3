/*
 * Picks a random string from a JSON text resource of the form {"Names": ["a", "b"]}.
 * GenerateRandomNameJson loads the text, has ParseNamesData check and unpack it, then draws an
 * index; a failure at any step is logged and answered with an empty string.
 */
#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "src/tools/utilities.h"

namespace ba::MorloUtilities {

bool ParseNamesData(std::string_view jsonText, NamesDataWrapper& out) {
    if (const std::string problem = eng::JsonLimits::Problem(jsonText); !problem.empty()) {
        eng::Log::Error("RandomNames: " + problem + "; it is not read");
        return false;
    }
    // The false turns exceptions off: malformed text yields a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) {
        eng::Log::Error("RandomNames: not valid JSON");
        return false;
    }
    const auto names = doc.is_object() ? doc.find("Names") : doc.end();
    if (!doc.is_object() || names == doc.end() || !names->is_array()) {
        eng::Log::Error("RandomNames: expected an object with an array \"Names\"");
        return false;
    }
    // Filled aside and moved to out only once each entry has passed, so a failed parse leaves out
    // untouched.
    NamesDataWrapper parsed;
    for (const auto& n : *names) {
        if (!n.is_string()) {
            eng::Log::Error("RandomNames: every entry of \"Names\" must be a string");
            return false;
        }
        parsed.Names.push_back(n.get<std::string>());
    }
    out = std::move(parsed);
    return true;
}

std::string GenerateRandomNameJson() {
    const eng::Resources::Loaded<std::string> text = eng::Resources::LoadText("RandomNames");
    if (!text) {
        eng::Log::Error("RandomNames: " + text.error);
        return {};
    }
    NamesDataWrapper data;
    if (!ParseNamesData(text.value, data)) return {};
    if (data.Names.empty()) {
        eng::Log::Error("RandomNames: \"Names\" is empty");
        return {};
    }
    // r is used as an index unchecked, which relies on Range excluding its upper bound: three
    // names allow 0, 1 or 2.
    const int r = eng::Random::Range(0, static_cast<int>(data.Names.size()));
    return data.Names[static_cast<std::size_t>(r)];
}

}  // namespace ba::MorloUtilities
