/*
 * Routes health readings between device transfers, the sync services and the managers that store
 * each kind of reading. A transfer enters through saveTransferredData, which picks a manager by
 * dictionary key and reports whether anything was saved. For uploads, syncPendingData collects the
 * categories with waiting records, pendingRecords supplies the records of one category, and
 * applySyncResult hands the synced ones back to the same manager, so category and flags must agree
 * between the two. Downloads go through saveDownloadedRecords. The replaceable services object is
 * the shared state here, and a mutex guards it.
 */
#include "data/VitalDataManager.h"

#include <cctype>
#include <cmath>

#include "data/ActivityVitalDataModel.h"
#include "data/Milliseconds.h"
#include "data/OxygenVitalDataModel.h"
#include "data/Record.h"
#include "data/RecordTasks.h"
#include "data/RecordVitalDataModel.h"
#include "data/SleepVitalDataModel.h"
#include "data/SymptomDataManager.h"
#include "data/TemperatureVitalDataModel.h"
#include "data/TransferTimes.h"
#include "data/TransferredModels.h"
#include "data/WeightVitalDataModel.h"
#include "devices/sdk/units/Util.h"
#include "ecg/EKGRecordStore.h"
#include "medication/MedicationManager.h"
#include "medication/RecordDataManager.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "rewards/TransferDateFormatter.h"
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
// Transferred times are cut to whole seconds, so a reading taken within the same second as the
// recording can seem up to 999 ms earlier. With a recording started at 1000500, a reading at
// 1000000 gives -500 and one at 1116000 gives 115500, both inside; 1117000 gives 116500 and is
// outside. Both ends are included.
constexpr int64_t kLinkWindowLast = 115999;

// Gives none both without a dictionary and when the entry is not a text, so callers need a single
// check for device information that is absent or of another kind.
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

// The two overloads convert between the database-style array and the vector that
// SymptomDataManager works with. Order is kept in both directions.
platform::Array dictionaries(const std::vector<platform::Dictionary>& list) {
  platform::Array out;
  for (const auto& dictionary : list)
    out.push_back(platform::Value(dictionary));
  return out;
}

// Items that are no dictionaries are dropped silently, so the result can be shorter than the input
// and positions need not match.
std::vector<platform::Dictionary> dictionaries(const platform::Array& list) {
  std::vector<platform::Dictionary> out;
  for (const auto& item : list)
    if (const auto* dictionary = item.asDictionary())
      out.push_back(*dictionary);
  return out;
}

// Measured up to now: the history screens show no reading from the future.
platform::db::Predicate measuredUpToNow() {
  // The current time is read when the predicate is built, not when it is evaluated. Build a new
  // predicate for each query; a kept one would hide readings taken since.
  return platform::db::FieldRef("startDate") <= platform::Value(currentTimeMilliseconds());
}

platform::db::Predicate notDeleted() {
  return platform::db::FieldRef("isDeleted") == platform::Value(false);
}

// A reading passes only when both codes are 0; an error in the night-mode code alone is enough to
// exclude it.
platform::db::Predicate withoutErrors() {
  return platform::db::FieldRef("errorCode") == platform::Value(int64_t{0}) &&
         platform::db::FieldRef("errorCodeNightMode") == platform::Value(int64_t{0});
}

// The readings a history screen shows, per record type.
template <typename Reading>
platform::db::Predicate validReadings();
// The primary template has no body, so a record type without a specialisation here fails at link
// time instead of being shown unfiltered. Add one before instantiating fetchReadings for a new
// type.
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

// Common path of the saveManualReading overloads: the record is stored in the background, and the
// reminder of the given type is handled in the callback, before the caller's completion runs. The
// completion may be empty.
void saveManual(platform::db::Object record,
                ReminderType type,
                std::function<void(bool)> completion) {
  RecordTasks::saveInBackground(std::move(record),
                                [type, completion = std::move(completion)](bool stored) {
                                  ReminderViewModel::postReminderSyncActionCancel(type, true);
                                  if (completion)
                                    completion(stored);
                                });
}

}  // namespace

VitalDataManager::VitalDataManager() : services_(std::make_shared<VitalDataServices>()) {}

// The instance is created on first use, which C++ makes thread-safe, and is never deleted, so
// callbacks that hold its pointer stay valid until the process ends. The registered test reset
// puts the default services back but keeps the instance.
VitalDataManager& VitalDataManager::shared() {
  static VitalDataManager* manager = [] {
    auto* made = new VitalDataManager;
    platform::testing::registerReset("VitalDataManager", [made] { made->setServices(nullptr); });
    return made;
  }();
  return *manager;
}

// Null means a fresh default VitalDataServices, so services_ is never null and callers use it
// without a check.
void VitalDataManager::setServices(std::shared_ptr<VitalDataServices> services) {
  std::lock_guard<std::mutex> lock(mutex_);
  services_ = services ? std::move(services) : std::make_shared<VitalDataServices>();
}

// Returns a shared pointer copied under the lock. A caller keeps its object alive even if
// setServices replaces it meanwhile; a method that needs consistent answers should fetch it once
// and reuse it, as finishBloodPressureSave does.
std::shared_ptr<VitalDataServices> VitalDataManager::services() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return services_;
}

void VitalDataManager::postNotification(const std::string& name) {
  platform::NotificationCenter::defaultCenter().post(name);
}

// Posts on the main queue 0.6 seconds later, so the caller returns before the reminder is
// cancelled. The type is the number of a ReminderType, cast back inside the block.
void VitalDataManager::cancelReminderLater(int type) {
  platform::DispatchQueue::main()->asyncAfter(0.6, [type] {
    ReminderViewModel::postReminderSyncActionCancelNow(static_cast<ReminderType>(type), true);
  });
}

// Each key is handled on its own: one whose value does not hold the expected models, or that is
// not known here, is skipped without stopping the others. The result is true as soon as one kind
// reports success, so it does not mean that every kind was saved.
bool VitalDataManager::saveTransferredData(const platform::Dictionary& data,
                                           const std::optional<platform::Dictionary>& deviceInfo,
                                           bool readAllData) {
  bool bloodPressure = false, activity = false, sleep = false, record = false, weight = false,
       temperature = false, oxygen = false, pulseWave = false;

  for (const auto& key : data.keys()) {
    const platform::Value value = data.get(key);
    if (key == VELMOVitalDataBloodPressureKey) {
      if (const auto* readings = transferredModels<BloodPressureVitalDataModel>(value)) {
        // Linking must come before saving, as it fills in the recording's id. The manager gets
        // both the linked copies and the readings as received, and the success flag is handed in
        // as an argument instead of being returned.
        const auto linked = linkCombinedMonitorECG(*readings, deviceInfo);
        BloodPressureDataManager::shared().saveTransferredReadings(linked, deviceInfo, readAllData,
                                                                   bloodPressure, *readings);
      }
    } else if (key == VELMOVitalDataActivityKey) {
      const auto* models = transferredModels<ActivityVitalDataModel>(value);
      // An empty list is no success and posts nothing. For a non-empty one the flag is set without
      // a result from the manager, and observers are told on the main queue.
      if (models && !models->empty()) {
        ActivityDataManager::shared().saveTransferredActivities(*models, deviceInfo);
        platform::DispatchQueue::main()->async([] { postNotification("activityDataUpdated"); });
        activity = true;
      }
    } else if (key == VELMOVitalDataSleepKey) {
      const auto* models = transferredModels<SleepVitalDataModel>(value);
      if (models && !models->empty())
        sleep = SleepDataManager::shared().saveTransferredSleep(*models, deviceInfo);
    } else if (key == VELMOVitalDataRecordKey) {
      if (const auto* models = transferredModels<RecordVitalDataModel>(value))
        record = RecordDataManager::shared().saveTransferredRecords(*models, deviceInfo);
    } else if (key == VELMOVitalDataWeightKey) {
      if (const auto* models = transferredModels<WeightVitalDataModel>(value)) {
        weight =
            WeightDataManager::shared().saveTransferredReadings(*models, deviceInfo, readAllData);
        if (weight)
          cancelReminderLater(static_cast<int>(ReminderType::weight));
      }
    } else if (key == VELMOVitalDataTemperatureKey) {
      // Unlike the other kinds, a temperature transfer carries one model, not a list. The method
      // also serves downloads: here the model list is filled and the array is empty, while
      // saveDownloadedRecords does the opposite.
      if (const auto* model = transferredModel<TemperatureVitalDataModel>(value)) {
        temperature = TemperatureDataManager::shared().saveDownloadedReadings(
            {*model}, platform::Array(), deviceInfo, false);
        if (temperature)
          cancelReminderLater(static_cast<int>(ReminderType::temperature));
      }
    } else if (key == VELMOVitalDataPulseOximeterKey) {
      if (const auto* models = transferredModels<OxygenVitalDataModel>(value)) {
        // The reminder depends on whether readings arrived, not on the result of saving as for
        // weight and temperature.
        oxygen = BloodOxygenDataManager::shared().saveTransferredReadings(*models, deviceInfo);
        if (!models->empty())
          cancelReminderLater(static_cast<int>(ReminderType::oxygen));
      }
    } else if (key == VELMOVitalDataPPWKey) {
      // Pulse-wave data needs the device information for the number of users, so without it this
      // entry is skipped.
      const auto* models = transferredModels<PPWDataModel>(value);
      if (models && deviceInfo)
        pulseWave = savePulseWaveData(*models, *deviceInfo);
    }
  }
  return bloodPressure || activity || sleep || record || weight || temperature || oxygen ||
         pulseWave;
}

// Completes a blood pressure save in two independent parts. The first, only after a successful
// save, records the transfer and decides on the measuring reminder; the second, whatever the
// outcome, checks whether the device belongs to a telehealth group. Missing device texts skip the
// part that needs them.
void VitalDataManager::finishBloodPressureSave(
    bool saved,
    bool& savedFlag,
    const std::optional<platform::Dictionary>& deviceInfo,
    const std::vector<BloodPressureVitalDataModel>& readings) {
  savedFlag = saved;
  auto services = this->services();
  if (saved) {
    services->recordDataTransfer(true);
    if (auto series = textEntry(deviceInfo, "VELMODeviceSeries")) {
      // The reminder is cancelled unless the last reading shows atrial fibrillation. For a series
      // other than "other", with the notification on or unset, a last flag of 1 keeps the reminder
      // and 0 or no flag cancels it. With the notification explicitly off, or with no readings, it
      // is cancelled whatever the flag says.
      bool cancel = true;
      if (*series != "other") {
        std::optional<bool> afibNotification;
        if (auto email = services->currentUserEmail())
          afibNotification = services->afibDetectionNotification(*email);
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
    // The name is lowercased before the group lookup. The cast to unsigned char is needed because
    // tolower is undefined for negative values, which bytes beyond ASCII can be where char is
    // signed.
    std::string lower = *localName;
    for (auto& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int32_t groupId = Util::getDeviceGroupIncludedId(lower);
    bool matched = false;
    // Either id of a pair may match. The search stops at the first match, so the notification is
    // posted at most once, and not at all during a manual sync.
    for (const auto& [primary, secondary] : services->teleHealthGroupIds()) {
      if (Record::integerFromText(primary) == groupId ||
          Record::integerFromText(secondary) == groupId) {
        matched = true;
        break;
      }
    }
    if (matched && !services->isManualSync())
      platform::NotificationCenter::defaultCenter().post("dataTransferNotifyUserAction",
                                                         platform::Value(false));
  }
}

bool VitalDataManager::savePulseWaveData(const std::vector<PPWDataModel>& data,
                                         const platform::Dictionary& deviceInfo) {
  if (data.empty())
    return false;
  // With cloud sync off nothing is stored, but the result is still true, so saveTransferredData
  // counts the data as handled. Only an empty list gives false.
  if (!services()->isCloudSyncEnabled())
    return true;
  // One user is assumed unless the device reports an integer; the same count goes into each record
  // made from this transfer.
  int32_t availableUsers = 1;
  const platform::Value users = deviceInfo.get("VELMODeviceSettingsAvailableUsersKey");
  if (users.isInteger())
    availableUsers = users.intValue();
  for (const auto& model : data)
    savePPWData(makePPWData(model, availableUsers));
  return true;
}

// Returns the readings, with the recording's id set on those that started close to it. Without
// device information, for other device models, or when no recording can be read, they come back
// unchanged.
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
    recording = EKGRecordStore::recordsUpToToday(true, **database);
  if (!recording)
    return readings;
  // The measurement date marks the end of the recording, so its duration is subtracted to get the
  // start that the window is measured from.
  const int64_t recordingStart = recording->measurementDate() - recording->duration();
  const std::string uuid = recording->uuid();

  std::vector<BloodPressureVitalDataModel> linked = readings;
  for (auto& reading : linked) {
    // A reading whose date is missing or unreadable keeps 0, the epoch. Against a present-day
    // recording the difference is then far below the window, so it is left unlinked.
    int64_t readingStart = 0;
    if (reading.startDate)
      if (auto date = transferDateFormatter()->date(*reading.startDate))
        readingStart = static_cast<int64_t>(std::trunc(date->timeIntervalSince1970)) * 1000;
    const int64_t difference = readingStart - recordingStart;
    if (difference >= kLinkWindowFirst && difference <= kLinkWindowLast)
      reading.ekgID = uuid;
  }
  return linked;
}

// Gives up to the caller's limit of records for one category, as its manager selects them. The
// alternate source exists only for blood pressure; the flag matters to blood pressure, weight and
// temperature and is ignored elsewhere.
platform::Array VitalDataManager::pendingRecords(VitalDataCategory category,
                                                 bool alternate,
                                                 bool flag,
                                                 int64_t limit) {
  using C = VitalDataCategory;
  if (alternate) {
    switch (category) {
      case C::bloodPressure:
        return BloodPressureDataManager::shared().fetchUnsyncedReadings(false, limit, true);
      default:
        // Activities read from the health store are not stored here yet.
        return {};
    }
  }
  switch (category) {
    case C::bloodPressure:
      return BloodPressureDataManager::shared().fetchUnsyncedReadings(flag, limit, false);
    case C::activity:
      return ActivityDataManager::shared().forUpload(limit);
    case C::sleep:
      return SleepDataManager::shared().forUpload(limit);
    case C::weight:
      // Weight takes the limit before the flag, the reverse of blood pressure and temperature.
      // Integers and booleans convert silently, so swapped arguments would still compile.
      return WeightDataManager::shared().fetchUnsyncedReadings(limit, flag);
    case C::record:
      return RecordDataManager::shared().forUpload(limit);
    case C::symptom:
      return dictionaries(SymptomDataManager::shared().symptomsForUpload(limit));
    case C::medicationReading:
      return MedicationManager::shared().medicationReadingsForUpload(limit);
    case C::userMedication:
      return MedicationManager::shared().userMedicationsForUpload(limit);
    case C::ekg:
      return EKGRecordStore::recordsForUpload(limit);
    case C::bloodOxygen:
      return BloodOxygenDataManager::shared().forUpload(limit);
    case C::temperature:
      return TemperatureDataManager::shared().fetchUnsyncedReadings(flag, limit, false);
    case C::reminder:
      return ReminderDataManager::remindersForUpload(limit);
    case C::ppwData:
      return BloodPressureDataManager::shared().fetchLatestPPWData(limit);
    default:
      return {};
  }
}

// Counterpart of pendingRecords: passes the records to the manager that supplied them so it can
// mark them. Pulse-wave data is only logged, and categories without a case are ignored without a
// log entry.
void VitalDataManager::applySyncResult(VitalDataCategory category,
                                       bool alternate,
                                       bool flag,
                                       const platform::Array& records) {
  using C = VitalDataCategory;
  switch (category) {
    case C::bloodPressure:
      BloodPressureDataManager::shared().markSynced(records, flag, alternate);
      break;
    case C::activity:
    case C::activityAH:
      ActivityDataManager::shared().markSynced(records, alternate);
      break;
    case C::sleep:
      SleepDataManager::shared().markSynced(records);
      break;
    case C::weight:
      WeightDataManager::shared().markSynced(records, flag);
      break;
    case C::record:
      RecordDataManager::shared().markSynced(records);
      break;
    case C::symptom:
      SymptomDataManager::shared().markSymptomsSynced(dictionaries(records));
      break;
    case C::medicationReading:
      MedicationManager::shared().markReadingsSynced(records);
      break;
    case C::userMedication:
      MedicationManager::shared().markMedicationsSynced(records);
      break;
    case C::ekg:
      EKGRecordStore::markSynced(records);
      break;
    case C::bloodOxygen:
      BloodOxygenDataManager::shared().markSynced(records);
      break;
    case C::temperature:
      TemperatureDataManager::shared().markSynced(records);
      break;
    case C::reminder:
      ReminderDataManager::markSynced(records);
      break;
    case C::ppwData:
      logUnhandled(category);
      break;
    default:
      break;
  }
}

void VitalDataManager::saveDownloadedRecords(const platform::Array& records,
                                             VitalDataCategory category,
                                             bool appleHealth) {
  using C = VitalDataCategory;
  switch (category) {
    case C::bloodPressure:
      // The callback re-evaluates the onboarding flag, since downloaded readings can be the first
      // ones of this installation. It captures this, which holds because the shared instance is
      // never deleted.
      BloodPressureDataManager::shared().saveDownloadedReadings(
          records, appleHealth, [this] { updateBloodPressureOnboardingFlag(); });
      break;
    case C::weight:
      WeightDataManager::shared().saveDownloadedReadings(records);
      break;
    case C::temperature:
      TemperatureDataManager::shared().saveDownloadedReadings({}, records, std::nullopt, true);
      break;
    case C::bloodOxygen:
      BloodOxygenDataManager::shared().saveDownloadedReadings(records);
      break;
    case C::activity:
    case C::activityAH:
      ActivityDataManager::shared().saveAppleHealthActivities(records, appleHealth);
      break;
    case C::sleep:
      SleepDataManager::shared().saveDownloadedSleepRecords(records, true);
      break;
    case C::record:
      RecordDataManager::shared().saveDownloadedRecords(records);
      break;
    case C::symptom:
      SymptomDataManager::shared().saveDownloadedSymptoms(dictionaries(records));
      break;
    case C::ekg:
      // Nothing is stored for these recordings either way; the setting only decides whether the
      // dropped ones are logged.
      if (services()->isEKGCloudEnabled())
        logNotStored(category, records.size());
      break;
    case C::ppwData:
      logUnhandled(category);
      break;
    default:
      // Medication readings, user medications and reminders end up here although pendingRecords
      // uploads them, so a download of those is dropped with a warning.
      logNotStored(category, records.size());
      break;
  }
}

void VitalDataManager::postDataChangedNotifications(
    const std::vector<VitalDataCategory>& categories) {
  // The list is captured by copy because the block runs after the caller has returned. Only blood
  // pressure and weight have a notification; a category listed twice posts twice.
  platform::DispatchQueue::main()->async([categories] {
    for (auto category : categories) {
      if (category == VitalDataCategory::bloodPressure)
        platform::NotificationCenter::defaultCenter().post("bloodPressureSyncCompleted");
      else if (category == VitalDataCategory::weight)
        platform::NotificationCenter::defaultCenter().post("weightSyncCompleted");
    }
  });
}

void VitalDataManager::syncPendingData() {
  using C = VitalDataCategory;
  std::vector<C> categories;
  if (!BloodPressureDataManager::shared().fetchUnsyncedReadings(false, -1, false).empty())
    categories.push_back(C::bloodPressure);
  // Pulse-wave data has its own upload call and is not added to the categories, so it starts even
  // when nothing else is waiting.
  if (!BloodPressureDataManager::shared().fetchLatestPPWData(-1).empty())
    services()->uploadPPWData();
  if (!SleepDataManager::shared().forUpload(-1).empty())
    categories.push_back(C::sleep);
  if (!ActivityDataManager::shared().forUpload(-1).empty())
    categories.push_back(C::activity);
  // Activities read from the health store are not stored here yet: activityAH has none.
  if (!WeightDataManager::shared().fetchUnsyncedReadings(-1, false).empty())
    categories.push_back(C::weight);
  if (!TemperatureDataManager::shared().fetchUnsyncedReadings(false, -1, false).empty())
    categories.push_back(C::temperature);
  if (!BloodOxygenDataManager::shared().forUpload(-1).empty())
    categories.push_back(C::bloodOxygen);
  if (!RecordDataManager::shared().forUpload(-1).empty())
    categories.push_back(C::record);
  if (!EKGRecordStore::recordsForUpload(-1).empty())
    categories.push_back(C::ekg);
  // One request covers all collected categories, and none is made when there are none.
  if (!categories.empty())
    services()->syncVitalData(categories, "POST");
}

// Same pattern as syncPendingData, but with the flag set to true in both queries, and passed on
// through a different service call. Only blood pressure and weight take part.
void VitalDataManager::syncPendingReadingUpdates() {
  std::vector<VitalDataCategory> categories;
  if (!BloodPressureDataManager::shared().fetchUnsyncedReadings(true, -1, false).empty())
    categories.push_back(VitalDataCategory::bloodPressure);
  if (!WeightDataManager::shared().fetchUnsyncedReadings(-1, true).empty())
    categories.push_back(VitalDataCategory::weight);
  if (!categories.empty())
    services()->syncAllVitalData(categories);
}

bool VitalDataManager::hasUnsyncedData() {
  // Evaluation stops at the first manager that has something waiting. Pulse-wave data, symptoms,
  // medication and reminders are not asked, so false does not cover them.
  return BloodPressureDataManager::shared().hasUnsyncedReadings() ||
         ActivityDataManager::shared().hasUnsynced() || SleepDataManager::shared().hasUnsynced() ||
         WeightDataManager::shared().hasUnsyncedReadings() ||
         RecordDataManager::shared().hasUnsynced() ||
         TemperatureDataManager::shared().hasUnsyncedReadings() ||
         BloodOxygenDataManager::shared().hasUnsynced() || EKGRecordStore::hasUnsyncedRecords();
}

// Pages count from 0. With 25 items and a size of 10, page 1 covers positions 10 to 19, and page 2
// runs from 20 to an end of 30 that is cut to 25, giving five items. A negative index or size, or
// an empty list, gives an empty page.
platform::Array VitalDataManager::page(int64_t index, const platform::Array& list, int64_t size) {
  const int64_t n = static_cast<int64_t>(list.size());
  if (index < 0 || size < 0 || n == 0)
    return {};
  // Saturating arithmetic holds a huge index or size at the largest value; plain multiplication
  // could overflow, which is undefined for signed integers.
  const int64_t first = saturatingMultiply(index, size);
  const int64_t end = saturatingMultiply(saturatingAdd(index, 1), size);
  const int64_t endUsed = end < n ? end : n;
  const int64_t startUsed = first < n ? first : 0;
  return platform::Array(list.begin() + startUsed, list.begin() + endUsed);
}

// Stores a weight and returns it; an empty result covers every failure alike: another category, a
// wrong item type, a database that does not open or a failed write. The item must hold exactly a
// Weight, since any_cast does not convert from related types.
std::any VitalDataManager::makeRecord(const std::any& item, VitalDataCategory category) {
  if (category != VitalDataCategory::weight)
    return {};
  const auto* weight = std::any_cast<Weight>(&item);
  if (!weight)
    return {};
  auto database = platform::db::Database::open();
  if (!database)
    return {};
  Weight record = *weight;
  if (!WeightDataManager::shared().writeReading(record, **database))
    return {};
  return record;
}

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

// True only for the app code "TD" in one of the three listed regions or an Asian country. A
// missing region code does not end the check, as the Asian test is still made; a missing app code
// gives false.
bool VitalDataManager::isOlderAppReading(const std::optional<std::string>& app) {
  auto services = this->services();
  const auto region = services->selectedCountryRegionCode();
  const bool olderAppRegion = region && (*region == "EU" || *region == "ME" || *region == "AF");
  if (!olderAppRegion && !services->isAsiaRegionCountry())
    return false;
  return app && *app == "TD";
}

// Filters by validReadings, sorts by measurementLocalDate and wraps each generic object in its
// record type before passing the list on. The time limit applies to startDate, so the filter and
// the sort use different fields.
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

// The template's body is in this source file, so callers elsewhere can link only against the types
// instantiated here. A new reading type needs its own line as well as a validReadings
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

// Once the flag is true this returns early and never resets it. Until then it is set to whether an
// error-free reading up to now is stored. Deleted readings count too, because notDeleted is not
// part of this filter, unlike in the history screens.
void VitalDataManager::updateBloodPressureOnboardingFlag() {
  constexpr const char* key = "visitedBPMesurmentOnboardingFlow";
  auto defaults = platform::UserDefaults::standard();
  if (defaults->boolForKey(key))
    return;
  auto database = platform::db::Database::open();
  if (!database)
    return;  // nothing known: the flag stays as it is
  const bool anyReading = (*database)
                              ->objects<BloodPressure>()
                              .filter(withoutErrors() && measuredUpToNow())
                              .first()
                              .has_value();
  defaults->setBool(anyReading, key);
}

}  // namespace vantaline
