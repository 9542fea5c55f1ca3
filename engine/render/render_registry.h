#pragma once
// Internal: keeps the lists behind RenderWorld. Components add themselves
// when constructed and leave when freed (swap-remove, O(1)).
#include <array>
#include <vector>

#include "engine/render/tracers.h"

namespace eng {

class Camera;
class MeshRenderer;
class ParticleEffect;
class WorldBar;

struct RenderRegistry {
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
    static std::vector<MeshRenderer*>& meshes();
    static std::vector<ParticleEffect*>& particles();
    static std::vector<Camera*>& cameras();
    static std::vector<WorldBar*>& bars();
    struct TracerRing {
        std::array<Tracer, Tracers::kCapacity> slots{};
        int next = 0;
    };
    static TracerRing& tracers();
};

}  // namespace eng
