/*
 * Packs recorded touches into a byte stream and rebuilds them bit for bit. Encoder and decoder
 * each keep a LastPositions and update it touch by touch in the same order, so both reach the same
 * expected values and only what differs from them is stored. Predictions are always taken before
 * the table learns the current touch. A change to the prediction arithmetic, the field order or
 * the moment of an update must therefore be made on both sides, and it makes streams already
 * written unreadable.
 */
#include "platform/replay/replay_touches.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace ba {

namespace {

// The phase shares its byte with five flags, so it has to fit the low three bits.
enum Flag : std::uint8_t {
    kPhaseBits = 0x07,
    kSameFinger = 0x08,
    kSameTaps = 0x10,
    kSamePosition = 0x20,
    kForeseenMove = 0x40,
    kRun = 0x80,
};

// Floats are compared and subtracted as bits: 0.0 and -0.0 count as different, and a NaN equals
// one with the same bits, which == would get wrong for an exact round trip.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
bool Same(eng::Vec2 a, eng::Vec2 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y); }
// Folds the sign into the lowest bit so that small differences either way give short varints: 0,
// -1, 1, -2 become 0, 1, 2, 3.
std::uint32_t Zigzag(std::int32_t v) {
    return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(-static_cast<std::int32_t>(v < 0));
}
std::int32_t Unzigzag(std::uint32_t v) { return static_cast<std::int32_t>(v >> 1) ^ -static_cast<std::int32_t>(v & 1); }

// Where each finger was last reported and how far it had moved: what the
// next touch of it is told from.
class LastPositions {
public:
    struct Finger {
        int id = 0;
        eng::Vec2 at, moved, movedBefore;
    };
    // The pointer leads into the vector: Set may overwrite the entry or move the storage, so use
    // it before the next Set.
    const Finger* Find(int finger) const {
        for (const Finger& f : fingers_)
            if (f.id == finger) return &f;
        return nullptr;
    }
    void Set(const eng::Touch& t) {
        for (Finger& f : fingers_)
            if (f.id == t.fingerId) {
                // The right side is built before the assignment, so f.moved is still the previous
                // movement here and becomes movedBefore.
                f = {t.fingerId, t.position, t.deltaPosition, f.moved};
                return;
            }
        fingers_.push_back({t.fingerId, t.position, t.deltaPosition, {}});
    }
    // A drag mostly goes on as it went: the last position plus the last
    // movement and its last change.
    eng::Vec2 Expected(int finger) const {
        const Finger* f = Find(finger);
        // With a last position of 110, a last movement of 10 and 8 before that, 110 + 10 + 2 = 122
        // is expected. Float rounding depends on the order of these operations, so regrouping them
        // changes the result.
        return f ? f->at + f->moved + (f->moved - f->movedBefore) : eng::Vec2{};
    }
    eng::Vec2 Foreseen(const eng::Touch& t) const {
        const Finger* f = Find(t.fingerId);
        // Needs t's phase and position already filled in, and must run before Set(t), or the
        // position would be subtracted from itself.
        if (t.phase == eng::TouchPhase::Began || !f) return {};
        return t.position - f->at;
    }

private:
    std::vector<Finger> fingers_;
};

// A coordinate's bits told from the last one's; a difference that does not
// fit a length-sized varint is written whole.
constexpr std::uint32_t kWholeCoordinate = 1;
void WriteCoordinate(eng::BinaryWriter& out, float v, float last) {
    // The unsigned subtraction wraps instead of overflowing, and the reader's addition wraps back.
    // Neighbouring floats of one sign differ by 1 in their bits: a step from 1.0f to the next
    // float up gives 1, zigzag 2, written as 4.
    const auto diff = static_cast<std::int32_t>(Bits(v) - Bits(last));
    const std::uint32_t z = Zigzag(diff);
    if (z < (1u << 30)) {
        out.Write7BitLength(z << 1);
    } else {
        // A shifted difference is even, so the odd 1 cannot be mistaken for one.
        out.Write7BitLength(kWholeCoordinate);
        out.WriteSingle(v);
    }
}
float ReadCoordinate(eng::BinaryReader& in, float last) {
    const std::uint32_t v = in.Read7BitLength();
    if (v == kWholeCoordinate) return in.ReadSingle();
    if (v & 1) throw eng::BinaryReadError("a coordinate of no known form");
    return std::bit_cast<float>(Bits(last) + static_cast<std::uint32_t>(Unzigzag(v >> 1)));
}

// Whether `next` goes on from `t` on the following poll: the same finger,
// phase and taps, moved as foreseen, and held still when `t`'s run is.
bool GoesOn(const RecordedTouch& t, const RecordedTouch& next, bool held) {
    const eng::Touch& a = t.touch;
    const eng::Touch& b = next.touch;
    // The decoder computes a run's movements with Foreseen instead of reading them, so a touch may
    // join only if its movement equals that result exactly. Began is kept out because Foreseen
    // gives no movement for it.
    return next.frame == t.frame + 1 && b.phase != eng::TouchPhase::Began && b.fingerId == a.fingerId &&
           b.phase == a.phase && b.tapCount == a.tapCount && Same(b.deltaPosition, b.position - a.position) &&
           (!held || Same(b.position, a.position));
}

void WritePosition(eng::BinaryWriter& out, eng::Vec2 at, eng::Vec2 expected) {
    WriteCoordinate(out, at.x, expected.x);
    WriteCoordinate(out, at.y, expected.y);
}
eng::Vec2 ReadPosition(eng::BinaryReader& in, eng::Vec2 expected) {
    // x is read in a statement of its own so that it leaves the stream before y, the order
    // WritePosition uses.
    const float x = ReadCoordinate(in, expected.x);
    return {x, ReadCoordinate(in, expected.y)};
}

}  // namespace

void EncodeTouches(const std::vector<RecordedTouch>& touches, eng::BinaryWriter& out) {
    out.Write7BitLength(static_cast<std::uint32_t>(touches.size()));
    LastPositions last;
    eng::Touch before;  // finger 0, one tap
    std::uint32_t frame = 0;
    for (std::size_t i = 0; i < touches.size();) {
        const RecordedTouch& r = touches[i];
        const eng::Touch& t = r.touch;
        const LastPositions::Finger* lastAt = last.Find(t.fingerId);
        // Decided by the first touch, this holds for the whole run: a held run takes in only
        // touches at the same position, while a moving one stores a position for each touch, even
        // one that stands still.
        const bool held = lastAt && Same(t.position, lastAt->at);
        // Counts the touches after the first. One finger dragged on polls 10, 11, 12 and 14 can
        // give a record with run 2, then a new record with a gap of 14 - 12 = 2.
        std::size_t run = 0;
        while (i + run + 1 < touches.size() && GoesOn(touches[i + run], touches[i + run + 1], held)) ++run;
        std::uint8_t flags = static_cast<std::uint8_t>(t.phase) & kPhaseBits;
        if (t.fingerId == before.fingerId) flags |= kSameFinger;
        if (t.tapCount == before.tapCount) flags |= kSameTaps;
        if (held) flags |= kSamePosition;
        if (Same(t.deltaPosition, last.Foreseen(t))) flags |= kForeseenMove;
        if (run > 0) flags |= kRun;
        out.WriteUInt8(flags);
        // Touches must come in poll order, since the difference is unsigned. Two fingers on one
        // poll give a gap of 0.
        out.Write7BitLength(r.frame - frame);
        if (!(flags & kSameFinger)) out.Write7BitLength(Zigzag(t.fingerId));
        if (!(flags & kSameTaps)) out.Write7BitLength(Zigzag(t.tapCount));
        if (!held) WritePosition(out, t.position, last.Expected(t.fingerId));
        if (!(flags & kForeseenMove)) {
            out.WriteSingle(t.deltaPosition.x);
            out.WriteSingle(t.deltaPosition.y);
        }
        // Only now, because the flags and the position above were told from the finger's previous
        // state.
        last.Set(t);
        if (run > 0) {
            out.Write7BitLength(static_cast<std::uint32_t>(run));
            for (std::size_t k = 1; k <= run; ++k) {
                const eng::Touch& next = touches[i + k].touch;
                if (!held) WritePosition(out, next.position, last.Expected(next.fingerId));
                last.Set(next);
            }
        }
        // The first touch can stand for the whole run, as only its finger and taps are looked at
        // and a run shares both. The frame, however, must be that of the run's last touch.
        before = t;
        frame = touches[i + run].frame;
        i += run + 1;
    }
}

std::vector<RecordedTouch> DecodeTouches(eng::BinaryReader& in, std::size_t limit) {
    const std::uint32_t count = in.Read7BitLength();
    if (count > limit) throw eng::BinaryReadError("more touches than a match can hold");
    std::vector<RecordedTouch> touches;
    // A count is only a claim until the touches are read: held runs make
    // many of few bytes, so storage grows with what is there.
    touches.reserve(std::min<std::size_t>(count, 1u << 16));
    LastPositions last;
    eng::Touch before;
    std::uint32_t frame = 0;
    while (touches.size() < count) {
        const std::uint8_t flags = in.ReadUInt8();
        const std::uint8_t phase = flags & kPhaseBits;
        if (phase > static_cast<std::uint8_t>(eng::TouchPhase::Canceled))
            throw eng::BinaryReadError("a touch of no known phase");
        const std::uint32_t gap = in.Read7BitLength();
        // Checked before the addition, which would otherwise wrap round to an early poll.
        if (gap > UINT32_MAX - frame) throw eng::BinaryReadError("a touch past the last poll there can be");
        frame += gap;
        eng::Touch t;
        t.phase = static_cast<eng::TouchPhase>(phase);
        t.fingerId = flags & kSameFinger ? before.fingerId : Unzigzag(in.Read7BitLength());
        t.tapCount = flags & kSameTaps ? before.tapCount : Unzigzag(in.Read7BitLength());
        const LastPositions::Finger* lastAt = last.Find(t.fingerId);
        const bool held = flags & kSamePosition;
        // Without an earlier touch of this finger there is no position to repeat, and lastAt would
        // be null below.
        if (held && !lastAt) throw eng::BinaryReadError("a finger held where it never was");
        // The position comes before the movement because Foreseen subtracts the finger's last
        // position from it.
        t.position = held ? lastAt->at : ReadPosition(in, last.Expected(t.fingerId));
        if (flags & kForeseenMove) {
            t.deltaPosition = last.Foreseen(t);
        } else {
            t.deltaPosition.x = in.ReadSingle();
            t.deltaPosition.y = in.ReadSingle();
        }
        touches.push_back({frame, t});
        last.Set(t);
        before = t;
        if (!(flags & kRun)) continue;
        const std::uint32_t run = in.Read7BitLength();
        // The touch just stored is already counted: with a count of 5 and 3 stored, a run may add
        // at most 2. The second test keeps ++frame from wrapping.
        if (run > count - touches.size() || run > UINT32_MAX - frame || t.phase == eng::TouchPhase::Began)
            throw eng::BinaryReadError("a run of touches past the last one");
        for (std::uint32_t k = 0; k < run; ++k) {
            eng::Touch next = t;
            // Expected is asked anew each time round, as the Set below has moved the finger on,
            // just as in the encoder.
            next.position = held ? t.position : ReadPosition(in, last.Expected(t.fingerId));
            next.deltaPosition = last.Foreseen(next);
            touches.push_back({++frame, next});
            last.Set(next);
        }
    }
    return touches;
}

}  // namespace ba
