// DashboardActivityViewModel: today's activity as the dashboard shows it: the steps, calories and
// distance of the stored day that began today (the current calendar day of the phone). Made,
// it reads today's day at once; loadTodayActivity() reads it again. Without a day today every
// value is absent. Main thread.
#pragma once

#include <optional>

namespace vantaline {

class DashboardActivityViewModel {
 public:
  DashboardActivityViewModel();

  void loadTodayActivity();

  std::optional<double> stepsCount;
  std::optional<double> calories;
  std::optional<double> distance;
  // Today's day came from the health store (never, while those days are not kept).
  bool isFromAppleHealth = false;
};

}  // namespace vantaline
