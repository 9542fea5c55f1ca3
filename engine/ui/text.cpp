#include "engine/ui/text.h"

#include <algorithm>
#include <string>

#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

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

const EstimateMeasurer g_estimate;
const TextMeasurer* g_measurer = &g_estimate;

}  // namespace

void Text::SetFontSize(int size) { fontSize_ = std::clamp(size, 1, 1000); }

namespace {
// The text without its tags, in a scratch buffer that keeps its capacity (main thread).
std::string_view Plain(const std::string& text, bool richText) {
    static std::string plain;
    if (!richText) return text;
    plain.resize(text.size());
    const std::size_t n = RichText::StripTags(text, plain.data(), plain.size());
    return std::string_view(plain.data(), std::min(n, plain.size()));
}
}  // namespace

int Text::shownFontSize() const {
    if (bestFitMin_ <= 0 || text_.empty()) return fontSize_;
    const float width = rectTransform().rect().width;
    if (fitFor_ == fontSize_ && fitWidth_ == width && fitMeasurer_ == g_measurer && fitText_ == text_) return fitSize_;
    const std::string_view plain = Plain(text_, richText_);
    int size = fontSize_;
    float wide = g_measurer->Measure(plain, size, fontStyle_).x;
    if (wide > width && wide > 0) {
        // Width grows about in proportion to the size: one guess, then steps down.
        size = std::max(bestFitMin_, std::min(size, static_cast<int>(static_cast<float>(size) * width / wide)));
        while (size > bestFitMin_ && g_measurer->Measure(plain, size, fontStyle_).x > width) --size;
    }
    fitText_ = text_;
    fitFor_ = fontSize_;
    fitWidth_ = width;
    fitMeasurer_ = g_measurer;
    fitSize_ = size;
    return size;
}

TextStyle Text::baseStyle() const {
    TextStyle s;
    s.color = color_;
    s.size = shownFontSize();
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    return s;
}

Vec2 Text::preferredSize() const {
    const int shown = shownFontSize();
    if (!richText_) return g_measurer->Measure(text_, shown, fontStyle_);
    Vec2 size = g_measurer->Measure(Plain(text_, true), shown, fontStyle_);
    if (lineSpacing_ > 0) size.y *= lineSpacing_;
    return size;
}

void Text::SetMeasurer(const TextMeasurer* measurer) { g_measurer = measurer ? measurer : &g_estimate; }
const TextMeasurer& Text::measurer() { return *g_measurer; }

}  // namespace eng
