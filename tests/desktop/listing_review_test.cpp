/*
 * Runs the listing review against a small shell script in place of the real opener, to check which
 * addresses are handed over and in what form. The script leaves its arguments in a file in a
 * scratch folder, and the tests look for that file to tell whether and how it was started.
 */
#include "platform/desktop/listing_review.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/common/scratch_folders.h"

namespace ba::desktop {
namespace {

// An opener standing in for xdg-open: writes its arguments to a file.
class FakeOpener {
public:
    FakeOpener() {
        script = folder_.path / "opener";
        // Written under a temporary name and then renamed, so "opened" exists only once it is
        // complete.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (folder_.path / "opened.tmp").string()
                              << "\"\nmv \"" << (folder_.path / "opened.tmp").string() << "\" \""
                              << (folder_.path / "opened").string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // What it was given, once it ran (empty when it did not within a while).
    std::string Opened() {
        // The opener runs as a process of its own, so its file is awaited for up to about five
        // seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(folder_.path / "opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(folder_.path / "opened") ? ba_test::ReadText(folder_.path / "opened") : "";
    }
    bool Ran() const { return std::filesystem::exists(folder_.path / "opened"); }
    std::filesystem::path script;

private:
    ba_test::ScratchFolder folder_{"ba-opener"};
};

TEST(ListingReviewTest, LaunchingTheReviewOpensTheListingAsOneArgument) {
    FakeOpener opener;
    // Full of characters a shell would act on. The script prints each argument on a line of its
    // own, so the unchanged address plus one newline means it came as a single argument.
    const std::string url = "https://store.example/buff-arena?ref=game&x=$(id)&y=`id`;echo";
    ListingReview review(nullptr, url, opener.script.string());
    EXPECT_TRUE(review.RequestReviewFlow()->done);
    EXPECT_FALSE(opener.Ran()) << "asking for the flow opens nothing yet";
    EXPECT_TRUE(review.LaunchReviewFlow("info")->done);
    EXPECT_EQ(opener.Opened(), url + "\n");
}

TEST(ListingReviewTest, OnlyWebAddressesAreOpened) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://store.example/app", true},  {"http://127.0.0.1:8000/", true},  {"", false},
        {"file:///etc/passwd", false},        {"javascript:alert(1)", false},    {"https://", false},
        {"https://store.example/a b", false}, {"-https://store.example", false},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so a file from an earlier one cannot count.
        FakeOpener opener;
        ListingReview review(nullptr, c.url, opener.script.string());
        review.LaunchReviewFlow("info");
        if (c.opened) {
            EXPECT_EQ(opener.Opened(), std::string(c.url) + "\n") << c.url;
        } else {
            EXPECT_EQ(review.listingUrl(), "") << c.url;
            EXPECT_FALSE(opener.Ran()) << c.url;
        }
    }
}

}  // namespace
}  // namespace ba::desktop
