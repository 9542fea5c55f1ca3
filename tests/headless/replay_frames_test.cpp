/*
 * Records the input polls of a made-up window session, writes them to bytes, reads them back and
 * replays them, expecting the same frames and focus changes at the same polls. PreparedSource
 * plays the window, the recorder wraps it and passes frames on, and the replay source is built
 * from what was read. Focus is not part of a frame: it travels through the global Application
 * state, so the order of polls and focus notices matters. The second test damages or cuts the
 * bytes and expects an error or a list that can still be played.
 */
#include "platform/replay/replay_frames.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/engine.h"
#include "engine/io/binary_writer.h"

namespace ba::test {
namespace {

using eng::InputFrame;
using eng::KeyCode;

// Hands out prepared polls and tells the application of a focus change
// where one is asked for, as the window does between its polls.
class PreparedSource final : public eng::InputSource {
public:
    struct Poll_ {
        InputFrame frame;
        bool focused = true;
    };
    explicit PreparedSource(std::vector<Poll_> polls) : polls_(std::move(polls)) {}
    void Poll(InputFrame& frame) override {
        // at() throws when more polls are asked for than were prepared, so a recorder that polls
        // its source twice would be noticed.
        const Poll_& p = polls_.at(next_++);
        // Only a change is reported, and it is reported during the poll, so the recorder can tie
        // it to this poll.
        if (p.focused != eng::Application::isFocused()) eng::Application::NotifyFocus(p.focused);
        frame = p.frame;
    }

private:
    std::vector<Poll_> polls_;
    std::size_t next_ = 0;
};

void Key(std::bitset<static_cast<std::size_t>(KeyCode::Count)>& keys, KeyCode k) {
    keys.set(static_cast<std::size_t>(k));
}

// A window session's worth of kinds: idle polls, a held finger, the mouse
// clicking and wheeling, keys held with their edges, text, a resize, the
// focus lost and back, and floats no arithmetic would give.
std::vector<PreparedSource::Poll_> Session() {
    // One frame is changed step by step and copied into the list. Held keys and touches therefore
    // carry over by themselves, while presses, releases, scrolling and text must be cleared by
    // hand after their poll. This makes 20 polls.
    std::vector<PreparedSource::Poll_> polls;
    InputFrame f;
    f.screenWidth = 607;
    f.screenHeight = 1080;
    f.windowWidth = 640;
    f.windowHeight = 1080;
    for (int i = 0; i < 5; ++i) polls.push_back({f});
    f.touchCount = 1;
    f.touches[0] = {.fingerId = 3, .position = {100.5f, 200.25f}, .phase = eng::TouchPhase::Began, .tapCount = 2};
    polls.push_back({f});
    f.touches[0].phase = eng::TouchPhase::Stationary;
    for (int i = 0; i < 3; ++i) polls.push_back({f});
    f.touches[0].phase = eng::TouchPhase::Moved;
    // The smallest denormal and negative zero are lost by rounding, flushing or a comparison with
    // ==, so they show whether the bits survive.
    f.touches[0].deltaPosition = {std::numeric_limits<float>::denorm_min(), -0.0f};
    polls.push_back({f});
    f.touchCount = 0;
    f.mousePosition = {10, 1070};
    f.mouseHeld[0] = true;
    f.mousePressed[0] = 1;
    f.mouseScrollDelta = {0, -3};
    polls.push_back({f});
    f.mousePressed[0] = 0;
    f.mouseReleased[0] = 1;
    f.mouseHeld[0] = false;
    f.mouseScrollDelta = {};
    polls.push_back({f});
    f.mouseReleased[0] = 0;
    Key(f.keysHeld, KeyCode::LeftShift);
    Key(f.keysPressed, KeyCode::LeftShift);
    // F12 is pressed but not held, as when a key goes down and up between two polls.
    Key(f.keysPressed, KeyCode::F12);
    // 5 is a count of bytes: the ë takes two in UTF-8.
    f.AppendText("Zoë\n", 5);
    polls.push_back({f});
    f.keysPressed.reset();
    // Only the length is reset; the old bytes stay in the buffer, so comparisons must stop at
    // textLength.
    f.textLength = 0;
    // Two polls without focus in a row: the loss is to be reported at the first and not again at
    // the second.
    polls.push_back({f, false});
    polls.push_back({f, false});
    Key(f.keysReleased, KeyCode::LeftShift);
    f.keysHeld.reset();
    f.screenWidth = 1080;
    f.windowWidth = 0;
    f.orientation = eng::ScreenOrientation::LandscapeLeft;
    f.dpi = 160;
    f.axisHorizontal = -1;
    polls.push_back({f, true});
    f.keysReleased.reset();
    for (int i = 0; i < 4; ++i) polls.push_back({f});
    return polls;
}

// Compares bits, as == would take -0.0 for 0.0 and would find a NaN unequal to itself.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The ASSERT lines leave only this function, not the test. They guard the loop over touches and
// the memcmp, which go by the count of one side.
void ExpectSame(const InputFrame& a, const InputFrame& b, std::size_t poll) {
    SCOPED_TRACE("poll " + std::to_string(poll));
    ASSERT_EQ(a.touchCount, b.touchCount);
    for (int i = 0; i < a.touchCount; ++i) {
        const eng::Touch &s = a.touches[static_cast<std::size_t>(i)], &t = b.touches[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.fingerId, t.fingerId);
        EXPECT_TRUE(Same(s.position.x, t.position.x) && Same(s.position.y, t.position.y));
        EXPECT_TRUE(Same(s.deltaPosition.x, t.deltaPosition.x) && Same(s.deltaPosition.y, t.deltaPosition.y));
        EXPECT_EQ(s.phase, t.phase);
        EXPECT_EQ(s.tapCount, t.tapCount);
    }
    EXPECT_EQ(a.mousePresent, b.mousePresent);
    EXPECT_TRUE(Same(a.mousePosition.x, b.mousePosition.x) && Same(a.mousePosition.y, b.mousePosition.y));
    EXPECT_EQ(a.mouseHeld, b.mouseHeld);
    EXPECT_EQ(a.mousePressed, b.mousePressed);
    EXPECT_EQ(a.mouseReleased, b.mouseReleased);
    EXPECT_TRUE(Same(a.mouseScrollDelta.y, b.mouseScrollDelta.y));
    EXPECT_EQ(a.keysHeld, b.keysHeld);
    EXPECT_EQ(a.keysPressed, b.keysPressed);
    EXPECT_EQ(a.keysReleased, b.keysReleased);
    ASSERT_EQ(a.textLength, b.textLength);
    EXPECT_EQ(std::memcmp(a.text.data(), b.text.data(), static_cast<std::size_t>(a.textLength)), 0);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.windowWidth, b.windowWidth);
    EXPECT_EQ(a.windowHeight, b.windowHeight);
    EXPECT_EQ(a.orientation, b.orientation);
    EXPECT_TRUE(Same(a.dpi, b.dpi));
    EXPECT_TRUE(Same(a.axisHorizontal, b.axisHorizontal));
}

std::vector<std::uint8_t> Written(const RecordedFrames& frames) {
    std::vector<std::uint8_t> bytes;
    WriteRecordedFrames(frames, bytes);
    return bytes;
}

// Bytes left after the list count as damage too, and raise the same error type as a failed read,
// so callers need to catch just one.
RecordedFrames Read(const std::vector<std::uint8_t>& bytes) {
    eng::BinaryReader in(bytes);
    RecordedFrames r = ReadRecordedFrames(in, 1'000'000);
    if (!in.AtEnd()) throw eng::BinaryReadError("left over");
    return r;
}

TEST(ReplayFrames, EveryPollAndFocusChangeComesBackAsRecorded) {
    eng::Engine engine;
    const auto polls = Session();
    PreparedSource window(polls);
    FrameRecordingSource recorder(window);
    std::vector<InputFrame> seen;
    InputFrame frame;
    for (std::size_t i = 0; i < polls.size(); ++i) {
        recorder.Poll(frame);
        // The frames the recorder handed on are the reference for the replay, not the prepared
        // ones.
        seen.push_back(frame);
    }
    const RecordedFrames recorded = Read(Written(recorder.Recorded()));
    EXPECT_EQ(recorded.polls, polls.size());
    // Idle and held polls cost a run, not a frame each.
    EXPECT_LT(recorded.bytes.size(), 300u) << recorded.bytes.size();

    // Sets the shared focus state to what it was before the first recorded poll, so the replay has
    // to cause the changes itself.
    eng::Application::NotifyFocus(true);
    FrameReplaySource replay(recorded);
    eng::ScreenMetrics screen;
    // Asked before the first poll: the answer is the screen of the first recorded frame, 607 wide,
    // not the 1080 it is resized to later.
    ASSERT_TRUE(replay.ReportedScreen(screen));
    EXPECT_EQ(screen, (eng::ScreenMetrics{607, 1080, 640, 1080}));
    InputFrame played;
    for (std::size_t i = 0; i < polls.size(); ++i) {
        replay.Poll(played);
        ExpectSame(played, seen[i], i);
        EXPECT_EQ(eng::Application::isFocused(), polls[i].focused) << "poll " << i;
    }
    // Past the end: held state stays, no edge repeats.
    Key(played.keysPressed, KeyCode::A);
    // One poll more than was recorded. The A pressed in the passed frame was not in the recording,
    // so the source has to clear the edges itself; the screen width is kept from the last frame.
    replay.Poll(played);
    EXPECT_TRUE(played.keysPressed.none());
    EXPECT_EQ(played.screenWidth, 1080);
}

TEST(ReplayFrames, DamagedListsAreRefusedOrReadNeverPastTheirBytes) {
    eng::Engine engine;
    const auto polls = Session();
    PreparedSource window(polls);
    FrameRecordingSource recorder(window);
    InputFrame frame;
    for (std::size_t i = 0; i < polls.size(); ++i) recorder.Poll(frame);
    const std::vector<std::uint8_t> good = Written(recorder.Recorded());
    int refused = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The three masks turn the lowest bit, the highest bit and the whole byte, so small values
        // become slightly wrong as well as very large.
        for (std::uint8_t flip : {0x01, 0x80, 0xff}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] ^= flip;
            try {
                const RecordedFrames r = Read(bad);
                FrameReplaySource replay(r);  // what reads is played without a fault
                InputFrame f;
                // Two polls beyond the count that was read, since a damaged list must also end
                // properly.
                for (std::uint32_t p = 0; p < r.polls + 2; ++p) replay.Poll(f);
            } catch (const eng::BinaryReadError&) { ++refused; }
        }
    }
    // Not every flip can be refused: one inside a coordinate still gives a valid list, just with
    // another number in it.
    EXPECT_GT(refused, 0);
    // Starts with no bytes at all and ends one short of the full length; no such beginning may
    // pass for a whole list.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Read(shorter), eng::BinaryReadError) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace ba::test
