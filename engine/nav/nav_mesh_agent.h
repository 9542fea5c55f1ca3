#pragma once
// A navigation agent: moves its object over the navigation mesh (see
// nav_mesh.h) toward a destination, steering around other agents.
//
// The agent is on the crowd while the component is enabled and its object
// active, and a mesh is built; it is placed where its object stands (on the
// nearest point of the mesh). Enabling and disabling is cheap and allocates
// nothing. While on the crowd it owns its object's position: after each crowd
// update it writes its position (and, with updateRotation, turns the object
// toward where it walks); moving the transform by hand does not move it (use
// Warp).
//
// The public fields take effect at the next crowd update, so they may be set
// at any time, also before the agent is on a mesh (object templates do that).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {

struct NavSystem;

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;           // top speed, metres per second [Limit: >= 0]
    float acceleration = 8.0f;    // metres per second squared [Limit: >= 0]
    float angularSpeed = 120.0f;  // degrees per second, with updateRotation
    float radius = 0.5f;          // for avoidance [Limit: > 0, capped at the mesh's maxAgentRadius]
    float height = 2.0f;
    // The agent brakes to a stop once the path left to its destination is at
    // most this long. [Limit: >= 0]
    float stoppingDistance = 0.0f;
    // A stopped agent keeps its destination but stands still (it brakes with
    // its acceleration); clearing the flag walks on to the destination.
    bool isStopped = false;
    bool updateRotation = true;

    NavMeshAgent();
    ~NavMeshAgent() override;

    // On a mesh, at a point of it, and taking part in the crowd.
    bool isOnNavMesh() const;
    // Where the crowd has put the agent (the object's position when off the mesh).
    Vec3 nextPosition() const;
    Vec3 velocity() const;
    // The destination as placed on the mesh (the last one asked for).
    Vec3 destination() const { return destination_; }
    bool hasPath() const { return hasDestination_ && isOnNavMesh(); }
    // Length of the path left to the destination; 0 without one, and
    // infinity while the end is not yet known (long or pending paths).
    float remainingDistance() const;

    // Asks the agent to walk to the point of the mesh nearest to target
    // (looked for within 10 m across). Calling it every frame with the same
    // or a nearby point is cheap; an agent that has arrived stays put while
    // the point stays within its stopping distance. Logs an error (once,
    // until a call succeeds or the agent is placed on a mesh again) and
    // returns false when the agent is not on a mesh, the target is not
    // finite, or no point of the mesh is near it.
    bool SetDestination(Vec3 target);
    // Forgets the destination; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent at the mesh point nearest to p at once (no walking) and
    // forgets its destination; false when no point is near.
    bool Warp(Vec3 p);

    static void Reflect(TypeBuilder<NavMeshAgent>& t) {
        t.Name("eng.NavMeshAgent")
            .Field("speed", &NavMeshAgent::speed, Marker::SceneData)
            .Field("acceleration", &NavMeshAgent::acceleration, Marker::SceneData)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed, Marker::SceneData)
            .Field("radius", &NavMeshAgent::radius, Marker::SceneData, FieldRange::Above(0))
            .Field("height", &NavMeshAgent::height, Marker::SceneData)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, Marker::SceneData)
            .Field("isStopped", &NavMeshAgent::isStopped)
            .Field("updateRotation", &NavMeshAgent::updateRotation, Marker::SceneData);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct NavSystem;
    NavSystem* sys_;       // the engine's, which outlives its agents
    int crowdIndex_ = -1;  // agent slot in the crowd, or -1 when not on it
    int listIndex_ = -1;   // place in the list of enabled agents, or -1
    bool hasDestination_ = false;
    bool appliedStop_ = false;      // isStopped as last told to the crowd
    bool arrived_ = false;          // braked within stoppingDistance
    bool reportedOffMesh_ = false;  // a failed SetDestination was logged
    Vec3 destination_{};
    std::uint64_t destinationRef_ = 0;  // polygon of the destination
    // What the crowd was last told (NavSystem::SyncParams).
    std::uint32_t sentEpoch_ = 0;
    float sentSpeed_ = 0, sentAcceleration_ = 0, sentRadius_ = 0, sentHeight_ = 0;
};

}  // namespace eng
