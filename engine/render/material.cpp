#include "engine/render/material.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace Shader {
namespace {
// Shared by every engine, like the registry of reflected types: a name gets
// its number once and keeps it, so numbers kept in statics stay right in
// every engine. A deque keeps the names where they are as it grows.
struct PropertyNames {
    std::mutex mutex;
    std::deque<std::string> names{""};  // id 0 is no property
};

PropertyNames& Names() {
    static auto* v = new PropertyNames();  // property ids may be asked for during static teardown
    return *v;
}
}  // namespace

int PropertyToID(std::string_view name) {
    PropertyNames& p = Names();
    std::lock_guard lock(p.mutex);
    for (std::size_t i = 1; i < p.names.size(); ++i)
        if (p.names[i] == name) return static_cast<int>(i);
    p.names.emplace_back(name);
    return static_cast<int>(p.names.size() - 1);
}

const std::string& PropertyName(int id) {
    PropertyNames& p = Names();
    std::lock_guard lock(p.mutex);
    if (id <= 0 || id >= static_cast<int>(p.names.size())) return p.names[0];
    return p.names[static_cast<std::size_t>(id)];
}
}  // namespace Shader

PropertySet::Entry* PropertySet::FindEntry(int id) {
    for (Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

const PropertySet::Entry* PropertySet::FindEntry(int id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void PropertySet::SetFloat(int id, float v) {
    Entry* e = FindEntry(id);
    if (!e) e = &entries_.emplace_back(Entry{id});
    e->kind = PropertyKind::Float;
    e->f = v;
}

void PropertySet::SetColor(int id, Color c) {
    Entry* e = FindEntry(id);
    if (!e) e = &entries_.emplace_back(Entry{id});
    e->kind = PropertyKind::Color;
    e->color = c;
}

void PropertySet::SetTexture(int id, const Texture* t) {
    Entry* e = FindEntry(id);
    if (!e) e = &entries_.emplace_back(Entry{id});
    e->kind = PropertyKind::Texture;
    e->texture = t;
}

bool PropertySet::TryGetFloat(int id, float* out) const {
    const Entry* e = FindEntry(id);
    if (!e || e->kind != PropertyKind::Float) return false;
    *out = e->f;
    return true;
}

bool PropertySet::TryGetColor(int id, Color* out) const {
    const Entry* e = FindEntry(id);
    if (!e || e->kind != PropertyKind::Color) return false;
    *out = e->color;
    return true;
}

bool PropertySet::TryGetTexture(int id, const Texture** out) const {
    const Entry* e = FindEntry(id);
    if (!e || e->kind != PropertyKind::Texture) return false;
    *out = e->texture;
    return true;
}

bool PropertySet::Has(int id) const { return FindEntry(id) != nullptr; }

void PropertySet::MergeFrom(const PropertySet& other) {
    if (&other == this) return;
    for (const Entry& o : other.entries_) {
        Entry* e = FindEntry(o.id);
        if (e) *e = o;
        else entries_.push_back(o);
    }
}

// Materials are owned here, one store per engine. Destroy marks one dead at
// once; its memory goes at the next creation (or with the engine), so a raw
// pointer kept by mistake does not dangle within the frame.
struct MaterialStore {
    std::vector<std::unique_ptr<Material>> live;
    static MaterialStore& Get() { return Engine::Current().Subsystem<MaterialStore>(); }
    void Sweep() {
        std::erase_if(live, [](const std::unique_ptr<Material>& m) { return !m->IsAlive(); });
    }
    Material* Add() {
        Sweep();
        live.push_back(std::unique_ptr<Material>(new Material()));
        return live.back().get();
    }
};

Material* Material::Create(std::string_view name) {
    Material* m = MaterialStore::Get().Add();
    m->name_ = name;
    return m;
}

Material* Material::Instantiate(const Material& source) {
    std::string name = source.name_ + " (Instance)";
    PropertySet props = source.props_;  // copy first: Add may sweep the source if it was destroyed
    Material* m = MaterialStore::Get().Add();
    m->name_ = std::move(name);
    m->props_ = std::move(props);
    return m;
}

Material* Material::Find(std::string_view name) {
    for (auto& m : MaterialStore::Get().live)
        if (m->IsAlive() && m->name_ == name) return m.get();
    return nullptr;
}

Material::~Material() = default;

void Material::RequestDestroy() { MarkDead(); }

namespace {
void Missing(const std::string& material, std::string_view prop) {
    Log::Error("Material \"" + material + "\" has no property " + std::string(prop));
}
}  // namespace

float Material::GetFloat(std::string_view name) const {
    float v = 0;
    if (!props_.TryGetFloat(Shader::PropertyToID(name), &v)) Missing(name_, name);
    return v;
}

Color Material::GetColor(std::string_view name) const {
    Color c = Color::White();
    if (!props_.TryGetColor(Shader::PropertyToID(name), &c)) Missing(name_, name);
    return c;
}

const Texture* Material::GetTexture(std::string_view name) const {
    const Texture* t = nullptr;
    if (!props_.TryGetTexture(Shader::PropertyToID(name), &t)) Missing(name_, name);
    return t;
}

namespace {
int ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
}  // namespace

Color Material::color() const {
    Color c = Color::White();
    props_.TryGetColor(ColorId(), &c);
    return c;
}

void Material::SetColor(Color c) { props_.SetColor(ColorId(), c); }

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    float v = 0;
    props_.TryGetFloat(Shader::PropertyToID(name), &v);
    return v;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    Color c = Color::Clear();
    props_.TryGetColor(Shader::PropertyToID(name), &c);
    return c;
}

const Texture* MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const Texture* t = nullptr;
    props_.TryGetTexture(Shader::PropertyToID(name), &t);
    return t;
}

}  // namespace eng
