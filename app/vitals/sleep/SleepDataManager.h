// SleepDataManager: stores the sleep records of device transfers and answers the cloud
// synchronisation for them. A transfer's records are written together in one transaction on the
// transfer writer's background queue.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/SleepVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Value.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

class SleepDataManager {
 public:
  static SleepDataManager& shared();

  // The record of one transferred model, not yet stored.
  static Sleep makeRecord(const SleepVitalDataModel& model);

  // Queues the records of the transferred models for writing; true exactly when the list was not
  // empty. `written` gets the write's answer (TransferWriter::Completion).
  bool saveTransferredSleep(const std::vector<SleepVitalDataModel>& models,
                            const std::optional<platform::Dictionary>& deviceInfo,
                            TransferWriter::Completion written = nullptr);

  // Records waiting for upload, latest first (all when limit < 0).
  platform::Array forUpload(int64_t limit);
  bool hasUnsynced();
  // Marks the records named by the server's answers ("measurementDateFrom") as synchronised,
  // unless they changed since they were handed out for upload.
  void markSynced(const platform::Array& results);

  // The record of one downloaded dictionary, taken from the cloud (not stored).
  static Sleep makeRecord(const platform::Dictionary& cloudRecord);
  // Stores downloaded records, each replacing the stored period with its start unless that one
  // holds a local change not uploaded yet. `markForUpload` is accepted for the callers' sake:
  // a record taken from the cloud is stored as synchronised.
  void saveDownloadedSleepRecords(const platform::Array& downloaded, bool markForUpload);
};

}  // namespace vantaline
