// BloodPressureDataManager: stores the blood-pressure readings and pulse-wave series of device
// transfers and answers the cloud synchronisation for them.
//
// A transfer's new readings (and the refreshed times of readings a read-all transfer met again)
// are written together in one transaction on the transfer writer's background queue
// (TransferWriter), so the transfer is stored whole or not at all and the caller's queue never
// writes. A reading counts as new when no stored reading has its local measurement time; the
// check is made again inside the write, so a reading is never stored twice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/BloodPressureVitalDataModel.h"
#include "data/PPWDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/PPWData.h"

namespace vantaline {

class BloodPressureDataManager {
 public:
  static BloodPressureDataManager& shared();

  // Builds one record per reading and queues the new ones for writing; true when at least one
  // reading was new (or, with readAllData, refreshed a stored one). `written` gets the write's
  // answer; the readings are stored only when it says the write committed.
  bool saveTransferredReadings(const std::vector<BloodPressureVitalDataModel>& readings,
                               const std::optional<platform::Dictionary>& deviceInfo,
                               bool readAllData,
                               TransferWriter::Completion written = nullptr);

  // The record of one transferred reading (not stored).
  static BloodPressure makeRecord(const BloodPressureVitalDataModel& reading,
                                  const std::optional<platform::Dictionary>& deviceInfo);

  // The record of one downloaded reading, taken from the cloud (not stored).
  static BloodPressure makeRecord(const platform::Dictionary& cloudRecord);
  // Stores downloaded readings, each replacing the stored reading with its start unless that one
  // holds a newer local change not uploaded yet, then calls `completion` (if any). Readings
  // exchanged with the health store (appleHealth) are marked as its historic data.
  void saveDownloadedReadings(const platform::Array& downloaded,
                              bool appleHealth,
                              const std::function<void()>& completion);

  // Readings waiting for upload, latest first, as upload dictionaries (all when limit < 0).
  platform::Array fetchUnsyncedReadings(bool historic, int64_t limit, bool appleHealth);
  bool hasUnsyncedReadings();
  // Marks the readings named by the server's answers ("measurementDate") as synchronised,
  // unless they changed since they were handed out for upload.
  void markSynced(const platform::Array& results, bool historic, bool appleHealth);

  // The latest stored pulse-wave series (10 when limit < 0), as dictionaries.
  platform::Array fetchLatestPPWData(int64_t limit);
};

// The pulse-wave record of one model for a device holding `availableUsers` users (not stored).
PPWData makePPWData(const PPWDataModel& model, int32_t availableUsers);

}  // namespace vantaline
