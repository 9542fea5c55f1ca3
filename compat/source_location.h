#pragma once
// std::source_location built on the __builtin_FILE/LINE/FUNCTION(/COLUMN)
// intrinsics that GCC and clang have had for years; the standard one needs
// __builtin_source_location, which clang 14 does not have.
#include <cstdint>

#if __has_builtin(__builtin_COLUMN)
#define BA_COMPAT_COLUMN() __builtin_COLUMN()
#else
#define BA_COMPAT_COLUMN() 0u  // GCC 12 knows no column
#endif

namespace ba::compat {

struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             std::uint_least32_t line = __builtin_LINE(),
                                             std::uint_least32_t column = BA_COMPAT_COLUMN()) noexcept {
        source_location s;
        s.file_ = file;
        s.function_ = function;
        s.line_ = line;
        s.column_ = column;
        return s;
    }
    constexpr source_location() noexcept = default;
    constexpr std::uint_least32_t line() const noexcept { return line_; }
    constexpr std::uint_least32_t column() const noexcept { return column_; }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    std::uint_least32_t line_ = 0;
    std::uint_least32_t column_ = 0;
};

}  // namespace ba::compat
