// OneTimeAndWeeklyRewardsInfo: one group of bonus rows of the rewards earnings, either the
// one-time activities or the weekly bonuses; its rows are RewardsPointsData. The empty group
// (no title, no rows, one-time, no totals) is what holders start with before data arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

enum class OneTimeAndWeeklyRewardsInfoType { Onetime, Weekly };

struct RewardsPointsData {
  // A one-time row's activity category (a localisation key), a weekly row's week as text.
  std::string title;
  int64_t points = 0;
  // 0 for weekly rows.
  int64_t maxPoints = 0;
  // The display position of a one-time row; 0 for weekly rows.
  int64_t sortOrder = 0;
  friend bool operator==(const RewardsPointsData&, const RewardsPointsData&) = default;
};

struct OneTimeAndWeeklyRewardsInfo {
  std::string title;
  std::vector<RewardsPointsData> points;
  OneTimeAndWeeklyRewardsInfoType type = OneTimeAndWeeklyRewardsInfoType::Onetime;
  // The group's totals as display text; empty for a weekly group.
  std::string maxPoints;
  std::string earnedPoints;

  // The one-time group: one row per value of the map that is an object with a text "category"
  // (its title; "pointsEarned", "maxPoints", "sortOrder" as whole numbers, else 0), in ascending
  // sortOrder, rows of equal order in the map's order.
  static OneTimeAndWeeklyRewardsInfo oneTime(std::string title,
                                             const platform::Dictionary& rewardsMap,
                                             std::string maxPoints,
                                             std::string earnedPoints);
  // The weekly group: one row per object of the list, in list order; its title the week's "date"
  // (milliseconds, cut to whole seconds; 0 when missing) as "MM/dd/yyyy" in North America, else
  // "dd/MM/yyyy", in the app language and the phone's zone; its points "totalPointsEarned" when a
  // whole number, else 0.
  static OneTimeAndWeeklyRewardsInfo weekly(std::string title, const platform::Array& weeks);

  friend bool operator==(const OneTimeAndWeeklyRewardsInfo&,
                         const OneTimeAndWeeklyRewardsInfo&) = default;
};

}  // namespace vantaline
