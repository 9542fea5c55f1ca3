#include "engine/input/input.h"
#include "engine/ui/ui_raycast.h"
#include "src/tools/utilities.h"

namespace ba::MorloUtilities {

// Raycasts the UI at the mouse pointer. The drag input asks on each press or
// new touch (not every frame), so it asks only whether anything is hit and
// keeps no event or hit list.
bool MouseOverUI() { return eng::UiRaycast::AnyHit(eng::Input::mousePosition()); }

}  // namespace ba::MorloUtilities
