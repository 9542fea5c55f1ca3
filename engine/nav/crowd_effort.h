#pragma once
// How much steering work the crowd spends on each agent, chosen by how many
// agents are on it. Not for game code.
//
// What costs most per agent and per frame in DetourCrowd:
// - the obstacle-avoidance quality: the number of candidate velocities tried
//   against the neighbours and walls (about 11 at low, 22 at medium and 66
//   at high), which was about half of the crowd's time;
// - the collision query range: how far an agent looks for neighbours and
//   walls. The crowd takes the first 32 agents its grid finds in range and
//   keeps the nearest six of those, so in a dense crowd a wide range is both
//   slower (more grid cells, more wall segments) and worse (the 32 are not
//   the nearest: more agents bump into each other);
// - the visibility shortcut (DT_CROWD_OPTIMIZE_VIS): a ray cast along the
//   path every frame to cut corners the path no longer needs.
//
// The trade-off: a small crowd gets the quality the arena asks for, a range
// of 12 radii (6 m for the usual 0.5 m unit), so agents see each other early
// and swerve smoothly, and the shortcut. A crowd of 150 or more gets at most
// medium quality and 8 radii; one of 400 or more low quality, 4 radii and no
// shortcut: its swerves are coarser and come later, and after a push its
// path is straightened only by the corridor's own corner finding and the
// periodic topology pass, but at the same area per agent it keeps its speed
// and has fewer overlaps than with the full effort, at half to two thirds of the
// cost (bench_world's BM_CrowdUpdate: "overlaps", "speed", "per_agent").
// A crowd of 800 or more steers without obstacle avoidance: separation and
// the crowd's collision pass alone keep agents apart, within 3 radii. Agents
// no longer slow down or swerve ahead of one another, they push past; at 1,000
// agents that costs about 30 % less than low quality at 4 radii and, with the
// shorter range keeping the truly nearest neighbours, still has fewer
// overlapping pairs (measured: 19 against 33 per frame, at a higher mean speed).
// An arena that asks for less keeps asking for less.
//
// The tier follows the number of agents on the crowd with a margin on the
// way back, so a crowd that hovers at a boundary does not change every
// frame; a change of tier sends every agent's parameters again once.
namespace eng {

struct CrowdEffort {
    int avoidanceQuality = 2;       // 0 none .. 3 high (the presets of nav_mesh.cpp)
    float queryRangeRadii = 12.0f;  // collisionQueryRange in agent radii
    bool visibilityShortcut = true;
};

// The tier for agents on the crowd, given the tier in use now (0: the most effort).
int CrowdTierFor(int agents, int currentTier);
// What a tier spends, never more than the arena's own avoidance quality.
CrowdEffort CrowdEffortOf(int tier, int configuredQuality);

}  // namespace eng
