/*
 * Moves enabled agents through a Detour crowd and copies the result back to their transforms. The
 * agent's methods take requests such as a destination or a warp, while NavSystem's keep each
 * agent's place in the enabled list and its slot in the crowd, either of them -1 when it has none.
 * Update sends changed parameters and stop flags, checks for arrival, steps the crowd, then writes
 * the transforms. Both sides share hasDestination_, arrived_ and appliedStop_, so code that
 * changes the crowd's target has to keep these in step.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/nav/nav_system.h"

namespace eng {
namespace {

// Destinations are placed on the mesh within this distance (metres, across).
constexpr float kDestinationReach = 10.0f;
// Without a stopping distance the agent counts as arrived this close.
constexpr float kArriveEpsilon = 0.05f;
// An arrived agent walks again once its destination is this much farther
// than the stopping distance, so a target that shuffles about does not make
// it start and stop every frame.
constexpr float kResumeMargin = 0.1f;
constexpr float kInf = std::numeric_limits<float>::infinity();

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A field set to NaN, infinity or below its limit falls back to lo.
float AtLeast(float v, float lo) { return std::isfinite(v) && v >= lo ? v : lo; }

dtCrowdAgentParams ParamsOf(const NavMeshAgent& a, const NavMeshSettings& s, const CrowdEffort& effort) {
    dtCrowdAgentParams p{};
    p.radius = std::min(AtLeast(a.radius, 0.01f), s.maxAgentRadius);
    p.height = AtLeast(a.height, 0.01f);
    p.maxAcceleration = AtLeast(a.acceleration, 0.0f);
    p.maxSpeed = AtLeast(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * effort.queryRangeRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (effort.visibilityShortcut) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (effort.avoidanceQuality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // The crowd's avoidance slot of each quality holds that quality's preset.
    p.obstacleAvoidanceType = static_cast<unsigned char>(effort.avoidanceQuality);
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

// Path length left along the agent's corners; infinity when the end of the
// path is not among them yet.
float PathRemaining(const dtCrowdAgent& ag) {
    if (ag.ncorners == 0) return Vec3::Distance(V(ag.npos), V(ag.targetPos));
    // The crowd keeps only the next few corners, and the END flag marks the one that closes the
    // path. Without this test a partial sum could pass for arrival on a long path.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return kInf;
    // From the origin, corners (3, 0, 0) and (3, 0, 4) give 3 + 4 = 7.
    float d = Vec3::Distance(V(ag.npos), V(ag.cornerVerts));
    for (int i = 1; i < ag.ncorners; ++i)
        d += Vec3::Distance(V(&ag.cornerVerts[(i - 1) * 3]), V(&ag.cornerVerts[i * 3]));
    return d;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence fabs; the min below keeps a dot
    // rounded above 1 from turning acos into NaN.
    float dot = std::fabs(from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w);
    float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * 57.2957795f;
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    // For rotations 90 degrees apart, 120 degrees per second over 0.02 s allows 2.4 degrees, a
    // fraction of about 0.027.
    return Quat::Slerp(from, to, maxDegrees / angle);
}

}  // namespace

// ---- NavMeshAgent ----------------------------------------------------------

NavMeshAgent::NavMeshAgent() : sys_(&NavSystem::Get()) {}

// Does nothing if OnDisable has already taken the agent off the list; otherwise the list would
// keep a dangling pointer.
NavMeshAgent::~NavMeshAgent() { sys_->Disabled(this); }

void NavMeshAgent::OnEnable() { sys_->Enabled(this); }
void NavMeshAgent::OnDisable() { sys_->Disabled(this); }

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = sys_->CrowdAgent(this);
    // A slot alone is not enough: the crowd also accepts an agent it finds no polygon for, and
    // leaves it in the invalid state.
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = sys_->CrowdAgent(this);
    return ag ? V(ag->npos) : transform().position();
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = sys_->CrowdAgent(this);
    return ag ? V(ag->vel) : Vec3{};
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = sys_->CrowdAgent(this);
    if (!ag) return kInf;
    // On arrival the crowd's target was reset, so the distance is measured straight to
    // destination_. A stopped agent has no crowd target either and reads infinity until it walks
    // again.
    if (arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return arrived_ ? Vec3::Distance(V(ag->npos), destination_) : kInf;
    }
    return PathRemaining(*ag);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    NavSystem& sys = *sys_;
    if (!isOnNavMesh()) {
        if (!reportedOffMesh_)
            Log::Error("SetDestination can only be called on an active agent that has been placed on a NavMesh ('" +
                       gameObject().name() + "')");
        reportedOffMesh_ = true;
        return false;
    }
    const float p[3] = {target.x, target.y, target.z};
    const float ext[3] = {kDestinationReach, sys.settings.agentHeight * 2.0f, kDestinationReach};
    float out[3];
    unsigned long long ref = 0;
    if (!Finite(target) || !sys.NearestPoint(p, ext, out, &ref)) {
        if (!reportedOffMesh_)
            Log::Error("SetDestination: no point of the NavMesh near the destination ('" + gameObject().name() + "')");
        reportedOffMesh_ = true;  // a caller retrying every frame is told once
        return false;
    }
    reportedOffMesh_ = false;
    Vec3 placed = V(out);
    // Within 1 mm of the last destination no new path is requested, which keeps a call every frame
    // cheap.
    bool same = hasDestination_ && (placed - destination_).SqrLength() < 1e-6f;
    destination_ = placed;
    destinationRef_ = ref;
    hasDestination_ = true;
    if (same) return true;
    if (arrived_) {
        const dtCrowdAgent* ag = sys.CrowdAgent(this);
        // With a stoppingDistance of 2, an arrived agent stays put until the new point is more
        // than 2.1 m away in a straight line.
        if (Vec3::Distance(V(ag->npos), placed) <= stoppingDistance + kResumeMargin) return true;
        arrived_ = false;
    }
    // A stopped agent only stores the destination and its polygon; Update requests them once
    // isStopped is cleared. Setting appliedStop_ below keeps Update from repeating what was just
    // sent.
    if (!isStopped) sys.crowd->requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(ref), out);
    else if (!appliedStop_) sys.crowd->resetMoveTarget(crowdIndex_);
    appliedStop_ = isStopped;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    // With hasDestination_ already false, Update will not request the old target again when
    // isStopped is cleared.
    if (crowdIndex_ >= 0) sys_->crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(Vec3 p) {
    NavSystem& sys = *sys_;
    // Asks for a crowd slot rather than isOnNavMesh, so an agent in the invalid state can still be
    // warped back onto the mesh.
    if (crowdIndex_ < 0) {
        Log::Error("Warp needs an enabled agent on a NavMesh ('" + gameObject().name() + "')");
        return false;
    }
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {kDestinationReach, sys.settings.agentHeight * 2.0f, kDestinationReach};
    float out[3];
    unsigned long long ref = 0;
    if (!Finite(p) || !sys.NearestPoint(pos, ext, out, &ref)) {
        Log::Error("Warp: no point of the NavMesh near the position ('" + gameObject().name() + "')");
        return false;
    }
    // Unplace has to come first: Place ignores an agent that still has a slot, and the freed slot
    // leaves room even in a full crowd.
    sys.Unplace(this);
    sys.Place(this, out);
    transform().SetPosition(V(out));
    return crowdIndex_ >= 0;
}

// ---- NavSystem: agents on the crowd ----------------------------------------

void NavSystem::Enabled(NavMeshAgent* a) {
    if (a->listIndex_ >= 0) return;
    a->listIndex_ = static_cast<int>(enabled.size());
    enabled.push_back(a);
    a->reportedOffMesh_ = false;
    if (built()) Place(a);
}

void NavSystem::Disabled(NavMeshAgent* a) {
    int i = a->listIndex_;
    if (i < 0) return;
    Unplace(a);
    NavMeshAgent* last = enabled.back();
    // Fills the gap with the last agent, so removal shifts nothing: taking A out of A, B, C leaves
    // C, B. When the agent is itself the last, listIndex_ is first set to i, so the reset to -1
    // must stay at the end.
    enabled[static_cast<std::size_t>(i)] = last;
    last->listIndex_ = i;
    enabled.pop_back();
    a->listIndex_ = -1;
}

void NavSystem::Place(NavMeshAgent* a) {
    Vec3 p = a->transform().position();
    if (!Finite(p)) {
        Log::Error("NavMeshAgent on '" + a->gameObject().name() + "' stands at a non-finite position: off the mesh");
        return;
    }
    const float pos[3] = {p.x, p.y, p.z};
    Place(a, pos);
}

void NavSystem::Place(NavMeshAgent* a, const float* p) {
    if (!crowd || a->crowdIndex_ >= 0) return;
    a->hasDestination_ = false;
    a->arrived_ = false;
    // A new crowd agent has no target and so already stands still; there is no stop to send.
    a->appliedStop_ = a->isStopped;
    UpdateEffort(onCrowd + 1);  // the newcomer may change the crowd's tier
    // Built after UpdateEffort, so the newcomer starts with the tier that counts it.
    dtCrowdAgentParams params = ParamsOf(*a, settings, effort);
    int idx = crowd->addAgent(p, &params);
    if (idx < 0) {
        Log::Error("NavMesh crowd is full (" + std::to_string(settings.maxAgents) + " agents): '" +
                   a->gameObject().name() + "' stays off the mesh");
        return;
    }
    a->crowdIndex_ = idx;
    a->reportedOffMesh_ = false;
    MarkSent(a);
    ++onCrowd;
}

void NavSystem::SyncParams(NavMeshAgent* a) {
    // Compares the raw fields, not the limited ones. The epoch covers what comes from the effort
    // instead of the agent.
    if (a->sentEpoch_ == paramsEpoch && a->sentSpeed_ == a->speed && a->sentAcceleration_ == a->acceleration &&
        a->sentRadius_ == a->radius && a->sentHeight_ == a->height)
        return;
    dtCrowdAgentParams params = ParamsOf(*a, settings, effort);
    crowd->updateAgentParameters(a->crowdIndex_, &params);
    MarkSent(a);
}

void NavSystem::MarkSent(NavMeshAgent* a) const {
    a->sentEpoch_ = paramsEpoch;
    a->sentSpeed_ = a->speed;
    a->sentAcceleration_ = a->acceleration;
    a->sentRadius_ = a->radius;
    a->sentHeight_ = a->height;
}

void NavSystem::ResetEffort() {
    effortTier = 0;
    effort = CrowdEffortOf(0, settings.avoidanceQuality);
    // Raised even if the tier was 0 before, because the settings behind the effort may have
    // changed.
    ++paramsEpoch;
}

void NavSystem::UpdateEffort(int agents) {
    const int tier = CrowdTierFor(agents, effortTier);
    if (tier == effortTier) return;
    effortTier = tier;
    effort = CrowdEffortOf(tier, settings.avoidanceQuality);
    ++paramsEpoch;
}

void NavSystem::Unplace(NavMeshAgent* a) {
    if (a->crowdIndex_ < 0) return;
    // Without a crowd there is no slot to free, but the agent's own state is still cleared.
    if (crowd) crowd->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    a->hasDestination_ = false;
    a->arrived_ = false;
    --onCrowd;
}

void NavSystem::Update(float dt) {
    if (!crowd) return;
    UpdateEffort(onCrowd);
    for (NavMeshAgent* a : enabled) {
        if (a->crowdIndex_ < 0) continue;
        const int idx = a->crowdIndex_;
        SyncParams(a);
        // Refers to the crowd's live record, so a request made just below already shows in
        // targetState when arrival is checked.
        const dtCrowdAgent& ag = *crowd->getAgent(idx);
        if (a->isStopped != a->appliedStop_) {
            a->appliedStop_ = a->isStopped;
            if (a->isStopped) {
                crowd->resetMoveTarget(idx);
            } else if (a->hasDestination_ && !a->arrived_) {
                const float p[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
                crowd->requestMoveTarget(idx, static_cast<dtPolyRef>(a->destinationRef_), p);
            }
        }
        // Must follow the stop handling above, or a newly stopped agent would skip its
        // resetMoveTarget.
        if (a->isStopped || !a->hasDestination_) continue;
        if (!a->arrived_) {
            // Along the path when its end is known; in a straight line while a
            // new request is still being planned (a chased target moves every frame).
            float left = ag.targetState == DT_CROWDAGENT_TARGET_VALID ? PathRemaining(ag)
                                                                      : Vec3::Distance(V(ag.npos), a->destination_);
            // A PathRemaining of infinity never passes, so an agent whose path end is still out of
            // sight walks on.
            if (left <= std::max(a->stoppingDistance, kArriveEpsilon)) {
                crowd->resetMoveTarget(idx);  // brakes with the agent's acceleration
                a->arrived_ = true;
            }
        }
    }
    // With dt 0 nothing moves, yet the parameter and stop changes above have been sent.
    if (dt > 0.0f) crowd->update(dt, nullptr);
    for (NavMeshAgent* a : enabled) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent& ag = *crowd->getAgent(a->crowdIndex_);
        // An agent that is not walking on the mesh leaves its transform alone.
        if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) continue;
        Transform& t = a->transform();
        t.SetPosition(V(ag.npos));
        if (a->updateRotation && dt > 0.0f) {
            Vec3 flat{ag.vel[0], 0.0f, ag.vel[2]};
            // At 0.1 m/s or slower the agent keeps its facing, as so small a velocity gives no
            // steady direction.
            if (flat.SqrLength() > 0.01f)
                t.SetRotation(RotateTowards(t.rotation(), Quat::LookRotation(flat), a->angularSpeed * dt));
        }
    }
}

}  // namespace eng
