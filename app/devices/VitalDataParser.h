// VitalDataParser: turns the data of one device transfer into the app's models and collects them
// until the transfer is saved.
#pragma once

#include <vector>

#include "data/ActivityVitalDataModel.h"
#include "data/BloodPressureVitalDataModel.h"
#include "data/OxygenVitalDataModel.h"
#include "data/PPWDataModel.h"
#include "data/RecordVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/WeightVitalDataModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class VitalDataParser {
 public:
  platform::Dictionary vitalDataDict;
  std::vector<BloodPressureVitalDataModel> bloodPressureData;
  std::vector<WeightVitalDataModel> weightData;
  std::vector<ActivityVitalDataModel> activityData;
  std::vector<SleepVitalDataModel> sleepData;
  std::vector<RecordVitalDataModel> recordData;
  std::vector<OxygenVitalDataModel> pulseOximeterData;
  std::vector<PPWDataModel> ppwData;

  // Empties vitalDataDict and the received blood-pressure, weight, activity, sleep, record and
  // pulse-oximeter data; the pulse-wave data stays.
  void reset();
};

}  // namespace vantaline
