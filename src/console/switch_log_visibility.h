#pragma once
// A filter button of the console: dims itself and hides or shows every row of its kind.
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace eng {
class CanvasGroup;
}

namespace ba {

class Console;

class SwitchLogVisibility : public eng::Component {
public:
    eng::Ref<Console> console;               // scene-configured
    eng::Ref<eng::CanvasGroup> canvasGroup;  // looked up on this object when absent
    bool active = true;

    // index: 0 messages, 1 warnings, 2 errors.
    void Switch(int index);

    static void Reflect(eng::TypeBuilder<SwitchLogVisibility>& t);
};

}  // namespace ba
