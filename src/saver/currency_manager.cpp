/*
 * Keeps a counter in step with its stored preference: the constructor loads it, or stores 0 under
 * a key not yet present, and each change is clamped and then written back through Save.
 */
#include "src/saver/currency_manager.h"

#include <algorithm>

#include "engine/io/player_prefs.h"

namespace ba {

CurrencyManager::CurrencyManager(std::string_view customKeyName) : keyName_(customKeyName) {
    if (!eng::PlayerPrefs::HasKey(keyName_)) {
        currentCurrency_ = 0;
        Save();
    } else {
        // Taken as stored, without clamping: a stored 12000 stays 12000 until the next Add lowers
        // it to 9999.
        currentCurrency_ = eng::PlayerPrefs::GetInt(keyName_);
    }
}

// Sums in 64 bits so that extreme quantities saturate instead of overflowing.
void CurrencyManager::Add(std::int32_t quantity) {
    std::int64_t v = std::int64_t{currentCurrency_} + quantity;
    currentCurrency_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, MAXCURRENCY));
    Save();
}

void CurrencyManager::Substract(std::int32_t quantity) {
    std::int64_t v = std::int64_t{currentCurrency_} - quantity;
    currentCurrency_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
    Save();
}

void CurrencyManager::Save() { eng::PlayerPrefs::SetInt(keyName_, currentCurrency_); }

}  // namespace ba
