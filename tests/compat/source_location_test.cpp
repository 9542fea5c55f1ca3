#include "compat/source_location.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

ba::compat::source_location Where(ba::compat::source_location w = ba::compat::source_location::current()) { return w; }

TEST(CompatSourceLocation, NamesTheCallerAsADefaultArgument) {
    // The + 1 stands for the call on the very next line, so nothing may come between the two
    // statements.
    const auto line = __LINE__ + 1;
    const auto w = Where();
    EXPECT_EQ(w.line(), static_cast<std::uint_least32_t>(line));
    EXPECT_TRUE(std::string_view(w.file_name()).ends_with("source_location_test.cpp"));
    EXPECT_NE(std::string_view(w.function_name()).find("TestBody"), std::string_view::npos);
#if defined(__clang__)
    EXPECT_GT(w.column(), 0u);
#endif
}

TEST(CompatSourceLocation, IsEmptyWhenDefaultConstructed) {
    constexpr ba::compat::source_location w;
    EXPECT_EQ(w.line(), 0u);
    EXPECT_STREQ(w.file_name(), "");
}

}  // namespace
