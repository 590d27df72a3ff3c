/*
 * Counts review requests in one process-wide atomic, which needs no mutex and which the registered
 * test reset sets back to zero.
 */
#include "platform/app/StoreReviewController.h"

#include <atomic>

#include "platform/testing/Reset.h"

namespace platform {

namespace storereviewcontroller {
std::atomic<int>& requests() {
  // The counter is created on first use and never deleted, so late callers during exit still find
  // it.
  static auto* count = [] {
    auto* made = new std::atomic<int>(0);
    testing::registerReset("platform.StoreReviewController", [] { requests().store(0); });
    return made;
  }();
  return *count;
}
}  // namespace storereviewcontroller

void StoreReviewController::requestReview() {
  storereviewcontroller::requests().fetch_add(1);
}

int StoreReviewController::requestCount() {
  return storereviewcontroller::requests().load();
}

}  // namespace platform
