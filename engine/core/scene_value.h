#pragma once
// How a value of kind V is read from scene tuning data (see scene_data.h).
// A kind opts in next to its own declaration with a specialisation
//     template <> struct eng::SceneValue<V> {
//         static bool Read(const SceneJson& in, V& out, std::string& problem);
//     };
// whose Read says what the value must be in problem when it returns false
// ("must be [x, y, z]"). Reflected fields of such kinds can be tuning data.
#include <concepts>
#include <string>

namespace eng {

// One JSON value of tuning data (engine/core/scene_json.h). Only declared
// here: the JSON library's declarations alone are some 40,000 lines, and
// every component's header reaches this one through reflection.h.
struct SceneJson;

template <class V>
struct SceneValue;

template <class V>
concept SceneReadable = requires(const SceneJson& j, V& v, std::string& p) {
    { SceneValue<V>::Read(j, v, p) } -> std::same_as<bool>;
};

}  // namespace eng
