/*
 * Shows a component's field in a text input or a switch and writes edits back as strings.
 * Initialize chooses the editor through type, which the two change handlers test before they hand
 * the new value to Store. The field is read once, in Initialize, so text that the setter refuses
 * stays in the input.
 */
#include "src/console/actions_variable.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "src/console/boolean_ui.h"
#include "src/console/console.h"
#include "src/console/inspect.h"

namespace ba {

void ActionsVariable::Reflect(eng::TypeBuilder<ActionsVariable>& t) {
    t.Name("ActionsVariable")
        .Field("type", &ActionsVariable::type)
        .Method("OnTextChanged", &ActionsVariable::OnTextChanged);
}

void ActionsVariable::Initialize(const eng::FieldInfo* _fieldInfo, eng::Component* _parentObj, bool isDark) {
    fieldInfo = _fieldInfo;
    parentObj = _parentObj;
    if (text) text->SetText(fieldInfo ? fieldInfo->name : std::string());
    if (isDark)
        if (auto* img = GetComponent<eng::Image>()) img->SetColor(darkColor);
    type = fieldInfo ? inspect::FieldTypeCode(fieldInfo->kind) : -1;
    // The getter runs only for a supported type and a live component; otherwise the value stays
    // empty, which leaves the input blank or the switch off.
    const std::string value = (type >= 0 && parentObj && fieldInfo->get) ? fieldInfo->get(*parentObj) : std::string();
    eng::InputField* input = inputField.get();
    BooleanUI* toggle = booleanUI.get();
    // At most one editor is visible: the switch for 3, the input for 0 to 2, and neither for -1.
    if (toggle) toggle->gameObject().SetActive(type == 3);
    if (input) input->gameObject().SetActive(type >= 0 && type <= 2);
    switch (type) {
        case 0:
        case 1:
        case 2:
            if (input) {
                input->SetContentType(type == 0   ? eng::InputField::ContentType::IntegerNumber
                                      : type == 1 ? eng::InputField::ContentType::DecimalNumber
                                                  : eng::InputField::ContentType::Standard);
                // Filled without a change event, so that showing the value is not taken for an
                // edit and stored again.
                input->SetTextWithoutNotify(value);
            }
            break;
        case 3:
            // Only the exact text "true" turns the switch on. Init neither slides the knob nor
            // raises onSwitch.
            if (toggle) toggle->Init(value == "true");
            break;
        default: break;
    }
}

// Shared end of both handlers; what describes the expected kind and is used only in the error
// message.
void ActionsVariable::Store(const std::string& value, const char* what) {
    eng::Component* target = parentObj.get();
    const std::string name = fieldInfo ? fieldInfo->name : std::string("?");
    if (!fieldInfo || !fieldInfo->set || !target) {
        eng::Log::Error("<color=" + Console::ErrorColor() + ">ERROR: " + name +
                        ": its component no longer exists</color>");
        return;
    }
    // A false result from the setter means the text was refused: "abc" for a type 0 field is
    // reported as not a decimal 32-bit integer.
    if (!fieldInfo->set(*target, value))
        eng::Log::Exception("<color=" + Console::ErrorColor() + ">ERROR: " + name + ": \"" + value + "\" is not " +
                            what + "</color>");
}

void ActionsVariable::OnTextChanged() {
    if (!inputField) return;
    const std::string value = inputField->text();
    switch (type) {
        case 0: Store(value, "a decimal 32-bit integer"); break;
        case 1: Store(value, "a decimal number"); break;
        case 2: Store(value, "a text"); break;
        default: break;
    }
}

void ActionsVariable::OnBooleanChanged(BooleanUI* _booleanUI) {
    if (type != 3 || !_booleanUI) return;
    Store(_booleanUI->boolState ? "true" : "false", "a boolean");
}

}  // namespace ba
