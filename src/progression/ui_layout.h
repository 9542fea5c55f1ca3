#pragma once
// Builds UI trees from layout data (JSON): nodes with a rectangle and
// optional image, text, button, input field, canvas group, gradient, mask
// and particle effect, nested under root canvases. Named nodes are kept in
// a table so that code can wire its controllers to them afterwards.
//
// A node:
//   {"name": "Fill", "pos": [x, y], "size": [w, h], "anchorMin": [..],
//    "anchorMax": [..], "pivot": [..], "stretch": true, "scale": s or [x, y, z],
//    "rotation": degrees, "active": bool,
//    "image": {"color": [r, g, b, a], "sprite": "name", "raycast": bool,
//              "fill": {"method": "Horizontal", "origin": 0, "amount": 1}},
//    "text": {"text": "...", "size": 40, "color": [..], "align": "MiddleCenter", "bold": bool,
//             "fit": smallest size (a line too wide for the node is drawn smaller, down to it)},
//    "button": {}, "input": {"limit": 0, "label": "child name", "placeholder": "child name"},
//    "group": {"alpha": 1, "interactable": true, "blocksRaycasts": true},
//    "gradient": {"keys": [[r, g, b, a, t], ..], "direction": "Vertical"}, "mask": true,
//    "particles": {"burst": 20, "duration": 0.5, "lifetime": 0.6, "speed": 300, "size": 16,
//                  "color": [..], "look": "spark"},
//    "children": [ ... ]}
// A root node also has "canvas": {"sortingOrder": n, "reference": [w, h], "match": m,
// "expand": bool}; with expand the canvas is never smaller than the reference
// (the layout fits every screen shape, anchored nodes move to the edges).
//
// Errors (a value of the wrong shape, a duplicate or missing name) are
// logged with the node's name; the rest of the tree is still built.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "engine/render/texture.h"
#include "engine/ui/gradient.h"

namespace eng {
class Scene;
}

namespace ba {

class UiLayout {
public:
    // Builds every root of layout["roots"] into scene.
    void Build(const nlohmann::json& layout, eng::Scene* scene);

    // The named object, or none (logged as an error).
    eng::GameObject* Find(std::string_view name) const;
    // A component on the named object, or none (logged as an error).
    template <class T>
    T* Get(std::string_view name) const {
        eng::GameObject* go = Find(name);
        if (!go) return nullptr;
        T* c = go->GetComponent<T>();
        if (!c) eng::Log::Error("UI layout: \"" + std::string(name) + "\" lacks the expected component");
        return c;
    }
    int errorCount() const { return errors_; }

private:
    eng::GameObject* BuildNode(const nlohmann::json& node, eng::Transform* parent, eng::Scene* scene);
    void Error(const std::string& what);
    // node[key] when it is an object; otherwise logged, and an empty object.
    const nlohmann::json& Section(const nlohmann::json& node, const char* key, const std::string& name);

    std::unordered_map<std::string, eng::GameObject*> named_;
    int errors_ = 0;
};

// Readers of layout values; each returns fallback (and logs) when the value
// has another shape.
eng::Vec2 ReadVec2(const nlohmann::json& j, eng::Vec2 fallback);
eng::Vec3 ReadVec3(const nlohmann::json& j, eng::Vec3 fallback);
eng::Color ReadColor(const nlohmann::json& j, eng::Color fallback);
eng::Ease ReadEase(const nlohmann::json& j, eng::Ease fallback);
eng::Gradient ReadGradient(const nlohmann::json& keys);
// The sprite of that name; a name not in the store yet is made from the
// layout's "sprites" table (a plain texture of the listed colour) when
// RegisterSprites ran, else none.
const eng::Sprite* ReadSprite(const nlohmann::json& name);
// Makes a small texture and sprite for every entry {"name": [r, g, b, a]}
// that the store does not hold yet (art in assets may replace them).
void RegisterSprites(const nlohmann::json& sprites);
std::vector<const eng::Sprite*> ReadSprites(const nlohmann::json& names);
std::vector<eng::Color> ReadColors(const nlohmann::json& colors);

}  // namespace ba
