#pragma once
// A replay: what a headless run needs to be played again up to the end of
// one of its matches, and what that match came to. A binary file:
//   "BARP" u8 3     magic and format version
//   u32 n, n bytes  the header, JSON: build fingerprint, tuning hash, seed,
//                   arena, ranks, policy and limits of the run, which match,
//                   and its outcome (winner, length, frames, state digest)
//   varint n, bytes the profile the run was launched on (save.dat), or none
//   touches         the player's touches in their compact form (replay_touches.h)
//   polls           a window player's every poll (replay_frames.h); none
//                   for a run whose player is only touches
//   u32 check       FNV-1a of every byte before it
// Numbers little-endian. A file whose check does not match, or of another
// version (version 1 wrote 19 bytes a touch, version 2 had no polls), is
// refused with the reason.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replay/replay_frames.h"
#include "platform/replay/replay_input.h"

namespace ba {

struct ReplayFile {
    // The run.
    std::string version, commit, buildType, tuningHash;
    std::uint64_t seed = 1;
    std::string arena = "standard";
    int rank = -1, opponentRank = -1;
    std::string policy;   // who played (recorded input stands in for it on replay)
    std::string control;  // the drag's control mode it was played with; empty: the settings' own
    float maxSeconds = 600;
    bool skipLogin = false, stopAtGameOver = false;
    int match = 0;  // the match the outcome is of, from 0; the run is played up to its end
    // Its outcome.
    std::string winner;
    float duration = 0;
    int frames = 0;
    std::uint64_t digest = 0;
    // The profile the run was launched on (save.dat's bytes, as the game's
    // pass phrase wrote them); empty: a fresh one.
    std::string saveFile;
    std::vector<RecordedTouch> touches;
    // A window's run: its player's every poll (the touches are then none),
    // and whether its texts were laid out with the game's font (else with
    // the estimate a run without one uses), for the controls to sit where
    // the player found them.
    RecordedFrames polls;
    bool fontLayout = false;
    bool window() const { return !polls.empty(); }
};

// A replay's build fields (version, commit, build type) filled in with this
// build's.
void StampBuild(ReplayFile& replay);

// The file's bytes and back; ParseReplay is false with the reason on bytes
// that are no replay of this version (it never throws).
std::string ReplayBytes(const ReplayFile& replay);
bool ParseReplay(const std::string& bytes, ReplayFile& replay, std::string& error);

bool WriteReplay(const std::string& path, const ReplayFile& replay, std::string* error);
bool ReadReplay(const std::string& path, ReplayFile& replay, std::string* error);

}  // namespace ba
