// AppStoreReviewManager: asks the user to rate the app in the app store once a user whose account
// is at least 30 days old has had a run of successful device transfers (5 in the countries of the
// regions "EU", "ME" and "AF", 10 elsewhere), at most once per app version. Its state lives in the
// standard user defaults: "successfullDataTransferCount" (the run so far) and
// "lastReviewRequestAppVersion" (the version last asked for); signing out leaves both alone.
// The run length is fixed for the process at its first use. Transfers may be recorded from any
// thread, one at a time. As the delegate of a custom alert its positive button opens the app's
// store page.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/CustomAlertView.h"

namespace vantaline {

class AppStoreReviewManager : public CustomAlertViewActionDelegate {
 public:
  static const std::shared_ptr<AppStoreReviewManager>& shared();

  // A device transfer ended. Accounts younger than 30 days count nothing. A failure ends the run
  // (0 stored); a success that completes the run asks for the review (requestReviewIfNewVersion)
  // and starts a new run, any other success lengthens it.
  static void recordDataTransfer(bool success);
  // Whole days of the current calendar from the current user's profile creation to now; 0 without
  // a profile.
  static int64_t daysSinceAccountCreation();
  // The stored run, 0 when missing or not an integer.
  static int64_t successfulDataTransferCount();
  // Unless the running app version was asked for already: the analytics action
  // "APP_REVIEW_PROMPTED_ACTION" on "DASHBOARD", the store's review request, and the version
  // stored as asked for.
  static void requestReviewIfNewVersion();
  // Opens the app's store page: the build settings' store address followed by the app's store
  // identifier; nothing when they do not form an address.
  static void openAppStorePage();
  // 5 when the selected country is listed with region "EU", "ME" or "AF", else 10; computed at the
  // first call of the process and kept.
  static int64_t reviewPromptTransferCount();

  void positiveButtonActionInView(CustomAlertView& view) override;
};

}  // namespace vantaline
