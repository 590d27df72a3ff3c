// What the terms screen and the pilot-study screen share once an existing account has accepted
// the current policies: the policy-version list of the upload, the migration marker of accounts
// created by other apps, and the choice of the next screen (older apps' devices, dashboard, first
// device). Main queue only.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class BaseViewController;
class UserProfile;
struct UserAccount;

namespace acceptance {

// One single-entry map per policy version of the profile, in order, the saved policy version
// ("v1" when none) marked accepted (1); with addWhenEmpty an empty list gives [{version: 1}].
platform::Array acceptedPolicyVersions(const UserProfile& profile, bool addWhenEmpty);
// The request's "policyTimeZone": the offset from GMT in seconds as decimal text.
std::string policyTimeZone();
// For an account not created by this app whose stored profile is missing or not yet marked:
// true, and the "bannerForTDMigratedUser" default for accounts of the partner ECG app or the older
// app generation.
bool needsMigrationMarker();
void setMigratedBanner();
// The older apps' active devices when the region supports their migration, "migrationForTDUser"
// is false and the account was not created by this app: the list of devices to migrate (view
// type 2) is shown. A database that cannot be opened is logged and counts as holding none.
bool showOlderAppDevicesIfDue(BaseViewController& screen);
// "isFirstTimeLoginSetupDone" true for an account of the older app generation while that app is
// installed.
void markOlderAppSetUpDone();
// For a user outside North America whose profile comes from the older app generation (appOrigin
// "TD") and holds no data-migration choice yet: true, and the choice screen is pushed (add mode).
bool showHistoryDataMigrateIfDue(BaseViewController& screen);
// With listed devices the tabs and a new dashboard root; otherwise the personal details (one
// catalogue model) or the device selection, after the log line "Add Device from Sign In".
void routeToDashboardOrFirstDevice(BaseViewController& screen);
// The e-mail verification screen of the new account, pushed on the screen's navigation
// controller; nothing without one.
void showEmailVerification(BaseViewController& screen, std::shared_ptr<UserAccount> account);

}  // namespace acceptance

}  // namespace vantaline
