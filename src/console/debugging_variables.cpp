/*
 * Rebuilds the watch list from nothing on each LoadData call. The old rows are destroyed, the live
 * components are scanned for marked fields, and each field gets a row cloned from the template
 * under spawnPivot and bound through Initialize. The rows are then placed by the pivot's layout
 * group or, without one, by StackRows, which walks the same instancedObjs.
 */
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
            // Switched off before Destroy, so the old row is already inactive when the new ones
            // are laid out.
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
    // Taken before any row is created, so the new rows are not scanned themselves. Refs let the
    // loop skip a component that is gone by the time its turn comes.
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
                // Rows made before this point stay in instancedObjs, so the next LoadData still
                // clears them.
                return;
            }
            v->Initialize(f, c);
            instancedObjs.emplace_back(row);
        }
    }
    if (auto* group = pivot->GetComponent<eng::LayoutGroup>()) {
        group->CalculateLayoutInputVertical();
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*pivot);
    } else {
        StackRows();
    }
}

// Without a layout group the rows are stacked here, once per scan: a group
// would lay the whole list out again every frame, though rows only change
// when the list is rebuilt.
void DebuggingVariables::StackRows() {
    eng::RectTransform* pivot = spawnPivot.get();
    // With a spacing of 4 and two rows 20 high, the tops land at -4 and -28 and the pivot ends up
    // 52 high; with no rows it is 4 high.
    float y = rowSpacing;
    for (auto& r : instancedObjs) {
        auto* rect = r ? r->GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) continue;
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        const float h = rect->sizeDelta().y;
        // The anchors span the pivot's width, so this x is an offset from that width: -8 leaves a
        // margin of 4 on both sides.
        rect->SetSizeDelta({-2 * rowSpacing, h});
        rect->SetAnchoredPosition({0, -y});
        y += h + rowSpacing;
    }
    pivot->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, y);
}

}  // namespace ba
