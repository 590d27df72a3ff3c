// BloodOxygenDataManager: where blood-oxygen readings come in and go out. It stores the readings
// of pulse-oximeter transfers and of cloud downloads, hands the readings that wait for upload to
// the cloud synchronisation and marks them after its answer, stores the readings of the older
// app, and answers the latest reading and the readings of a period. It keeps no state.
//
// A transfer's readings are written together in one silent transaction on the transfer writer's
// queue; a reading whose start is stored already keeps the stored one, and the transfer answers
// after the commit. Downloaded readings are written one by one, each replacing the stored reading
// of its start unless that one holds a local change not uploaded yet and newer than the cloud's
// copy ("modifiedDate"). markSynced marks only readings handed out for upload and unchanged
// since. A database that cannot be opened is logged and answered as nothing (empty, false).
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "data/BloodOxygen.h"
#include "data/OxygenVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/VitalDataQueryInterface.h"
#include "vitals/oxygen/BloodOxygenDBRepository.h"

namespace vantaline {

class BloodOxygenDataManager : public VitalDataQueryInterface {
 public:
  static BloodOxygenDataManager& shared();

  // The latest valid reading of the default database, as a BloodOxygen (empty without one).
  std::any latestReading() override;

  // Downloaded readings (the dictionaries) when there are any, else the transferred models (the
  // device texts from deviceInfo, empty without it; a reading whose start does not read is
  // stored deleted). markSynced: the downloaded readings keep the cloud's stamp (a dictionary
  // without "measurementLocalDate" is sent again); transferred readings are stamped uploaded.
  // True exactly when transferred models were queued. `written` answers once: for a transfer on
  // the writer's queue after the commit, otherwise at once after the downloaded writes (an error
  // when one of them failed).
  bool saveDownloadedReadings(const std::vector<OxygenVitalDataModel>& models,
                              const platform::Array& dictionaries,
                              const std::optional<platform::Dictionary>& deviceInfo,
                              bool markSynced,
                              TransferWriter::Completion written = nullptr);
  // One downloaded reading, stored as saveDownloadedReadings stores it.
  void saveReading(const platform::Dictionary& dictionary, bool markSynced);

  // The upload dictionaries of the readings waiting for upload, at most `limit` (negative: all)
  // in stored order. Each is remembered as handed out.
  platform::Array readingsForUpload(int64_t limit);
  // The readings of the repository's database waiting for upload since `since`, at most `limit`
  // (negative: all) in stored order; none when the query failed.
  std::optional<std::vector<BloodOxygen>>
  fetchUnsyncedReadings(int64_t limit, int64_t since, const BloodOxygenDBRepository& repository);
  bool hasUnsyncedReadings();
  // Stamps syncTimestamp of the readings named by the answers' integer "measurementDate" that
  // were handed out by readingsForUpload and are unchanged since.
  void markSynced(const platform::Array& results);

  // Readings of the older app, written in one silent transaction on the writer's queue: one
  // whose start is stored (or earlier in the list) is skipped, the stored one stays. `written`
  // gets the transaction's answer after the commit, or the error (nothing of the list stored).
  void saveMigratedReadings(const std::vector<BloodOxygen>& readings,
                            TransferWriter::Completion written);
  // The valid readings between two dates, by local time; empty when none.
  std::vector<BloodOxygen> readings(platform::Date from, platform::Date to, bool ascending);

 private:
  BloodOxygenDataManager() = default;
};

}  // namespace vantaline
