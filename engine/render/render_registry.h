#pragma once
// Internal: the lists behind RenderWorld and the shots in flight, one set per
// engine (Engine::Subsystem). Components add themselves when constructed and
// leave when freed (swap-remove, O(1)).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/tracers.h"

namespace eng {

class Camera;
class MeshRenderer;
class ParticleEffect;
class WorldBar;

struct RenderRegistry {
    RenderRegistry() {
        meshes.reserve(256);
        particles.reserve(256);
        cameras.reserve(8);
        bars.reserve(64);
    }
    // The current engine's.
    static RenderRegistry& Get() { return Engine::Current().Subsystem<RenderRegistry>(); }

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        item->registryIndex_ = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        int i = item->registryIndex_;
        if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != item) return;
        list[static_cast<std::size_t>(i)] = list.back();
        list[static_cast<std::size_t>(i)]->registryIndex_ = i;
        list.pop_back();
        item->registryIndex_ = -1;
    }

    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleEffect*> particles;
    std::vector<Camera*> cameras;
    std::vector<WorldBar*> bars;
    struct TracerRing {
        std::array<Tracer, Tracers::kCapacity> slots{};
        int next = 0;
    };
    TracerRing tracers;                     // a fixed ring: a shot never allocates
    std::uint64_t particleEffectsMade = 0;  // seeds each effect's own generator
    bool unseen = false;                    // RenderWorld::SetUnseen
};

}  // namespace eng
