#include "src/console/debugging_variables.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "src/console/debugging_variable.h"
#include "src/console/inspect.h"

namespace ba {

void DebuggingVariables::Reflect(eng::TypeBuilder<DebuggingVariables>& t) {
    t.Name("Morlo.DebuggingVariables").Method("LoadData", &DebuggingVariables::LoadData);
}

void DebuggingVariables::LoadData() {
    for (auto& r : instancedObjs)
        if (eng::GameObject* go = r.get()) {
            go->SetActive(false);
            eng::Object::Destroy(go);
        }
    instancedObjs.clear();
    eng::RectTransform* pivot = spawnPivot.get();
    if (!pivot) {
        eng::Log::Error("DebuggingVariables: no spawnPivot is set; nothing to watch");
        return;
    }
    std::vector<eng::Component*> live;
    inspect::LiveComponents(live);
    std::vector<eng::Ref<eng::Component>> components(live.begin(), live.end());
    std::vector<const eng::FieldInfo*> fields;
    for (const eng::Ref<eng::Component>& ref : components) {
        eng::Component* c = ref.get();
        if (!c) continue;
        fields.clear();
        inspect::MarkedFields(*c, eng::Marker::DebugField, fields);
        for (const eng::FieldInfo* f : fields) {
            eng::GameObject* row = debuggingVariableObj.Instantiate(&pivot->transform());
            DebuggingVariable* v = row ? row->GetComponent<DebuggingVariable>() : nullptr;
            if (!v) {
                eng::Log::Error("DebuggingVariables: the row template carries no DebuggingVariable");
                if (row) eng::Object::Destroy(row);
                return;
            }
            v->Initialize(f, c);
            instancedObjs.emplace_back(row);
        }
    }
    if (auto* group = pivot->GetComponent<eng::LayoutGroup>()) {
        group->CalculateLayoutInputVertical();
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*pivot);
    }
}

}  // namespace ba
