#pragma once
// The actions window: a button for every method marked ConsoleFunction and an
// editor for every field marked ConsoleField of the live components. Its rows
// are made each time the window becomes active and go when it is left.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object_template.h"
#include "engine/core/reflection.h"

namespace ba {

class Actions : public eng::Component {
public:
    // Scene-configured.
    eng::ObjectTemplate fieldPrefab;     // carries an ActionsVariable
    eng::ObjectTemplate functionPrefab;  // carries an ActionsFunction
    eng::Ref<eng::Transform> generalPivot;
    std::vector<eng::Ref<eng::GameObject>> instantedPanels;

    void LoadData();
    void DestroyPanels();

    static void Reflect(eng::TypeBuilder<Actions>& t);

protected:
    void OnEnable() override { LoadData(); }
    void OnDisable() override { DestroyPanels(); }
};

}  // namespace ba
