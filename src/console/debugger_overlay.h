#pragma once
// The debugger overlay as a ready-made object: a canvas over everything with
// the tabs and four windows (0 console, 1 frame rate and version, 2 actions,
// 3 watch list) and the error strip, every reference wired. Put it in the
// first scene of the run; it keeps itself across scene loads, and a copy in
// a later scene removes itself.
#include "engine/core/object_template.h"

namespace eng {
class GameObject;
}

namespace ba {

namespace overlay_windows {
inline constexpr int kConsole = 0;
inline constexpr int kInfo = 1;
inline constexpr int kActions = 2;
inline constexpr int kWatch = 3;
}  // namespace overlay_windows

// The template of the whole overlay (components wake once it is built).
const eng::ObjectTemplate& DebuggerOverlayTemplate();
// Instantiates it in the active scene.
eng::GameObject* CreateDebuggerOverlay();

// The row templates the overlay uses, for scenes that lay out their own windows.
eng::ObjectTemplate LogRowTemplate();
eng::ObjectTemplate FunctionRowTemplate();
eng::ObjectTemplate FieldRowTemplate();
eng::ObjectTemplate WatchRowTemplate();

}  // namespace ba
