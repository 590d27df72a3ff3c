/*
 * Turns the loosely typed reward answers into typed groups of rows, ready for display. Both
 * builders walk their input once, skip entries of the wrong shape and replace missing numbers with
 * 0, so one bad entry does not cost the whole group. They differ in order: one-time rows are
 * sorted at the end, weekly rows stay as they came.
 */
#include "rewards/OneTimeAndWeeklyRewardsInfo.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "rewards/RewardsValues.h"
#include "ui/HistoryDates.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

OneTimeAndWeeklyRewardsInfo OneTimeAndWeeklyRewardsInfo::oneTime(
    std::string title,
    const platform::Dictionary& rewardsMap,
    std::string maxPoints,
    std::string earnedPoints) {
  OneTimeAndWeeklyRewardsInfo info;
  info.title = std::move(title);
  info.maxPoints = std::move(maxPoints);
  info.earnedPoints = std::move(earnedPoints);
  info.type = OneTimeAndWeeklyRewardsInfoType::Onetime;
  for (const auto& [key, value] : rewardsMap) {
    const platform::Dictionary* entry = value.asDictionary();
    if (!entry)
      continue;
    const std::string* category = (*entry)["category"].asString();
    if (!category)
      continue;
    RewardsPointsData row;
    row.title = *category;
    row.points = rewardsvalues::wholeNumber((*entry)["pointsEarned"]).value_or(0);
    row.maxPoints = rewardsvalues::wholeNumber((*entry)["maxPoints"]).value_or(0);
    row.sortOrder = rewardsvalues::wholeNumber((*entry)["sortOrder"]).value_or(0);
    info.points.push_back(std::move(row));
  }
  // Stability matters for equal positions: orders 2, 1, 2 become 1, 2, 2 with the two 2s still in
  // map order. A row without a "sortOrder" counts as 0 and so comes before the positive ones.
  std::stable_sort(info.points.begin(), info.points.end(),
                   [](const RewardsPointsData& a, const RewardsPointsData& b) {
                     return a.sortOrder < b.sortOrder;
                   });
  return info;
}

OneTimeAndWeeklyRewardsInfo OneTimeAndWeeklyRewardsInfo::weekly(std::string title,
                                                                const platform::Array& weeks) {
  OneTimeAndWeeklyRewardsInfo info;
  info.title = std::move(title);
  info.type = OneTimeAndWeeklyRewardsInfoType::Weekly;
  // Region and language are read once, so all rows of the group share one date format.
  const bool monthFirst = isNorthAmericaRegion();
  const std::string language = appLocalizedLanguage();
  for (const platform::Value& week : weeks) {
    const platform::Dictionary* entry = week.asDictionary();
    if (!entry)
      continue;
    const int64_t milliseconds = rewardsvalues::wholeNumber((*entry)["date"]).value_or(0);
    // The division is between integers, so 1700000000999 becomes 1700000000 before the conversion
    // to double.
    const platform::Date date(static_cast<double>(milliseconds / 1000));
    RewardsPointsData row;
    row.title = numericDateString(date, language, monthFirst);
    row.points = rewardsvalues::wholeNumber((*entry)["totalPointsEarned"]).value_or(0);
    info.points.push_back(std::move(row));
  }
  return info;
}

}  // namespace vantaline
