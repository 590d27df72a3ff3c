// The blood-pressure goal pop-up's writer: the signed-in user's goals record through the user
// profile manager's goals saver.
#pragma once

#include "vitals/bloodpressure/education/EditBPGoalPopUpViewController.h"

namespace vantaline {

class AppBloodPressureGoalStore : public BloodPressureGoalStore {
 public:
  bool saveBloodPressureGoal(int64_t systolic, int64_t diastolic) override;
};

}  // namespace vantaline
