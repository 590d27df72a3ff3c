/*
 * Counts successful transfers in a row and asks for a store review when the count reaches the run
 * length. recordDataTransfer drives it: it checks the account's age, then under countLock reads
 * the count, compares it with reviewPromptTransferCount and stores the new one. The count and the
 * last version asked for persist in the user defaults, while the run length is kept in memory
 * behind its own lock. That lock is taken inside countLock, so code holding it must not record a
 * transfer.
 */
#include "region/AppStoreReviewManager.h"

#include "data/CurrentUser.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>
#include <optional>

#include "base/AnalyticsEvents.h"
#include "base/BuildSettings.h"
#include "data/UserProfile.h"
#include "platform/app/StoreReviewController.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "region/RegionSettingsManager.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace appstorereview {

// Stored counts are found under exactly this spelling; another one would start the run from 0.
constexpr const char* kTransferCountKey = "successfullDataTransferCount";
constexpr const char* kLastRequestVersionKey = "lastReviewRequestAppVersion";

// `value` is empty until the first use and is read or written only with `lock` held.
struct RunLength {
  std::mutex lock;
  std::optional<int64_t> value;
};

RunLength& runLength() {
  static auto* made = [] {
    auto* state = new RunLength();
    // The reset empties the kept value, so the next call computes it from the country selected
    // then.
    platform::testing::registerReset("vantaline.AppStoreReviewManager", [state] {
      std::lock_guard guard(state->lock);
      state->value.reset();
    });
    return state;
  }();
  return *made;
}

int64_t computeRunLength() {
  auto& regions = RegionSettingsManager::shared();
  auto selected = regions.selectedCountry();
  // With no country selected, or one that is not listed, the longer run applies.
  if (!selected)
    return 10;
  auto country = regions.countryWithCode(*selected);
  if (!country)
    return 10;
  const std::string& region = country->regionCode;
  return region == "EU" || region == "ME" || region == "AF" ? 5 : 10;
}

// Transfers end on the save queues: one count is read and written at a time.
std::mutex& countLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

void storeCount(int64_t count) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(count, kTransferCountKey);
  defaults->synchronize();
}

}  // namespace appstorereview

const std::shared_ptr<AppStoreReviewManager>& AppStoreReviewManager::shared() {
  static const auto* instance =
      new std::shared_ptr<AppStoreReviewManager>(std::make_shared<AppStoreReviewManager>());
  return *instance;
}

int64_t AppStoreReviewManager::reviewPromptTransferCount() {
  auto& state = appstorereview::runLength();
  std::lock_guard guard(state.lock);
  // Computed with the lock held, so concurrent first calls agree on one value. The mutex is not
  // recursive: computeRunLength must not lead back here.
  if (!state.value)
    state.value = appstorereview::computeRunLength();
  return *state.value;
}

int64_t AppStoreReviewManager::daysSinceAccountCreation() {
  auto profile = currentuser::currentUserProfile();
  if (!profile)
    return 0;
  const platform::Date created(static_cast<double>(profile->createdDate() / 1000));
  auto components = platform::Calendar::current().dateComponents(platform::Calendar::Component::day,
                                                                 created, platform::Date::now());
  // A missing day component counts as 0, which recordDataTransfer treats as too young an account.
  return components.day.value_or(0);
}

int64_t AppStoreReviewManager::successfulDataTransferCount() {
  platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(appstorereview::kTransferCountKey);
  return stored.isInteger() ? stored.longLongValue() : 0;
}

void AppStoreReviewManager::recordDataTransfer(bool success) {
  // Comes before the failure branch, so a failure on a young account leaves the stored count as it
  // is. Day 30 itself already counts.
  if (daysSinceAccountCreation() < 30)
    return;
  std::lock_guard guard(appstorereview::countLock());
  if (!success) {
    appstorereview::storeCount(0);
    return;
  }
  const int64_t count = successfulDataTransferCount();
  // Stops at the largest value, since signed overflow is undefined.
  const int64_t next = count < std::numeric_limits<int64_t>::max() ? count + 1 : count;
  // With a run length of 5, a stored 3 becomes 4 and is kept; a stored 4 gives 5, which asks and
  // stores 0.
  if (next == reviewPromptTransferCount()) {
    requestReviewIfNewVersion();
    // Cleared even when this version was asked for already, so the next attempt needs another full
    // run.
    appstorereview::storeCount(0);
  } else {
    appstorereview::storeCount(next);
  }
}

void AppStoreReviewManager::requestReviewIfNewVersion() {
  const std::string version = Utilities::appVersion();
  auto defaults = platform::UserDefaults::standard();
  platform::Value last = defaults->objectForKey(appstorereview::kLastRequestVersionKey);
  // A missing or non-text value counts as never asked. The early return also skips the analytics
  // action.
  if (last.isString() && last.stringOr("") == version)
    return;
  analyticsEvents().trackAction("APP_REVIEW_PROMPTED_ACTION", "DASHBOARD");
  platform::StoreReviewController::requestReview();
  defaults->setObject(platform::Value(version), appstorereview::kLastRequestVersionKey);
  defaults->synchronize();
}

void AppStoreReviewManager::openAppStorePage() {
  const std::string address = BuildSettings::value(BuildSettings::appStoreURL);
  const std::string identifier = BuildSettings::value(BuildSettings::appStoreIdentifier);
  // The lambda takes unsigned char because std::isalnum is undefined for negative values other
  // than EOF. An identifier such as "id/1" is refused, so it cannot add path or query parts to the
  // address.
  const bool plainIdentifier =
      !identifier.empty() && std::all_of(identifier.begin(), identifier.end(),
                                         [](unsigned char c) { return std::isalnum(c) != 0; });
  if (address.empty() || !plainIdentifier)
    return;
  const std::string link = address + identifier;
  if (!platform::net::URL::parse(link))
    return;
  platform::ui::Application::shared().openURL(link);
}

void AppStoreReviewManager::positiveButtonActionInView(CustomAlertView&) {
  openAppStorePage();
}

}  // namespace vantaline
