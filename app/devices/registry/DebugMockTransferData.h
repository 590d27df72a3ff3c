// DebugMockTransferData: sample data for development without a device. The vital-data builders
// hand sample readings to the save path of real transfers under the transfer keys, as lists of
// dictionaries rather than the vital-data models the save path stores, so none of them is
// stored; the medication entries are stored. mockTransferData is the dashboard's development
// action (a development build wires it to a control); mockDeviceInformation gives the telehealth
// pairing screen's sample device. Main queue only.
#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class TeleHealthPairDeviceModel;

class DebugMockTransferData {
 public:
  // The device information of the blood-pressure, sleep, activity and weight samples.
  static platform::Dictionary sampleDeviceInformation();
  static platform::Dictionary mockBloodPressureData();
  static platform::Dictionary mockSleepData();
  static platform::Dictionary mockActivityData();
  static platform::Dictionary mockRecordData();
  static platform::Dictionary mockWeightData();
  static platform::Dictionary mockActivityDay(platform::Date startDate);
  // A sample blood-pressure monitor (category 0) or scale (1); empty otherwise.
  static platform::Dictionary mockDeviceInformation(const TeleHealthPairDeviceModel* model);
  // The two sample medication entries.
  static std::vector<platform::Dictionary> mockMedications();
  static void saveMockMedications();

  // In this order: stops the transfer animation, hands every sample to the save path, stores the
  // medication entries, reloads the dashboard, starts a full synchronisation.
  static void mockTransferData(const std::function<void()>& stopTransferAnimation,
                               const std::function<void()>& reloadVitalViews,
                               const std::function<void()>& startFullSync);
};

}  // namespace vantaline
