// What the log echoes to standard error: one line per cause, however often
// it comes, and at the end how often each came.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(LogEcho, AnErrorThatComesAgainIsEchoedOnceAndCountedAtTheEnd) {
    eng::Log::SetEcho(eng::Log::Echo::Errors);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 26; ++i) eng::Log::Error("Error while saving file: disk full (echo test)\n  at Save");
    eng::Log::Warning("Preferences: disk full (echo test)");
    eng::Log::Warning("Preferences: disk full (echo test)");
    eng::Log::Error("Once only (echo test)");
    eng::Log::EchoRepeats();
    eng::Log::EchoRepeats();  // counted once: nothing new came since
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(out, "disk full (echo test)\n  at Save\n"), 1) << out;
    EXPECT_EQ(Count(out, "[error] Error while saving file: disk full (echo test) (26 times in all)\n"), 1) << out;
    EXPECT_EQ(Count(out, "[warning] Preferences: disk full (echo test) (2 times in all)\n"), 1) << out;
    EXPECT_EQ(Count(out, "Once only (echo test)"), 1) << out;
    EXPECT_EQ(Count(out, "\n"), 6) << out;
}

}  // namespace
