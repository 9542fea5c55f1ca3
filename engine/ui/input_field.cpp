/*
 * Keeps one line of filtered text in step with its label, placeholder and caret. Text set by code
 * and typed text both go through Assign, which filters into a scratch buffer, swaps it in,
 * refreshes the label and then raises the change event. Update feeds the frame's typed text in
 * while the field is focused. A line break, Escape, deselection or disabling ends the edit through
 * DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/utf.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace eng {
namespace {

// Removes the last character of s.
void PopCharacter(std::string& s) { s.erase(Utf::LastCharacterStart(s)); }

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

// The output is cleared before t is read, so t must not be a view of it. Filtering stops at the
// first character that would pass the limit: with limit 2, "a", a two-unit character and "b" give
// "a", not "ab".
void InputField::Filter(std::string_view t, std::string& out) const {
    out.clear();
    std::size_t units = 0;
    const auto limit = static_cast<std::size_t>(characterLimit_);
    for (std::size_t i = 0; i < t.size();) {
        const Utf::Decoded d = Utf::Decode(t, i);
        const std::string_view piece = t.substr(i, d.length);
        i += d.length;
        const char32_t cp = d.codePoint;
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are not text
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard: break;
            // The tests look at what was kept so far, not at the input position: "x-5" becomes
            // "-5", and as a decimal "1.2.3" becomes "1.23".
            case ContentType::IntegerNumber: ok = IsDigit(cp) || (cp == '-' && out.empty()); break;
            case ContentType::DecimalNumber:
                ok = IsDigit(cp) || (cp == '-' && out.empty()) || (cp == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(cp) || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
                break;
        }
        if (!ok) continue;
        const std::size_t add = Utf::Utf16Units(cp);
        if (limit > 0 && units + add > limit) break;  // whole characters only
        units += add;
        // Malformed bytes are kept as U+FFFD: they count as the name check counts them.
        if (d.valid) out.append(piece);
        else Utf::AppendUtf8(out, cp);
    }
}

void InputField::Assign(std::string_view t, bool notify) {
    Filter(t, scratch_);
    // Compared after filtering, so input that is wholly rejected raises no event; the label is
    // still rewritten from the text.
    if (scratch_ == text_) {
        UpdateLabel();
        return;
    }
    // Swapping keeps both buffers' storage for later edits. The event comes last, so its handlers
    // find the new text and label in place.
    text_.swap(scratch_);
    caretSince_ = Time::unscaledTimeExact();  // an edit shows the caret at once
    UpdateLabel();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string_view t) { Assign(t, true); }
void InputField::SetTextWithoutNotify(std::string_view t) { Assign(t, false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    if (characterLimit_ > 0 && Utf::Utf16Length(text_) > static_cast<std::size_t>(characterLimit_)) {
        std::string copy = text_;
        Assign(copy, true);
    }
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    // Switching "a1b2" to IntegerNumber leaves "12" and raises onValueChanged.
    std::string copy = text_;
    Assign(copy, true);
}

Text* InputField::textComponent() const { return label_.get(); }
void InputField::SetTextComponent(Text* label) {
    label_ = label;
    UpdateLabel();
}
Graphic* InputField::placeholder() const { return placeholder_.get(); }
void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* l = label_.get()) l->SetText(text_);
    // A placeholder on the field's own object is left alone, since deactivating that object would
    // switch off the field too.
    if (Graphic* p = placeholder_.get(); p && &p->gameObject() != &gameObject())
        p->gameObject().SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled()) return;
    focused_ = true;
    caretSince_ = Time::unscaledTimeExact();
    Select();
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that ends the edit again returns early and onEndEdit
    // is raised once per edit.
    focused_ = false;
    UpdateCaret();
    onEndEdit.Raise(text_);
}

void InputField::UpdateCaret() {
    Text* label = label_.get();
    // On for 0.55 s of every second, starting on at the focus and at each edit.
    const bool on = focused_ && label && std::fmod(Time::unscaledTimeExact() - caretSince_, 1.0) < 0.55;
    // A field that was never focused gets no caret object.
    if (!caret_ && !on) return;
    if (!caret_ && label) {
        caret_ = UiBuilder::CreateImage("Caret", &label->transform(), {}, {4, 10}, label->color());
        caret_->SetRaycastTarget(false);
    }
    Image* caret = caret_.get();
    if (!caret) return;
    if (caret->gameObject().activeSelf() != on) caret->gameObject().SetActive(on);
    // Past this point the label exists, because the caret is on only with a label.
    if (!on) return;
    // After the text's end, at the size the text is drawn (best fit may shrink it).
    const float shown = static_cast<float>(label->shownFontSize());
    // The preferred width belongs to the nominal font size, so it is scaled: 120 at size 40, shown
    // at 30, gives 90.
    const float width = label->preferredSize().x * shown / static_cast<float>(std::max(1, label->fontSize()));
    // x is the text's end measured from the anchor. For a width of 90 it is 45 when centred, 90
    // when left-aligned and 0 when right-aligned.
    float anchorX = 0.5f, x = width * 0.5f;
    switch (label->alignment()) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            anchorX = 0;
            x = width;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            anchorX = 1;
            x = 0;
            break;
        default: break;
    }
    RectTransform& r = caret->rectTransform();
    r.SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    // At shown size 30 the bar is 3 wide (2.1 is raised to the minimum) and 33 high, with a gap of
    // 2.4 after the text.
    r.SetSizeDelta({std::max(3.0f, shown * 0.07f), shown * 1.1f});
    r.SetAnchoredPosition({x + shown * 0.08f, 0});
    caret->SetColor(label->color());
}

void InputField::ProcessTyped(std::string_view utf8) {
    if (!focused_ || readOnly_ || utf8.empty()) return;
    // Build the edited text once, then assign (one change event per frame of typing).
    std::string edited = text_;
    bool submit = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf::Decoded d = Utf::Decode(utf8, i);
        const std::string_view piece = utf8.substr(i, d.length);
        i += d.length;
        // Keys apply in typing order: "ab\bc" typed after "x" gives "xac". A rejected character is
        // still in the edited text here, so a backspace in the same frame removes that one.
        if (d.codePoint == '\b') {
            PopCharacter(edited);
        } else if (d.codePoint == '\n' || d.codePoint == '\r') {
            submit = true;
            // Whatever was typed after the line break in this frame is dropped.
            break;
        } else {
            edited.append(piece);  // Assign filters and mends it
        }
    }
    // Assigned before the edit ends, so onEndEdit carries the final text.
    Assign(edited, true);
    if (submit) DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    ActivateInputField();
    onSelect.Raise();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::Update() {
    ApplyState();
    if (!focused_) return;
    ProcessTyped(Input::inputString());
    // Typed text goes first, so characters arriving together with Escape are kept. Focus is tested
    // again because a line break may just have ended the edit.
    if (focused_ && Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
    UpdateCaret();
}

void InputField::OnDisable() {
    // Ends the edit first, so a field disabled while focused still raises onEndEdit and hides its
    // caret.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace eng
