#pragma once
// A one-line text entry. A click focuses it (and raises onSelect); while
// focused it takes the text typed on the keyboard each frame
// (Input::inputString): printable characters are appended, '\b' removes the
// last character, '\n' or '\r' or the Escape key end the edit (onEndEdit).
// Clicking elsewhere also ends the edit. While focused, a caret blinks after
// the text (a thin bar in the label's colour, made on the first focus).
//
// The text is limited to characterLimit UTF-16 units (0: no limit), cut
// between whole characters, and, for the number content types, to the
// characters of a number: integers take digits and a leading '-', decimals
// also one '.'. Control characters are dropped; malformed UTF-8 is kept as
// U+FFFD, counted as the name check counts it (engine/core/utf.h). Text set
// by code is filtered the same way.
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace eng {

class Text;
class Graphic;
class Image;

class InputField final : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    // Raised with the new text whenever it changes (typing or SetText).
    Event<const std::string&> onValueChanged;
    // Raised with the text when an edit ends (submit, Escape, focus lost).
    Event<const std::string&> onEndEdit;
    // Raised when a click focuses the field.
    Event<> onSelect;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t);  // raises onValueChanged when it changed
    void SetTextWithoutNotify(std::string_view t);

    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);  // < 0 taken as 0; trims the current text
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);  // re-filters the current text
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // The label showing the text, and the graphic shown while it is empty.
    Text* textComponent() const;
    void SetTextComponent(Text* label);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    void ActivateInputField();    // focus (and select) it
    void DeactivateInputField();  // end the edit (onEndEdit) when focused

    // Applies typed UTF-8 as if typed while focused (Update does this with Input::inputString()).
    void ProcessTyped(std::string_view utf8);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Filters t by content type and limit into out.
    void Filter(std::string_view t, std::string& out) const;
    void Assign(std::string_view t, bool notify);
    void UpdateLabel();
    // Shows, places and blinks the caret while focused; hides it otherwise.
    void UpdateCaret();

    std::string text_;
    std::string scratch_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool readOnly_ = false;
    bool focused_ = false;
    Ref<Text> label_;
    Ref<Graphic> placeholder_;
    Ref<Image> caret_;
    double caretSince_ = 0;  // unscaled time the caret last started blinking
};

}  // namespace eng
