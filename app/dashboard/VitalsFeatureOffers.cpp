// Which vitals VitalsFeatureManager offers: the user's switch, the region's prerequisite, the
// device matrix for the paired device families, then the stored readings or manual entry.

#include <algorithm>
#include <optional>

#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/UserAppSettings.h"
#include "data/UserEKGSettings.h"
#include "data/VitalsTracking.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/DeviceMatrix.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace vantaline {

namespace vitalsoffers {

constexpr int64_t kBloodPressureTile = VitalsFeatureManager::bloodPressureTile;
constexpr int64_t kBPAndEKGTile = VitalsFeatureManager::bpAndEKGTile;
constexpr int64_t kEKGTile = VitalsFeatureManager::ekgTile;
constexpr int64_t kCardiogramTile = VitalsFeatureManager::cardiogramTile;
constexpr int64_t kActivityTile = VitalsFeatureManager::activityTile;
constexpr int64_t kSleepTile = VitalsFeatureManager::sleepTile;
constexpr int64_t kWeightTile = VitalsFeatureManager::weightTile;
constexpr int64_t kMuscleFatTile = VitalsFeatureManager::muscleFatTile;
constexpr int64_t kTemperatureTile = VitalsFeatureManager::temperatureTile;
constexpr int64_t kOxygenTile = VitalsFeatureManager::oxygenTile;
constexpr const char* kTessaroDeviceType = "KVQDeviceTypeTessaroOne";
constexpr const char* kPartnerAppURL = "sivaro://";

// The device matrix of the app's resources, read once.
DeviceMatrix& appDeviceMatrix() {
  // Never deleted, so the reference stays valid until the process ends.
  static auto* matrix = new DeviceMatrix("DeviceMatrix");
  return *matrix;
}

// Maps a tile to the VelmoDevice member that tells whether a family supports it, so isOffered can
// test the families with one member pointer. The default is a null member pointer, which hasFlag
// must not be given for a present family; the cardiogram tile would end there, but isOffered
// answers for it before the matrix is read.
std::optional<bool> VelmoDevice::*deviceFlag(int64_t tile) {
  switch (tile) {
    case kBloodPressureTile:
      return &VelmoDevice::bp;
    case kBPAndEKGTile:
      return &VelmoDevice::bpAndekg;
    case kEKGTile:
      return &VelmoDevice::ekg;
    case kActivityTile:
      return &VelmoDevice::activity;
    case kSleepTile:
      return &VelmoDevice::sleep;
    case kWeightTile:
      return &VelmoDevice::weight;
    case kMuscleFatTile:
      return &VelmoDevice::muscleAndFat;
    case kTemperatureTile:
      return &VelmoDevice::temperature;
    case kOxygenTile:
      return &VelmoDevice::oxygen;
    default:
      return nullptr;
  }
}

bool hasFlag(const std::optional<VelmoDevice>& family, std::optional<bool> VelmoDevice::*flag) {
  // An absent family and an unset flag both count as not supported.
  return family && ((*family).*flag).value_or(false);
}

// Returned by value, so the result does not depend on the settings object staying selected. A
// region without device settings gets the defaults of an empty dictionary.
RegionDevicesConfiguration devicesConfiguration() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->devicesConfiguration)
    return *settings->devicesConfiguration;
  return RegionDevicesConfiguration(platform::Dictionary());
}

// Null after a logged failure. Callers take it as no stored readings and no registered devices, so
// a check can still succeed through manual entry or the matrix's none entry.
std::shared_ptr<platform::db::Database> openVitalsDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/VitalsFeatureManager",
                         "The database could not be opened: " + database.error().description());
    return nullptr;
  }
  return *database;
}

// Whether an ECG record of a recorder of that kind is stored: the combined monitor's
// ("KVQDeviceTypeTessaroOne", named in the record's device) or any other (a record without a
// device counts as another's). An existence query on the stored rows.
bool hasEKGRecords(bool tessaroOnly) {
  auto database = openVitalsDatabase();
  if (!database)
    return false;
  using platform::Value;
  using platform::db::field;
  // The quotes are part of the search text, so the complete quoted name matches but not a longer
  // name that begins with it.
  const auto tessaro =
      platform::db::Predicate::contains("device", std::string("\"") + kTessaroDeviceType + "\"");
  // The null test stands on its own so that records without a device count without relying on how
  // the negated search treats null.
  const auto kind = tessaroOnly ? tessaro : (field("device") == Value() || !tessaro);
  return !database->objects<EKGRecord>()
              .filter(field("isDeleted") == Value(false) && kind)
              .isEmpty();
}

// Step 4 of a check: stored readings, else what the region lets the user enter by hand.
bool storedOrEntered(int64_t tile) {
  auto database = openVitalsDatabase();
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  using platform::Value;
  using platform::db::field;
  switch (tile) {
    case kBloodPressureTile:
      if (database && BloodPressure::fetchLatestValidReading(*database))
        return true;
      return display && display->bloodPressureAddEnabled;
    case kBPAndEKGTile:
      // Either source will do: an ECG record of the combined monitor or a blood pressure reading
      // that hasDuetraReading finds.
      if (hasEKGRecords(true))
        return true;
      return database && BloodPressure::hasDuetraReading(*database);
    case kEKGTile:
      return hasEKGRecords(false);
    case kActivityTile:
      // A device's day or a day of steps read from the health store.
      return ActivityDataManager::shared().latestActivity(true).has_value();
    case kSleepTile:
      // A night the sleep screens can show: one with sleep in it, not dated after today.
      return database && Sleep::fetchLatest(*database).has_value();
    case kWeightTile:
      if (database &&
          !database->objects<Weight>()
               .filter(field("isDiscarded") == Value(false) && field("isDeleted") == Value(false))
               .isEmpty())
        return true;
      return display && display->weightAddEnabled;
    // A weight with both percentages at 0 does not count, so stored weights alone are not enough
    // to offer this vital.
    case kMuscleFatTile:
      // A body composition reading: skeletal muscle or body fat, on a weight not deleted.
      return database && !database->objects<Weight>()
                              .filter(field("isDeleted") == Value(false) &&
                                      (field("skeletalMusclePercentage") > Value(0.0) ||
                                       field("bodyFatPercentage") > Value(0.0)))
                              .isEmpty();
    case kTemperatureTile:
      // A reading the user can see: a deleted one is only kept marked for the upload.
      return database && Temperature::fetchValidReadings(*database).has_value();
    case kOxygenTile:
      return database &&
             !database->objects<BloodOxygen>().filter(field("isDeleted") == Value(false)).isEmpty();
    case kCardiogramTile:
      // The partner heart-rhythm app, when the region shows it and it is installed; or the
      // cardiograms already stored, whether the app is still there or not.
      if (display && display->isCardiogramAvailable &&
          platform::ui::Application::shared().canOpenURL(kPartnerAppURL))
        return true;
      return database && Cardiogram::latest(*database).has_value();
    default:
      return false;
  }
}

// A registered device (active or not, of any app) of that group and one of those included groups,
// asked in order.
bool hasPairedDevice(platform::db::Database& database,
                     const std::string& groupID,
                     std::initializer_list<const char*> includedGroups) {
  // Stops at the first group that has a device: {"336", "592", "80"} costs one lookup if 336 is
  // paired and three if none is.
  for (const char* included : includedGroups)
    if (ConnectedDevice::pairedDevices(included, groupID, 0, false, database))
      return true;
  return false;
}

}  // namespace vitalsoffers

// Copies the user's tracking choices into appSettings, where isOffered finds them under the tile
// id written as decimal text. If the region does not hide disabled vitals, or the user has no
// stored settings, appSettings stays as it was. Tiles without a tracking entry keep their earlier
// value.
void VitalsFeatureManager::loadUserVitalSettings() {
  if (!RegionAppDisplaySettingsConfiguration::selected()->hideDisabledVitalFeature)
    return;
  auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  if (!settings)
    return;
  for (const VitalsTracking& tracking : settings->tracking())
    if (auto tile = tileForTrackingKey(tracking.key()))
      appSettings.set(std::to_string(*tile), platform::Value(tracking.value()));
}

void VitalsFeatureManager::refreshDeviceFlags() {
  namespace vo = vitalsoffers;
  // The flags start at false, so a device removed since the last call is forgotten, and what
  // cannot be read stays false when the database does not open.
  isKVAvailable = isDuetraAvailable = isBCMAvailable = isWeightScaleAvailable = false;
  isBPAvailable = isEKGAvailable = isThermometerAvailable = isOximeterAvailable = false;
  auto database = vo::openVitalsDatabase();
  if (database) {
    isKVAvailable = vo::hasPairedDevice(*database, "0", {"336", "592", "80"});
    // The group asked for depends on the selected country: 593 for an EMEA country, 337 elsewhere.
    const bool emea =
        UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
    isDuetraAvailable = vo::hasPairedDevice(*database, "0", {emea ? "593" : "337"});
  }
  // Asked of the device manager and not of the database opened here, so it stands before the early
  // return and is set even without a database.
  isBCMAvailable = ConnectedDeviceManager::shared().hasBCMDevicePaired();
  if (!database)
    return;
  isWeightScaleAvailable = vo::hasPairedDevice(*database, "1", {"530", "531", "261"});
  isBPAvailable = vo::hasPairedDevice(*database, "0", {""});
  // This flag comes from the user's stored ECG settings, not from the device registry. Without
  // such settings, or with the combined monitor or KVQDeviceTypeUnknown as the type, it stays
  // false.
  if (auto ecg = database->object<UserEKGSettings>(
          platform::Value(UserProfileManager::currentUserEmail()))) {
    const std::string type = UserEKGSettings(*ecg).deviceType();
    isEKGAvailable = type != vo::kTessaroDeviceType && type != "KVQDeviceTypeUnknown";
  }
  isThermometerAvailable = ConnectedDevice::device("MODEL_TQ_415D_K", false, *database).has_value();
  isOximeterAvailable = vo::hasPairedDevice(*database, "6", {"2"});
}

// Decides for one tile in steps: the switch and the region can only refuse, a matrix match
// accepts, and what is still open is settled by stored readings or manual entry. It reads
// appSettings and the device flags without refreshing them, so refreshDeviceFlags must have run
// for a current answer. With just a weight scale paired, the weight tile is accepted if the
// weightScale entry has the weight flag; a tile whose flag that entry lacks goes on to step 4.
bool VitalsFeatureManager::isOffered(int64_t tile, bool ignoringUserSetting) {
  namespace vo = vitalsoffers;
  // 1. The user's own switch (the ECG switch for blood pressure with ECG).
  if (!ignoringUserSetting && !appSettings.empty()) {
    const int64_t switchTile = tile == vo::kBPAndEKGTile ? vo::kEKGTile : tile;
    const platform::Value* on = appSettings.find(std::to_string(switchTile));
    // A tile without an entry counts as switched on, so new vitals appear until the user turns
    // them off.
    if (on && !on->boolValue())
      return false;
  }
  // The partner app's vital has no region or device steps.
  if (tile == vo::kCardiogramTile)
    return vo::storedOrEntered(tile);
  // 2. The region's prerequisite.
  const bool ecgKind = tile == vo::kEKGTile || tile == vo::kBPAndEKGTile;
  if (tile == vo::kSleepTile && !RegionSettingsManager::shared().isKorvaneWatchSupported())
    return false;
  if (tile == vo::kTemperatureTile || tile == vo::kOxygenTile || ecgKind) {
    const RegionDevicesConfiguration devices = vo::devicesConfiguration();
    if (tile == vo::kTemperatureTile && !devices.isTemperatureAvailable)
      return false;
    if (tile == vo::kOxygenTile && !devices.isOxygenAvailable)
      return false;
    if (ecgKind && !devices.isEKGFeatureAvailable())
      return false;
  }
  // Final condition for both the matrix and step 4, and it affects the ECG tile alone: the region
  // must list a separate recorder. With supportedEKGDevices holding just KVQDeviceTypeTessaroOne,
  // a matrix match or a stored record still ends in false.
  auto answer = [&](bool offered) {
    if (tile != vo::kEKGTile)
      return offered;
    // The reference binds to a member of the temporary returned here, which keeps that object
    // alive until the lambda returns.
    const auto& supported = vo::devicesConfiguration().supportedEKGDevices;
    const bool separateRecorder =
        std::find(supported.begin(), supported.end(), "KVQDeviceTypeMobile") != supported.end() ||
        std::find(supported.begin(), supported.end(), "KVQDeviceTypeQuillon") != supported.end();
    return offered && separateRecorder;
  };
  // 3. The device matrix for the paired families.
  if (auto devices = vo::appDeviceMatrix().devices()) {
    auto flag = vo::deviceFlag(tile);
    // For the ECG tile with isDuetraAvailable set, the kv, bcm, bp, thermometer and oximeter
    // entries are barred from matching. The duetra, weightScale and ekg entries can still match.
    const bool duetraOnly = tile == vo::kEKGTile && isDuetraAvailable;
    const bool skipOximeter = tile == vo::kOxygenTile;
    const std::pair<bool, const std::optional<VelmoDevice>*> families[] = {
        {isKVAvailable && !duetraOnly, &devices->kv},
        {isDuetraAvailable, &devices->duetra},
        {isBCMAvailable && !duetraOnly, &devices->bcm},
        {isWeightScaleAvailable, &devices->weightScale},
        {isEKGAvailable, &devices->ekg},
        {isBPAvailable && !duetraOnly, &devices->bp},
        {isThermometerAvailable && !duetraOnly, &devices->thermometer},
        {isOximeterAvailable && !duetraOnly, &devices->oximeter},
    };
    bool match = false;
    for (const auto& [paired, family] : families)
      match = match || (paired && vo::hasFlag(*family, flag));
    // Whether any family is paired ignores the ECG exclusions (they only keep a family from
    // matching); for oxygen it leaves the oximeter out, whose own entry still matches.
    const bool anyFamily = isKVAvailable || isDuetraAvailable || isBCMAvailable ||
                           isWeightScaleAvailable || isEKGAvailable || isBPAvailable ||
                           isThermometerAvailable || (isOximeterAvailable && !skipOximeter);
    // The none entry applies when no family counts as paired. With just an oximeter paired, the
    // oxygen tile can still use it, because that family is left out of anyFamily; with just a
    // scale paired it is not asked.
    if (match || (!anyFamily && vo::hasFlag(devices->none, flag)))
      return answer(true);
  }
  // 4. Stored readings or manual entry.
  return answer(vo::storedOrEntered(tile));
}

// These wrappers give the vitals one common bool(bool) form, so that refreshAvailability can hold
// them as member pointers in its tables. They refresh nothing themselves.
bool VitalsFeatureManager::isBloodPressureOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kBloodPressureTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isBPAndEKGOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kBPAndEKGTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isEKGOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kEKGTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isCardiogramOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kCardiogramTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isActivityOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kActivityTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isSleepOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kSleepTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isWeightOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kWeightTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isMuscleFatOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kMuscleFatTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isTemperatureOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kTemperatureTile, ignoringUserSetting);
}
bool VitalsFeatureManager::isOxygenOffered(bool ignoringUserSetting) {
  return isOffered(vitalsoffers::kOxygenTile, ignoringUserSetting);
}

// Asks about muscle and fat, and about paired devices alone: the matrix's none entry, stored
// readings and manual entry do not count, so a stored body composition without a supporting device
// gives false. A switch that is off returns before the device flags are refreshed.
bool VitalsFeatureManager::anyPairedDeviceSupportsFeature(bool ignoringUserSetting) {
  namespace vo = vitalsoffers;
  if (!ignoringUserSetting && !appSettings.empty()) {
    const platform::Value* on = appSettings.find(std::to_string(vo::kMuscleFatTile));
    if (on && !on->boolValue())
      return false;
  }
  refreshDeviceFlags();
  auto devices = vo::appDeviceMatrix().devices();
  // Without a matrix the answer is false here, while isOffered goes on to step 4.
  if (!devices)
    return false;
  const auto flag = &VelmoDevice::muscleAndFat;
  const std::pair<bool, const std::optional<VelmoDevice>*> families[] = {
      {isKVAvailable, &devices->kv},
      {isDuetraAvailable, &devices->duetra},
      {isBCMAvailable, &devices->bcm},
      {isWeightScaleAvailable, &devices->weightScale},
      {isEKGAvailable, &devices->ekg},
      {isBPAvailable, &devices->bp},
      {isThermometerAvailable, &devices->thermometer},
      {isOximeterAvailable, &devices->oximeter},
  };
  return std::any_of(std::begin(families), std::end(families), [&](const auto& family) {
    return family.first && vo::hasFlag(*family.second, flag);
  });
}

// Finds the screen's tile by its exact name and asks isOffered with the user's switch honoured,
// using the device flags as last refreshed.
bool VitalsFeatureManager::isHistoryScreenAvailable(const std::string& screenName) {
  namespace vo = vitalsoffers;
  static const std::pair<const char*, int64_t> kHistoryScreens[] = {
      {"HISTORY_BP", vo::kBloodPressureTile},        {"HISTORY_BP+EKG_SCREEN", vo::kBPAndEKGTile},
      {"HISTORY_ACTIVITY", vo::kActivityTile},       {"HISTORY_SLEEP", vo::kSleepTile},
      {"HISTORY_WEIGHT", vo::kWeightTile},           {"HISTORY_OXYGEN", vo::kOxygenTile},
      {"HISTORY_TEMPERATURE", vo::kTemperatureTile}, {"HISTORY_EKG_SCREEN", vo::kEKGTile},
  };
  for (const auto& [name, tile] : kHistoryScreens)
    if (screenName == name)
      return isOffered(tile, false);
  // A screen that is not in the table has no vital to check and counts as available.
  return true;
}

// Returns whether the screen is available, with its tile id. A listed vital screen reports its
// tile even when isOffered refuses it; an unknown name gives false and 0, unlike
// isHistoryScreenAvailable, which lets unknown names through.
std::pair<bool, int64_t> VitalsFeatureManager::dashboardScreenAvailability(
    const std::string& screenName) {
  namespace vo = vitalsoffers;
  if (screenName == "DASHBOARD_DAILY_OVERVIEW_SCREEN") {
    // A missing entry counts as off here, the reverse of isOffered, so with empty settings the
    // daily overview is not available.
    auto on = [this](const char* tile) {
      const platform::Value* value = appSettings.find(tile);
      return value && value->boolValue();
    };
    // The or-expression as a whole is the condition, as || binds tighter than the conditional
    // operator. Either setting opens the screen, and the id returned is 99 even if just "100" is
    // on.
    return on("99") || on("100") ? std::pair<bool, int64_t>{true, 99}
                                 : std::pair<bool, int64_t>{false, 0};
  }
  static const std::pair<const char*, int64_t> kDashboardScreens[] = {
      {"BP_DASHBOARD_LATEST_READING_SCREEN", vo::kBloodPressureTile},
      {"DASHBOARD_BP_EKG_SCREEN", vo::kBPAndEKGTile},
      {"DASHBOARD_EKG_SCREEN", vo::kEKGTile},
      {"DASHBOARD_ACTIVITY", vo::kActivityTile},
      {"DASHBOARD_SLEEP", vo::kSleepTile},
      {"DASHBOARD_WEIGHT", vo::kWeightTile},
      {"DASHBOARD_MUSCLE_AND_FAT_SCREEN", vo::kMuscleFatTile},
      {"DASHBOARD_TEMPERATURE", vo::kTemperatureTile},
      {"DASHBOARD_OXYGEN_SCREEN", vo::kOxygenTile},
  };
  for (const auto& [name, tile] : kDashboardScreens)
    if (screenName == name)
      return {isOffered(tile, false), tile};
  return {false, 0};
}

}  // namespace vantaline
