#pragma once
// A row of the actions window: a button that calls a marked method of a live component.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace eng {
class Text;
}

namespace ba {

class ActionsFunction : public eng::Component {
public:
    const eng::MethodInfo* methodInfo = nullptr;  // owned by the registry
    eng::Ref<eng::Component> parentObj;
    eng::Ref<eng::Text> text;                      // scene-configured
    eng::Color darkColor{0.13f, 0.13f, 0.13f, 1};  // scene-configured

    void Initialize(const eng::MethodInfo* _methodInfo, eng::Component* _parentObj, bool isDark);
    // Calls the method; a component that is gone, or a method that throws, is reported in the log.
    void ExecuteCommand();

    static void Reflect(eng::TypeBuilder<ActionsFunction>& t);
};

}  // namespace ba
