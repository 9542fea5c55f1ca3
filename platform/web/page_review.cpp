#include "platform/web/page_review.h"

namespace ba::web {

// page_library.js: shows the listing's link, when the page has a listing.
extern "C" void ba_page_offer_listing();

namespace {
std::shared_ptr<eng::ReviewOperation> Done() {
    auto op = std::make_shared<eng::ReviewOperation>();
    op->done = true;
    return op;
}
}  // namespace

std::shared_ptr<eng::ReviewOperation> PageReview::RequestReviewFlow() {
    return inner_ ? inner_->RequestReviewFlow() : Done();
}

std::shared_ptr<eng::ReviewOperation> PageReview::LaunchReviewFlow(const std::string& reviewInfo) {
    ba_page_offer_listing();
    return inner_ ? inner_->LaunchReviewFlow(reviewInfo) : Done();
}

}  // namespace ba::web
