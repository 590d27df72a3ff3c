// BloodPressureDataManager: the one object through which blood-pressure readings enter the
// database and through which the screens and the synchronisation ask for blood-pressure data.
// It keeps no state of its own; every operation opens the default database on the thread it runs
// on.
//
// Every incoming batch is built, sorted newest first by measurementLocalDate and grouped: the
// single measurements of a Quorel series (consecutiveMeasurement 1, 2, 3 ...) become one reading,
// the group head, whose `quorel` list holds them and whose values are their averages.
//
// A transfer's readings are written in one silent transaction on the transfer writer's
// background queue (TransferWriter), with the duplicate test inside it: a reading whose local
// measurement time is stored already (or earlier in the batch) is not written again. The save
// answers after the commit with whether a new reading was written, or with the database's error;
// the transfer's resume point may be stored only from that answer. Downloads never overwrite a
// stored reading changed later than the cloud's copy, and keep its health-store flag.
//
// Uploads: a reading waits for upload while updatedTimestamp > syncTimestamp >= 0.
// applySyncResult() marks only readings handed out by fetchUnsyncedReadings() and not changed
// since; a reading edited while its batch was in flight stays pending.
//
// A database that cannot be opened, or a write that fails, is answered as a failure (false, none,
// empty) and logged under the unit "Vantaline/BloodPressure"; it never stops the app.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/BloodPressureVitalDataModel.h"
#include "data/TransferWriter.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/QuorelDataConverter.h"
#include "vitals/bloodpressure/VitalDataQueryInterface.h"

namespace platform::db {
class Database;
}

namespace vantaline {

class BloodPressureWithQuorel;

// An average of readings: whether one of them is a pulse-wave AFib reading, and the rounded
// systolic and diastolic means.
struct BloodPressureAverage {
  bool afib = false;
  double systolic = 0;
  double diastolic = 0;

  friend bool operator==(const BloodPressureAverage&, const BloodPressureAverage&) = default;
};

class BloodPressureDataManager : public QuorelDataConverter, public VitalDataQueryInterface {
 public:
  static BloodPressureDataManager& shared();

  // The fewest readings for which averageOfRange reports an average when asked to require them.
  const int64_t minimumBPReadingForAverage = 20;

  // --- Building and saving ---

  // With fromRecords and record dictionaries: newerReading() of each; otherwise the records of the
  // monitor readings. Sorted newest first, grouped and averaged.
  std::vector<BloodPressure> makeReadings(const std::vector<BloodPressureVitalDataModel>& vitalData,
                                          const platform::Array& records,
                                          const std::optional<platform::Dictionary>& deviceInfo,
                                          bool fromRecords) override;
  // The reading of a record dictionary when it is newer than the stored one ("modifiedDate" after
  // the stored updatedTimestamp), its updatedTimestamp raised to "modifiedDate"; none when the
  // stored copy is as new or newer, or "measurementDate" or "modifiedDate" is not an integer.
  std::optional<BloodPressure> newerReading(const platform::Dictionary& record);

  // Saves a transfer's readings (see above). `completion` is called once, on the transfer
  // writer's queue after the commit: true when a new reading was written (or, in read-all mode, a
  // stored one was marked for upload again), false when nothing was, or the write's error.
  void saveTransferredReadings(const std::vector<BloodPressureVitalDataModel>& readings,
                               const std::optional<platform::Dictionary>& deviceInfo,
                               bool readAllData,
                               std::function<void(platform::Result<bool>)> completion);
  // The write of a transfer's built readings inside one silent transaction on `database`:
  // read-all readings whose local time is stored are skipped, those whose startDate is stored
  // mark the stored reading for upload again, the others are historic data; a reading without a
  // time is stored deleted; a reading whose local time is stored is skipped; the sync-time rule
  // applies. `afterEach` runs after each reading written, inside the transaction. Whether any
  // reading was written, or the error (nothing of the batch is stored then).
  static platform::Result<bool> writeTransferred(platform::db::Database& database,
                                                 std::vector<BloodPressure>& readings,
                                                 bool readAllData,
                                                 const TransferWriter::RecordHook& afterEach);

  // Queues readings of the older app in one silent transaction on the transfer writer's queue,
  // told apart by their start (the hour repeated when daylight saving ends gives two readings one
  // local time): one whose start is stored or earlier in the list is skipped. `written` gets the
  // transaction's answer after the commit, or the error (nothing of the list is stored).
  void saveMigratedReadings(const std::vector<BloodPressure>& readings,
                            TransferWriter::Completion written);

  // Stores the readings one at a time in list order (a reading whose local time is stored is
  // skipped; one whose startDate is stored marks the stored reading for upload again); the
  // completion runs once, on the main queue, after the last.
  void saveReadingsOneByOne(std::vector<BloodPressure> readings, std::function<void()> completion);

  // Stores the newer of the downloaded readings (newerReading()), each in its own silent write on
  // the background queue: `synced` counts them as uploaded, `historic` marks them as the health
  // store's historic data to upload. A stored reading's health-store flag is kept. The completion
  // runs once, on the main queue, after the last store: true when every store committed.
  void saveDownloadedReadings(const std::vector<BloodPressureVitalDataModel>& vitalData,
                              const platform::Array& records,
                              bool synced,
                              bool historic,
                              std::function<void(bool)> completion);

  // The newest valid reading (a BloodPressure), or an empty value.
  std::any latestReading() override;

  // --- Quorel grouping and averages ---

  // Feeds one reading of a list sorted newest first into the result being built.
  void groupQuorelReading(BloodPressure reading, std::vector<BloodPressure>& result);
  // A group head's values from its single measurements.
  void averageQuorelReading(BloodPressure& reading);
  // Raises the head's detection flags to the sub-reading's where they are lower.
  static void mergeDetectionFlags(BloodPressure* head, const BloodPressure& subReading);
  // True when a reading of the list has cuffFlag 0 and cuffWrapDetection 0.
  static bool hasProperCuffWrap(const std::vector<BloodPressure>& readings);
  // The average of the readings, a group counting with its single measurements; with the region's
  // ppwConsentRequired, pulse-wave AFib readings (and groups holding one) are left out but still
  // set the flag.
  BloodPressureAverage averageOfReadings(const std::vector<BloodPressure>& readings);
  // The average of the readings of a period (fetchReadings); (afib, 120, 80) when requireMinimum
  // and fewer than minimumBPReadingForAverage readings.
  BloodPressureAverage averageOfRange(platform::Date from,
                                      platform::Date to,
                                      bool requireMinimum = false);
  // The last `limit` readings, each group replaced by its single measurements, of which the last
  // `limit` are handed to the completion (before the call returns).
  void expandQuorelReadings(const std::vector<BloodPressure>& readings,
                            int64_t limit,
                            const std::function<void(std::vector<BloodPressure>)>& completion);
  // The startDate of the highest-numbered single measurement; 0 without any.
  static int64_t lastQuorelSubReadingStartDate(const BloodPressure& reading);
  // Whether at least two readings of the list are pulse-wave AFib readings (before returning).
  static void hasRepeatedPPWAFib(const std::vector<BloodPressure>& readings,
                                 const std::function<void(bool)>& completion);
  // A reading of the "ppw" series with atrialFibrillationDetection >= 1.
  static bool isPPWAFibReading(const BloodPressure& reading);

  // --- Category text and morning and evening windows ---

  // The localised name of the reading's category under the region's guideline, read at this
  // call: "ESH" and the default ("AHA") take their texts from the bundle tables
  // "UnderstandESHBPReadings" and "UnderstandAHABPReadings" (line feeds shown as spaces), "JSH"
  // from two keys of the string table. Empty without a reading, without a matching band, or when
  // the table is missing, unreadable or too short for the entry the reading needs.
  std::string categoryText(const std::optional<BloodPressure>& reading);
  // Whether the reading lies in the signed-in user's morning or evening window
  // (BloodPressureTimeWindows.cpp); the default windows when the user has no time preference or
  // it cannot be read.
  bool isMorningReading(const BloodPressure& reading);
  bool isEveningReading(const BloodPressure& reading);

  // --- Queries, upload state and pulse-wave data ---

  // The valid readings of a period, ordered by measurementLocalDate; without
  // includeNightModeErrors those with a night-mode error are left out; ppwOnly keeps the "ppw"
  // series only. Unmanaged copies, readable after the database handle closed.
  std::vector<BloodPressure> fetchReadings(platform::Date from,
                                           platform::Date to,
                                           bool ascending,
                                           bool includeNightModeErrors,
                                           bool ppwOnly = false);
  std::vector<BloodPressure> fetchUnlinkedDuetraReadings(platform::Date from,
                                                         platform::Date to,
                                                         bool ascending);
  // The readings of the list whose measurementLocalDate lies within the bounds (both included).
  static std::vector<BloodPressure> readings(const std::vector<BloodPressure>& list,
                                             int64_t from,
                                             int64_t to);
  // The readings waiting for upload as upload dictionaries, in stored order, at most `limit`
  // (negative: all): the health store's historic ones, else the historic or the other ones.
  platform::Array fetchUnsyncedReadings(int64_t limit, bool historic, bool healthAppHistoric);
  // The upload dictionary of one reading sent on its own, remembered as handed out like those
  // above, so that an accepted answer marks the stored reading uploaded.
  platform::Dictionary singleUploadRecord(const BloodPressure& reading);
  bool hasUnsyncedReadings();
  // Records the upload of the readings named by the answers' "measurementDate" (see above),
  // clearing isHistoricData (historic) or isHealthAppHistoricData (healthAppHistoric).
  void applySyncResult(bool historic, bool healthAppHistoric, const platform::Array& records);
  // The upload series of the first `limit` stored pulse-wave series (10 when negative).
  platform::Array fetchLatestPPWData(int64_t limit);
  // Deletes the stored pulse-wave series named by the answers' "measurementDate".
  void deleteUploadedPPWData(const platform::Array& records);

 private:
  BloodPressureDataManager() = default;
  std::optional<BloodPressure> newerReading(const platform::Dictionary& record,
                                            platform::db::Database* database);
};

}  // namespace vantaline
