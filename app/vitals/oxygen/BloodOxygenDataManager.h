// BloodOxygenDataManager: stores the blood-oxygen readings of device transfers and answers the
// cloud synchronisation for them. A transfer's records are written together in one transaction on
// the transfer writer's background queue.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/OxygenVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class BloodOxygenDataManager {
 public:
  static BloodOxygenDataManager& shared();

  // The record of one transferred model, not yet stored.
  static BloodOxygen makeRecord(const OxygenVitalDataModel& model);

  // Queues the records of the transferred models for writing; true exactly when the list was not
  // empty. `written` gets the write's answer (TransferWriter::Completion).
  bool saveTransferredReadings(const std::vector<OxygenVitalDataModel>& models,
                               const std::optional<platform::Dictionary>& deviceInfo,
                               TransferWriter::Completion written = nullptr);

  // The record of one downloaded reading, taken from the cloud (not stored).
  static BloodOxygen makeRecord(const platform::Dictionary& cloudRecord);
  // Stores downloaded readings, each replacing the stored reading with its start unless that one
  // holds a newer local change not uploaded yet.
  void saveDownloadedReadings(const platform::Array& downloaded);

  // Records waiting for upload, latest first (all when limit < 0).
  platform::Array forUpload(int64_t limit);
  bool hasUnsynced();
  // Marks the records named by the server's answers as synchronised, unless they changed since
  // they were handed out for upload.
  void markSynced(const platform::Array& results);
};

}  // namespace vantaline
