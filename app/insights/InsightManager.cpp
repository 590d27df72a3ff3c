/*
 * Picks the insight for a list position, stored or bundled, and works out a period's averages.
 * averageOfReadings turns the period's excluded end into an included one, passes both bounds to
 * one helper per vital and keeps the groups that hold something. An empty list is how a helper
 * says that it has no average to show.
 */
#include "insights/InsightManager.h"

#include <algorithm>

#include "data/UserGoals.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace insightmanager {

// The reads of the data managers include their end; one millisecond before it closes the
// period, so that a reading at the next period's midnight is counted there only.
platform::Date lastInstantBefore(platform::Date end) {
  return platform::Date(end.timeIntervalSince1970 - 0.001);
}

std::vector<AverageOfReadings> bloodPressureAverages(platform::Date from, platform::Date last) {
  int64_t systolicSum = 0;
  int64_t systolicCount = 0;
  int64_t diastolicSum = 0;
  int64_t diastolicCount = 0;
  for (const auto& reading :
       BloodPressureDataManager::shared().fetchReadings(from, last, true, false)) {
    // A value below 1 counts as not measured: systolic 120, 0 and 130 give 250 / 2 = 125.
    if (reading.systolic() >= 1) {
      systolicSum += reading.systolic();
      ++systolicCount;
    }
    if (reading.diastolic() >= 1) {
      diastolicSum += reading.diastolic();
      ++diastolicCount;
    }
  }
  std::vector<AverageOfReadings> group;
  // Diastolic is added only beside a systolic average, so a group never holds it alone. The count
  // checks also keep both divisors above zero.
  if (systolicCount >= 1) {
    group.push_back({"systolic", double(Utilities::roundedQuotient(systolicSum, systolicCount))});
    if (diastolicCount >= 1)
      group.push_back(
          {"diastolic", double(Utilities::roundedQuotient(diastolicSum, diastolicCount))});
  }
  return group;
}

// Days without steps stay out of the mean: with a goal of 10000, days of 6000, 0 and 9000 give
// 15000 / (10000 * 2) * 100 = 75.
std::vector<AverageOfReadings> stepsAverage(platform::Date from, platform::Date last) {
  double sum = 0;
  int64_t count = 0;
  if (auto days = ActivityDataManager::shared().activities(from, last, true))
    for (const auto& day : *days)
      if (auto steps = readingSteps(day); steps && *steps > 0) {
        sum += *steps;
        ++count;
      }
  auto goals = UserGoals::current(UserProfileManager::currentUserEmail());
  if (!goals || goals->steps() < 1)
    return {};
  // With no counted day the divisor uses 1, so the result is 0 and is dropped below.
  const double percentage =
      sum / static_cast<double>(goals->steps() * std::max<int64_t>(count, 1)) * 100;
  if (percentage > 100)
    return {{"numberOfSteps", 100}};
  if (percentage >= 1)
    return {{"numberOfSteps", percentage}};
  return {};
}

std::vector<AverageOfReadings> weightAverage(platform::Date from, platform::Date last) {
  auto readings = WeightDataManager::shared().fetchReadings(from, last, true);
  // The last reading alone decides: if it is not positive, earlier ones are not tried.
  if (readings.empty() || readings.back().measurement() <= 0)
    return {};
  return {{"weight", readings.back().measurement()}};
}

}  // namespace insightmanager

InsightManager& InsightManager::shared() {
  static InsightManager* instance = new InsightManager();
  return *instance;
}

std::optional<UserInsight> InsightManager::insight(int at) const {
  if (at < 0)
    return std::nullopt;
  const auto index = static_cast<size_t>(at);
  // A stored insight whose creation date is 0 gives way to the bundled one.
  if (auto stored = UserInsight::storedInsights();
      stored && index < stored->size() && (*stored)[index].createdDate() != 0)
    return (*stored)[index];
  const platform::Array defaults = UserInsight::bundledInsights();
  if (index >= defaults.size())
    return std::nullopt;
  return UserInsight(*defaults[index].asDictionary());
}

std::vector<std::vector<AverageOfReadings>> InsightManager::averageOfReadings(
    platform::Date from,
    platform::Date to) const {
  const platform::Date last = insightmanager::lastInstantBefore(to);
  std::vector<std::vector<AverageOfReadings>> groups;
  // Skipped groups shift later ones forward, so callers must tell groups by their keys, not their
  // position.
  for (auto group :
       {insightmanager::bloodPressureAverages(from, last), insightmanager::stepsAverage(from, last),
        insightmanager::weightAverage(from, last)})
    if (!group.empty())
      groups.push_back(std::move(group));
  return groups;
}

}  // namespace vantaline
