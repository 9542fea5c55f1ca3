/*
 * Checks that a list of recorded touches survives being packed into bytes and unpacked again, and
 * that bytes which are no such list end in an exception. At, Drag and Encoded build the input:
 * single touches, a whole drag, and the packed form of either. The first test decodes what was
 * encoded, compares it field by field and then bounds the packed size; the second feeds broken
 * bytes to DecodeTouches.
 */
#include "platform/replay/replay_touches.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace ba::test {
namespace {

using eng::TouchPhase;

RecordedTouch At(std::uint32_t frame, int finger, TouchPhase phase, eng::Vec2 at, eng::Vec2 moved = {}, int taps = 1) {
    RecordedTouch r;
    r.frame = frame;
    r.touch.fingerId = finger;
    r.touch.phase = phase;
    r.touch.position = at;
    r.touch.deltaPosition = moved;
    r.touch.tapCount = taps;
    return r;
}

std::vector<std::uint8_t> Encoded(const std::vector<RecordedTouch>& touches) {
    std::vector<std::uint8_t> bytes;
    eng::BinaryWriter out(bytes);
    EncodeTouches(touches, out);
    return bytes;
}

// Plain == would not do: a NaN differs from itself, and -0.0 equals 0.0 although their bits
// differ.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A drag as the scripted source reports it: each movement is the position
// less the last one.
std::vector<RecordedTouch> Drag(std::uint32_t from, int polls, eng::Vec2 start, eng::Vec2 step) {
    // The result has polls + 1 touches on consecutive frames. With from 5 and polls 300 the drag
    // begins at frame 5, moves on frames 6 to 304 and ends at 305, which makes 301 touches.
    std::vector<RecordedTouch> t{At(from, 0, TouchPhase::Began, start)};
    eng::Vec2 at = start;
    for (int i = 1; i < polls; ++i) {
        // The sine varies the x step in size and sign, so the drag is no run of equal movements;
        // the y step stays the same.
        const eng::Vec2 next{at.x + step.x * std::sin(static_cast<float>(i)), at.y + step.y};
        t.push_back(At(from + static_cast<std::uint32_t>(i), 0, TouchPhase::Moved, next, next - at));
        at = next;
    }
    t.push_back(At(from + static_cast<std::uint32_t>(polls), 0, TouchPhase::Ended, at));
    return t;
}

TEST(ReplayTouches, EveryTouchComesBackBitForBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<RecordedTouch> twoFingers;
    for (std::uint32_t f = 0; f < 20; ++f) {
        twoFingers.push_back(At(f, 3, f ? TouchPhase::Moved : TouchPhase::Began, {100.0f + f, 50}, {f ? 1.0f : 0, 0}));
        twoFingers.push_back(At(f, -7, f ? TouchPhase::Stationary : TouchPhase::Began, {300, 600}));
    }
    std::vector<RecordedTouch> held{At(0, 0, TouchPhase::Began, {10, 10})};
    for (std::uint32_t f = 1; f < 500; ++f) held.push_back(At(f, 0, TouchPhase::Stationary, {10, 10}));
    // In the case of movements no source would foresee, the last touch goes from x 1 to x 5 with a
    // movement of 0. A decoder that worked movements out from positions would fail there; the
    // recorded value has to come back.
    const struct {
        const char* what;
        std::vector<RecordedTouch> touches;
    } cases[] = {
        {"nothing", {}},
        {"a tap after a long wait",
         {At(90000, 0, TouchPhase::Began, {540, 960}), At(90001, 0, TouchPhase::Ended, {540, 960})}},
        {"a drag", Drag(5, 300, {512.25f, 1000.0f}, {7.3f, -3.1f})},
        {"a finger held", held},
        {"two fingers at once", twoFingers},
        {"movements no source would foresee",
         {At(0, 0, TouchPhase::Began, {1, 2}, {9, 9}), At(1, 0, TouchPhase::Moved, {1, 2}, {-0.0f, 0}),
          At(2, 0, TouchPhase::Moved, {5, 2}, {0, 0})}},
        {"odd numbers",
         {At(0, 0, TouchPhase::Began, {nan, -inf}), At(1, 0, TouchPhase::Moved, {1e30f, -1e-30f}),
          At(2, 0, TouchPhase::Canceled, {-0.0f, 0}, {nan, 0}, 2)}},
        {"taps and fingers that change",
         {At(0, 100000, TouchPhase::Began, {1, 1}, {}, 3), At(0, 2, TouchPhase::Began, {2, 2}, {}, 0),
          At(1, 100000, TouchPhase::Ended, {1, 1}, {}, 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = Encoded(c.touches);
        eng::BinaryReader in(bytes);
        const std::vector<RecordedTouch> back = DecodeTouches(in, 1'000'000);
        // Leftover bytes would mean that writer and reader disagree on the length, even if the
        // touches came out right.
        EXPECT_TRUE(in.AtEnd());
        ASSERT_EQ(back.size(), c.touches.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(i);
            const eng::Touch& a = c.touches[i].touch;
            const eng::Touch& b = back[i].touch;
            EXPECT_EQ(back[i].frame, c.touches[i].frame);
            EXPECT_EQ(b.fingerId, a.fingerId);
            EXPECT_EQ(b.phase, a.phase);
            EXPECT_EQ(b.tapCount, a.tapCount);
            EXPECT_TRUE(SameBits(b.position.x, a.position.x) && SameBits(b.position.y, a.position.y));
            EXPECT_TRUE(SameBits(b.deltaPosition.x, a.deltaPosition.x) &&
                        SameBits(b.deltaPosition.y, a.deltaPosition.y));
        }
    }
    // What the form is for: a held finger costs next to nothing, a drag a few bytes a poll.
    EXPECT_LT(Encoded(held).size(), 24u) << "500 polls";
    // The 301 touches must take less than 1800 bytes, so just under 6 for each.
    EXPECT_LT(Encoded(Drag(0, 300, {512.25f, 1000.0f}, {7.3f, -3.1f})).size(), 300u * 6);
}

TEST(ReplayTouches, BytesThatAreNoTouchesAreRefused) {
    // This drag has 51 touches: over the limit of 10 in one case but under 100 in the other, so
    // the half-length copy is refused for its missing end and not for its count.
    std::vector<std::uint8_t> drag = Encoded(Drag(0, 50, {100, 100}, {3, 3}));
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t limit;
    } cases[] = {
        {"no count", {}, 100},
        {"more touches than allowed", drag, 10},
        {"cut short", {drag.begin(), drag.begin() + static_cast<long>(drag.size() / 2)}, 100},
        {"a phase of none", {1, 0x07, 0}, 100},
        {"a finger held before it was anywhere", {1, 0x20 | 0x18 | 0x02, 0}, 100},
        {"a run past the count", {2, 0x80 | 0x40 | 0x18 | 0x01, 0, 0, 0, 5}, 100},
        {"a coordinate of no form", {1, 0x40 | 0x18, 0, 3, 0}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::BinaryReader in(c.bytes);
        // A normal return, or an exception of an unrelated type, fails the case.
        EXPECT_THROW(DecodeTouches(in, c.limit), eng::BinaryReadError);
    }
}

}  // namespace
}  // namespace ba::test
