#pragma once
// The review request, where the desktop has somewhere for it to go: the
// game's listing page (BUFFARENA_LISTING_URL, an http:// or https://
// address) opened by the system's URL opener (xdg-open) when the review
// flow is launched. The calls go on to the wrapped backend as before, whose
// answers the services front reads. With no address set nothing visible
// happens, as on a platform without a store.
#include <memory>
#include <string>

#include "engine/services/service_backends.h"

namespace ba::desktop {

inline constexpr const char kListingVariable[] = "BUFFARENA_LISTING_URL";

class ListingReview final : public eng::IReview {
public:
    // `listingUrl` is checked: anything but an http(s) address without
    // spaces or control characters is refused (said in the log) and unset.
    ListingReview(eng::IReview* inner, std::string listingUrl, std::string opener = "xdg-open");

    std::shared_ptr<eng::ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<eng::ReviewOperation> LaunchReviewFlow(const std::string& reviewInfo) override;

    const std::string& listingUrl() const { return listingUrl_; }

private:
    void OpenListing();

    eng::IReview* inner_;
    std::string listingUrl_;
    std::string opener_;
};

// True for an http:// or https:// address with no spaces or control characters.
bool IsWebAddress(const std::string& url);

}  // namespace ba::desktop
