// MyDiaryViewModel: what the diary screen keeps of the dashboard it was opened from: the
// blood-pressure dashboard's view model, when there is one.
#pragma once

#include <memory>

namespace vantaline {

class BloodPressureDashboardViewModel;

class MyDiaryViewModel {
 public:
  std::shared_ptr<BloodPressureDashboardViewModel> viewModel;
};

}  // namespace vantaline
