/*
 * Keeps the on/off choice in the player preferences and falls back to the build flag while none is
 * stored.
 */
#include "src/console/developer_overlay.h"

#include "engine/io/player_prefs.h"
#include "src/console/debugger_controller.h"

#ifndef BA_DEVELOPMENT_BUILD
#define BA_DEVELOPMENT_BUILD 1
#endif

namespace ba::DeveloperOverlay {

bool BuildDefault() { return BA_DEVELOPMENT_BUILD != 0; }

bool Allowed() {
    return eng::PlayerPrefs::GetInt(kSettingKey, BuildDefault() ? 1 : 0) != 0;  // the build's default when unset
}

void SetAllowed(bool on) {
    eng::PlayerPrefs::SetInt(kSettingKey, on ? 1 : 0);
    // Without a live debugger the choice is still stored, for Allowed to read later.
    if (MorloDebugger* d = MorloDebugger::instance.get()) d->SetEnabled(on);
}

}  // namespace ba::DeveloperOverlay
