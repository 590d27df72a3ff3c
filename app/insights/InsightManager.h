// InsightManager: the insight of a list position for the dashboard's strip and cards, and the
// averages of a period that the historic insights show beside that period's insights. It keeps
// nothing between calls: each one reads the signed-in user's database afresh, on the calling
// thread (the screens call it on the main queue).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "insights/UserInsight.h"
#include "platform/foundation/Date.h"

namespace vantaline {

// One average of a period: "systolic", "diastolic" (whole numbers), "numberOfSteps" (the mean
// daily steps as a percentage of the step goal, 1 to 100) or "weight" (the latest reading).
struct AverageOfReadings {
  std::string key;
  double value = 0;

  bool operator==(const AverageOfReadings&) const = default;
};

class InsightManager {
 public:
  static InsightManager& shared();

  // The stored insight at the position (insights sorted by type) when it has a creation date,
  // else the bundle's default at that position (not stored); none when neither exists.
  std::optional<UserInsight> insight(int at) const;

  // The averages of [from, to): up to three groups, blood pressure, steps and weight, in this
  // order, each left out when it has no entry. A reading at `to` belongs to the next period.
  std::vector<std::vector<AverageOfReadings>> averageOfReadings(platform::Date from,
                                                                platform::Date to) const;
};

}  // namespace vantaline
