/*
 * Works out the size a label is drawn at, the style its runs start from and the space it wants.
 * All three go through shownFontSize, so layout and drawing use the same best-fit size. The
 * measurer and the buffer for stripped text live in UiState and are shared by labels, while each
 * label keeps its own last best-fit answer.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <string>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_state.h"

namespace eng {
namespace {

// Ignores the style and takes the widest line: "ab\ncde" at size 10 measures 16.5 by 24. Empty
// text has no height at all.
class EstimateMeasurer final : public TextMeasurer {
public:
    Vec2 Measure(std::string_view plain, int fontSize, FontStyle) const override {
        if (plain.empty()) return {};
        int lines = 1, column = 0, widest = 0;
        for (unsigned char c : plain) {
            if (c == '\n') {
                ++lines;
                column = 0;
                continue;
            }
            if ((c & 0xC0) == 0x80) continue;  // continuation byte: same character
            widest = std::max(widest, ++column);
        }
        return {static_cast<float>(widest) * 0.55f * static_cast<float>(fontSize),
                static_cast<float>(lines) * 1.2f * static_cast<float>(fontSize)};
    }
};

const EstimateMeasurer g_estimate;  // immutable, shared by every engine

}  // namespace

const TextMeasurer& DefaultTextMeasurer() { return g_estimate; }

// The kept best fit needs no reset here, since shownFontSize compares the size it was made for.
void Text::SetFontSize(int size) { fontSize_ = std::clamp(size, 1, 1000); }

namespace {
// The text without its tags, in the engine's scratch buffer (which keeps its capacity).
std::string_view Plain(const std::string& text, bool richText) {
    if (!richText) return text;
    // The returned view points into this shared buffer, so the next call with rich text on
    // overwrites it.
    std::string& plain = UiState::Get().plainText;
    // Removing tags never lengthens the text, so its full size is always enough room.
    plain.resize(text.size());
    const std::size_t n = RichText::StripTags(text, plain.data(), plain.size());
    return std::string_view(plain.data(), std::min(n, plain.size()));
}
}  // namespace

int Text::shownFontSize() const {
    if (bestFitMin_ <= 0 || text_.empty()) return fontSize_;
    const float width = rectTransform().rect().width;
    const TextMeasurer* measure = UiState::Get().measurer;
    // The setters store -1 in fitFor_, which no clamped font size can equal, so that forces a new
    // measurement.
    if (fitFor_ == fontSize_ && fitWidth_ == width && fitMeasurer_ == measure && fitText_ == text_) return fitSize_;
    const std::string_view plain = Plain(text_, richText_);
    int size = fontSize_;
    float wide = measure->Measure(plain, size, fontStyle_).x;
    // At size 20, a text 160 wide in a width of 100 gives 12.5, cut to 12. The loop stops at the
    // minimum even if the text is still too wide.
    if (wide > width && wide > 0) {
        // Width grows about in proportion to the size: one guess, then steps down.
        size = std::max(bestFitMin_, std::min(size, static_cast<int>(static_cast<float>(size) * width / wide)));
        while (size > bestFitMin_ && measure->Measure(plain, size, fontStyle_).x > width) --size;
    }
    fitText_ = text_;
    fitFor_ = fontSize_;
    fitWidth_ = width;
    fitMeasurer_ = measure;
    fitSize_ = size;
    return size;
}

TextStyle Text::baseStyle() const {
    TextStyle s;
    s.color = color_;
    s.size = shownFontSize();
    // One enum value becomes two flags, so a tag can add bold to an italic label.
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    return s;
}

Vec2 Text::preferredSize() const {
    // Must come before Plain below, because best fit may refill the same buffer.
    const int shown = shownFontSize();
    const TextMeasurer* measure = UiState::Get().measurer;
    if (!richText_) return measure->Measure(text_, shown, fontStyle_);
    Vec2 size = measure->Measure(Plain(text_, true), shown, fontStyle_);
    if (lineSpacing_ > 0) size.y *= lineSpacing_;
    return size;
}

void Text::SetMeasurer(const TextMeasurer* measurer) { UiState::Get().measurer = measurer ? measurer : &g_estimate; }
const TextMeasurer& Text::measurer() { return *UiState::Get().measurer; }

}  // namespace eng
