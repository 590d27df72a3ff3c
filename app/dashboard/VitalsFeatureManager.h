// VitalsFeatureManager: the app settings of the vitals and the names of the history option table
// (a property list in the app bundle: an array of dictionaries, each naming a history kind under
// KEY_HISTORY_KEY).
#pragma once

#include "platform/foundation/Value.h"

namespace vantaline {

class VitalsFeatureManager {
 public:
  static VitalsFeatureManager& shared();

  static constexpr const char* historyOptionPlist = "HistoryOptions";
  static constexpr const char* KEY_HISTORY_KEY = "historyKey";

  platform::Dictionary appSettings;
};

}  // namespace vantaline
