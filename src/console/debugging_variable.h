#pragma once
// One row of the watch list: a marked field's name and live value. The value
// is read every frame; the label is rewritten only when it changed.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {
class Text;
}

namespace ba {

class DebuggingVariable : public eng::Component {
public:
    const eng::FieldInfo* fieldInfo = nullptr;  // owned by the registry
    eng::Ref<eng::Component> parentObj;
    eng::Ref<eng::Text> text;  // scene-configured
    int type = -1;             // 0 integer, 1 real, 2 text, 3 boolean, -1 unsupported
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool boolValue = false;

    void Initialize(const eng::FieldInfo* _fieldInfo, eng::Component* _parentObj);
    // Reads the field; rewrites the label when the value changed.
    void Refresh();

    static void Reflect(eng::TypeBuilder<DebuggingVariable>& t);

protected:
    void Update() override { Refresh(); }

private:
    // Stores v as the remembered value; true when it differs from the last one.
    bool Remember(const std::string& v);
    void WriteLabel();
    std::string shown_;  // the value's text as last written to the label
};

// "True"/"False" for booleans, the registry's text for everything else.
std::string WatchText(int type, const std::string& registryText);

}  // namespace ba
