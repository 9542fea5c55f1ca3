// Feeds arbitrary bytes to the readers of JSON from outside: the engine's
// reader of assets and what reads its values (tuning data into reflected
// fields, curves, the random names), and the save JSON reader. Whatever the
// bytes, nothing may crash, hang or overread, and a text the limits let
// through must parse without recursion trouble anywhere after.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/curve.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/json_limits.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_data.h"
#include "src/saver/data_save.h"
#include "src/saver/save_json.h"
#include "src/tools/utilities.h"

namespace {

struct Nested {
    std::vector<float> steps{0.5f};
    static void Reflect(eng::TypeBuilder<Nested>& t) {
        t.Name("fuzz.Nested")
            .Field("steps", &Nested::steps, eng::Marker::SceneData, eng::FieldRange::Between(0, 1).WithEntries(1));
    }
};

struct Tuned : eng::Component {
    int count = 3;
    float interval = 1;
    bool loud = false;
    std::string label;
    eng::Vec3 offset;
    eng::Color tint;
    eng::AnimationCurve curve;
    Nested nested;
    static void Reflect(eng::TypeBuilder<Tuned>& t) {
        t.Name("fuzz.Tuned")
            .Field("count", &Tuned::count, eng::Marker::SceneData, eng::FieldRange::Between(1, 30))
            .Field("interval", &Tuned::interval, eng::Marker::SceneData, eng::FieldRange::Above(0))
            .Field("loud", &Tuned::loud, eng::Marker::SceneData)
            .Field("label", &Tuned::label, eng::Marker::SceneData)
            .Field("offset", &Tuned::offset, eng::Marker::SceneData)
            .Field("tint", &Tuned::tint, eng::Marker::SceneData)
            .Field("curve", &Tuned::curve, eng::Marker::SceneData)
            .Field("nested", &Tuned::nested, eng::Marker::SceneData);
    }
};

Tuned* g_tuned = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(eng::Log::Echo::None);
    // One engine for the process, never destroyed (see the save reader's target).
    static eng::Engine* engine = new eng::Engine();
    (void)engine;
    g_tuned = eng::GameObject::Create("tuned")->AddComponent<Tuned>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool within = eng::JsonLimits::Problem(text).empty();
    auto parsed = eng::Resources::ParseJson(text, "fuzz.json");
    if (parsed && !within) std::abort();  // the reader let a deep text through
    if (parsed) {
        const nlohmann::json& j = parsed.value;
        // A copy and a full dump recurse once per level: the limits keep them safe.
        const nlohmann::json copy = j;
        (void)copy.dump();
        if (eng::JsonLimits::Excerpt(j, 40).size() > 40) std::abort();
        eng::SceneDataReader reader("fuzz.json");
        reader.Apply(j, "tuned", {*g_tuned});
        eng::AnimationCurve curve;
        std::string error;
        (void)eng::AnimationCurve::FromJson(j, curve, error);
    }
    ba::MorloUtilities::NamesDataWrapper names;
    (void)ba::MorloUtilities::ParseNamesData(text, names);
    ba::DataSave store;
    std::string error;
    if (ba::StoreFromJsonText(text, store, error)) {
        // What loads writes back and loads again to the same text.
        const std::string once = ba::StoreToJsonText(store);
        ba::DataSave again;
        if (!ba::StoreFromJsonText(once, again, error) || ba::StoreToJsonText(again) != once) std::abort();
    }
    return 0;
}
