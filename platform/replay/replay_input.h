#pragma once
// The player's input of a run, frame by frame, as the game saw it: a
// recording source passes another source's frames on and keeps every touch
// of each (finger, position, movement, phase, taps), and a replaying source
// hands those touches back on the same frames. Touches are what a player
// does to the match (drags and taps); the screen is the sim's fixed one.
#include <cstdint>
#include <vector>

#include "engine/input/input_source.h"

namespace ba {

struct RecordedTouch {
    std::uint32_t frame = 0;  // the poll it was reported on, from 0
    eng::Touch touch;
};

class RecordingInputSource final : public eng::InputSource {
public:
    explicit RecordingInputSource(eng::InputSource& inner);
    void Poll(eng::InputFrame& frame) override;
    bool ReportedScreen(eng::ScreenMetrics& screen) const override { return inner_.ReportedScreen(screen); }
    const std::vector<RecordedTouch>& touches() const { return touches_; }
    std::uint32_t frames() const { return frame_; }

private:
    eng::InputSource& inner_;
    std::vector<RecordedTouch> touches_;  // storage reserved up front
    std::uint32_t frame_ = 0;
};

// Everything but the touches (the screen above all) comes from `rest`, the
// source the recording's touches were taken from, left alone by a replay.
class ReplayInputSource final : public eng::InputSource {
public:
    ReplayInputSource(const std::vector<RecordedTouch>& touches, eng::InputSource& rest)
        : touches_(touches), rest_(rest) {}
    void Poll(eng::InputFrame& frame) override;
    bool ReportedScreen(eng::ScreenMetrics& screen) const override { return rest_.ReportedScreen(screen); }

private:
    const std::vector<RecordedTouch>& touches_;
    eng::InputSource& rest_;
    std::size_t next_ = 0;
    std::uint32_t frame_ = 0;
};

}  // namespace ba
