// OneTimeAndWeeklyRewardsInfo: one group of bonus rows of the rewards earnings, either the
// one-time activities or the weekly bonuses; its rows are RewardsPointsData. The empty group
// (no title, no rows, one-time, no totals) is what holders start with before data arrives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  friend bool operator==(const OneTimeAndWeeklyRewardsInfo&,
                         const OneTimeAndWeeklyRewardsInfo&) = default;
};

}  // namespace vantaline
