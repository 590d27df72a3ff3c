/*
 * Moves health readings between device transfers, the cloud and the record managers that own each
 * kind. A single table, vitalKinds(), holds the functions for each category, and the entry points
 * look a category or transfer key up there instead of branching on it. A transfer fans out into
 * one write per kind, and TransferSaveJoin collects the answers so that the caller hears once, on
 * the main queue. Uploads read through pendingRecords and report back through applySyncResult,
 * while downloads enter through saveDownloadedRecords. The manager's own state is the services
 * pointer, which a mutex guards and setServices must supply.
 */
#include "sync/VitalDataManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <utility>

#include "base/DeviceTimestampFormatter.h"
#include "base/Milliseconds.h"
#include "base/MissingService.h"
#include "base/NotificationExtensions.h"
#include "base/units/Util.h"
#include "data/ActivityVitalDataModel.h"
#include "data/OxygenVitalDataModel.h"
#include "data/PPWData.h"
#include "data/Record.h"
#include "data/RecordTasks.h"
#include "data/RecordVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferTimes.h"
#include "data/TransferredModels.h"
#include "data/WeightVitalDataModel.h"
#include "ecg/EKGDataManager.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "health/VitalHealthAppManagers.h"
#include "health/WeightHealthAppManager.h"
#include "medication/MedicationManager.h"
#include "medication/RecordDataManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderViewModel.h"
#include "medication/SymptomDataManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/sleep/SleepDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

// The pairing window of a combined-monitor reading: its start minus the recording's start.
constexpr int64_t kLinkWindowFirst = -999;
// Both ends are inclusive and in milliseconds. Reading times are cut to whole seconds before the
// comparison, which is what the negative side absorbs: a reading at 10.9 s counts as 10000, so
// against a recording that began at 10900 the difference is -900 and still matches.
constexpr int64_t kLinkWindowLast = 115999;

// An absent dictionary and an entry that is not text both give nullopt, so callers need one test.
// An empty string is still returned as a value.
std::optional<std::string> textEntry(const std::optional<platform::Dictionary>& dictionary,
                                     const char* key) {
  if (!dictionary)
    return std::nullopt;
  const platform::Value value = dictionary->get(key);
  return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

void logUnhandled(VitalDataCategory category) {
  platform::Log::write(platform::LogLevel::Debug, "VitalDataManager",
                       "Unhandled VitalDataCategory: " + std::string(rawValue(category)));
}

// Downloaded records of a kind whose manager stores no downloads are dropped; the log says so.
void logNotStored(VitalDataCategory category, size_t count) {
  if (count == 0)
    return;
  platform::Log::write(platform::LogLevel::Warning, "VitalDataManager",
                       std::to_string(count) + " downloaded records of " +
                           std::string(rawValue(category)) + " were not stored");
}

platform::Array dictionaries(const std::vector<platform::Dictionary>& list) {
  platform::Array out;
  for (const auto& dictionary : list)
    out.push_back(platform::Value(dictionary));
  return out;
}

// Items that are not dictionaries are left out, so the result can be shorter than the input and
// positions need not correspond.
std::vector<platform::Dictionary> dictionaries(const platform::Array& list) {
  std::vector<platform::Dictionary> out;
  for (const auto& item : list)
    if (const auto* dictionary = item.asDictionary())
      out.push_back(*dictionary);
  return out;
}

// Measured up to now: the history screens show no reading from the future.
platform::db::Predicate measuredUpToNow() {
  return platform::db::FieldRef("startDate") <= platform::Value(currentTimeMilliseconds());
}

platform::db::Predicate notDeleted() {
  return platform::db::FieldRef("isDeleted") == platform::Value(false);
}

// Both codes must be 0; an error in either one is enough to exclude the reading.
platform::db::Predicate withoutErrors() {
  return platform::db::FieldRef("errorCode") == platform::Value(int64_t{0}) &&
         platform::db::FieldRef("errorCodeNightMode") == platform::Value(int64_t{0});
}

// The readings a history screen shows, per record type.
template <typename Reading>
platform::db::Predicate validReadings();
// The primary template has no body, so each type passed to fetchReadings needs its own
// specialisation here. Blood pressure is the one of the three that also filters on the error
// codes.
template <>
platform::db::Predicate validReadings<BloodPressure>() {
  return notDeleted() && withoutErrors() && measuredUpToNow();
}
template <>
platform::db::Predicate validReadings<BloodOxygen>() {
  return notDeleted() && measuredUpToNow();
}
template <>
platform::db::Predicate validReadings<Temperature>() {
  return measuredUpToNow();
}

void saveManual(platform::db::Object record,
                ReminderType type,
                std::function<void(bool)> completion) {
  RecordTasks::saveInBackground(std::move(record),
                                [type, completion = std::move(completion)](bool stored) {
                                  // The reminder is cancelled only once the record is stored, and
                                  // before the caller's completion runs. The completion hears
                                  // about a failed save as well.
                                  if (stored)
                                    ReminderViewModel::postReminderSyncActionCancel(type, true);
                                  if (completion)
                                    completion(stored);
                                });
}

// What a transfer's save hands to the kinds.
struct TransferContext {
  // A reference, so the context is valid only during the saveTransferredData call that built it.
  // Work that runs later must copy the device info, as the blood pressure entry does for its
  // afterWrite.
  const std::optional<platform::Dictionary>& deviceInfo;
  bool readAllData;
};

// What a kind of a transfer left to do: whether the transfer brought data of the kind, and what
// runs on the main queue once the kind's write answered (stored: it brought data and the write
// committed).
struct TransferredKind {
  TransferredKind() = default;
  TransferredKind(bool brought, std::function<void(bool stored)> after)
      : broughtData(brought), afterWrite(std::move(after)) {}

  bool broughtData = false;
  std::function<void(bool stored)> afterWrite;
  // For a kind that learns from its commit whether it brought data: set before its write
  // answers, and then read in place of broughtData.
  std::shared_ptr<const bool> broughtDataOnCommit;
};

// A kind whose transfer value has the wrong type: nothing to write, answered at once.
TransferredKind nothingTransferred(const TransferWriter::Completion& written) {
  // The answer has to be given even though nothing is written: the join has already counted this
  // kind, and without it the transfer's completion would never run.
  written({});
  return {};
}

// The reminder cancel of a stored kind: "reminderSyncActionCancel" 0.6 s later on the main queue.
std::function<void(bool)> cancelReminderWhenStored(ReminderType type) {
  // The delay is applied here, which is why the lambda calls the Now variant when the 0.6 s are
  // over. A kind that brought nothing or failed to commit schedules nothing.
  return [type](bool stored) {
    if (!stored)
      return;
    platform::DispatchQueue::main()->asyncAfter(
        0.6, [type] { ReminderViewModel::postReminderSyncActionCancelNow(type, true); });
  };
}

// One kind of stored data and every way this manager reaches the record manager that owns it.
// A way the kind does not have is left empty.
struct VitalKind {
  // Lookups return the first entry with a matching category, so each category may appear once in
  // the table.
  VitalDataCategory category;
  // The key of the kind's models in a transfer dictionary; nullptr when transfers bring none.
  const char* transferKey = nullptr;
  // Queues the writes of the kind's transfer value; calls `written` exactly once.
  std::function<TransferredKind(VitalDataManager&,
                                const platform::Value&,
                                const TransferContext&,
                                TransferWriter::Completion written)>
      saveTransferred = nullptr;
  // Records waiting for upload (flag: the historic ones); the health store's ones (alternate).
  std::function<platform::Array(bool flag, int64_t limit)> pending = nullptr;
  // Chosen by pendingRecords when `alternate` is set. It takes no flag, so an alternate request
  // for historic records gives the same result as one without.
  std::function<platform::Array(int64_t limit)> pendingAlternate = nullptr;
  // Whether records wait for upload: the kinds uploaded after a transfer (syncPendingData) and
  // the pulse-wave series, in the table's order.
  std::function<bool()> hasUnsynced = nullptr;
  // Hands the server's answers for an upload to the manager.
  std::function<void(const platform::Array& records, bool alternate, bool flag)> applyResult =
      nullptr;
  // Stores records downloaded from the cloud; without it they are dropped with a warning.
  std::function<void(VitalDataManager&, const platform::Array& records, bool appleHealth)>
      saveDownloaded = nullptr;
  // The same for kinds that tell whether their writes committed (some write on a queue of their
  // own): `stored` runs once, after the write, with whether it committed.
  std::function<void(VitalDataManager&,
                     const platform::Array& records,
                     bool appleHealth,
                     std::function<void(bool)> stored)>
      saveDownloadedThen = nullptr;
  // Hands the kind's new records to its health-store export. A transfer writes without notifying
  // the export's watch, so this runs once its write has stored records.
  std::function<void()> exportToHealthStore = nullptr;
};

// What the health-store export's watch of a vital does on an insertion: a run, only while it
// watches (the user linked the store and the vital may be written).
template <typename Manager>
std::function<void()> exportWhileWatched() {
  // The manager is fetched when the export runs and not when the table is built, so building the
  // table creates no export manager. The watching state is likewise read at each run.
  return [] {
    auto& manager = Manager::shared();
    if (manager.isObserving())
      manager.syncToHealthApp();
  };
}

// The store step of a kind whose manager writes at once and says whether every write went in:
// `stored` answers with that, so that the download's cursor moves on only past stored records.
decltype(VitalKind::saveDownloadedThen) storedOrNot(
    std::function<bool(VitalDataManager&, const platform::Array& records, bool appleHealth)> save) {
  // The write is synchronous, so `stored` runs on the calling thread before this function returns.
  // An empty `stored` is allowed, and the write happens all the same.
  return [save = std::move(save)](VitalDataManager& manager, const platform::Array& records,
                                  bool appleHealth, std::function<void(bool)> stored) {
    const bool written = save(manager, records, appleHealth);
    if (stored)
      stored(written);
  };
}

// The store step of a kind whose manager writes on a queue of its own and answers with the
// write's result: `stored` answers with whether it committed.
template <class DataManager>
decltype(VitalKind::saveDownloadedThen) storedWhenWritten() {
  // The record managers used here have one save method for both sources. A download passes no
  // models, the records, no device info and true; the transfer entries pass models, an empty
  // array, the device info and false. The `appleHealth` argument is not used.
  return [](VitalDataManager&, const platform::Array& records, bool,
            std::function<void(bool)> stored) {
    DataManager::shared().saveDownloadedReadings(
        {}, records, std::nullopt, true,
        [stored = std::move(stored)](platform::Result<void> written) {
          if (stored)
            stored(written.has_value());
        });
  };
}

const std::vector<VitalKind>& vitalKinds() {
  using C = VitalDataCategory;
  using Context = TransferContext;
  using Written = TransferWriter::Completion;
  using Manager = VitalDataManager;
  // Built once, on first use, and never changed, so pointers into it stay valid. The initialisers
  // must follow the declaration order of VitalKind's fields, as C++ requires. Functions that need
  // the VitalDataManager get it as an argument, because the table itself keeps no reference to it.
  static const std::vector<VitalKind> kinds = {
      {
          .category = C::bloodPressure,
          .transferKey = VELMOVitalDataBloodPressureKey,
          .saveTransferred = [](Manager& manager, const platform::Value& value,
                                const Context& transfer, Written written) -> TransferredKind {
            const auto* readings = transferredModels<BloodPressureVitalDataModel>(value);
            if (!readings)
              return nothingTransferred(written);
            // Whether the readings were new is known only when the write commits, after this
            // function may have returned. The flag is therefore shared between the callback, which
            // sets it, and the join, which reads it once all writes have answered.
            auto stored = std::make_shared<bool>(false);
            BloodPressureDataManager::shared().saveTransferredReadings(
                manager.linkCombinedMonitorECG(*readings, transfer.deviceInfo), transfer.deviceInfo,
                transfer.readAllData,
                [stored, written = std::move(written)](platform::Result<bool> outcome) {
                  // On failure the flag stays false and the error goes to the join. A commit that
                  // answers false is a success without new data: `written` gets no error, yet
                  // finishBloodPressureSave runs with false.
                  if (!outcome) {
                    written(platform::fail(outcome.error()));
                    return;
                  }
                  *stored = *outcome;
                  written({});
                });
            TransferredKind kind;
            kind.broughtDataOnCommit = stored;
            // Runs later on the main queue, so the device info and the readings are copied. The
            // manager may be captured by reference because the shared instance is never deleted.
            // The readings are those received, without the recording ids that
            // linkCombinedMonitorECG adds to its copy.
            kind.afterWrite = [&manager, deviceInfo = transfer.deviceInfo,
                               received = *readings](bool newReadings) {
              manager.finishBloodPressureSave(newReadings, deviceInfo, received);
            };
            return kind;
          },
          .pending =
              [](bool flag, int64_t limit) {
                // The manager takes the limit first, then the historic flag, then the health-store
                // choice. This entry fixes the last to false; the alternate entry below fixes the
                // historic flag to false and the last to true.
                return BloodPressureDataManager::shared().fetchUnsyncedReadings(limit, flag, false);
              },
          .pendingAlternate =
              [](int64_t limit) {
                return BloodPressureDataManager::shared().fetchUnsyncedReadings(limit, false, true);
              },
          // The readings of a transfer of the monitor's whole memory wait for an upload of their
          // own, and are as lost as any other at a sign-out.
          .hasUnsynced =
              [] {
                auto& readings = BloodPressureDataManager::shared();
                return readings.hasUnsyncedReadings() ||
                       !readings.fetchUnsyncedReadings(1, true, false).empty();
              },
          .applyResult =
              [](const platform::Array& records, bool alternate, bool flag) {
                // The argument order differs from this function's own: the manager expects the
                // historic flag before the health-store choice. Both are bools, so swapping them
                // would still compile.
                BloodPressureDataManager::shared().applySyncResult(flag, alternate, records);
              },
          .saveDownloadedThen =
              [](Manager& manager, const platform::Array& records, bool appleHealth,
                 std::function<void(bool)> stored) {
                BloodPressureDataManager::shared().saveDownloadedReadings(
                    {}, records, true, appleHealth,
                    [&manager, stored = std::move(stored)](bool committed) {
                      // The onboarding flag is brought up to date before the caller is told, and
                      // also after a write that did not commit, since it is computed from what the
                      // database holds.
                      manager.updateBloodPressureOnboardingFlag();
                      if (stored)
                        stored(committed);
                    });
              },
          .exportToHealthStore = exportWhileWatched<BPHealthAppManager>(),
      },
      {
          .category = C::sleep,
          .transferKey = VELMOVitalDataSleepKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* models = transferredModels<SleepVitalDataModel>(value);
            // An empty list ends here for sleep and activity. The weight, oxygen and record
            // entries instead pass an empty list on to their manager, which then has to answer
            // `written` itself.
            if (!models || models->empty())
              return nothingTransferred(written);
            return {SleepDataManager::shared().saveTransferredSleep(*models, transfer.deviceInfo,
                                                                    std::move(written)),
                    nullptr};
          },
          .pending =
              [](bool, int64_t limit) {
                return SleepDataManager::shared().unsyncedSleepRecordDictionaries(limit);
              },
          .hasUnsynced = [] { return SleepDataManager::shared().hasUnsyncedSleepRecords(); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { SleepDataManager::shared().markSleepRecordsSynced(records); },
          // The download's cursor moves on only when its nights were committed.
          .saveDownloadedThen =
              [](Manager&, const platform::Array& records, bool, std::function<void(bool)> stored) {
                // The result is available on return, so `stored` is called before this function
                // ends, unlike the kinds that write on a queue of their own.
                const bool committed = SleepDataManager::shared()
                                           .saveDownloadedSleepRecords(records, true)
                                           .committed();
                if (stored)
                  stored(committed);
              },
          .exportToHealthStore = exportWhileWatched<SleepHealthAppManager>(),
      },
      {
          .category = C::activity,
          .transferKey = VELMOVitalDataActivityKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* models = transferredModels<ActivityVitalDataModel>(value);
            if (!models || models->empty())
              return nothingTransferred(written);
            ActivityDataManager::shared().saveTransferredActivities(*models, transfer.deviceInfo,
                                                                    std::move(written));
            // The list is known not to be empty here, so the kind counts as having brought data.
            // The notification still waits for the commit, because listeners that reload earlier
            // would not find the new activities.
            return {true, [](bool stored) {
                      if (stored)
                        postNotification(notificationname::activityDataUpdated());
                    }};
          },
          .pending =
              [](bool, int64_t limit) {
                return ActivityDataManager::shared().activitiesForUpload(limit, false);
              },
          // With the health-store choice: the activities read from the health store.
          .pendingAlternate =
              [](int64_t limit) {
                return ActivityDataManager::shared().activitiesForUpload(limit, true);
              },
          .hasUnsynced = [] { return ActivityDataManager::shared().hasUnsyncedActivities(); },
          .applyResult =
              [](const platform::Array& records, bool alternate, bool) {
                ActivityDataManager::shared().markUploaded(alternate, records);
              },
          .saveDownloadedThen =
              storedOrNot([](Manager&, const platform::Array& records, bool appleHealth) {
                return ActivityDataManager::shared().saveDownloadedActivities(records, appleHealth);
              }),
      },
      {
          .category = C::weight,
          .transferKey = VELMOVitalDataWeightKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* models = transferredModels<WeightVitalDataModel>(value);
            if (!models)
              return nothingTransferred(written);
            // The manager's return value says whether the transfer brought readings, while
            // `written` reports separately whether they were committed. The reminder is cancelled
            // only when both hold.
            return {WeightDataManager::shared().saveTransferredReadings(
                        *models, transfer.deviceInfo, transfer.readAllData, std::move(written)),
                    cancelReminderWhenStored(ReminderType::weight)};
          },
          .pending =
              [](bool flag, int64_t limit) {
                return WeightDataManager::shared().fetchUnsyncedReadings(limit, flag);
              },
          // As for blood pressure: the readings of a transfer of the scale's whole memory too.
          .hasUnsynced =
              [] {
                auto& readings = WeightDataManager::shared();
                return readings.hasUnsyncedReadings() ||
                       !readings.fetchUnsyncedReadings(1, true).empty();
              },
          .applyResult =
              [](const platform::Array& records, bool, bool flag) {
                WeightDataManager::shared().markReadingsSynced(records, flag);
              },
          // The download's cursor moves on only when its readings were written.
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return WeightDataManager::shared().saveDownloadedReadings(records, true, false);
          }),
          .exportToHealthStore = exportWhileWatched<WeightHealthAppManager>(),
      },
      {
          .category = C::temperature,
          .transferKey = VELMOVitalDataTemperatureKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* model = transferredModel<TemperatureVitalDataModel>(value);
            if (!model)
              return nothingTransferred(written);
            // A temperature transfer carries a single model, not a list, so it is wrapped in a
            // one-element list for the shared save method.
            return {
                TemperatureDataManager::shared().saveDownloadedReadings(
                    {*model}, platform::Array(), transfer.deviceInfo, false, std::move(written)),
                cancelReminderWhenStored(ReminderType::temperature)};
          },
          .pending =
              [](bool flag, int64_t limit) {
                return TemperatureDataManager::shared().fetchUnsyncedReadings(limit, flag, false);
              },
          .hasUnsynced = [] { return TemperatureDataManager::shared().hasUnsyncedReadings(); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { TemperatureDataManager::shared().markUploaded(records); },
          .saveDownloadedThen = storedWhenWritten<TemperatureDataManager>(),
          .exportToHealthStore = exportWhileWatched<TemperatureHealthAppManager>(),
      },
      {
          .category = C::bloodOxygen,
          .transferKey = VELMOVitalDataPulseOximeterKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* models = transferredModels<OxygenVitalDataModel>(value);
            if (!models)
              return nothingTransferred(written);
            return {BloodOxygenDataManager::shared().saveDownloadedReadings(
                        *models, platform::Array(), transfer.deviceInfo, false, std::move(written)),
                    cancelReminderWhenStored(ReminderType::oxygen)};
          },
          .pending =
              [](bool, int64_t limit) {
                return BloodOxygenDataManager::shared().readingsForUpload(limit);
              },
          .hasUnsynced = [] { return BloodOxygenDataManager::shared().hasUnsyncedReadings(); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { BloodOxygenDataManager::shared().markSynced(records); },
          .saveDownloadedThen = storedWhenWritten<BloodOxygenDataManager>(),
          .exportToHealthStore = exportWhileWatched<BloodOxygenHealthAppManager>(),
      },
      {
          .category = C::record,
          .transferKey = VELMOVitalDataRecordKey,
          .saveTransferred = [](Manager&, const platform::Value& value, const Context& transfer,
                                Written written) -> TransferredKind {
            const auto* models = transferredModels<RecordVitalDataModel>(value);
            if (!models)
              return nothingTransferred(written);
            return {RecordDataManager::shared().saveTransferredRecords(
                        *models, transfer.deviceInfo, transfer.readAllData, std::move(written)),
                    nullptr};
          },
          .pending =
              [](bool, int64_t limit) {
                return RecordDataManager::shared().recordsForUpload(limit);
              },
          .hasUnsynced = [] { return RecordDataManager::shared().hasRecordsForUpload(); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { RecordDataManager::shared().markRecordsSynced(records); },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return RecordDataManager::shared().saveDownloadedRecords(records);
          }),
      },
      {
          .category = C::ekg,
          .pending = [](bool,
                        int64_t limit) { return EKGDataManager::shared().recordsForUpload(limit); },
          .hasUnsynced = [] { return EKGDataManager::shared().hasRecordsForUpload(); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { EKGDataManager::shared().markRecordsUploaded(records); },
          // Downloaded recordings are stored only while the user keeps them in the cloud.
          .saveDownloadedThen =
              storedOrNot([](Manager& manager, const platform::Array& records, bool) {
                // With the cloud choice off the right-hand side is not evaluated: nothing is
                // stored and the answer is true, the same as for a completed write. Only a failed
                // save gives false.
                return !manager.services()->isEKGCloudEnabled() ||
                       EKGDataManager::shared().saveDownloadedRecords(records, true);
              }),
      },
      {
          .category = C::sivaro,
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            const bool written = CardiogramDataManager::shared().saveDownloadedCardiograms(records);
            // Posted through the main queue because the download may arrive on another thread and
            // the listener is a view. The post does not depend on `written`, so the view reloads
            // after a failed write as well.
            platform::DispatchQueue::main()->async([] {
              platform::NotificationCenter::defaultCenter().post(
                  notificationname::reloadCardiogramView());
            });
            return written;
          }),
      },
      {
          .category = C::symptom,
          .pending =
              [](bool, int64_t limit) {
                // The symptom manager works with a vector of dictionaries, while the table's
                // functions use platform::Array; the two dictionaries() overloads convert in each
                // direction.
                return dictionaries(SymptomDataManager::shared().symptomsForUpload(limit));
              },
          .applyResult =
              [](const platform::Array& records, bool, bool) {
                SymptomDataManager::shared().markSymptomsSynced(dictionaries(records));
              },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return SymptomDataManager::shared().saveDownloadedSymptoms(dictionaries(records));
          }),
      },
      {
          .category = C::medicationReading,
          .pending =
              [](bool, int64_t limit) {
                return MedicationManager::shared().medicationReadingsForUpload(limit);
              },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { MedicationManager::shared().deleteUploadedReadings(records); },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return MedicationManager::shared().saveDownloadedReadings(records);
          }),
      },
      {
          .category = C::userMedication,
          .pending =
              [](bool, int64_t limit) {
                return MedicationManager::shared().userMedicationsForUpload(limit);
              },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { MedicationManager::shared().markMedicationsSynced(records); },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return UserMedication::saveMedications(records);
          }),
      },
      {
          // Activities read from the health store: the upload of this category asks for them
          // with the health-store choice; without it the category has nothing pending.
          .category = C::activityAH,
          .pendingAlternate =
              [](int64_t limit) {
                return ActivityDataManager::shared().activitiesForUpload(limit, true);
              },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { ActivityDataManager::shared().markUploaded(true, records); },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return ActivityDataManager::shared().saveDownloadedActivities(records, true);
          }),
      },
      {
          .category = C::reminder,
          .pending = [](bool,
                        int64_t limit) { return ReminderDataManager::remindersForUpload(limit); },
          .applyResult = [](const platform::Array& records, bool,
                            bool) { ReminderDataManager::markUploaded(records); },
          .saveDownloadedThen = storedOrNot([](Manager&, const platform::Array& records, bool) {
            return ReminderDataManager::saveDownloadedReminders(records, true);
          }),
      },
      {
          .category = C::ppwData,
          .transferKey = VELMOVitalDataPPWKey,
          .saveTransferred = [](Manager& manager, const platform::Value& value,
                                const Context& transfer, Written written) -> TransferredKind {
            const auto* models = transferredModels<PPWDataModel>(value);
            // The device info is tested here because savePulseWaveData takes a dictionary and not
            // an optional. Pulse-wave data that arrives without it is treated as nothing
            // transferred.
            if (!models || !transfer.deviceInfo)
              return nothingTransferred(written);
            return {manager.savePulseWaveData(*models, *transfer.deviceInfo, std::move(written)),
                    nullptr};
          },
          .pending =
              [](bool, int64_t limit) {
                return BloodPressureDataManager::shared().fetchLatestPPWData(limit);
              },
          // The series the cloud accepted leave the phone.
          .hasUnsynced =
              [] { return !BloodPressureDataManager::shared().fetchLatestPPWData(1).empty(); },
          .applyResult =
              [](const platform::Array& records, bool, bool) {
                BloodPressureDataManager::shared().deleteUploadedPPWData(records);
              },
          .saveDownloaded = [](Manager&, const platform::Array&,
                               bool) { logUnhandled(C::ppwData); },
      },
  };
  return kinds;
}

// Returns null for a category without an entry, which the callers must check. Otherwise the
// pointer refers to the static table and stays valid for the life of the process.
const VitalKind* vitalKind(VitalDataCategory category) {
  for (const auto& kind : vitalKinds())
    if (kind.category == category)
      return &kind;
  return nullptr;
}

// Kinds without a transfer key are skipped before the comparison, since comparing a std::string
// with a null pointer is undefined. The comparison itself is by content, not by address.
const VitalKind* vitalKindForTransferKey(const std::string& key) {
  for (const auto& kind : vitalKinds())
    if (kind.transferKey && key == kind.transferKey)
      return &kind;
  return nullptr;
}

// One transfer's save: the kinds it visited, what each brought and left to do, and the answers of
// their writes. Answers the caller once, on the main queue, after every kind was handed over
// (close()) and every write answered.
class TransferSaveJoin : public std::enable_shared_from_this<TransferSaveJoin> {
 public:
  // The join must be created with make_shared, because addKind and release call shared_from_this.
  // An empty completion is allowed; the kinds' afterWrite steps still run.
  explicit TransferSaveJoin(std::function<void(platform::Result<bool>)> completion)
      : completion_(std::move(completion)) {}

  // A kind of the transfer; the completion answers for its write and must be called once.
  std::pair<size_t, TransferWriter::Completion> addKind() {
    // The kind is identified by index and not by pointer, because adding further kinds can
    // reallocate kinds_ while earlier writes are still running.
    size_t index;
    {
      std::lock_guard lock(mutex_);
      index = kinds_.size();
      kinds_.emplace_back();
      ++outstanding_;
    }
    // The completion holds a shared pointer to the join, which keeps it alive until the last write
    // has answered, long after saveTransferredData returned. Each call gives up one hold, so a
    // second call for the same kind would let the transfer finish while another write is still
    // running.
    return {index, [self = shared_from_this(), index](platform::Result<void> result) {
              {
                std::lock_guard lock(self->mutex_);
                auto& failure = self->kinds_[index].failure;
                // Writes may answer on different threads, hence the lock. The error has to be
                // recorded before release(), because the last release starts finish(), which reads
                // it.
                if (!result && !failure)
                  failure = result.error();
              }
              self->release();
            }};
  }
  // May run after the kind's write has already answered. The entry still exists then, because the
  // hold kept until close() prevents finish() from taking the list away. It must therefore be
  // called before close().
  void setOutcome(size_t index, TransferredKind outcome) {
    std::lock_guard lock(mutex_);
    kinds_[index].outcome = std::move(outcome);
  }
  void close() { release(); }

 private:
  struct Kind {
    TransferredKind outcome;
    std::optional<platform::Error> failure;
  };

  // Gives up one hold. With two kinds the count goes 1, 2, 3 as they are added; two answers and
  // close() bring it to 0 in whatever order they come. Only the call that reaches 0 queues
  // finish(), so it runs once, and it is queued even when that call is already on the main queue.
  void release() {
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --outstanding_ == 0;
    }
    if (last)
      platform::DispatchQueue::main()->async([self = shared_from_this()] { self->finish(); });
  }

  void finish() {
    std::vector<Kind> kinds;
    {
      // Takes the list out under the lock and works on it afterwards without, so that the
      // callbacks below run with the mutex free.
      std::lock_guard lock(mutex_);
      kinds.swap(kinds_);
    }
    std::optional<platform::Error> failure;
    bool broughtData = false;
    for (auto& kind : kinds) {
      // The shared flag wins when a kind supplied one. Reading it is in order only here, after
      // each write has answered; earlier it could still hold its initial false.
      const bool brought = kind.outcome.broughtDataOnCommit ? *kind.outcome.broughtDataOnCommit
                                                            : kind.outcome.broughtData;
      broughtData = broughtData || brought;
      // When several kinds failed, the caller gets the error of the one visited first in the
      // transfer, not of the one whose write answered first.
      if (kind.failure && !failure)
        failure = kind.failure;
      // Called for failed and empty kinds too, with false, so a step can do work that does not
      // depend on a stored reading. These steps finish before the completion below is called.
      if (kind.outcome.afterWrite)
        kind.outcome.afterWrite(brought && !kind.failure);
    }
    if (!completion_)
      return;
    // One failed kind turns the whole answer into an error, although the others stay committed. If
    // weight was stored and oxygen failed, the weight reminder is still cancelled and the caller
    // receives oxygen's error. Without failures the answer is true as soon as one kind brought
    // data.
    if (failure)
      completion_(platform::fail(*failure));
    else
      completion_(broughtData);
  }

  std::mutex mutex_;
  std::vector<Kind> kinds_;
  int outstanding_ = 1;  // the save's own hold until close()
  std::function<void(platform::Result<bool>)> completion_;
};

}  // namespace

VitalDataManager::VitalDataManager() = default;

// The instance is never deleted, which the callbacks that capture it by reference rely on. A reset
// leaves the object in place and only takes its services away.
VitalDataManager& VitalDataManager::shared() {
  static VitalDataManager* manager = [] {
    auto* made = new VitalDataManager;
    platform::testing::registerReset("VitalDataManager", [made] { made->setServices(nullptr); });
    return made;
  }();
  return *manager;
}

void VitalDataManager::setServices(std::shared_ptr<VitalDataServices> services) {
  std::lock_guard<std::mutex> lock(mutex_);
  services_ = std::move(services);
}

// Returns a shared pointer, so the services a caller is using stay alive if setServices replaces
// them meanwhile. The lock covers only taking the pointer, not the calls made through it.
std::shared_ptr<VitalDataServices> VitalDataManager::services() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requireService(services_, "VitalDataServices");
}

// Keys that match no kind are skipped. A dictionary with no known key still gets an answer:
// close() gives up the only hold and the completion receives false, later on the main queue.
void VitalDataManager::saveTransferredData(const platform::Dictionary& data,
                                           const std::optional<platform::Dictionary>& deviceInfo,
                                           bool readAllData,
                                           std::function<void(platform::Result<bool>)> completion) {
  auto join = std::make_shared<TransferSaveJoin>(std::move(completion));
  const TransferContext transfer{deviceInfo, readAllData};
  for (const auto& key : data.keys()) {
    const VitalKind* kind = vitalKindForTransferKey(key);
    if (!kind || !kind->saveTransferred)
      continue;
    // The kind is registered before its save starts, because a save may answer at once, as
    // nothingTransferred does. `written` is passed as a copy, so the join's count depends on the
    // save calling it once.
    auto [index, written] = join->addKind();
    auto outcome = kind->saveTransferred(*this, data.get(key), transfer, written);
    // Wraps the kind's own step so that the health-store export follows it. The export waits for
    // `stored` because it reads new records that must already be committed. Blood pressure, for
    // example, first runs finishBloodPressureSave and then its export.
    if (kind->exportToHealthStore)
      outcome.afterWrite = [after = std::move(outcome.afterWrite),
                            exportNew = kind->exportToHealthStore](bool stored) {
        if (after)
          after(stored);
        if (stored)
          exportNew();
      };
    join->setOutcome(index, std::move(outcome));
  }
  // Must come after the loop: it gives up the join's own hold, without which fast writes could
  // bring the count to 0 while later kinds were still to be added.
  join->close();
}

// Runs on the main queue as blood pressure's afterWrite. The first part, the transfer record and
// the reminder, applies only to stored new readings; the group check after it runs for an unsaved
// transfer too.
void VitalDataManager::finishBloodPressureSave(
    bool saved,
    const std::optional<platform::Dictionary>& deviceInfo,
    const std::vector<BloodPressureVitalDataModel>& readings) {
  auto services = this->services();
  if (saved) {
    services->recordDataTransfer(true);
    if (auto series = textEntry(deviceInfo, "VELMODeviceSeries")) {
      // The reminder is cancelled unless the last reading's atrial fibrillation flag is positive.
      // For a series other than "other", a measurement of 1 keeps the reminder, while 0 or a
      // missing value cancels it. The flag is not consulted for "other", for an empty list, or
      // when the user's notification setting is explicitly off.
      bool cancel = true;
      if (*series != "other") {
        std::optional<bool> afibNotification;
        if (auto email = services->currentUserEmail())
          afibNotification = services->afibDetectionNotification(*email);
        // Only a setting known to be false switches the check off. Without a signed-in email or a
        // stored setting the optional is empty, which counts as on.
        if (!(afibNotification && !*afibNotification) && !readings.empty()) {
          const auto& flag = readings.back().atrialFibrillationDetectionFlag;
          cancel = !flag || !flag->measurement || *flag->measurement <= 0;
        }
      }
      if (cancel)
        ReminderViewModel::postReminderSyncActionCancel(ReminderType::measure, true);
    }
  }
  if (auto localName = textEntry(deviceInfo, "VELMODeviceInformationLocalNameKey")) {
    std::string lower = *localName;
    // The group lookup is given the name in lower case. The cast to unsigned char is required:
    // passing tolower a negative char, as a byte of non-ASCII text can be, is undefined.
    for (auto& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int32_t groupId = Util::getDeviceGroupIncludedId(lower);
    bool matched = false;
    for (const auto& [primary, secondary] : services->teleHealthGroupIds()) {
      // Either id of a pair is enough for a match. The ids are text and are converted first, so
      // the comparison with the device's group is by number and not by spelling.
      if (Record::integerFromText(primary) == groupId ||
          Record::integerFromText(secondary) == groupId) {
        matched = true;
        break;
      }
    }
    if (matched && !services->isManualSync())
      platform::NotificationCenter::defaultCenter().post(
          notificationname::dataTransferNotifyUserAction(), platform::Value(false));
  }
}

// The return value says whether the device brought series, not whether they were kept. With cloud
// sync off, three series give true although no record is built.
bool VitalDataManager::savePulseWaveData(const std::vector<PPWDataModel>& data,
                                         const platform::Dictionary& /*deviceInfo*/,
                                         TransferWriter::Completion written) {
  std::vector<platform::db::Object> records;
  if (!data.empty() && services()->isCloudSyncEnabled())
    for (const auto& model : data)
      records.push_back(PPWData(model));
  // Also called with no records, so that `written` is handed on in each case and the transfer's
  // join is not left waiting for this kind.
  TransferWriter::writeInBackground(std::move(records), std::nullopt, std::move(written));
  return !data.empty();
}

// Returns the readings with the recording's uuid set on those that started close enough to it.
// Without device info, on another device, or with no database or recording, they come back
// unchanged. The caller's list is not modified, since the links are set on a copy.
std::vector<BloodPressureVitalDataModel> VitalDataManager::linkCombinedMonitorECG(
    const std::vector<BloodPressureVitalDataModel>& readings,
    const std::optional<platform::Dictionary>& deviceInfo) {
  if (!deviceInfo || readings.empty())
    return readings;
  const auto identity = textEntry(deviceInfo, "VELMODeviceInformationIdentityNameKey");
  if (!identity || (*identity != "RQ-4410T-Z" && *identity != "RQ-4410T_E3"))
    return readings;
  // Every reading is compared with the same, most recent recording of the combined monitor.
  std::optional<EKGRecord> recording;
  if (auto database = platform::db::Database::open())
    recording = EKGRecord::latestRecord(true, **database);
  if (!recording)
    return readings;
  // A record's measurementDate less its duration gives the start, which is what the window is
  // measured from. With a start of 100000, a reading at 215000 differs by 115000 and is linked;
  // one at 216000 differs by 116000 and is not.
  const int64_t recordingStart = recording->measurementDate() - recording->duration();
  const std::string uuid = recording->uuid();

  std::vector<BloodPressureVitalDataModel> linked = readings;
  for (auto& reading : linked) {
    // A missing or unreadable date leaves 0, that is 1970. The difference from a present-day
    // recording is then hugely negative, so such a reading falls outside the window without a test
    // of its own.
    int64_t readingStart = 0;
    if (reading.startDate)
      if (auto date = deviceTimestampFormatter()->date(*reading.startDate))
        readingStart = static_cast<int64_t>(std::trunc(date->timeIntervalSince1970)) * 1000;
    const int64_t difference = readingStart - recordingStart;
    if (difference >= kLinkWindowFirst && difference <= kLinkWindowLast)
      reading.ekgID = uuid;
  }
  return linked;
}

// `alternate` is decided first, and `flag` counts only without it. An unknown category, or one
// lacking the requested way, gives an empty array: activityAH has records only with `alternate`,
// and weight only without.
platform::Array VitalDataManager::pendingRecords(VitalDataCategory category,
                                                 bool alternate,
                                                 bool flag,
                                                 int64_t limit) {
  const VitalKind* kind = vitalKind(category);
  if (!kind)
    return {};
  if (alternate)
    return kind->pendingAlternate ? kind->pendingAlternate(limit) : platform::Array();
  return kind->pending ? kind->pending(flag, limit) : platform::Array();
}

// `alternate` and `flag` should be those the records were fetched with in pendingRecords, because
// the blood pressure, weight and activity managers use them to tell which set of records the
// answers belong to.
void VitalDataManager::applySyncResult(VitalDataCategory category,
                                       bool alternate,
                                       bool flag,
                                       const platform::Array& records) {
  const VitalKind* kind = vitalKind(category);
  if (kind && kind->applyResult)
    kind->applyResult(records, alternate, flag);
}

// With saveDownloadedThen the kind itself answers `stored`, possibly later and from another queue.
// The early return is needed because `stored` has been moved away, and so that it is not called
// twice.
void VitalDataManager::saveDownloadedRecords(const platform::Array& records,
                                             VitalDataCategory category,
                                             bool appleHealth,
                                             std::function<void(bool)> stored) {
  const VitalKind* kind = vitalKind(category);
  if (kind && kind->saveDownloadedThen) {
    kind->saveDownloadedThen(*this, records, appleHealth, std::move(stored));
    return;
  }
  if (kind && kind->saveDownloaded)
    kind->saveDownloaded(*this, records, appleHealth);
  else
    logNotStored(category, records.size());
  // Reached by kinds that cannot report a write result and by records that were dropped. The
  // answer is true in both cases, so the caller is not left waiting and does not see a failed
  // write.
  if (stored)
    stored(true);
}

void VitalDataManager::postDataChangedNotifications(
    const std::vector<VitalDataCategory>& categories) {
  postVitalDataChanged(categories);
}

// Whether any record of the category waits for upload: one record is read, not all of them (the
// upload reads its own batches when it runs).
bool VitalDataManager::hasPendingRecords(VitalDataCategory category, bool flag, bool alternate) {
  // The two bools change places here: this method takes `flag` before `alternate`, pendingRecords
  // the other way round. Callers can leave `alternate` out, as the pulse-wave check below does.
  return !pendingRecords(category, alternate, flag, 1).empty();
}

void VitalDataManager::syncPendingData() {
  using C = VitalDataCategory;
  // Pulse-wave series have an upload call of their own, so they are asked for separately and do
  // not appear in the category list below.
  if (hasPendingRecords(C::ppwData, false))
    services()->uploadPPWData();
  // `category` is the name sent to the upload and `lookup` the table entry asked for records. They
  // differ for activityAH, which is looked up as activity with `alternate` set but uploaded under
  // its own name.
  struct Pending {
    C category;
    C lookup;
    bool alternate;
  };
  // The categories in the order their uploads run; the health store's activities are looked up
  // as activities with the health-store choice.
  static constexpr Pending kPending[] = {
      {C::bloodPressure, C::bloodPressure, false},
      {C::sleep, C::sleep, false},
      {C::activity, C::activity, false},
      {C::activityAH, C::activity, true},
      {C::weight, C::weight, false},
      {C::temperature, C::temperature, false},
      {C::bloodOxygen, C::bloodOxygen, false},
      {C::record, C::record, false},
      {C::ekg, C::ekg, false},
  };
  std::vector<VitalDataCategory> categories;
  for (const Pending& pending : kPending)
    if (hasPendingRecords(pending.lookup, false, pending.alternate))
      categories.push_back(pending.category);
  // With nothing pending no request is made, so calling this after a transfer that left nothing to
  // upload costs only the lookups.
  if (!categories.empty())
    services()->syncVitalData(categories, "POST");
}

// Covers the records that syncPendingData passes over, because that one asks with the flag false.
// Only blood pressure and weight are listed; they are the kinds whose hasUnsynced also looks for
// flagged readings.
void VitalDataManager::syncPendingReadingUpdates() {
  std::vector<VitalDataCategory> categories;
  for (auto category : {VitalDataCategory::bloodPressure, VitalDataCategory::weight})
    if (hasPendingRecords(category, true))
      categories.push_back(category);
  if (!categories.empty())
    services()->syncAllVitalData(categories);
}

// Stops at the first kind with something waiting, so the remaining managers are not queried. Kinds
// without a hasUnsynced function, such as symptoms, medications and reminders, do not influence
// the answer.
bool VitalDataManager::hasUnsyncedData() {
  const auto& kinds = vitalKinds();
  return std::any_of(kinds.begin(), kinds.end(),
                     [](const VitalKind& kind) { return kind.hasUnsynced && kind.hasUnsynced(); });
}

// Cuts page `index`, counted from 0, out of the list. With 10 items and a size of 4, page 0 is
// items 0 to 3 and page 2 runs from 8 to 12, cut to 10, so it holds the last two. A negative
// argument or an empty list gives an empty page.
platform::Array VitalDataManager::page(int64_t index, const platform::Array& list, int64_t size) {
  const int64_t n = static_cast<int64_t>(list.size());
  if (index < 0 || size < 0 || n == 0)
    return {};
  // The products saturate because overflow of a signed integer is undefined; a very large index
  // then yields a large bound, which the comparisons with n below can handle.
  const int64_t first = saturatingMultiply(index, size);
  const int64_t end = saturatingMultiply(saturatingAdd(index, 1), size);
  const int64_t endUsed = end < n ? end : n;
  const int64_t startUsed = first < n ? first : 0;
  return platform::Array(list.begin() + startUsed, list.begin() + endUsed);
}

// Stores one item and returns the stored record inside a std::any. The item must hold exactly the
// type its category expects, a Dictionary for ekg and a Weight for weight. Another type, another
// category or a failed save gives an empty any, so callers test has_value() and need not catch
// anything.
std::any VitalDataManager::makeRecord(const std::any& item, VitalDataCategory category) {
  if (category == VitalDataCategory::ekg) {
    const auto* recording = std::any_cast<platform::Dictionary>(&item);
    if (!recording)
      return {};
    auto stored = EKGRecord::save(EKGRecord::fromDictionary(*recording, true));
    if (!stored)
      return {};
    return *stored;
  }
  if (category != VitalDataCategory::weight)
    return {};
  const auto* weight = std::any_cast<Weight>(&item);
  if (!weight)
    return {};
  auto database = platform::db::Database::open();
  if (!database)
    return {};
  auto stored = WeightDataManager::shared().save(*weight, false, **database);
  if (!stored)
    return {};
  return *stored;
}

// The three overloads differ in the reminder they cancel. The record is copied into the background
// save, so the caller's object need not outlive the call.
void VitalDataManager::saveManualReading(const BloodPressure& record,
                                         std::function<void(bool)> completion) {
  saveManual(record, ReminderType::measure, std::move(completion));
}

void VitalDataManager::saveManualReading(const BloodOxygen& record,
                                         std::function<void(bool)> completion) {
  saveManual(record, ReminderType::oxygen, std::move(completion));
}

void VitalDataManager::saveManualReading(const Temperature& record,
                                         std::function<void(bool)> completion) {
  saveManual(record, ReminderType::temperature, std::move(completion));
}

// The app name matters only in the regions tested first. There it must be exactly "TD", in
// capitals; a reading without an app name is not counted. A user without a selected region can
// still qualify through the Asia test.
bool VitalDataManager::isOlderAppReading(const std::optional<std::string>& app) {
  auto services = this->services();
  const auto region = services->selectedCountryRegionCode();
  const bool olderAppRegion = region && (*region == "EU" || *region == "ME" || *region == "AF");
  if (!olderAppRegion && !services->isAsiaRegionCountry())
    return false;
  return app && *app == "TD";
}

// Filters by the type's validReadings and sorts by measurementLocalDate, while the cut-off for
// future readings inside that filter uses startDate. The background fetch returns untyped objects,
// which are moved one by one into the requested record type before the completion gets them.
template <typename Reading>
void VitalDataManager::fetchReadings(bool ascending,
                                     std::function<void(std::vector<Reading>)> completion) {
  RecordTasks::fetchInBackground(
      Reading::schema()->name(), validReadings<Reading>(), "measurementLocalDate", ascending,
      [completion = std::move(completion)](std::vector<platform::db::Object> records) {
        std::vector<Reading> readings;
        readings.reserve(records.size());
        for (auto& record : records)
          readings.emplace_back(std::move(record));
        if (completion)
          completion(std::move(readings));
      });
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further type needs an instantiation as well as a validReadings
// specialisation.
template void VitalDataManager::fetchReadings<BloodPressure>(
    bool,
    std::function<void(std::vector<BloodPressure>)>);
template void VitalDataManager::fetchReadings<BloodOxygen>(
    bool,
    std::function<void(std::vector<BloodOxygen>)>);
template void VitalDataManager::fetchReadings<Temperature>(
    bool,
    std::function<void(std::vector<Temperature>)>);

void VitalDataManager::updateBloodPressureOnboardingFlag() {
  constexpr const char* key = "visitedBPMesurmentOnboardingFlow";
  auto defaults = platform::UserDefaults::standard();
  // Once the flag is true it is never recomputed here, so later deletions do not bring it back to
  // false, and later downloads are spared the database query.
  if (defaults->boolForKey(key))
    return;
  auto database = platform::db::Database::open();
  if (!database)
    return;  // nothing known: the flag stays as it is
  // Only existence matters, so the first match is enough. Readings with an error code or a start
  // time in the future do not count; if there are no others, false is stored and the next call
  // looks again.
  const bool anyReading = (*database)
                              ->objects<BloodPressure>()
                              .filter(withoutErrors() && measuredUpToNow())
                              .first()
                              .has_value();
  defaults->setBool(anyReading, key);
}

}  // namespace vantaline
