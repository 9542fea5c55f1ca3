#pragma once
// The strip that drops in from below when an error arrives while the console
// is not on screen; a click on it opens the console.
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/tween.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace ba {

class MorloDebugger;

class ErrorNotification : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<MorloDebugger> morloDebugger;
    eng::Ref<eng::RectTransform> container;
    eng::Ref<eng::Text> text;

    void ShowError(const std::string& errorTxt);
    void ClickError();
    void HideError();
    // Whether the strip is (sliding) up, i.e. ShowError was the last call.
    bool raised() const { return raised_; }

    static void Reflect(eng::TypeBuilder<ErrorNotification>& t);

protected:
    void OnEnable() override;

private:
    bool placed_ = false;
    bool raised_ = false;
    eng::TweenId slide_ = 0;
};

}  // namespace ba
