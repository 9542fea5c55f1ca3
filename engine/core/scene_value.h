#pragma once
// How a value of kind V is read from scene tuning data (see scene_data.h).
// A kind opts in next to its own declaration with a specialisation
//     template <> struct eng::SceneValue<V> {
//         static bool Read(const nlohmann::json& j, V& out, std::string& problem);
//     };
// whose Read says what the value must be in problem when it returns false
// ("must be [x, y, z]"). Reflected fields of such kinds can be tuning data.
#include <concepts>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

template <class V>
struct SceneValue;

template <class V>
concept SceneReadable = requires(const nlohmann::json& j, V& v, std::string& p) {
    { SceneValue<V>::Read(j, v, p) } -> std::same_as<bool>;
};

}  // namespace eng
