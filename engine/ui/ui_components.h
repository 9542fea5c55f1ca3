#pragma once
// Internal: fast component lookups for the UI's per-frame walks.
//
// dynamic_cast compares type names with strcmp on this toolchain, which
// dominated a frame of the UI. Every component records its exact reflected
// type when added, so the UI's own final types are found by comparing that
// pointer; bases (Graphic, LayoutGroup, Selectable) by the answer kept per
// exact type after its first cast (detail::ComponentAs).
#include <type_traits>

#include "engine/core/game_object.h"

namespace eng::detail {

template <class T>
T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
        static const TypeInfo* exact = &Registry::Ensure<T>();
        return c->Type() == exact ? static_cast<T*>(c) : nullptr;
    } else {
        return ComponentAs<T>(c);
    }
}

// First live component of type T (enabled only when asked), or none.
template <class T>
T* Find(const GameObject& o, bool enabledOnly) {
    for (const auto& p : o.components()) {
        Component* c = p.get();
        if (!c->IsAlive() || (enabledOnly && !c->enabled())) continue;
        if (T* t = As<T>(c)) return t;
    }
    return nullptr;
}

}  // namespace eng::detail
