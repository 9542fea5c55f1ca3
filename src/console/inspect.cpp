/*
 * Feeds the inspection windows by scanning the current engine's objects and walking reflected
 * types. The two member searches climb from a component's own type through base until it is null,
 * and they hand out pointers into the type registry, not copies.
 */
#include "src/console/inspect.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace ba::inspect {

void LiveComponents(std::vector<eng::Component*>& out) {
    out.clear();
    if (!eng::Engine::HasCurrent()) return;
    for (eng::GameObject* go : eng::Engine::Current().AllObjects()) {
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (c->IsAlive()) out.push_back(c.get());
    }
}

// Appends without clearing out, unlike LiveComponents, so a reused vector keeps its old entries.
// marker is a bit mask: one shared bit is enough, and 0 matches nothing.
void MarkedMethods(const eng::Component& c, std::uint32_t marker, std::vector<const eng::MethodInfo*>& out) {
    for (const eng::TypeInfo* t = c.Type(); t; t = t->base)
        for (const eng::MethodInfo& m : t->methods)
            if (m.markers & marker) out.push_back(&m);
}

void MarkedFields(const eng::Component& c, std::uint32_t marker, std::vector<const eng::FieldInfo*>& out) {
    for (const eng::TypeInfo* t = c.Type(); t; t = t->base)
        for (const eng::FieldInfo& f : t->fields)
            if (f.markers & marker) out.push_back(&f);
}

int FieldTypeCode(eng::FieldKind kind) {
    switch (kind) {
        case eng::FieldKind::Int: return 0;
        case eng::FieldKind::Float: return 1;
        case eng::FieldKind::String: return 2;
        case eng::FieldKind::Bool: return 3;
        default: return -1;
    }
}

}  // namespace ba::inspect
