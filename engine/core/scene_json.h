#pragma once
// The JSON value a SceneValue<V>::Read is given (see scene_value.h): a view,
// valid for the call only.
#include <nlohmann/json.hpp>

namespace eng {

struct SceneJson {
    const nlohmann::json& value;
};

}  // namespace eng
