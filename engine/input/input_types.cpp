#include "engine/input/input_types.h"

#include <cstring>

#include "engine/core/utf.h"

namespace eng {

void InputFrame::AppendText(const char* utf8, int length) {
    if (!utf8 || length <= 0) return;
    const int room = kMaxTextPerFrame - textLength;
    if (room <= 0) return;
    // Cut between two characters: never keep half of a multi-byte sequence.
    length = static_cast<int>(Utf::FitBytes({utf8, static_cast<std::size_t>(length)}, static_cast<std::size_t>(room)));
    if (length <= 0) return;
    std::memcpy(text.data() + textLength, utf8, static_cast<std::size_t>(length));
    textLength += length;
}

}  // namespace eng
