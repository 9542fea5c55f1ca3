#pragma once
// A window player's input, poll by poll, as the game read it: touches, the
// mouse, keys held and their edges, typed text, the screen and the window's
// focus. A recording source passes another source's frames on and keeps
// each poll's changes; a replaying source hands the same frames back and
// tells the application of the same focus changes on the same polls.
//
// The compact form: a varint count of polls, a varint count of bytes, then
// one record a poll:
//   u8 groups     which groups differ from the poll before (all from an
//                 empty frame, focused, before the first); 0 starts a run
//   varint        with 0: how many polls in a row (this one included)
//                 report the same as the one before
//   then each changed group, in bit order:
//     1 touches     u8 count, each: finger (zigzag varint), position and
//                   movement (4 x f32), u8 phase, taps (varint)
//     2 mouse       bool present, position (2 x f32), u8 held buttons,
//                   scroll (2 x f32)
//     4 clicks      pressed and released counts (2 x 3 x u8)
//     8 keys held   u64
//    16 key edges   pressed, released (2 x u64)
//    32 text        u8 length, its bytes
//    64 screen      axes (2 x f32), screen and window sizes (4 x varint),
//                   u8 orientation, dpi (f32)
//   128 focus       bool
// Every float comes back bit for bit.
#include <cstdint>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/io/binary_reader.h"

namespace ba {

// The recorded polls in their compact form, and how many.
struct RecordedFrames {
    std::uint32_t polls = 0;
    std::vector<std::uint8_t> bytes;
    bool empty() const { return polls == 0; }
};

class FrameRecordingSource final : public eng::InputSource {
public:
    explicit FrameRecordingSource(eng::InputSource& inner);
    void Poll(eng::InputFrame& frame) override;
    bool ReportedScreen(eng::ScreenMetrics& screen) const override { return inner_.ReportedScreen(screen); }
    void SetClipboardText(std::string_view text) override { inner_.SetClipboardText(text); }
    std::string ClipboardText() const override { return inner_.ClipboardText(); }
    // The polls so far, closed as a list (a run still open is counted in).
    RecordedFrames Recorded() const;
    std::uint32_t polls() const { return polls_; }

private:
    eng::InputSource& inner_;
    eng::InputFrame last_;
    bool focused_ = true;
    std::vector<std::uint8_t> bytes_;  // storage reserved up front
    std::uint32_t polls_ = 0, run_ = 0;
};

// Hands back recorded polls; past the last one, nothing new happens (the
// last poll's held state stays, its edges and text do not repeat).
class FrameReplaySource final : public eng::InputSource {
public:
    // Throws eng::BinaryReadError when the bytes are no such list.
    explicit FrameReplaySource(const RecordedFrames& frames);
    void Poll(eng::InputFrame& frame) override;
    bool ReportedScreen(eng::ScreenMetrics& screen) const override;

private:
    std::vector<std::uint8_t> bytes_;
    eng::BinaryReader in_;
    eng::InputFrame last_;
    bool focused_ = true;
    std::uint32_t left_ = 0, run_ = 0;
};

// Reads a list written by FrameRecordingSource::Recorded through to its end,
// checking every record (at most `limit` polls); throws eng::BinaryReadError.
RecordedFrames ReadRecordedFrames(eng::BinaryReader& in, std::uint32_t limit);
void WriteRecordedFrames(const RecordedFrames& frames, std::vector<std::uint8_t>& out);

}  // namespace ba
