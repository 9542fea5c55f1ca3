/*
 * Builds a tree of UI game objects from a JSON layout, with colours, sprites, gradients and
 * easings read by free functions. Build registers the layout's sprites first, then hands each root
 * to BuildNode, which calls itself for the children and records objects by name so that Find can
 * look them up. Bad input is replaced by a default or left out, and building goes on with the
 * rest. Errors reported through UiLayout::Error are counted in errors_; those logged by the free
 * readers and by Find are not.
 */
#include "src/progression/ui_layout.h"

#include <array>
#include <utility>

#include "engine/render/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/match/sounds.h"

namespace ba {

namespace {

using json = nlohmann::json;

// minSize is a lower bound: longer arrays pass, but one non-number at any position rejects the
// whole array.
bool IsNumberArray(const json& j, std::size_t minSize) {
    if (!j.is_array() || j.size() < minSize) return false;
    for (const json& v : j)
        if (!v.is_number()) return false;
    return true;
}

// A missing key and a value of the wrong type both give the fallback without a message. nlohmann's
// find also returns end() on a non-object, so j may be of any type.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

bool Flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

constexpr std::pair<const char*, eng::TextAnchor> kAnchors[] = {
    {"UpperLeft", eng::TextAnchor::UpperLeft},       {"UpperCenter", eng::TextAnchor::UpperCenter},
    {"UpperRight", eng::TextAnchor::UpperRight},     {"MiddleLeft", eng::TextAnchor::MiddleLeft},
    {"MiddleCenter", eng::TextAnchor::MiddleCenter}, {"MiddleRight", eng::TextAnchor::MiddleRight},
    {"LowerLeft", eng::TextAnchor::LowerLeft},       {"LowerCenter", eng::TextAnchor::LowerCenter},
    {"LowerRight", eng::TextAnchor::LowerRight},
};

constexpr std::pair<const char*, eng::Image::FillMethod> kFills[] = {
    {"Horizontal", eng::Image::FillMethod::Horizontal}, {"Vertical", eng::Image::FillMethod::Vertical},
    {"Radial90", eng::Image::FillMethod::Radial90},     {"Radial180", eng::Image::FillMethod::Radial180},
    {"Radial360", eng::Image::FillMethod::Radial360},
};

// Leaves out untouched when no name matches, so callers preset it to their default. The match is
// case-sensitive.
template <class T, std::size_t N>
bool Lookup(const std::pair<const char*, T> (&table)[N], const std::string& name, T& out) {
    for (const auto& [key, value] : table)
        if (name == key) {
            out = value;
            return true;
        }
    return false;
}

// Only logs: the free readers have no UiLayout whose error count they could raise.
void WrongShape(const json& j, const char* expected) {
    eng::Log::Error(std::string("UI layout: expected ") + expected + ", got " + j.dump());
}

}  // namespace

// Null means the key was absent, since BuildNode passes json() as the default for it, and is
// therefore not reported.
eng::Vec2 ReadVec2(const json& j, eng::Vec2 fallback) {
    if (j.is_null()) return fallback;
    if (!IsNumberArray(j, 2)) {
        WrongShape(j, "[x, y]");
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

// A single number sets all three axes alike: 2 gives (2, 2, 2).
eng::Vec3 ReadVec3(const json& j, eng::Vec3 fallback) {
    if (j.is_number()) {
        const float s = j.get<float>();
        return {s, s, s};
    }
    if (j.is_null()) return fallback;
    if (!IsNumberArray(j, 3)) {
        WrongShape(j, "a number or [x, y, z]");
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Alpha is 1 when only three numbers are given, and numbers past the fourth are ignored, which
// lets ReadGradient pass a whole key.
eng::Color ReadColor(const json& j, eng::Color fallback) {
    if (j.is_null()) return fallback;
    if (!IsNumberArray(j, 3)) {
        WrongShape(j, "[r, g, b] or [r, g, b, a]");
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

eng::Ease ReadEase(const json& j, eng::Ease fallback) {
    eng::Ease e = fallback;
    if (j.is_string() && !eng::EaseByName(j.get<std::string>(), e))
        eng::Log::Error("UI layout: unknown easing \"" + j.get<std::string>() + "\"");
    return e;
}

eng::Gradient ReadGradient(const json& keys) {
    eng::Gradient g;
    std::vector<eng::GradientColorKey> out;
    if (keys.is_array())
        for (const json& k : keys) {
            // The key [1, 0, 0, 1, 0.5] is opaque red at time 0.5. A malformed key is dropped and
            // the others stay.
            if (IsNumberArray(k, 5)) out.push_back({ReadColor(k, eng::Color::White()), k[4].get<float>()});
            else WrongShape(k, "a gradient key [r, g, b, a, time]");
        }
    g.SetKeys(std::move(out));
    return g;
}

void RegisterSprites(const json& sprites) {
    if (!sprites.is_object()) return;
    for (const auto& [name, colour] : sprites.items()) {
        // A name already registered keeps its sprite, so building a layout again neither replaces
        // it nor creates a second texture.
        if (eng::Sprite::Find(name)) continue;
        const eng::Color c = ReadColor(colour, eng::Color::White());
        eng::Texture* tex = eng::Texture::Create("ui/" + name, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, c);
        eng::Sprite::Create(name, tex);
    }
}

const eng::Sprite* ReadSprite(const json& name) {
    if (!name.is_string()) return nullptr;
    const eng::Sprite* s = eng::Sprite::Find(name.get<std::string>());
    if (!s) eng::Log::Error("UI layout: unknown sprite \"" + name.get<std::string>() + "\"");
    return s;
}

// A name that gives no sprite is kept as a null entry, so the sprites after it hold their
// positions in lists that are read by index.
std::vector<const eng::Sprite*> ReadSprites(const json& names) {
    std::vector<const eng::Sprite*> out;
    if (names.is_array())
        for (const json& n : names) out.push_back(ReadSprite(n));
    return out;
}

// A malformed entry becomes white instead of being left out, which keeps the index of those after
// it.
std::vector<eng::Color> ReadColors(const json& colors) {
    std::vector<eng::Color> out;
    if (colors.is_array())
        for (const json& c : colors) out.push_back(ReadColor(c, eng::Color::White()));
    return out;
}

void UiLayout::Error(const std::string& what) {
    ++errors_;
    eng::Log::Error("UI layout: " + what);
}

// Knows only the objects built so far: BuildNode relies on a field's children being there before
// it asks for them.
eng::GameObject* UiLayout::Find(std::string_view name) const {
    auto it = named_.find(std::string(name));
    if (it == named_.end()) {
        eng::Log::Error("UI layout: no object named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return it->second;
}

// Gives callers an object in every case, because nlohmann's value() throws on any other type. The
// reference points into node or at the static empty object, so it must not outlive the layout's
// JSON.
const json& UiLayout::Section(const json& node, const char* key, const std::string& name) {
    static const json kEmpty = json::object();
    auto it = node.find(key);
    if (it == node.end()) return kEmpty;
    if (it->is_object()) return *it;
    Error("node \"" + name + "\": \"" + key + "\" is not an object; its defaults are used");
    return kEmpty;
}

void UiLayout::Build(const json& layout, eng::Scene* scene) {
    if (!layout.is_object()) {
        Error("the layout is not an object");
        return;
    }
    RegisterSprites(layout.value("sprites", json::object()));
    auto roots = layout.find("roots");
    if (roots == layout.end() || !roots->is_array()) {
        Error("the layout has no \"roots\" array");
        return;
    }
    for (const json& root : *roots) BuildNode(root, nullptr, scene);
}

// Creates the object and its rect, adds the graphic components, then the children, then the
// controls, and deactivates last. A null parent marks a root. Returns null only for a node that is
// not an object.
eng::GameObject* UiLayout::BuildNode(const json& node, eng::Transform* parent, eng::Scene* scene) {
    if (!node.is_object()) {
        Error("a node is not an object");
        return nullptr;
    }
    const std::string name = Str(node, "name");
    if (name.empty()) Error("a node has no name");

    eng::GameObject* go = nullptr;
    eng::RectTransform* rect = nullptr;
    // A canvas is taken from a root only; on a nested node the key is ignored and a plain rect is
    // made.
    if (auto canvasIt = node.find("canvas"); canvasIt != node.end() && !parent) {
        const json& c = Section(node, "canvas", name);
        go = eng::GameObject::Create(name, scene);
        auto* scaler = go->AddComponent<eng::CanvasScaler>();
        scaler->SetReferenceResolution(ReadVec2(c.value("reference", json()), {1080, 1920}));
        scaler->SetMatchWidthOrHeight(Num(c, "match", 0.5f));
        if (Flag(c, "expand", false)) scaler->SetScreenMatchMode(eng::CanvasScaler::ScreenMatchMode::Expand);
        auto* canvas = go->AddComponent<eng::Canvas>();
        canvas->SetSortingOrder(static_cast<int>(Num(c, "sortingOrder", 0)));
        rect = go->GetComponent<eng::RectTransform>();
        if (!rect) rect = go->AddComponent<eng::RectTransform>();
    } else {
        go = eng::GameObject::Create(name, scene);
        if (parent) go->transform().SetParent(parent, false);
        rect = go->AddComponent<eng::RectTransform>();
        if (Flag(node, "stretch", false)) {
            rect->Stretch();
        } else {
            // anchorMax falls back to anchorMin, so [0, 1] as anchorMin alone pins both anchors to
            // that point; with neither given, both sit at the centre.
            rect->SetAnchors(
                ReadVec2(node.value("anchorMin", json()), {0.5f, 0.5f}),
                ReadVec2(node.value("anchorMax", json()), ReadVec2(node.value("anchorMin", json()), {0.5f, 0.5f})));
            rect->SetPivot(ReadVec2(node.value("pivot", json()), {0.5f, 0.5f}));
            rect->SetSizeDelta(ReadVec2(node.value("size", json()), {100, 100}));
        }
        rect->SetAnchoredPosition(ReadVec2(node.value("pos", json()), {0, 0}));
    }
    // emplace keeps the first object; a later one with the same name is built but cannot be found.
    if (!name.empty() && !named_.emplace(name, go).second) Error("two nodes are named \"" + name + "\"");

    if (auto it = node.find("scale"); it != node.end()) go->transform().SetLocalScale(ReadVec3(*it, eng::Vec3::One()));
    if (auto it = node.find("rotation"); it != node.end() && it->is_number())
        go->transform().SetLocalRotation(eng::Quat::AngleAxis(it->get<float>(), eng::Vec3::Forward()));

    // The key's presence decides whether the component is added, and its contents only tune it: an
    // "image" that is not an object gives an error and a plain white image.
    if (node.contains("image")) {
        const json& j = Section(node, "image", name);
        auto* image = go->AddComponent<eng::Image>();
        image->SetColor(ReadColor(j.value("color", json()), eng::Color::White()));
        // operator[] on a const json requires the key to exist, hence the test.
        if (j.contains("sprite")) image->SetSprite(ReadSprite(j["sprite"]));
        image->SetRaycastTarget(Flag(j, "raycast", false));
        // The presence of a fill entry makes the image a filled one; without details it is
        // horizontal and full.
        if (auto f = j.find("fill"); f != j.end()) {
            image->SetType(eng::Image::Type::Filled);
            eng::Image::FillMethod method = eng::Image::FillMethod::Horizontal;
            const std::string m = Str(*f, "method");
            if (!m.empty() && !Lookup(kFills, m, method)) Error("node \"" + name + "\": unknown fill method " + m);
            image->SetFillMethod(method);
            image->SetFillOrigin(static_cast<int>(Num(*f, "origin", 0)));
            image->SetFillAmount(Num(*f, "amount", 1));
        }
    }
    if (node.contains("text")) {
        const json& j = Section(node, "text", name);
        auto* text = go->AddComponent<eng::Text>();
        text->SetText(Str(j, "text"));
        text->SetFontSize(static_cast<int>(Num(j, "size", 40)));
        text->SetColor(ReadColor(j.value("color", json()), eng::Color::White()));
        eng::TextAnchor anchor = eng::TextAnchor::MiddleCenter;
        const std::string a = Str(j, "align");
        if (!a.empty() && !Lookup(kAnchors, a, anchor)) Error("node \"" + name + "\": unknown alignment " + a);
        text->SetAlignment(anchor);
        if (Flag(j, "bold", false)) text->SetFontStyle(eng::FontStyle::Bold);
        text->SetBestFit(static_cast<int>(Num(j, "fit", 0)));
    }
    if (node.contains("group")) {
        const json& j = Section(node, "group", name);
        auto* group = go->AddComponent<eng::CanvasGroup>();
        group->SetAlpha(Num(j, "alpha", 1));
        group->SetInteractable(Flag(j, "interactable", true));
        group->SetBlocksRaycasts(Flag(j, "blocksRaycasts", true));
    }
    if (node.contains("gradient")) {
        const json& j = Section(node, "gradient", name);
        auto* gradient = go->AddComponent<eng::UIGradient>();
        gradient->effectGradient = ReadGradient(j.value("keys", json()));
        // Anything but the exact word Horizontal, a misspelling included, means vertical, without
        // an error.
        gradient->direction = Str(j, "direction") == "Horizontal" ? eng::UIGradient::Direction::Horizontal
                                                                  : eng::UIGradient::Direction::Vertical;
    }
    if (Flag(node, "mask", false)) go->AddComponent<eng::RectMask2D>();
    if (node.contains("particles")) {
        const json& j = Section(node, "particles", name);
        auto* ps = go->AddComponent<eng::ParticleEffect>();
        ps->burstCount = static_cast<int>(Num(j, "burst", 20));
        // At least 8: a burst of 3 still allows 8 particles, and a burst of 20 allows 20.
        ps->maxParticles = std::max(ps->burstCount, 8);
        ps->duration = Num(j, "duration", 0.5f);
        ps->startLifetime = Num(j, "lifetime", 0.6f);
        ps->startSpeed = Num(j, "speed", 300);
        ps->startSize = Num(j, "size", 16);
        ps->startColor = ReadColor(j.value("color", json()), ps->startColor);
        if (const std::string look = Str(j, "look"); !look.empty()) ps->look = look;
    }

    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const json& child : *it) BuildNode(child, &go->transform(), scene);

    // Controls last: they look for their graphics and labels among the children.
    if (node.contains("button"))
        go->AddComponent<eng::Button>()->onClick.AddCallback([] { Sounds::Play(Sounds::Cue::Tap); });
    if (auto it = node.find("input"); it != node.end()) {
        auto* field = go->AddComponent<eng::InputField>();
        field->onSelect.AddCallback([] { Sounds::Play(Sounds::Cue::Tap); });  // every control answers a tap
        field->SetCharacterLimit(static_cast<int>(Num(*it, "limit", 0)));
        // Focused (typing goes there): a cool tint over the field's plate.
        eng::ColorBlock colors = field->colors();
        // Only the selected state changes; the field's other colours are put back as read.
        colors.selectedColor = {0.78f, 0.88f, 1.0f, 1};
        field->SetColors(colors);
        // Names are looked up in the whole layout, so label and placeholder may be any object
        // already built, this field's children included.
        if (const std::string label = Str(*it, "label"); !label.empty())
            if (eng::GameObject* l = Find(label)) field->SetTextComponent(l->GetComponent<eng::Text>());
        if (const std::string ph = Str(*it, "placeholder"); !ph.empty())
            if (eng::GameObject* p = Find(ph)) field->SetPlaceholder(p->GetComponent<eng::Text>());
    }
    // Deactivation waits until the subtree is complete. Only the boolean false counts; 0 or a
    // string leaves the node active.
    if (node.contains("active") && !Flag(node, "active", true)) go->SetActive(false);
    return go;
}

}  // namespace ba
