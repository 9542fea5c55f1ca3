/*
 * Stores layer names in the current engine's PhysicsState and turns them into indices and masks by
 * a linear scan. An empty string marks a free slot, so empty names are refused. SetLayerName and
 * Add both look a name up before writing it, which keeps each name on one layer.
 */
#include "engine/physics/layers.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_state.h"

namespace eng::PhysicsLayers {
namespace {

std::array<std::string, kLayerCount>& Names() { return PhysicsState::Get().layerNames_; }

}  // namespace

int NameToLayer(std::string_view name) {
    // Otherwise an empty name would match the first free slot.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

// The view points into the stored string, so renaming the layer or calling Reset can invalidate
// it.
std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("Physics layer index out of range: " + std::to_string(layer));
        return false;
    }
    if (name.empty()) {
        Log::Error("Physics layer name must not be empty");
        return false;
    }
    int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (existing >= 0 && existing != layer) {
        Log::Error("Physics layer name already used by layer " + std::to_string(existing) + ": " + std::string(name));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

int Add(std::string_view name) {
    if (name.empty()) {
        Log::Error("Physics layer name must not be empty");
        return -1;
    }
    // Makes repeated calls harmless: after Reset, adding a new name returns 2, and adding it again
    // returns 2 as well.
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    Log::Error("No free physics layer for: " + std::string(name));
    return -1;
}

LayerMask GetMask(std::string_view name) {
    int layer = NameToLayer(name);
    if (layer < 0) {
        Log::Error("Unknown physics layer: " + std::string(name));
        return 0;
    }
    return MaskOfLayer(layer);
}

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // After Reset, "Default" and "Character" give 1 | 2 = 3.
    for (std::string_view n : names) mask |= GetMask(n);
    return mask;
}

void Reset() {
    // Only names change here; masks and indices already handed out keep their bits and numbers.
    auto& names = Names();
    for (auto& n : names) n.clear();
    names[kDefaultLayer] = "Default";
    names[kCharacterLayer] = "Character";
}

}  // namespace eng::PhysicsLayers
