#include "engine/nav/nav_mesh_cache.h"

#include <recastnavigation/DetourNavMesh.h>

#include <atomic>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <utility>

#include "engine/nav/nav_build.h"

namespace eng {
namespace {

// A handful of arenas per process at most; beyond that the oldest goes (its
// engines keep their share until they are done).
constexpr std::size_t kKept = 8;

std::mutex g_mutex;
std::list<std::pair<std::string, SharedNavMesh>> g_meshes;  // newest first
std::atomic<int> g_hits{0};

template <class T>
void Add(std::string& key, const T& v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Every input the build reads, as bytes: equal keys build equal meshes.
std::string KeyOf(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles, const NavMeshSettings& s) {
    std::string key;
    for (float v : {floor.x, floor.y, floor.width, floor.height, floorY, s.cellSize, s.cellHeight, s.agentRadius,
                    s.agentHeight, s.agentMaxClimb})
        Add(key, v);
    for (const NavObstacle& o : obstacles)
        for (float v :
             {o.center.x, o.center.y, o.center.z, o.halfExtents.x, o.halfExtents.y, o.halfExtents.z, o.yawDegrees})
            Add(key, v);
    return key;
}

SharedNavMesh Find(const std::string& key) {
    for (auto it = g_meshes.begin(); it != g_meshes.end(); ++it)
        if (it->first == key) {
            g_meshes.splice(g_meshes.begin(), g_meshes, it);
            return it->second;
        }
    return nullptr;
}

}  // namespace

SharedNavMesh SharedNavMeshFor(const Rect& floor, float floorY, std::span<const NavObstacle> obstacles,
                               const NavMeshSettings& settings) {
    const std::string key = KeyOf(floor, floorY, obstacles, settings);
    {
        std::lock_guard lock(g_mutex);
        if (SharedNavMesh mesh = Find(key)) {
            ++g_hits;
            return mesh;
        }
    }
    // Built outside the lock: engines on other threads go on meanwhile. Two
    // that build the same at once make equal meshes; the first one kept wins.
    dtNavMesh* built = BuildNavMeshData(floor, floorY, obstacles, settings);
    if (!built) return nullptr;
    SharedNavMesh mesh(built, [](const dtNavMesh* m) { dtFreeNavMesh(const_cast<dtNavMesh*>(m)); });
    std::lock_guard lock(g_mutex);
    if (SharedNavMesh first = Find(key)) return first;
    g_meshes.emplace_front(key, mesh);
    if (g_meshes.size() > kKept) g_meshes.pop_back();
    return mesh;
}

int SharedNavMeshHits() { return g_hits.load(); }

}  // namespace eng
