/*
 * Keeps a run's touches under the number of the poll they came on, and hands them back on the
 * polls of the same number.
 */
#include "platform/replay/replay_input.h"

namespace ba {

RecordingInputSource::RecordingInputSource(eng::InputSource& inner) : inner_(inner) {
    // A long match's worth: a finger down on every frame of an hour.
    touches_.reserve(30 * 3600);
}

void RecordingInputSource::Poll(eng::InputFrame& frame) {
    inner_.Poll(frame);
    for (int i = 0; i < frame.touchCount; ++i) touches_.push_back({frame_, frame.touches[static_cast<std::size_t>(i)]});
    ++frame_;
}

void ReplayInputSource::Poll(eng::InputFrame& frame) {
    rest_.Poll(frame);
    frame.touchCount = 0;
    while (next_ < touches_.size() && touches_[next_].frame == frame_) {
        if (frame.touchCount < static_cast<int>(frame.touches.size()))
            frame.touches[static_cast<std::size_t>(frame.touchCount++)] = touches_[next_].touch;
        // Touches beyond the frame's room are passed over too; otherwise next_ would stay behind
        // and nothing later would match.
        ++next_;
    }
    ++frame_;
}

}  // namespace ba
