// WeightDataManager: every query over the stored weight readings and the batch writes of weight
// readings (scale transfers with the automatic filter, cloud downloads, migrated readings, the
// marking of uploaded readings). It keeps no state; queries run on the calling thread against the
// given database or the default database of that thread.
//
// T, the upper bound of every list, is the start of tomorrow compared with measurementLocalDate:
// readings dated after today are never listed. L is the weight kind's last synchronisation time.
//
// A transfer's readings are written in one silent transaction on the transfer writer's queue;
// the duplicate tests, the automatic filter's latest weight W and tolerance R are read inside it,
// reading after reading in transfer order, so a kept reading is W for the next. A reading whose
// startDate is stored already keeps the stored one. The transfer answers after the commit.
//
// A database that cannot be opened answers empty and the writes answer false (logged under
// "Vantaline/Weight"); nothing stops the app.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/TransferWriter.h"
#include "data/Weight.h"
#include "data/WeightVitalDataModel.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/VitalDataQueryInterface.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class WeightDataManager : public VitalDataQueryInterface {
 public:
  static WeightDataManager& shared();

  // --- Queries ---

  // fetchLatestReading(false) on the default database, as a Weight (empty without one).
  std::any latestReading() override;
  // The newest reading not deleted (and not discarded unless includeDiscarded) measured not after
  // T.
  std::optional<Weight> fetchLatestReading(bool includeDiscarded, platform::db::Database& database);
  // The readings whose isDiscarded equals `discarded` (deleted ones too with includeDeleted),
  // measured not after T, by measurementLocalDate; none when the list is empty.
  std::optional<std::vector<Weight>> fetchReadings(bool ascending,
                                                   bool includeDeleted,
                                                   bool discarded,
                                                   platform::db::Database& database);
  // The same on the default database, only those of a weight above 0; empty when none.
  std::vector<Weight> fetchPositiveReadings(bool ascending, bool includeDeleted, bool discarded);
  // The kept readings of a weight above 0 measured up to the end of today, oldest first; only the
  // newest 10 when the region shows the weight tile STANDARD. Empty when none.
  std::vector<Weight> dashboardWeightReadings();
  // The newest 10 kept readings of a weight above 0 up to the end of today whose body fat and
  // skeletal muscle are both above 0, oldest first.
  std::vector<Weight> muscleFatDashboardReadings();
  // The kept readings between two UTC times (turned into local wall-clock times; both bounds
  // included) by measurementLocalDate; none when no reading is stored at all.
  std::optional<std::vector<Weight>> fetchReadings(int64_t fromMilliseconds,
                                                   int64_t toMilliseconds,
                                                   bool ascending,
                                                   platform::db::Database& database);
  // The same on the default database between two dates; empty instead of none.
  std::vector<Weight> fetchReadings(platform::Date from, platform::Date to, bool ascending);
  // The readings of `list` in [from, to] (measurementLocalDate) with the list's neighbour on
  // either side; when none lies in the window, those of the window widened in steps of 2.4 h
  // while the list still reaches past both widened bounds.
  static std::vector<Weight> graphReadings(int64_t from,
                                           int64_t to,
                                           const std::vector<Weight>& list);
  // The first reading with this local time; none when there is none.
  std::optional<Weight> fetchReading(int64_t measurementLocalDate,
                                     platform::db::Database& database);
  // With exact, the reading of this start; otherwise the first reading (database order) whose
  // start written in decimal begins with the value written in decimal (a time in whole seconds
  // finds a reading taken within that second).
  std::optional<Weight> fetchReading(int64_t startDate,
                                     bool exact,
                                     platform::db::Database& database);
  // The upload dictionaries of the readings waiting for upload (historic ones or the others), at
  // most `limit` (negative: all) in database order. Each is remembered as handed out.
  platform::Array fetchUnsyncedReadings(int64_t limit, bool historic);
  // The upload dictionary of one reading sent on its own, remembered as handed out like those
  // above, so that an accepted answer marks the stored reading uploaded.
  platform::Dictionary singleUploadRecord(const Weight& reading);
  bool hasUnsyncedReadings();
  // "--" without a reading or for a negative BMI, else the localised band of its BMI.
  std::string bmiCategory(const std::optional<Weight>& reading);

  // --- Writes ---

  // Stores the reading (see Weight::save) in one write transaction; none when it failed.
  std::optional<Weight> save(Weight reading, bool markSynced, platform::db::Database& database);
  // Queues a transfer's readings (see above); true exactly when the list was not empty.
  // `written` gets the transaction's answer, on the writer's queue after the commit.
  bool saveTransferredReadings(const std::vector<WeightVitalDataModel>& readings,
                               const std::optional<platform::Dictionary>& deviceInformation,
                               bool historic,
                               TransferWriter::Completion written = nullptr);
  // The write of a transfer's built readings inside one silent transaction on `database`; the
  // number of readings stored, or the error (nothing of the batch is stored then).
  static platform::Result<size_t> writeTransferred(platform::db::Database& database,
                                                   std::vector<Weight>& readings,
                                                   bool historic,
                                                   bool filteringScale);
  // Stores downloaded readings one by one, each in its own write. A dictionary without an integer
  // "measurementDate" is skipped (logged); a stored reading waiting for upload that changed after
  // the cloud's copy ("modifiedDate") is kept. The cloud's "isManualEntry" is kept. False when
  // the database did not open or a reading could not be written.
  bool saveDownloadedReadings(const platform::Array& downloaded,
                              bool markSynced,
                              bool healthAppSynced);
  // Queues readings of the older app in one silent transaction on the transfer writer's queue,
  // told apart by their start: one whose start is stored (in any state) or earlier in the list is
  // skipped. `written` gets the transaction's answer after the commit, or the error (the database
  // did not open, the write failed: nothing of the list is stored).
  void saveMigratedReadings(const std::vector<Weight>& readings,
                            TransferWriter::Completion written);
  // Stamps syncTimestamp (and with clearHistoric clears isHistoricData) of the readings named by
  // the answers' integer "measurementDate" that were handed out by fetchUnsyncedReadings and are
  // unchanged since.
  void markReadingsSynced(const platform::Array& results, bool clearHistoric);

 private:
  WeightDataManager() = default;
};

}  // namespace vantaline
