/*
 * Rebuilds the list from scratch: old rows are destroyed, the live components are gathered, and
 * marked methods, then marked fields, get a copy of their template under generalPivot. A row
 * receives its member, its component and a shade, and is remembered in instantedPanels so that
 * DestroyPanels can take it down later. A template without its row component ends the listing at
 * that point and leaves the rows already made in place.
 */
#include "src/console/actions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/console/actions_function.h"
#include "src/console/actions_variable.h"
#include "src/console/inspect.h"

namespace ba {

void Actions::Reflect(eng::TypeBuilder<Actions>& t) { t.Name("Morlo.Actions").Method("LoadData", &Actions::LoadData); }

void Actions::DestroyPanels() {
    for (auto& p : instantedPanels)
        if (eng::GameObject* go = p.get()) {
            go->SetActive(false);  // out of the layout at once; freed at the end of the frame
            eng::Object::Destroy(go);
        }
    instantedPanels.clear();
}

void Actions::LoadData() {
    // Rows of an earlier scan that were not taken down are replaced, not doubled.
    DestroyPanels();
    eng::Transform* pivot = generalPivot.get();
    if (!pivot) {
        eng::Log::Error("Actions: no generalPivot is set; nothing to list");
        return;
    }
    std::vector<eng::Component*> live;
    inspect::LiveComponents(live);
    // Converted before the first row is made: a raw pointer would dangle if a component listed
    // later were destroyed meanwhile, while a Ref can be tested.
    std::vector<eng::Ref<eng::Component>> components(live.begin(), live.end());
    std::vector<const eng::MethodInfo*> methods;
    std::vector<const eng::FieldInfo*> fields;
    // The shade runs on across components: two methods and one field give light, dark, light, and
    // the next component starts dark.
    bool dark = false;
    for (const eng::Ref<eng::Component>& ref : components) {
        eng::Component* c = ref.get();
        if (!c) continue;  // a row's set-up may have destroyed it
        methods.clear();
        fields.clear();
        inspect::MarkedMethods(*c, eng::Marker::ConsoleFunction, methods);
        inspect::MarkedFields(*c, eng::Marker::ConsoleField, fields);
        for (const eng::MethodInfo* m : methods) {
            eng::GameObject* row = functionPrefab.Instantiate(pivot);
            ActionsFunction* f = row ? row->GetComponent<ActionsFunction>() : nullptr;
            if (!f) {
                eng::Log::Error("Actions: the function row template carries no ActionsFunction");
                // Destroyed here because the row is not yet in instantedPanels, so DestroyPanels
                // would not find it.
                if (row) eng::Object::Destroy(row);
                return;
            }
            f->Initialize(m, c, dark);
            // Index 1 keeps the pivot's first child on top and puts a new function row above the
            // earlier ones: A, then B, reads B, A.
            row->transform().SetSiblingIndex(1);
            instantedPanels.emplace_back(row);
            dark = !dark;
        }
        for (const eng::FieldInfo* fi : fields) {
            eng::GameObject* row = fieldPrefab.Instantiate(pivot);
            ActionsVariable* v = row ? row->GetComponent<ActionsVariable>() : nullptr;
            if (!v) {
                eng::Log::Error("Actions: the field row template carries no ActionsVariable");
                if (row) eng::Object::Destroy(row);
                return;
            }
            v->Initialize(fi, c, dark);
            row->transform().SetSiblingIndex(pivot->childCount() - 1);
            instantedPanels.emplace_back(row);
            dark = !dark;
        }
    }
}

}  // namespace ba
