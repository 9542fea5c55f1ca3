/*
 * Packs a player's input into a list of changes and plays it back. The recorder compares each poll
 * with the one before and writes only the groups that differ, while unchanged polls are counted
 * into a run. The replayer reads each record over the frame it kept. Both must start from the same
 * empty, focused frame and take the groups in the same order, since a record means nothing without
 * the polls before it. CheckFrames reads a list through before it is played, so a bad one fails at
 * load and not in the middle of a match.
 */
#include "platform/replay/replay_frames.h"

#include <bit>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/io/binary_writer.h"

namespace ba {

namespace {

using eng::InputFrame;

// One bit a group, with all eight bits of the byte in use, so a further group needs a wider field
// and a new format version. A record with changes is never 0, which leaves 0 free to mark a run.
enum Group : std::uint8_t {
    kTouches = 1,
    kMouse = 2,
    kClicks = 4,
    kKeysHeld = 8,
    kKeyEdges = 16,
    kText = 32,
    kScreen = 64,
    kFocus = 128,
};

static_assert(static_cast<std::size_t>(eng::KeyCode::Count) <= 64, "keys are stored as 64 bits");

constexpr std::size_t kReservedBytes = 1u << 20;  // some ten minutes of a mouse moved on every poll

// A key set as 64 bits, bit k for key k (as to_ullong gives it, without the
// overflow check a browser's 32-bit words would bring in).
template <class Keys>
std::uint64_t KeyBits(const Keys& keys) {
    // Keys 0 and 3 down give 1 + 8 = 9. The 1 has to be 64 bits wide, or keys from 32 up would be
    // shifted out of a 32-bit int.
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k]) bits |= std::uint64_t{1} << k;
    return bits;
}

// Compares bits, not values: 0.0 and -0.0 count as a change, and a NaN equals itself. With == the
// first would be lost from the recording, and the second would write a record on every poll.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(eng::Vec2 a, eng::Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

// Slots past touchCount are left out, as they are not written either. Order counts: the same
// fingers in other slots are a change.
bool SameTouches(const InputFrame& a, const InputFrame& b) {
    if (a.touchCount != b.touchCount) return false;
    for (int i = 0; i < a.touchCount; ++i) {
        const eng::Touch &s = a.touches[static_cast<std::size_t>(i)], &t = b.touches[static_cast<std::size_t>(i)];
        if (s.fingerId != t.fingerId || !Same(s.position, t.position) || !Same(s.deltaPosition, t.deltaPosition) ||
            s.phase != t.phase || s.tapCount != t.tapCount)
            return false;
    }
    return true;
}

bool SameText(const InputFrame& a, const InputFrame& b) {
    return a.textLength == b.textLength &&
           std::memcmp(a.text.data(), b.text.data(), static_cast<std::size_t>(a.textLength)) == 0;
}

// One differing field marks its whole group, and WriteGroups then stores all of it. A field added
// to a group must be compared here too, or a change in it alone is lost.
std::uint8_t Changed(const InputFrame& a, bool aFocused, const InputFrame& b, bool bFocused) {
    std::uint8_t groups = 0;
    if (!SameTouches(a, b)) groups |= kTouches;
    if (a.mousePresent != b.mousePresent || !Same(a.mousePosition, b.mousePosition) || a.mouseHeld != b.mouseHeld ||
        !Same(a.mouseScrollDelta, b.mouseScrollDelta))
        groups |= kMouse;
    if (a.mousePressed != b.mousePressed || a.mouseReleased != b.mouseReleased) groups |= kClicks;
    if (KeyBits(a.keysHeld) != KeyBits(b.keysHeld)) groups |= kKeysHeld;
    if (KeyBits(a.keysPressed) != KeyBits(b.keysPressed) || KeyBits(a.keysReleased) != KeyBits(b.keysReleased))
        groups |= kKeyEdges;
    if (!SameText(a, b)) groups |= kText;
    if (!Same(a.axisHorizontal, b.axisHorizontal) || !Same(a.axisVertical, b.axisVertical) ||
        a.screenWidth != b.screenWidth || a.screenHeight != b.screenHeight || a.windowWidth != b.windowWidth ||
        a.windowHeight != b.windowHeight || a.orientation != b.orientation || !Same(a.dpi, b.dpi))
        groups |= kScreen;
    if (aFocused != bFocused) groups |= kFocus;
    return groups;
}

// Folds the sign into the lowest bit so small negative numbers stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. For -1 the shift gives 0xFFFFFFFE, and the xor with 0xFFFFFFFF leaves 1.
std::uint32_t Zigzag(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(-static_cast<std::int32_t>(v < 0));
}
// The way back: 3 gives 1 xor -1, which is -2.
std::int32_t Unzigzag(std::uint32_t v) { return static_cast<std::int32_t>(v >> 1) ^ -static_cast<std::int32_t>(v & 1); }

void WriteVec(eng::BinaryWriter& out, eng::Vec2 v) {
    out.WriteSingle(v.x);
    out.WriteSingle(v.y);
}
eng::Vec2 ReadVec(eng::BinaryReader& in) {
    eng::Vec2 v;
    v.x = in.ReadSingle();
    v.y = in.ReadSingle();
    return v;
}

// Button i sits in bit i, so buttons 0 and 2 held give 1 + 4 = 5.
std::uint8_t ButtonBits(const std::array<bool, eng::kMouseButtons>& held) {
    std::uint8_t bits = 0;
    for (int i = 0; i < eng::kMouseButtons; ++i)
        if (held[static_cast<std::size_t>(i)]) bits = static_cast<std::uint8_t>(bits | (1u << i));
    return bits;
}

// A count equal to the limit still passes.
std::uint32_t Count(eng::BinaryReader& in, std::uint32_t limit, const char* what) {
    const std::uint32_t n = in.Read7BitLength();
    if (n > limit) throw eng::BinaryReadError(std::string("a recorded poll has too many ") + what);
    return n;
}

// The fields follow in bit order, just as ReadGroups takes them; nothing in the bytes marks where
// one begins. `groups` must not be 0, which would read as the start of a run.
void WriteGroups(std::uint8_t groups, const InputFrame& f, bool focused, eng::BinaryWriter& out) {
    out.WriteUInt8(groups);
    if (groups & kTouches) {
        out.WriteUInt8(static_cast<std::uint8_t>(f.touchCount));
        for (int i = 0; i < f.touchCount; ++i) {
            const eng::Touch& t = f.touches[static_cast<std::size_t>(i)];
            out.Write7BitLength(Zigzag(t.fingerId));
            WriteVec(out, t.position);
            WriteVec(out, t.deltaPosition);
            out.WriteUInt8(static_cast<std::uint8_t>(t.phase));
            out.Write7BitLength(Zigzag(t.tapCount));
        }
    }
    if (groups & kMouse) {
        out.WriteBool(f.mousePresent);
        WriteVec(out, f.mousePosition);
        out.WriteUInt8(ButtonBits(f.mouseHeld));
        WriteVec(out, f.mouseScrollDelta);
    }
    if (groups & kClicks) {
        for (std::uint8_t n : f.mousePressed) out.WriteUInt8(n);
        for (std::uint8_t n : f.mouseReleased) out.WriteUInt8(n);
    }
    if (groups & kKeysHeld) out.WriteUInt64(KeyBits(f.keysHeld));
    if (groups & kKeyEdges) {
        out.WriteUInt64(KeyBits(f.keysPressed));
        out.WriteUInt64(KeyBits(f.keysReleased));
    }
    if (groups & kText) {
        out.WriteUInt8(static_cast<std::uint8_t>(f.textLength));
        for (int i = 0; i < f.textLength; ++i)
            out.WriteUInt8(static_cast<std::uint8_t>(f.text[static_cast<std::size_t>(i)]));
    }
    if (groups & kScreen) {
        out.WriteSingle(f.axisHorizontal);
        out.WriteSingle(f.axisVertical);
        for (int v : {f.screenWidth, f.screenHeight, f.windowWidth, f.windowHeight})
            out.Write7BitLength(static_cast<std::uint32_t>(v));
        out.WriteUInt8(static_cast<std::uint8_t>(f.orientation));
        out.WriteSingle(f.dpi);
    }
    if (groups & kFocus) out.WriteBool(focused);
}

// One record's groups read over `f` (the poll before); throws on what no
// recording writes.
void ReadGroups(std::uint8_t groups, eng::BinaryReader& in, InputFrame& f, bool& focused) {
    if (groups & kTouches) {
        f.touchCount = in.ReadUInt8();
        // Has to come before the loop, which indexes the fixed touch slots up to this count.
        if (f.touchCount > eng::kMaxTouches) throw eng::BinaryReadError("a recorded poll has too many touches");
        for (int i = 0; i < f.touchCount; ++i) {
            eng::Touch& t = f.touches[static_cast<std::size_t>(i)];
            t.fingerId = Unzigzag(in.Read7BitLength());
            t.position = ReadVec(in);
            t.deltaPosition = ReadVec(in);
            // Checked as a number before the cast. This takes Canceled to be the last phase; one
            // added after it would be refused.
            const std::uint8_t phase = in.ReadUInt8();
            if (phase > static_cast<std::uint8_t>(eng::TouchPhase::Canceled))
                throw eng::BinaryReadError("a recorded touch has no phase of ours");
            t.phase = static_cast<eng::TouchPhase>(phase);
            t.tapCount = Unzigzag(in.Read7BitLength());
        }
    }
    if (groups & kMouse) {
        f.mousePresent = in.ReadBool();
        f.mousePosition = ReadVec(in);
        const std::uint8_t held = in.ReadUInt8();
        // A bit above the last button is refused: with three buttons, 7 shifted by 3 is 0 and
        // passes, while 8 gives 1 and throws.
        if (held >> eng::kMouseButtons) throw eng::BinaryReadError("a recorded poll holds no such mouse button");
        for (int i = 0; i < eng::kMouseButtons; ++i) f.mouseHeld[static_cast<std::size_t>(i)] = (held >> i) & 1;
        f.mouseScrollDelta = ReadVec(in);
    }
    if (groups & kClicks) {
        for (std::uint8_t& n : f.mousePressed) n = in.ReadUInt8();
        for (std::uint8_t& n : f.mouseReleased) n = in.ReadUInt8();
    }
    if (groups & kKeysHeld) f.keysHeld = decltype(f.keysHeld)(in.ReadUInt64());
    if (groups & kKeyEdges) {
        f.keysPressed = decltype(f.keysPressed)(in.ReadUInt64());
        f.keysReleased = decltype(f.keysReleased)(in.ReadUInt64());
    }
    if (groups & kText) {
        f.textLength = in.ReadUInt8();
        if (f.textLength > eng::kMaxTextPerFrame) throw eng::BinaryReadError("a recorded poll has too much text");
        for (int i = 0; i < f.textLength; ++i) f.text[static_cast<std::size_t>(i)] = static_cast<char>(in.ReadUInt8());
    }
    if (groups & kScreen) {
        f.axisHorizontal = in.ReadSingle();
        f.axisVertical = in.ReadSingle();
        for (int* v : {&f.screenWidth, &f.screenHeight, &f.windowWidth, &f.windowHeight}) {
            const std::uint32_t n = in.Read7BitLength();
            // The shift binds tighter than the comparison, so 65536 passes and 65537 is refused.
            if (n > 1u << 16) throw eng::BinaryReadError("a recorded screen is larger than any");
            *v = static_cast<int>(n);
        }
        const std::uint8_t orientation = in.ReadUInt8();
        if (orientation > static_cast<std::uint8_t>(eng::ScreenOrientation::LandscapeRight))
            throw eng::BinaryReadError("a recorded screen has no orientation of ours");
        f.orientation = static_cast<eng::ScreenOrientation>(orientation);
        f.dpi = in.ReadSingle();
    }
    if (groups & kFocus) focused = in.ReadBool();
}

// Three hundred equal polls take three bytes this way: the 0 and a two-byte varint.
void WriteRun(std::uint32_t run, eng::BinaryWriter& out) {
    out.WriteUInt8(0);
    out.Write7BitLength(run);
}

// The next poll over `f`: a record's groups, or one of a run's (`run` left).
void ReadPoll(eng::BinaryReader& in, InputFrame& f, bool& focused, std::uint32_t& run) {
    // A run of 3 reads its 0 and its 3 on the first poll and leaves `run` at 2; the next two polls
    // only count down and read nothing. The caller therefore has to keep `f` and `run` from call
    // to call.
    if (run > 0) {
        --run;
    } else if (const std::uint8_t groups = in.ReadUInt8(); groups != 0) {
        ReadGroups(groups, in, f, focused);
        return;
    } else {
        run = in.Read7BitLength();
        // A run counts the poll being read, so it is at least 1; from 0 the decrement below would
        // wrap to 4294967295.
        if (run == 0) throw eng::BinaryReadError("a run of no polls");
        --run;
    }
    // A poll the same as the one before.
}

// Every record read through: exactly `polls` of them, nothing after.
void CheckFrames(const RecordedFrames& r) {
    eng::BinaryReader in(r.bytes);
    InputFrame f;
    bool focused = true;
    std::uint32_t run = 0;
    for (std::uint32_t i = 0; i < r.polls; ++i) ReadPoll(in, f, focused, run);
    // With 4 polls, one record and then a run of 5, the loop ends with `run` at 2: the records
    // hold more polls than the list says.
    if (run != 0) throw eng::BinaryReadError("a run of polls goes past the last");
    if (!in.AtEnd()) throw eng::BinaryReadError("bytes after the last recorded poll");
}

}  // namespace

// `inner` is held by reference and must outlive this source.
FrameRecordingSource::FrameRecordingSource(eng::InputSource& inner) : inner_(inner) { bytes_.reserve(kReservedBytes); }

void FrameRecordingSource::Poll(InputFrame& frame) {
    inner_.Poll(frame);
    // Asked after the inner poll, so a focus change made during it is recorded with the same poll.
    const bool focused = eng::Application::isFocused();
    const std::uint8_t groups = Changed(frame, focused, last_, focused_);
    ++polls_;
    // last_ needs no update, since nothing compared has changed. Even the first poll can start a
    // run, when it matches the empty, focused frame.
    if (groups == 0) {
        ++run_;
        return;
    }
    eng::BinaryWriter out(bytes_);
    // The open run came before this change, so it is written first; the other way round the replay
    // would apply the change too early.
    if (run_ > 0) WriteRun(run_, out);
    run_ = 0;
    WriteGroups(groups, frame, focused, out);
    last_ = frame;
    focused_ = focused;
}

// Closes the open run in the copy alone. bytes_ and run_ stay as they are, so recording can go on,
// and a later call writes the same run with its longer count.
RecordedFrames FrameRecordingSource::Recorded() const {
    RecordedFrames r;
    r.polls = polls_;
    r.bytes = bytes_;
    eng::BinaryWriter out(r.bytes);
    if (run_ > 0) WriteRun(run_, out);
    return r;
}

// `frames.bytes` must not be `bytes` itself, as a vector cannot insert a range of its own.
void WriteRecordedFrames(const RecordedFrames& frames, std::vector<std::uint8_t>& bytes) {
    eng::BinaryWriter out(bytes);
    out.Write7BitLength(frames.polls);
    out.Write7BitLength(static_cast<std::uint32_t>(frames.bytes.size()));
    bytes.insert(bytes.end(), frames.bytes.begin(), frames.bytes.end());
}

RecordedFrames ReadRecordedFrames(eng::BinaryReader& in, std::uint32_t limit) {
    RecordedFrames r;
    // The byte count cannot bound this one: a run of a few bytes may claim millions of polls, each
    // a turn of the loop in CheckFrames.
    r.polls = Count(in, limit, "polls");
    const std::uint32_t size = in.Read7BitLength();
    // Held against what is left before the resize, so a wrong size cannot ask for memory the input
    // could not fill.
    if (size > in.Remaining()) throw eng::BinaryReadError("the recorded polls end early");
    r.bytes.resize(size);
    for (std::uint8_t& b : r.bytes) b = in.ReadUInt8();
    CheckFrames(r);
    return r;
}

// Keeps its own copy, so the caller's list may go away. in_ is built on bytes_, which must stay
// declared before it, as members are set up in that order.
FrameReplaySource::FrameReplaySource(const RecordedFrames& frames)
    : bytes_(frames.bytes), in_(bytes_), left_(frames.polls) {
    CheckFrames(frames);
}

bool FrameReplaySource::ReportedScreen(eng::ScreenMetrics& screen) const {
    // The first poll's screen, as the recording's source reported it.
    eng::BinaryReader in(bytes_);
    // The reader, frame and run are local, so asking for the screen does not move the replay on.
    InputFrame f;
    bool focused = true;
    std::uint32_t run = 0;
    try {
        if (left_ > 0) ReadPoll(in, f, focused, run);
    } catch (const eng::BinaryReadError&) { return false; }
    screen = {f.screenWidth, f.screenHeight, f.windowWidth, f.windowHeight};
    return true;
}

void FrameReplaySource::Poll(InputFrame& frame) {
    const bool wasFocused = focused_;
    if (left_ > 0) {
        --left_;
        ReadPoll(in_, last_, focused_, run_);
    } else {
        // Past the recording: held state stays, edges and text are of no poll.
        last_.mousePressed = {};
        last_.mouseReleased = {};
        last_.mouseScrollDelta = {};
        last_.keysPressed.reset();
        last_.keysReleased.reset();
        last_.textLength = 0;
    }
    frame = last_;
    // Sent only when this poll changed the focus, and after the frame is filled. Past the
    // recording focused_ no longer changes, so nothing more is sent.
    if (focused_ != wasFocused) eng::Application::NotifyFocus(focused_);
}

}  // namespace ba
