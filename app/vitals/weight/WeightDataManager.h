// WeightDataManager: stores the weight readings of device transfers and answers the cloud
// synchronisation for them. A transfer's new readings are written together in one transaction on
// the transfer writer's background queue; a reading whose time is already stored is not stored
// again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/TransferWriter.h"
#include "data/Weight.h"
#include "data/WeightVitalDataModel.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class WeightDataManager {
 public:
  static WeightDataManager& shared();

  // Queues the new readings for writing; true exactly when the list was not empty (readings
  // already stored count as received). `written` gets the write's answer.
  bool saveTransferredReadings(const std::vector<WeightVitalDataModel>& readings,
                               const std::optional<platform::Dictionary>& deviceInfo,
                               bool readAllData,
                               TransferWriter::Completion written = nullptr);
  // The record of one transferred reading; nothing when the reading has no weight or no time.
  static std::optional<Weight> makeRecord(const WeightVitalDataModel& reading,
                                          const std::optional<platform::Dictionary>& deviceInfo);

  // Writes one reading in one write transaction on `database`; true when it committed.
  bool writeReading(Weight& record, platform::db::Database& database);

  // The record of one downloaded reading, taken from the cloud (not stored).
  static Weight makeRecord(const platform::Dictionary& cloudRecord);
  // Stores downloaded readings, each replacing the stored reading with its start unless that one
  // holds a newer local change not uploaded yet.
  void saveDownloadedReadings(const platform::Array& downloaded);

  platform::Array fetchUnsyncedReadings(int64_t limit, bool historic);
  // The default database's readings with isDiscarded equal to `discarded` (deleted ones only with
  // includeDeleted) measured not later than now, by measurementLocalDate in the given order,
  // those of a weight above 0; none when the query finds nothing or the database does not open.
  std::optional<std::vector<Weight>> fetchPositiveReadings(bool ascending,
                                                           bool includeDeleted,
                                                           bool discarded);
  bool hasUnsyncedReadings();
  // Marks the readings named by the answers ("measurementDate") as synchronised, unless they
  // changed since they were handed out for upload.
  void markSynced(const platform::Array& results, bool historic);
};

}  // namespace vantaline
