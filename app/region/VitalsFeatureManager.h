// VitalsFeatureManager: the app settings of the vitals and the names of the history option table
// (a property list in the app bundle: an array of dictionaries, each naming a history kind under
// KEY_HISTORY_KEY).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

namespace vantaline {

class VitalsFeatureManager {
 public:
  static VitalsFeatureManager& shared();

  static constexpr const char* historyOptionPlist = "HistoryOptions";
  static constexpr const char* KEY_HISTORY_KEY = "historyKey";

  platform::Dictionary appSettings;

  // --- Which vitals are offered (the deep-link targets' checks) ---
  // A vital is offered unless the user switched it off (appSettings holds its tile id, as
  // decimal text, set to false; ignored with ignoringUserSetting), when the region allows it and
  // a paired device family of the device matrix measures it, else when readings of it are stored
  // (or the region allows entering it by hand). The device flags below are those last computed.
  bool isBloodPressureOffered(bool ignoringUserSetting);
  bool isBPAndEKGOffered(bool ignoringUserSetting);
  bool isEKGOffered(bool ignoringUserSetting);
  bool isActivityOffered(bool ignoringUserSetting);
  bool isSleepOffered(bool ignoringUserSetting);
  bool isWeightOffered(bool ignoringUserSetting);
  bool isMuscleFatOffered(bool ignoringUserSetting);
  bool isTemperatureOffered(bool ignoringUserSetting);
  bool isOxygenOffered(bool ignoringUserSetting);
  // Whether the history screen of that deep-link name is offered (user switches respected); true
  // for a name of no history screen.
  bool isHistoryScreenAvailable(const std::string& screenName);
  // Whether the dashboard screen of that deep-link name is offered, and its tile id; (false, 0)
  // for a name of no dashboard screen.
  std::pair<bool, int64_t> dashboardScreenAvailability(const std::string& screenName);

  // The paired device families, as last computed.
  bool isKVAvailable = false;
  bool isEKGAvailable = false;
  bool isDuetraAvailable = false;
  bool isBPAvailable = false;
  bool isThermometerAvailable = false;
  bool isOximeterAvailable = false;
  bool isBCMAvailable = false;
  bool isWeightScaleAvailable = false;

 private:
  bool isOffered(int64_t tile, bool ignoringUserSetting);
};

}  // namespace vantaline
