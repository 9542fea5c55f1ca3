#pragma once
// A text label. The string keeps its rich-text tags (see rich_text.h); the
// renderer splits it into styled runs. Not a raycast target unless asked.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Measures text for layout. The platform installs one that knows its font;
// the default estimates 0.55 em per character and 1.2 em per line.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size in canvas units of text (tags removed, '\n' breaks lines) at fontSize.
    virtual Vec2 Measure(std::string_view plainText, int fontSize, FontStyle style) const = 0;
};

class Text final : public Graphic {
public:
    Text() { raycastTarget_ = false; }

    const std::string& text() const { return text_; }
    // Keeps the string's capacity: rewriting a label of similar length allocates nothing.
    void SetText(std::string_view t) { text_.assign(t.data(), t.size()); }

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);  // clamped to [1, 1000]
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) {
        fontStyle_ = s;
        fitFor_ = -1;  // the kept best fit was measured in another style
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on) {
        richText_ = on;
        fitFor_ = -1;  // tags count as text or not: measured again
    }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { lineSpacing_ = s; }

    // Best fit: a line wider than the rectangle is drawn smaller, down to
    // minSize, so that a long name stays on its plate. 0 turns it off.
    int bestFitMinSize() const { return bestFitMin_; }
    void SetBestFit(int minSize) {
        bestFitMin_ = std::max(0, minSize);
        fitFor_ = -1;  // the kept answer was bounded by the old minimum
    }
    // The size the text is drawn at: fontSize, or smaller under best fit.
    int shownFontSize() const;

    // The style a run starts from: colour, size and font style of the label.
    TextStyle baseStyle() const;
    // Calls fn(std::string_view run, const TextStyle&) for each styled run.
    template <class F>
    void ForEachRun(F&& fn) const {
        RichText::ForEachRun(text_, baseStyle(), fn, richText_);
    }

    // Size the text wants (tags removed), through the installed measurer.
    Vec2 preferredSize() const;

    // The current engine's measurer (not owned; must outlive its use there).
    static void SetMeasurer(const TextMeasurer* measurer);  // null: the default estimate
    static const TextMeasurer& measurer();

private:
    std::string text_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    float lineSpacing_ = 1;
    int bestFitMin_ = 0;
    // The last best-fit answer and what it was worked out for (rewritten
    // when the text, its size or its width change; the setters of style, rich
    // text and minimum drop it).
    mutable std::string fitText_;
    mutable int fitFor_ = -1, fitSize_ = 0;
    mutable float fitWidth_ = -1;
    mutable const TextMeasurer* fitMeasurer_ = nullptr;
};

}  // namespace eng
