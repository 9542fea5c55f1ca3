/*
 * Turns one reflected field into a line of text and keeps that line current. Initialize picks the
 * type code, reads the first value and writes the label. After that Refresh reads the field
 * through its getter, compares the text with shown_ and hands a change to Remember, then to
 * WriteLabel.
 */
#include "src/console/debugging_variable.h"

#include "engine/ui/text.h"
#include "src/console/inspect.h"

namespace ba {

void DebuggingVariable::Reflect(eng::TypeBuilder<DebuggingVariable>& t) {
    t.Name("Morlo.DebuggingVariable").Field("type", &DebuggingVariable::type);
}

// Booleans are respelled here, "true" to "True" and any other text to "False"; Remember tests for
// exactly that "True".
std::string WatchText(int type, const std::string& registryText) {
    if (type == 3) return registryText == "true" ? "True" : "False";
    return registryText;
}

void DebuggingVariable::Initialize(const eng::FieldInfo* _fieldInfo, eng::Component* _parentObj) {
    fieldInfo = _fieldInfo;
    parentObj = _parentObj;
    type = fieldInfo ? inspect::FieldTypeCode(fieldInfo->kind) : -1;
    if (type >= 0 && parentObj && fieldInfo->get) Remember(WatchText(type, fieldInfo->get(*parentObj)));
    // Runs even when no value was read: an unsupported field named speed shows "speed: " and stays
    // so, since Refresh returns early for type -1.
    WriteLabel();
}

bool DebuggingVariable::Remember(const std::string& v) {
    switch (type) {
        case 0: {
            int x = 0;
            eng::ParseValue(v, x);
            intValue = x;
            break;
        }
        case 1: {
            float x = 0;
            eng::ParseValue(v, x);
            floatValue = x;
            break;
        }
        case 2: stringValue = v; break;
        case 3: boolValue = v == "True"; break;
        default: return false;
    }
    if (v == shown_) return false;
    shown_ = v;
    return true;
}

void DebuggingVariable::WriteLabel() {
    if (!text) return;
    std::string label = fieldInfo ? fieldInfo->name : std::string();
    label += ": ";
    if (type >= 0) label += shown_;
    text->SetText(label);
}

void DebuggingVariable::Refresh() {
    if (type < 0 || !fieldInfo || !fieldInfo->get) return;
    eng::Component* c = parentObj.get();
    if (!c) return;  // its component is gone: the row stays as it was until the next scan
    // Compared as text: the registry's form of the value is what the label shows.
    const std::string now = WatchText(type, fieldInfo->get(*c));
    if (now == shown_) return;
    Remember(now);
    WriteLabel();
}

}  // namespace ba
