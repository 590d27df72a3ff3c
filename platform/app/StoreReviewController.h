// StoreReviewController: the app store's request to rate the app. This machine has no app store,
// so a request shows nothing: it is counted, and the count is what callers and tests can read.
// Whether a rating sheet would appear is the store's business, never the caller's. Any thread.
// Reset between tests.
#pragma once

namespace platform {

class StoreReviewController {
 public:
  // Asks the store to offer the rating sheet.
  static void requestReview();
  // The requests made since the start (or the last test reset).
  static int requestCount();
};

}  // namespace platform
