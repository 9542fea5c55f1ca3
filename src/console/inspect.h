#pragma once
// What the inspection windows read from the reflection registry: the live
// components (every component on an active scene object, in the engine's
// order) and their reflected members, own ones first, then each base's.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace ba::inspect {

// Clears out, then lists every live component on an active object.
void LiveComponents(std::vector<eng::Component*>& out);

// Members of c's type (and its bases) that carry marker, in declaration order.
void MarkedMethods(const eng::Component& c, std::uint32_t marker, std::vector<const eng::MethodInfo*>& out);
void MarkedFields(const eng::Component& c, std::uint32_t marker, std::vector<const eng::FieldInfo*>& out);

// The editor and watch list's field types: 0 integer, 1 real, 2 text,
// 3 boolean, -1 anything else.
int FieldTypeCode(eng::FieldKind kind);

}  // namespace ba::inspect
