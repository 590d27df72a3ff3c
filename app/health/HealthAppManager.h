// HealthAppManager: the app's one gateway to the health store. It knows the types the app writes
// and reads (the same set, by the selected region) and in which units, asks the user for access,
// keeps the user's link switch ("authorised"), opens the Health app, and carries every read and
// write on the store. The shared instance serves screens, the sync and the per-vital managers; a
// writer may make a short-lived instance of its own for one write.
//
// A type may be written only when the switch is on, the store exists and the user allowed
// sharing of the type (isSharingAuthorised()); nothing else decides it.
//
// Writes look for samples of the type in the reading's window first (a reading without length:
// one second) and write only when there are none, so a reading exported twice, or already there
// from another source, is written once; the completion reports true then. Deletes remove what the
// window holds. Failures are kept, each distinct one once, as a JSON list under
// "appleHealthErrorKey", logged, and reported to the crash reporter when new; a later success of
// the same kind removes what it made obsolete. Changes of the list are serialised. Every
// completion is called exactly once, on the store's queue (the protected-data check answers on
// the main queue).
//
// Its export managers watch the database for new readings; stopObservingChanges() ends every
// such observation (at sign-out).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "health/AppleHealthError.h"
#include "platform/db/NotificationToken.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/health/HealthStore.h"

namespace platform::db {
class Database;
}

namespace vantaline {

// One member of a blood-pressure correlation: systolic or diastolic, its value in mmHg and its
// window (ending at its start when no end is given).
class CorelationObject {
 public:
  CorelationObject(platform::health::SampleTypeIdentifier quantityType,
                   double value,
                   platform::Date startDate,
                   std::optional<platform::Date> endDate = std::nullopt)
      : objectQuantityType(quantityType),
        objectValue(value),
        objectStartDate(startDate),
        objectEndDate(endDate.value_or(startDate)) {}
  platform::health::SampleTypeIdentifier objectQuantityType;
  double objectValue;
  platform::Date objectStartDate;
  platform::Date objectEndDate;
};

class HealthAppManager {
 public:
  using SampleTypeIdentifier = platform::health::SampleTypeIdentifier;
  using Unit = platform::health::Unit;
  using Sample = platform::health::Sample;
  using Completion = std::function<void(bool success, std::optional<platform::Error> error)>;
  using WindowCompletion = std::function<void(std::optional<std::vector<Sample>> samples,
                                              std::optional<platform::Error> error)>;

  // The process-wide instance.
  static HealthAppManager& shared();
  // A short-lived instance for one write: the types to write as the region gives them now.
  HealthAppManager();

  // Keeps an export manager's database observation until stopObservingChanges().
  void addObservation(platform::db::NotificationToken token);
  // Invalidates every database observation of the export managers.
  void stopObservingChanges();
  size_t observationCount() const { return observations_.size(); }

  // --- Store, types and units ---
  // The health store; none while the system keeps no health data.
  std::shared_ptr<platform::health::HealthStore> healthKitStore();
  // Asked for sharing and for reading: made on first use, then fixed for the instance.
  std::set<SampleTypeIdentifier> healthKitTypesToWrite();
  // Systolic, diastolic, heart rate, steps, active energy, distance, body mass, body fat and
  // body-mass index; sleep where the region supports the watch; oxygen and temperature where
  // the region's devices offer them.
  static std::set<SampleTypeIdentifier> makeTypesToWrite();
  // The data-types list's ids: 0 systolic, 1 diastolic, 2 heart rate, 3 active energy, 4 steps,
  // 5 distance, 6 body mass, 7 body-mass index, 8 body fat, 9 sleep, 10 oxygen, 11 temperature.
  static std::optional<SampleTypeIdentifier> sampleType(int64_t dataTypeId);
  // The unit the app writes and reads a type in, by its identifier text; mmHg for any other.
  static Unit unit(const std::string& typeIdentifier);
  // Fahrenheit without a profile of the signed-in user or with its temperatureUnit 1, else
  // Celsius.
  static Unit temperatureUnit();
  // The blood-pressure correlation, whatever the identifier.
  static SampleTypeIdentifier correlationType(const std::string& typeIdentifier);

  // --- Authorisation ---
  // The user linked the app with the health store: the user default "authorised" (false when
  // absent or not a Bool).
  static bool isAuthorised();
  // The switch is on, the shared store exists and sharing of the type is authorised.
  static bool isSharingAuthorised(SampleTypeIdentifier type);
  // The permission sheet for the types to write (shared and read). Without health data: false
  // with the "healthDataUnavailable" error (-190).
  void requestAuthorisation(Completion completion);
  // The store's answer: an error is recorded; code 1 gives false with a "PermissionErrorDomain"
  // error, any other false alone; no error clears the "authorization" entries and gives true.
  void handleAuthorisationResult(const std::optional<platform::Error>& error,
                                 const Completion& completion);
  // For a user whose account came from another app: keeps the "authorised" switch on when it is
  // on and the health store has an answer for one of the written types; an absent or false
  // switch is left as it is.
  void recordAuthorisationStatuses();
  // The per-type test passes for systolic and diastolic.
  bool isBloodPressureSharingAuthorised();

  // --- The Health app ---
  // The address that opens the Health app, and its page in the app store (settings).
  static std::string healthAppURL();
  static std::string healthAppStorePageURL();
  static bool canOpenHealthApp();
  // Opens the Health app; when that fails, its store page (when that can be opened).
  static void openHealthApp();

  // --- Writes ---
  // The value in the type's unit (unit()); the window ends at `endDate`, else at the start.
  void saveQuantitySample(SampleTypeIdentifier type,
                          double value,
                          platform::Date startDate,
                          std::optional<platform::Date> endDate,
                          std::optional<platform::Dictionary> metadata,
                          Completion completion);
  // Removes every sample of the type in the window (the value and metadata do not matter). A
  // failed lookup answers false with its error, nothing deleted.
  void deleteQuantitySamples(SampleTypeIdentifier type,
                             double value,
                             platform::Date startDate,
                             std::optional<platform::Date> endDate,
                             std::optional<platform::Dictionary> metadata,
                             Completion completion);
  // Sleep: an integer category value over the window.
  void saveCategorySample(SampleTypeIdentifier type,
                          int64_t value,
                          platform::Date startDate,
                          std::optional<platform::Date> endDate,
                          std::optional<platform::Dictionary> metadata,
                          Completion completion);
  // A correlation of the members (the window of the last member); none: false.
  void saveBloodPressureCorrelation(const std::vector<CorelationObject>& objects,
                                    std::optional<platform::Dictionary> metadata,
                                    Completion completion);
  void deleteBloodPressureCorrelation(const std::vector<CorelationObject>& objects,
                                      Completion completion);
  // The samples of the sample's type that overlap its window (start to end; one second when
  // they are equal); no list when the lookup failed.
  void findSamplesInWindow(const Sample& sample, WindowCompletion completion);

  // --- Kept failures ---
  // The list under "appleHealthErrorKey"; none when absent, not data or not decodable.
  static std::optional<std::vector<AppleHealthError>> storedErrors();
  static std::optional<std::vector<AppleHealthError>> storedAppleHealthErrors() {
    return storedErrors();
  }
  // Stores the list (and synchronises the defaults); an encoding failure stores nothing.
  static void saveErrors(const std::vector<AppleHealthError>& errors);
  // Records one failure: a new one is added, logged ("Apple Health Error - ...") and reported to
  // the crash reporter; a known one (kind, message and object type) is only logged ("Apple
  // Health Existing Error - ..."). Nothing without an error.
  static void recordError(const std::optional<platform::Error>& error,
                          AppleHealthErrorType type,
                          const std::optional<std::string>& objectType);
  // After a success: removes the entries of the kind for the object type (every entry of the
  // kind when none is given), when a list exists.
  static void clearErrors(AppleHealthErrorType type, const std::optional<std::string>& objectType);
  // Answers on the main queue whether protected data can be read; logs when it cannot.
  static void checkProtectedDataAvailable(const std::string& name,
                                          std::function<void(bool)> completion);

  // --- Activity read from the store ---
  // One daily statistics entry per local day with a sum: "Date" (the day's start, a date),
  // "sum" (in the type's unit), "endDate" (whole seconds) and "source" (the source names joined
  // with ","; absent without any).
  using StatisticsCompletion = std::function<void(SampleTypeIdentifier type,
                                                  std::vector<platform::Dictionary> days,
                                                  std::optional<platform::Error> error)>;
  // The day-by-day sums of the type from the day of `from` to the day of `to` (all sources).
  // A failure is recorded as a "read" failure of the type and answered with one empty entry; a
  // success clears the type's "read" entries. Answers once.
  void readDailyStatistics(SampleTypeIdentifier type,
                           platform::Date from,
                           platform::Date to,
                           StatisticsCompletion completion);
  // Reads steps, distance and (when allowed) active energy from `from` to now, merges them per
  // day and stores the days that changed. False when the switch is off or steps or distance may
  // not be read; true otherwise, also when a read failed (nothing stored then; a failed energy
  // read stores the days without calories).
  void readDailyActivity(platform::Date from, std::function<void(bool)> completion);
  // The days of a statistics list by the start of their local day (the first entry of a day).
  using ActivityDays = std::map<int64_t, platform::Dictionary>;
  static ActivityDays indexByDay(const std::vector<platform::Dictionary>& entries);
  // Appends the day of the step entry ("startDate", "steps", "distance", "caloriesBurned",
  // "dataSource", "createdDate"; seconds) unless the stored day holds the same values.
  static void makeDailyActivityRecord(const platform::Dictionary& steps,
                                      const ActivityDays& distances,
                                      const ActivityDays& energies,
                                      std::vector<platform::Dictionary>& into);
  static void storeDailyActivityRecords(const std::vector<platform::Dictionary>& days,
                                        const std::function<void(bool)>& completion);
  // Where an activity import starts: 1 May 2021 with no day stored, else 7 days before now (not
  // before 1 May 2021); none when the clock is before 1 May 2021.
  static std::optional<platform::Date> activityImportStart();
  // The sync's import: reads the window, then runs `followUp` (the upload of the health-store
  // days). `followUp` runs once, also when nothing could be read.
  void importActivity(std::function<void()> followUp);
  // An observer's import: reads the window, then calls the observer's completion handler and
  // `onFinish` with true; both once, also when nothing could be read.
  void importActivity(std::function<void()> observerCompletion, std::function<void(bool)> onFinish);

  // --- Vital readings read from the store ---
  // A reading of another source than the app carries "appData" "AH"; every reading keeps its
  // source's bundle identifier in "dataSource". A sample that starts in the same second as a
  // stored record of the vital (deleted ones included) gives nothing. The readers answer on the
  // store's queue, once, after their one write: true when they stored at least one record.
  using ReadCompletion = std::function<void(bool stored)>;
  // Where a vital's import starts: 1 May 2021 without a record of the vital, else 7 days before
  // now (not before 1 May 2021); none when the clock is before 1 May 2021.
  static std::optional<platform::Date> vitalImportStart(bool anyStored);
  // The launchers: the window, the protected-data check, then the reader. The completion or
  // follow-up runs once on every path (false when nothing was read).
  void importBodyMass(ReadCompletion completion);
  void importOxygenSaturation(std::function<void()> followUp);
  void importBodyTemperature(std::function<void()> followUp);
  // The readers, from `from` to now. False without running when the switch is off, there is no
  // store, a needed type may not be shared, or protected data is unavailable. A failed query is
  // kept as a "read" failure of its type; a successful one clears them. The oxygen reader takes
  // the pulse from the heart-rate sample of the same millisecond (none when that query fails).
  void readOxygenSaturation(bool protectedDataAvailable, platform::Date from, ReadCompletion done);
  void readBodyTemperature(bool protectedDataAvailable, platform::Date from, ReadCompletion done);
  void readBodyMass(bool protectedDataAvailable, platform::Date from, ReadCompletion done);

  // The samples of one answer by the millisecond of their start (the first of each).
  using SamplesByStart = std::unordered_map<int64_t, const Sample*>;
  static SamplesByStart indexByStart(const std::vector<Sample>& samples);
  // One sample's reading dictionary; none when a record of the vital starts in its second. The
  // value is read from the answer's sample of the same millisecond and given only above 0.
  static std::optional<platform::Dictionary> makeOxygenReading(const Sample& sample,
                                                               const SamplesByStart& oxygen,
                                                               const SamplesByStart* heartRates,
                                                               platform::db::Database& database);
  static std::optional<platform::Dictionary> makeTemperatureReading(
      const Sample& sample,
      const SamplesByStart& samples,
      platform::db::Database& database);
  static std::optional<platform::Dictionary> makeWeightReading(const Sample& sample,
                                                               const SamplesByStart& samples,
                                                               platform::db::Database& database);
  // A correlation's dictionary: "timeZone", "timeZoneDevice" and "measurementLocalDate" as text,
  // "dataSource", "measurementDate", "systolic" and "diastolic" from its members, "pulse" from the
  // heart rate of the same millisecond. Unless includeStored, none when a reading is stored in
  // its second.
  static std::optional<platform::Dictionary> makeBloodPressureReading(
      const Sample& correlation,
      bool includeStored,
      const SamplesByStart& heartRates,
      platform::db::Database& database);
  static bool startsAtSameMillisecond(const Sample& sample, platform::Date date);
  // A date's milliseconds since 1970, rounded.
  static int64_t millisecondsOf(platform::Date date);
  // The offset from GMT a reading of that time gets: now's, less the daylight saving now has and
  // the reading's time had not.
  static int64_t offsetSeconds(platform::Date sampleStart);
  // The whole part of a measured value, once floating-point error is taken off (0.57 × 100 is
  // 57).
  static int64_t wholePart(double value);
  // The save steps: one write transaction; true when at least one record was stored.
  static void saveOxygenReadings(const std::vector<platform::Dictionary>& readings,
                                 const ReadCompletion& done);
  static void saveTemperatureReadings(const std::vector<platform::Dictionary>& readings,
                                      const ReadCompletion& done);
  static void saveWeightReadings(const std::vector<platform::Dictionary>& readings,
                                 const ReadCompletion& done);

  // --- Blood pressure read from the store ---
  // The correlations from 1 January 2017 to now, each with the heart rate of its millisecond.
  // Without blood-pressure sharing: false and none.
  using ReadingsCompletion =
      std::function<void(bool read, std::vector<platform::Dictionary> readings)>;
  // For the list of sources: every correlation, stored ones too.
  void fetchBloodPressureReadings(ReadingsCompletion completion);
  // The import: the correlations not stored yet whose source is one of the chosen ones (by
  // bundle identifier; each reading once), stored in one write; then isSyncing is cleared,
  // "healthAppDataTransferEndAction" posted and the completion told whether anything was stored.
  void importBloodPressureReadings(const std::vector<std::optional<std::string>>& sources,
                                   ReadCompletion completion);
  void saveBloodPressureReadings(const std::vector<platform::Dictionary>& readings,
                                 const std::vector<std::optional<std::string>>& sources,
                                 const ReadCompletion& completion);

  // --- Observer queries ---
  // With protected data available and steps and distance allowed: one observer query per type
  // (steps, distance, active energy when allowed, body mass when allowed) that imports on every
  // change and then calls the store's completion handler and `onFinish`. A new registration
  // replaces the queries of the previous one; nothing is registered (and `onFinish` not run)
  // otherwise.
  void registerObserverQueries(bool protectedDataAvailable,
                               bool stepsAuthorised,
                               bool distanceAuthorised,
                               std::function<void()> onFinish);
  // Stops every observer query.
  void stopObserverQueries();
  std::vector<SampleTypeIdentifier> observedTypes() const;

  // Set while a blood-pressure import runs.
  std::atomic<bool> isSyncing{false};
  // Ends the export managers' database observations, the activity export's registration and the
  // observer queries (at sign-out and when the user unlinks the store).
  void invalidateObservers();
  // When health data is available, asks each per-vital export manager to queue its export of the
  // readings not yet written to the health store (weight, blood pressure, activity, sleep, ECG,
  // blood oxygen, temperature).
  void startAllExports();
  // Each per-vital export manager starts watching its stored records for new ones (those whose
  // vital may be written); a new call replaces the previous watches.
  void startObservingAll();
  // The health-store export of every vital the app exports (startAllExports()).
  void syncAllVitals() { startAllExports(); }

 private:
  struct SharedTag {};
  explicit HealthAppManager(SharedTag);
  // Writes the sample unless its window holds one of its type; records or clears "write"
  // failures under `objectType`.
  void writeUnlessPresent(Sample sample, std::string objectType, Completion completion);
  void deleteInWindow(Sample probe, Completion completion);

  std::mutex typesMutex_;
  std::optional<std::set<SampleTypeIdentifier>> typesToWrite_;
  std::shared_ptr<platform::health::HealthStore> healthKitStore_;
  std::vector<platform::db::NotificationToken> observations_;
  mutable std::mutex observerMutex_;
  std::vector<platform::health::HealthStore::ObserverQuery> observerQueries_;
};

}  // namespace vantaline
