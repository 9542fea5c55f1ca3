#pragma once
// The watch list: one row for every field marked DebugField of the live
// components, made at start, after every scene load and on request.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/reflection.h"

namespace eng {
class RectTransform;
}

namespace ba {

class DebuggingVariables : public eng::Component {
public:
    // Scene-configured.
    eng::Ref<eng::RectTransform> spawnPivot;
    eng::ObjectTemplate debuggingVariableObj;  // carries a DebuggingVariable
    std::vector<eng::Ref<eng::GameObject>> instancedObjs;
    // Gap between rows when they are stacked without a layout group, in UI units.
    float rowSpacing = 4;

    void LoadData();

    static void Reflect(eng::TypeBuilder<DebuggingVariables>& t);

private:
    void StackRows();
};

}  // namespace ba
