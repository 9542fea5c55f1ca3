/*
 * Launching a review starts the opener on the listing address as a child process, then passes the
 * call on to the wrapped backend. The constructor keeps an address only if it passes the check, so
 * an empty listingUrl_ is what turns opening off.
 */
#include "platform/desktop/listing_review.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace ba::desktop {

bool IsWebAddress(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web || url.size() <= 8) return false;
    // The cast keeps UTF-8 bytes above 0x7f from comparing as negative numbers where char is
    // signed, which would refuse them as control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

ListingReview::ListingReview(eng::IReview* inner, std::string listingUrl, std::string opener)
    : inner_(inner), opener_(std::move(opener)) {
    if (listingUrl.empty()) return;
    if (!IsWebAddress(listingUrl)) {
        eng::Log::Warning(std::string("Review: ") + kListingVariable +
                          " is not an http:// or https:// address; it is not opened");
        return;
    }
    listingUrl_ = std::move(listingUrl);
}

std::shared_ptr<eng::ReviewOperation> ListingReview::RequestReviewFlow() {
    if (inner_) return inner_->RequestReviewFlow();
    // With no backend the operation comes back already done, so a caller polling it does not wait
    // forever.
    auto op = std::make_shared<eng::ReviewOperation>();
    op->done = true;
    return op;
}

std::shared_ptr<eng::ReviewOperation> ListingReview::LaunchReviewFlow(const std::string& reviewInfo) {
    OpenListing();
    if (inner_) return inner_->LaunchReviewFlow(reviewInfo);
    auto op = std::make_shared<eng::ReviewOperation>();
    op->done = true;
    return op;
}

void ListingReview::OpenListing() {
    if (listingUrl_.empty()) return;
    // The address is one argument of the opener, never a shell's line.
    const char* argv[] = {opener_.c_str(), listingUrl_.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the opener up in PATH and returns the error number itself, so r and not
    // errno goes to strerror.
    const int r = ::posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (r != 0) {
        eng::Log::Warning("Review: the listing page could not be opened (" + opener_ + ": " + std::strerror(r) + ")");
        return;
    }
    eng::Log::Message("Review: opening the listing page " + listingUrl_);
    // The opener returns at once; its exit is collected off the frame.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace ba::desktop
