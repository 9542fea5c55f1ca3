#pragma once
// The compact form of a replay's touches. Most polls report nothing, a held
// finger or one moved a little, so each touch is a flags byte and only what
// cannot be foreseen from the touch before it.
// After a varint count of touches, one record for a touch or a run:
//   u8 flags      bits 0-2 phase; 3 same finger as the touch before; 4 same
//                 taps; 5 same position as this finger's last; 6 movement as
//                 foreseen (position minus this finger's last, none on Began);
//                 7 a run: touches of the same finger, phase and taps follow
//                 on the polls after it, each moved as foreseen
//   varint        polls since the touch before (the first: since poll 0)
//   [varint]      finger (zigzag), unless bit 3
//   [varint]      taps, unless bit 4
//   [2 x coord]   position, unless bit 5
//   [2 x f32]     movement, unless bit 6
//   [varint]      with bit 7: how many follow, then for each its position
//                 (2 x coord), or nothing when bit 5 says the run is held
// A coordinate is a varint: zigzag of the difference of its float's bits
// from the expected one (the finger's last, moved as it last moved and
// turning as it last turned: a drag goes on as it went; 0 for a new
// finger), shifted left one, or 1 and then the f32 itself
// when that difference does not fit. Every float comes back bit for bit.
#include <cstdint>
#include <vector>

#include "engine/io/binary_reader.h"
#include "engine/io/binary_writer.h"
#include "platform/replay/replay_input.h"

namespace ba {

void EncodeTouches(const std::vector<RecordedTouch>& touches, eng::BinaryWriter& out);
// Throws eng::BinaryReadError on bytes that are no such list (a count past
// `limit` touches included).
std::vector<RecordedTouch> DecodeTouches(eng::BinaryReader& in, std::size_t limit);

}  // namespace ba
