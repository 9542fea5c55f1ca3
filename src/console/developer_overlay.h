#pragma once
// Whether the debugger overlay may be opened. A development build has it on,
// a release build off; the stored preference kSettingKey (1 on, 0 off),
// written by the settings, overrides the build's choice, and a run started
// with --dev turns it on whatever the other two say (GameBoot's option).
namespace ba::DeveloperOverlay {

inline constexpr const char* kSettingKey = "DeveloperOverlay";

// true in a development build (every build type but Release and MinSizeRel).
bool BuildDefault();
// The stored setting, or the build's default when none is stored.
bool Allowed();
// Stores the setting and applies it to the live overlay at once.
void SetAllowed(bool on);

}  // namespace ba::DeveloperOverlay
