#pragma once
// CurrencyManager: a counter kept in stored preferences (not in the save
// file) under keyName, capped at MAXCURRENCY by Add and floored at 0 by
// Substract; every change is stored at once.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"

namespace ba {

class CurrencyManager {
public:
    static constexpr std::int32_t MAXCURRENCY = 9999;

    explicit CurrencyManager(std::string_view customKeyName = "Money");

    std::int32_t CurrentCurrency() const { return currentCurrency_; }
    const std::string& keyName() const { return keyName_; }

    // Negative quantities pass through: Add(-5) lowers without the floor,
    // Substract(-5) raises without the cap.
    void Add(std::int32_t quantity);
    void Substract(std::int32_t quantity);

    static void Reflect(eng::TypeBuilder<CurrencyManager>& t) {
        t.Name("ba.CurrencyManager").Package("com.Morlo").Static("MAXCURRENCY", &CurrencyManager::MAXCURRENCY);
    }

private:
    void Save();
    std::int32_t currentCurrency_ = 0;
    std::string keyName_;
};

}  // namespace ba
