#pragma once
// The scene data loader: reads scene tuning data (JSON objects in assets/)
// into the reflected fields marked Marker::SceneData, so that a tuning field
// is declared once, in its type's Reflect, and set by naming it in the asset.
//
//     eng::SceneDataReader tuning("arena.json");
//     tuning.Apply(json["spawner"], "teams[0].spawner", {*spawner, placement}, {"team"});
//
// Every key of the object must name a tuning field of one of the targets (the
// first target that has it takes it) or be one the caller reads itself. A
// value of the wrong kind, or outside the range its field declares, is logged
// as an error naming the asset, the object, the field and the problem, and
// the field keeps the value it had; an unknown key is logged as a warning, so
// that a misspelt tuning key does not pass unnoticed. Nothing throws. Each
// message is said once per reader (many pooled objects share one object of
// data).
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {

// What the data is read into: a component (the fields of its type and of its
// bases) or a reflected plain struct (its own fields).
class SceneDataTarget {
public:
    template <class T>
    SceneDataTarget(T& object) {  // NOLINT: any reflected object converts
        if constexpr (std::is_base_of_v<Component, T>) {
            component_ = &object;
            type_ = object.Type() ? object.Type() : &Registry::Ensure<T>();
        } else {
            type_ = &Registry::Ensure<T>();
            self_ = &object;
        }
    }
    // A reflected struct given by its type and address (a nested field).
    static SceneDataTarget Struct(const TypeInfo& type, void* self) { return SceneDataTarget(&type, self); }

    const TypeInfo& type() const { return *type_; }
    // The object as seen by one type of its chain.
    void* Self(const TypeInfo& declaring) const;

private:
    SceneDataTarget(const TypeInfo* type, void* self) : type_(type), self_(self) {}

    const TypeInfo* type_ = nullptr;
    Component* component_ = nullptr;
    void* self_ = nullptr;
};

class SceneDataReader {
public:
    // asset: the file named in messages, e.g. "arena.json".
    explicit SceneDataReader(std::string asset);

    // Reads data (which must be an object) into the targets. object: where
    // data sits in the asset, for messages ("teams[1].spawner", "" for the
    // top level). callerKeys: keys the caller reads itself.
    void Apply(const nlohmann::json& data, std::string_view object, std::initializer_list<SceneDataTarget> targets,
               std::initializer_list<std::string_view> callerKeys = {});

    // A problem the caller found in the same data, said the same way.
    void Error(std::string_view object, std::string_view problem);
    void Warning(std::string_view object, std::string_view problem);

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    void ApplyOne(const nlohmann::json& data, const std::string& object, std::initializer_list<SceneDataTarget> targets,
                  std::initializer_list<std::string_view> callerKeys);
    bool Say(std::string_view object, std::string_view problem, bool error);

    std::string asset_;
    std::set<std::string> said_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace eng
