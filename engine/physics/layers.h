#pragma once
// Named physics layers: 32 of them, index 0..31, and masks of layers as bits.
// Layer 0 is "Default" and layer 1 "Character" (the units' layer) from the
// start; the game may name further layers during set-up. Lookups compare names without
// allocating, so a query may look its mask up every time. Each engine has its
// own names (these calls use the current engine's).
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace eng {

using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kCharacterLayer = 1;

// The mask bit of a layer; 0 for an index outside 0..31.
constexpr LayerMask MaskOfLayer(int layer) {
    return (layer >= 0 && layer < kLayerCount) ? (LayerMask{1} << layer) : LayerMask{0};
}

namespace PhysicsLayers {

// Index of the layer with that name, or -1.
int NameToLayer(std::string_view name);
// The layer's name; empty for an unnamed layer or an index outside 0..31.
std::string_view LayerToName(int layer);
// Names a layer. Logs an error and returns false for an index outside 0..31,
// an empty name, or a name another layer already has.
bool SetLayerName(int layer, std::string_view name);
// Names the first unnamed layer; returns its index, or the index the name
// already has. Logs an error and returns -1 when all 32 are named.
int Add(std::string_view name);
// Mask of the named layers. An unknown name logs an error and adds nothing.
LayerMask GetMask(std::string_view name);
LayerMask GetMask(std::initializer_list<std::string_view> names);
// Back to only "Default" at 0 and "Character" at 1 (for scene reloads that
// rebuild layers).
void Reset();

}  // namespace PhysicsLayers
}  // namespace eng
