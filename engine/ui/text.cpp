#include "engine/ui/text.h"

#include <algorithm>
#include <string>

#include "engine/ui/ui_state.h"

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

const EstimateMeasurer g_estimate;  // immutable, shared by every engine

}  // namespace

const TextMeasurer& DefaultTextMeasurer() { return g_estimate; }

void Text::SetFontSize(int size) { fontSize_ = std::clamp(size, 1, 1000); }

TextStyle Text::baseStyle() const {
    TextStyle s;
    s.color = color_;
    s.size = fontSize_;
    s.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    s.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    return s;
}

Vec2 Text::preferredSize() const {
    UiState& ui = UiState::Get();
    if (!richText_) return ui.measurer->Measure(text_, fontSize_, fontStyle_);
    // One scratch buffer per engine that keeps its capacity.
    std::string& plain = ui.plainText;
    plain.resize(text_.size());
    std::size_t n = RichText::StripTags(text_, plain.data(), plain.size());
    Vec2 size = ui.measurer->Measure(std::string_view(plain.data(), std::min(n, plain.size())), fontSize_, fontStyle_);
    if (lineSpacing_ > 0) size.y *= lineSpacing_;
    return size;
}

void Text::SetMeasurer(const TextMeasurer* measurer) {
    UiState::Get().measurer = measurer ? measurer : &g_estimate;
}
const TextMeasurer& Text::measurer() { return *UiState::Get().measurer; }

}  // namespace eng
