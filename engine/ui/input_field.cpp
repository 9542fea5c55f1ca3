#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Decodes one UTF-8 character at s[i]; returns its length (1 for a bad byte, with cp = 0xFFFD).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        cp = 0xFFFD;
        return 1;
    }
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            cp = 0xFFFD;
            return 1;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    return len;
}

int Utf16Units(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        i += Decode(s, i, cp);
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

// Removes the last UTF-8 character of s.
void PopCharacter(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

void InputField::Filter(std::string_view t, std::string& out) const {
    out.clear();
    int units = 0;
    for (std::size_t i = 0; i < t.size();) {
        char32_t cp;
        std::size_t len = Decode(t, i, cp);
        std::string_view piece = t.substr(i, len);
        i += len;
        if (cp == 0xFFFD && len == 1) continue;  // not UTF-8
        if (cp < 0x20 || cp == 0x7F) continue;   // control characters are not text
        bool ok = true;
        switch (contentType_) {
            case ContentType::Standard: break;
            case ContentType::IntegerNumber: ok = IsDigit(cp) || (cp == '-' && out.empty()); break;
            case ContentType::DecimalNumber:
                ok = IsDigit(cp) || (cp == '-' && out.empty()) || (cp == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = IsDigit(cp) || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
                break;
        }
        if (!ok) continue;
        int add = cp >= 0x10000 ? 2 : 1;
        if (characterLimit_ > 0 && units + add > characterLimit_) break;
        units += add;
        out.append(piece);
    }
}

void InputField::Assign(std::string_view t, bool notify) {
    Filter(t, scratch_);
    if (scratch_ == text_) {
        UpdateLabel();
        return;
    }
    text_.swap(scratch_);
    UpdateLabel();
    if (notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string_view t) { Assign(t, true); }
void InputField::SetTextWithoutNotify(std::string_view t) { Assign(t, false); }

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    if (characterLimit_ > 0 && Utf16Units(text_) > characterLimit_) {
        std::string copy = text_;
        Assign(copy, true);
    }
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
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
    if (Graphic* p = placeholder_.get(); p && &p->gameObject() != &gameObject())
        p->gameObject().SetActive(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled()) return;
    focused_ = true;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::ProcessTyped(std::string_view utf8) {
    if (!focused_ || readOnly_ || utf8.empty()) return;
    // Build the edited text once, then assign (one change event per frame of typing).
    std::string edited = text_;
    bool submit = false;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp;
        std::size_t len = Decode(utf8, i, cp);
        std::string_view piece = utf8.substr(i, len);
        i += len;
        if (cp == '\b') {
            PopCharacter(edited);
        } else if (cp == '\n' || cp == '\r') {
            submit = true;
            break;
        } else {
            edited.append(piece);
        }
    }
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
    if (focused_ && Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace eng
