#include "shell/AppConnectivityServices.h"

#include "account/LocationManager.h"
#include "analytics/WQNotifications.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/app/ApplicationState.h"
#include "platform/db/Database.h"
#include "platform/location/LocationManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/SynchronizationManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

// The profile keeps height and stride in centimetres and the weight in kilograms whatever units it
// shows them in, and its data formats carry the code of the shown unit (feet and inches, pounds,
// stones). The device is told the unit the digits are in, so that the library writes the same
// length and weight instead of converting them (pounds) or refusing them (feet and inches, stones).
std::optional<DecimalDataFormatZKM> heldIn(std::optional<DecimalDataFormatZKM> value,
                                           int64_t unit) {
  if (value)
    value->unit = unit;
  return value;
}

}  // namespace

std::optional<DeviceProfileValues> AppConnectivityServices::userProfile() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile)
    return std::nullopt;
  DeviceProfileValues values;
  values.weightUnit = profile->weightUnit();
  values.dateOfBirth = profile->dateOfBirth();
  values.gender = profile->gender();
  values.height = heldIn(profile->heightDataFormat(), DecimalDataFormatZKM::centimetreUnit);
  values.weight = heldIn(profile->weightDataFormat(), DecimalDataFormatZKM::kilogramUnit);
  values.stride = heldIn(profile->strideDataFormat(), DecimalDataFormatZKM::centimetreUnit);
  return values;
}

std::optional<DeviceUserGoals> AppConnectivityServices::userGoals() {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto goals = UserGoals::fetch(UserProfileManager::currentUserEmail(), **database);
  if (!goals)
    return std::nullopt;
  DeviceUserGoals values;
  values.steps = goals->steps();
  values.sleep = goals->sleepGoal();
  return values;
}

std::optional<UserWatchSettings> AppConnectivityServices::watchSettings() {
  return UserWatchSettings::find(UserProfileManager::currentUserEmail());
}

std::optional<std::vector<UserReminder>> AppConnectivityServices::watchReminders() {
  return UserProfileManager::watchReminders(true);
}

std::optional<bool> AppConnectivityServices::is24HourTime() {
  return UserProfileManager::is24HourTime();
}

bool AppConnectivityServices::ppwConsentRequired() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->ppwConsentRequired;
}

bool AppConnectivityServices::isApplicationActive() {
  return platform::ApplicationState::shared().applicationState() ==
         platform::ApplicationState::State::active;
}

void AppConnectivityServices::uploadPPWData() {
  SynchronizationManager::shared().uploadPulseWaveData();
}

void AppConnectivityServices::scheduleBackgroundTransferNotification(const ConnectedDevice& device,
                                                                     int64_t category) {
  WQNotifications::shared().scheduleTransferSuccessNotification(device, category);
}

void AppConnectivityServices::startAutoDataTransfer() {
  ConnectedDeviceManager::shared().startAutoDataTransfer();
}

int64_t AppConnectivityServices::locationAuthorizationStatus() {
  auto manager = LocationManager::shared().locationManager();
  return manager ? static_cast<int64_t>(manager->authorizationStatus()) : 0;
}

}  // namespace vantaline
