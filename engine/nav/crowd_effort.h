#pragma once
// How much steering work the crowd spends on each agent, chosen by how many
// agents are on it. Not for game code.
//
// Two settings cost the most per agent and per frame (DetourCrowd):
// - the obstacle-avoidance quality: the number of candidate velocities tried
//   against the neighbours and walls (about 11 at low, 22 at medium and 66
//   at high), which was about half of the crowd's time;
// - the collision query range: how far an agent looks for neighbours (the
//   nearest six are kept) and walls; a wider range scans more of the crowd's
//   grid cells and keeps more wall segments to test.
//
// The trade-off: a small crowd gets the quality the arena asks for and a
// range of 12 radii (6 m for the usual 0.5 m unit), so agents see each other
// early and swerve smoothly. A big crowd is dense where it fights: there the
// six nearest neighbours are well inside a smaller range anyway, and fewer
// candidate velocities make the swerves coarser and a few more agents bump
// into each other (separation still pushes overlapping agents apart), but
// the frame stays within budget. Bigger crowds step down to medium, then low
// quality, and to ranges of 8 and then 6 radii (see the table in
// crowd_effort.cpp); an arena that asks for less keeps asking for less.
// The tier follows the number of agents on the crowd with a margin on the
// way back, so a crowd that hovers at a boundary does not change every frame;
// a change of tier sends every agent's parameters again once.
namespace eng {

struct CrowdEffort {
    int avoidanceQuality = 2;      // 0 none .. 3 high (the presets of nav_mesh.cpp)
    float queryRangeRadii = 12.0f;  // collisionQueryRange in agent radii
};

// The tier for agents on the crowd, given the tier in use now (0: the most effort).
int CrowdTierFor(int agents, int currentTier);
// What a tier spends, never more than the arena's own avoidance quality.
CrowdEffort CrowdEffortOf(int tier, int configuredQuality);

}  // namespace eng
