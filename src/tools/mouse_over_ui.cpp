#include "src/tools/morlo_utilities.h"

namespace ba::MorloUtilities {

// Answers false until the UI event system is linked in below.
bool MouseOverUI() { return false; }

}  // namespace ba::MorloUtilities
