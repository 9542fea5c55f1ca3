#include "engine/input/input_types.h"

#include <cstring>

namespace eng {

void InputFrame::AppendText(const char* utf8, int length) {
    if (!utf8 || length <= 0) return;
    int room = kMaxTextPerFrame - textLength;
    if (length > room) {
        // Cut at a character boundary: never keep half of a multi-byte sequence.
        length = room;
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
    }
    if (length <= 0) return;
    std::memcpy(text.data() + textLength, utf8, static_cast<std::size_t>(length));
    textLength += length;
}

}  // namespace eng
