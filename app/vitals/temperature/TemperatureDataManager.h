// TemperatureDataManager: stores thermometer readings and answers the cloud synchronisation for
// them. A reading is stored only together with the device information of its thermometer, and
// the answer says whether it was stored: a reading is never reported received and dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/TemperatureVitalDataModel.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class TemperatureDataManager {
 public:
  static TemperatureDataManager& shared();

  // Stores the transferred readings (downloaded ones are stored by the synchronisation) when
  // device information is given; true exactly when something was queued for storing.
  bool saveDownloadedReadings(const std::vector<TemperatureVitalDataModel>& transferred,
                              const platform::Array& downloaded,
                              const std::optional<platform::Dictionary>& deviceInfo,
                              bool historic);

  platform::Array fetchUnsyncedReadings(bool historic, int64_t limit, bool appleHealth);
  bool hasUnsyncedReadings();
  void markSynced(const platform::Array& results);
};

}  // namespace vantaline
