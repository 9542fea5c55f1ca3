#pragma once
// The names a component's routine API needs, without the coroutine machinery
// of routine.h (which only files that write or start routines include).
#include <cstdint>

namespace eng {

class Routine;  // engine/core/routine.h
using RoutineId = std::uint32_t;

}  // namespace eng
