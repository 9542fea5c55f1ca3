#pragma once
// Internal: fast component lookups for the UI's per-frame walks.
//
// dynamic_cast compares type names with strcmp on this toolchain, which
// dominated a frame of the UI. Every component records its exact reflected
// type when added, so the UI's own final types are found by comparing that
// pointer; bases (Graphic, LayoutGroup) are answered from a table of the
// UI's types, and only components of other types fall back to dynamic_cast.
#include <type_traits>

#include "engine/core/game_object.h"

namespace eng::detail {

enum UiFlag : unsigned {
    kIsGraphic = 1u << 0,
    kIsLayoutGroup = 1u << 1,
    kIsSelectable = 1u << 2,
    kKnown = 1u << 31,  // a UI type: no other base to look for
};

// Flags of a component's exact type (0 when it is not one of the UI's types).
unsigned UiFlags(const Component& c);

template <class T>
constexpr unsigned FlagFor() {
    if constexpr (std::is_same_v<T, class Graphic>) return kIsGraphic;
    else if constexpr (std::is_same_v<T, class LayoutGroup>) return kIsLayoutGroup;
    else if constexpr (std::is_same_v<T, class Selectable>) return kIsSelectable;
    else return 0;
}

template <class T>
T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
        static const TypeInfo* exact = &Registry::Ensure<T>();
        return c->Type() == exact ? static_cast<T*>(c) : nullptr;
    } else {
        unsigned f = UiFlags(*c);
        if (f & kKnown) return (f & FlagFor<T>()) ? static_cast<T*>(c) : nullptr;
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
