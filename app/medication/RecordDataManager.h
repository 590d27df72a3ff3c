// RecordDataManager: stores the device event records of device transfers and answers the cloud
// synchronisation for them. A transfer's records are written together in one transaction on the
// transfer writer's background queue.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/Record.h"
#include "data/RecordDBRepository.h"
#include "data/RecordVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class RecordDataManager {
 public:
  static RecordDataManager& shared();

  // Queues the records of the transferred models for writing; true exactly when the list was not
  // empty. An event whose start is stored already is not written again; when the transfer re-read
  // every event of the device (readAllData), such a stored event counts as synchronised now unless
  // it holds a change not uploaded yet. `written` gets the write's answer
  // (TransferWriter::Completion).
  bool saveTransferredRecords(const std::vector<RecordVitalDataModel>& models,
                              const std::optional<platform::Dictionary>& deviceInfo,
                              bool readAllData,
                              TransferWriter::Completion written = nullptr);

  // The upload dictionaries of the records waiting for upload, in stored order (all when
  // limit < 0): changed after the last sync ("recordLastSync"), not uploaded since, measured
  // before the start of tomorrow.
  platform::Array recordsForUpload(int64_t limit);
  bool hasRecordsForUpload();
  // The pending records themselves in the repository's database: changed after `since`, not
  // uploaded since (syncTimestamp below it or 0), measured no later than the repository's
  // tomorrowTime; every one when limit < 0, else the first `limit` in stored order. Empty when
  // the repository has no database.
  std::vector<Record> unsyncedRecords(int64_t limit,
                                      int64_t since,
                                      const RecordDBRepository& repository) const;
  // Marks the records named by the server's answers ("measurementDateFrom") as synchronised,
  // unless they changed since they were handed out for upload.
  void markRecordsSynced(const platform::Array& results);
  // Stores downloaded device events, each replacing the stored event with its start unless that
  // one holds a local change not uploaded yet; the stored events count as synchronised.
  // False when a record could not be written.
  bool saveDownloadedRecords(const platform::Array& downloaded);
};

}  // namespace vantaline
