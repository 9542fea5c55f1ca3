/*
 * Binds one row to a method description and a component, then calls that method on request and
 * turns a failed call into a log line. Initialize has to run first: until then methodInfo is null
 * and ExecuteCommand only logs an error.
 */
#include "src/console/actions_function.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/console/console.h"

namespace ba {

void ActionsFunction::Reflect(eng::TypeBuilder<ActionsFunction>& t) {
    t.Name("ActionsFunction").Method("ExecuteCommand", &ActionsFunction::ExecuteCommand);
}

void ActionsFunction::Initialize(const eng::MethodInfo* _methodInfo, eng::Component* _parentObj, bool isDark) {
    methodInfo = _methodInfo;
    parentObj = _parentObj;
    if (text) text->SetText(methodInfo ? methodInfo->name : std::string());
    if (isDark)
        if (auto* img = GetComponent<eng::Image>()) img->SetColor(darkColor);
}

void ActionsFunction::ExecuteCommand() {
    // Taken before the checks so that the error line can name the method even when the component
    // is gone.
    const std::string name = methodInfo ? methodInfo->name : std::string("?");
    eng::Component* target = parentObj.get();
    if (!methodInfo || !methodInfo->invoke || !target) {
        eng::Log::Error("<color=" + Console::ErrorColor() + ">ERROR: " + name +
                        ": its component no longer exists</color>");
        return;
    }
    // Keeps an exception of the called method from reaching the button's caller. A thrown value
    // that is not a std::exception carries no message, so the last branch logs the name alone.
    try {
        methodInfo->invoke(*target);
    } catch (const std::exception& e) {
        eng::Log::Exception("<color=" + Console::ErrorColor() + ">ERROR: " + name + ": " + e.what() + "</color>");
    } catch (...) { eng::Log::Exception("<color=" + Console::ErrorColor() + ">ERROR: " + name + " failed</color>"); }
}

}  // namespace ba
