/*
 * Cards are rebuilt from the database and never taken straight from an answer, so a fetch has to
 * store its insights before loadCellModels runs. The request callback does that first and only
 * then calls the caller's completion, where fetchInsights saves the day and reloads. The fetch day
 * lives in the user defaults, apart from the insights, and is compared as text.
 */
#include "insights/InsightsViewModel.h"

#include <string>

#include "analytics/NotificationRequests.h"
#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace insightsviewmodel {

constexpr const char* kFetchDayKey = "UserInsightsFetchLastTimeStamp";

// A missing "success", or one sent as a text or a number, counts as a failure.
bool succeeded(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

// The time of day is cut off, so calls at 09:00 and at 23:00 give the same text;
// isInsightsFetchedToday relies on that equality.
std::string today() {
  return std::to_string(milliseconds(startOfDay(platform::Date::now())));
}

}  // namespace insightsviewmodel

// The built-in insights carry text keys, the service's ones their texts: either reads in the
// user's language (a text that is no key is shown as it stands).
InsightCellViewModel::InsightCellViewModel(const UserInsight& insight)
    : message(localized(insight.message())),
      image(insight.image()),
      isDefault(insight.isDefault()),
      title(localized(insight.title())),
      type(insight.type()) {}

const std::shared_ptr<InsightsViewModel>& InsightsViewModel::shared() {
  static const auto* model =
      new std::shared_ptr<InsightsViewModel>(std::make_shared<InsightsViewModel>());
  return *model;
}

// Loading here works because loadCellModels needs no weak_from_this. fetchInsights could not
// reload from a constructor: the weak pointer stays empty until a shared_ptr owns the object.
InsightsViewModel::InsightsViewModel() {
  loadCellModels();
}

void InsightsViewModel::requestInsight(Completion completion) {
  NotificationRequests::shared().requestInsight(
      [completion = std::move(completion)](const platform::Dictionary& response) {
        if (const platform::Dictionary* data = response.get("data").asDictionary();
            data && insightsviewmodel::succeeded(response))
          UserProfileManager::storeDownloadedInsights(*data);
        // Failed answers are passed on too, so the caller can show their text.
        if (completion)
          completion(response);
      });
}

// With no country selected, or a code the region settings do not know, the answer is false and
// every stored insight gets a card.
bool InsightsViewModel::isEURegion() {
  auto& regions = RegionSettingsManager::shared();
  const auto code = regions.selectedCountry();
  if (!code)
    return false;
  const auto country = regions.countryWithCode(*code);
  return country && country->regionCode == "EU";
}

void InsightsViewModel::loadCellModels() {
  const auto stored = UserInsight::storedInsights();
  if (!stored || stored->empty())
    return;
  cellModels.clear();
  if (isEURegion()) {
    // Fewer insights than the position asks for: no card rather than a read past the end.
    if (activityInsightIndex >= 0 && static_cast<size_t>(activityInsightIndex) < stored->size())
      cellModels.emplace_back((*stored)[activityInsightIndex]);
    // The index counts positions, not types: with types 0, 132 and 133 stored, index 1 shows only
    // 132. Falling through to the loop would add the others.
    return;
  }
  for (const UserInsight& insight : *stored)
    cellModels.emplace_back(insight);
}

void InsightsViewModel::fetchInsights(Completion completion) {
  // A running request does not keep the view model alive. If it is gone when the answer comes, the
  // day is still saved and the completion still called; only the reload is skipped.
  std::weak_ptr<InsightsViewModel> weak = weak_from_this();
  requestInsight([weak, completion = std::move(completion)](const platform::Dictionary& response) {
    auto self = weak.lock();
    if (!response.empty() && insightsviewmodel::succeeded(response))
      saveInsightsFetchDay();
    if (self)
      self->loadCellModels();
    if (completion)
      completion(response);
  });
}

void InsightsViewModel::saveInsightsFetchDay() {
  platform::UserDefaults::standard()->setObject(platform::Value(insightsviewmodel::today()),
                                                insightsviewmodel::kFetchDayKey);
}

bool InsightsViewModel::isInsightsFetchedToday() {
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(insightsviewmodel::kFetchDayKey);
  // Tested for equality, so a stored day later than today, as after the clock is set back, also
  // reads as not fetched.
  return stored.isString() && stored.stringValue() == insightsviewmodel::today();
}

std::optional<UserInsight> InsightsViewModel::latestBannerInsight() const {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  return UserInsight::latestInsightNotification(**database);
}

}  // namespace vantaline
