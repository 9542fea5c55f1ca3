#pragma once
// From a physics query result back to the unit standing there.
#include "engine/physics/collider.h"
#include "engine/physics/collider_components.h"
#include "engine/physics/layers.h"
#include "src/match/character.h"

namespace ba {

// The unit whose collider this is; null for colliders of anything else.
inline Character* CharacterOf(const eng::Collider* c) {
    eng::ColliderComponent* comp = eng::ColliderComponent::FromCollider(c);
    return comp ? comp->gameObject().GetComponent<Character>() : nullptr;
}

// The layer every unit's collider lies on.
inline constexpr const char* kCharacterLayer = "Character";
// Names the layer on first use, so a scene or test never queries an unknown one.
inline eng::LayerMask CharacterMask() { return eng::MaskOfLayer(eng::PhysicsLayers::Add(kCharacterLayer)); }

}  // namespace ba
