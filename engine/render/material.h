#pragma once
// Materials: a named look with named shader properties (colours, reals,
// textures) that a renderer reads when it draws a MeshRenderer.
//
// Property names are interned once (Shader::PropertyToID); setting a property
// that is already present never allocates. Materials are engine objects:
// Object::Destroy(material) makes every Ref to it empty at once.
//
// Properties the platform renderer understands (others are kept and ignored):
//   "_Color" base colour, "_EmissionColor" added glow, "_FlashAmount" 0..1
//   blend toward "_FlashColor" (white by default), "_Fresnel" rim strength
//   with "_FresnelColor", "_MainTex" texture.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class Texture;

namespace Shader {
// A stable id for a property name (the same name always gives the same id,
// in every engine of the process; thread-safe).
int PropertyToID(std::string_view name);
// The name of an id, or "" for an unknown id.
const std::string& PropertyName(int id);
}  // namespace Shader

enum class PropertyKind : std::uint8_t { Float, Color, Texture };

// A flat set of named property values shared by materials and blocks.
class PropertySet {
public:
    PropertySet() { entries_.reserve(8); }

    void SetFloat(int id, float v);
    void SetColor(int id, Color c);
    void SetTexture(int id, const Texture* t);
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetTexture(std::string_view name, const Texture* t) { SetTexture(Shader::PropertyToID(name), t); }

    // Out-parameter forms: false when the property is absent or of another kind.
    bool TryGetFloat(int id, float* out) const;
    bool TryGetColor(int id, Color* out) const;
    bool TryGetTexture(int id, const Texture** out) const;
    bool Has(int id) const;
    bool Has(std::string_view name) const { return Has(Shader::PropertyToID(name)); }

    // Every value of other overwrites or joins this set.
    void MergeFrom(const PropertySet& other);
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }

    struct Entry {
        int id = 0;
        PropertyKind kind = PropertyKind::Float;
        float f = 0;
        Color color{};
        const Texture* texture = nullptr;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    Entry* FindEntry(int id);
    const Entry* FindEntry(int id) const;
    std::vector<Entry> entries_;
};

class Material final : public Object {
public:
    // A new material owned by the engine's material store (freed by Destroy).
    static Material* Create(std::string_view name);
    // A copy of source with its own properties, named "<name> (Instance)".
    static Material* Instantiate(const Material& source);
    // Materials of the store that are still alive, by name (first match).
    static Material* Find(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_ = n; }

    void SetFloat(std::string_view name, float v) { props_.SetFloat(name, v); }
    void SetColor(std::string_view name, Color c) { props_.SetColor(name, c); }
    void SetTexture(std::string_view name, const Texture* t) { props_.SetTexture(name, t); }
    void SetFloat(int id, float v) { props_.SetFloat(id, v); }
    void SetColor(int id, Color c) { props_.SetColor(id, c); }
    void SetTexture(int id, const Texture* t) { props_.SetTexture(id, t); }
    // Absent properties read as 0, white and nullptr (an error in the log, as
    // reading a property the material does not have is a setup fault).
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    const Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return props_.Has(name); }

    // "_Color", the common case.
    Color color() const;
    void SetColor(Color c);

    const PropertySet& properties() const { return props_; }
    PropertySet& properties() { return props_; }

    ~Material() override;

private:
    friend struct MaterialStore;
    Material() = default;
    void RequestDestroy() override;
    std::string name_;
    PropertySet props_;
};

// Per-renderer overrides applied on top of the material without changing it.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float v) { props_.SetFloat(name, v); }
    void SetColor(std::string_view name, Color c) { props_.SetColor(name, c); }
    void SetTexture(std::string_view name, const Texture* t) { props_.SetTexture(name, t); }
    void SetFloat(int id, float v) { props_.SetFloat(id, v); }
    void SetColor(int id, Color c) { props_.SetColor(id, c); }
    void SetTexture(int id, const Texture* t) { props_.SetTexture(id, t); }
    float GetFloat(std::string_view name) const;  // 0 when absent
    Color GetColor(std::string_view name) const;  // transparent black when absent
    const Texture* GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return props_.Has(name); }
    void Clear() { props_.Clear(); }
    bool isEmpty() const { return props_.empty(); }

    const PropertySet& properties() const { return props_; }
    PropertySet& properties() { return props_; }

private:
    PropertySet props_;
};

}  // namespace eng
