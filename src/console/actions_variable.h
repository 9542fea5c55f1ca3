#pragma once
// A row of the actions window: an editor for a marked field of a live
// component (a number or text input, or an on/off switch for booleans).
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

namespace ba {

class BooleanUI;

class ActionsVariable : public eng::Component {
public:
    const eng::FieldInfo* fieldInfo = nullptr;  // owned by the registry
    eng::Ref<eng::Component> parentObj;
    // Scene-configured.
    eng::Ref<eng::Text> text;
    eng::Ref<eng::InputField> inputField;
    eng::Ref<BooleanUI> booleanUI;
    eng::Color darkColor{0.13f, 0.13f, 0.13f, 1};
    int type = -1;  // 0 integer, 1 real, 2 text, 3 boolean, -1 unsupported

    void Initialize(const eng::FieldInfo* _fieldInfo, eng::Component* _parentObj, bool isDark);
    // Stores the input's text into the field (read as a number for types 0 and 1).
    void OnTextChanged();
    void OnBooleanChanged(BooleanUI* _booleanUI);

    static void Reflect(eng::TypeBuilder<ActionsVariable>& t);

private:
    void Store(const std::string& value, const char* what);
};

}  // namespace ba
