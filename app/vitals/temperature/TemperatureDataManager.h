// TemperatureDataManager: stores thermometer readings and answers the cloud synchronisation for
// them. A reading is stored only together with the device information of its thermometer, and
// the answer says whether it was stored: a reading is never reported received and dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/Temperature.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class TemperatureDataManager {
 public:
  static TemperatureDataManager& shared();

  // Stores the transferred readings when device information is given (queued for the background
  // writer; `written` gets the write's answer) and the downloaded ones (each replacing the stored
  // reading with its start unless that one holds a newer local change not uploaded yet); true
  // exactly when something was queued or downloaded readings were given.
  bool saveDownloadedReadings(const std::vector<TemperatureVitalDataModel>& transferred,
                              const platform::Array& downloaded,
                              const std::optional<platform::Dictionary>& deviceInfo,
                              bool historic,
                              TransferWriter::Completion written = nullptr);

  // The record of one downloaded reading, taken from the cloud (not stored).
  static Temperature makeRecord(const platform::Dictionary& cloudRecord);

  platform::Array fetchUnsyncedReadings(bool historic, int64_t limit, bool appleHealth);
  bool hasUnsyncedReadings();
  void markSynced(const platform::Array& results);
};

}  // namespace vantaline
