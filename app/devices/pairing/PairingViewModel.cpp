/*
 * Checks whether a model is already paired, builds the registration record of a newly paired
 * device and saves it. registerPairedDevice takes the record from deviceRegistrationRecord and
 * sends it to the cloud; only after a successful answer does it write the device to the local
 * database through saveConnectedDevice. A full offline user skips the cloud. In both methods that
 * take user numbers, an absent list means a single-user device and a present one a multi-user
 * device.
 */
#include "devices/pairing/PairingViewModel.h"

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

PairingViewModel::PairingViewModel() : PairingViewModel(ConnectivityManager::create()) {}

PairingViewModel::PairingViewModel(std::shared_ptr<ConnectivityManager> manager)
    : connectivityManager(std::move(manager)) {}

// A watch is judged without the database: by the video flag where the region opts in to the
// pairing video, otherwise by the user's profile. Other models are looked up among the stored
// devices by group and subgroup key.
bool PairingViewModel::isSameDeviceAvailable(const PairDeviceModel& model) const {
  if (isWatchIncludedGroup(model.deviceGroupIncludedGroupIDKey)) {
    auto display = RegionAppDisplaySettingsConfiguration::selected();
    if (display && display->watchPairingVideoOptIn)
      return platform::UserDefaults::standard()->boolForKey("isKorvaneVideoAlreadyPlayed");
    return UserProfileManager::hasPairedKorvaneWatch(false);
  }
  auto database = platform::db::Database::open();
  // Opening can fail in two ways, with an error or with a null database, and dereferencing without
  // both checks would crash. Either way the model counts as not paired, so the user can go on
  // pairing.
  if (!database || !*database) {
    LogManager::addLog("", "Paired device check: the database could not be opened - " +
                               (database ? std::string() : database.error().description()));
    return false;
  }
  auto devices = ConnectedDevice::pairedDevices(model.deviceGroupIncludedGroupIDKey,
                                                model.deviceGroupIDKey, -1, true, **database);
  // A failed query counts as no paired device, like an empty result.
  return devices && !devices->empty();
}

platform::Dictionary PairingViewModel::deviceRegistrationRecord(
    const ScanData& scanData,
    const platform::Dictionary& pairingResult,
    const std::optional<std::vector<int32_t>>& userNumbers) {
  platform::Dictionary record;
  record.set("deviceLocalName", scanData.localName);
  record.set("uuid", scanData.bdAdress);
  record.set("resume", scanData.resume);
  record.set("macAddress", std::string());
  record.set("isActive", int64_t{1});
  // Numbers 2 and 4 give the list [2, 4] and 4 as the number in the device. An empty list is
  // stored as such, with no number in the device. No list at all gives number 1 and no list entry.
  if (userNumbers) {
    platform::Array numbers;
    for (int32_t number : *userNumbers)
      numbers.push_back(platform::Value(int64_t{number}));
    record.set("userNumberList", platform::Value(std::move(numbers)));
    if (!userNumbers->empty())
      record.set("userNumberInDevice", int64_t{userNumbers->back()});
  } else {
    record.set("userNumberInDevice", int64_t{1});
  }
  // The lookup goes by the advertised local name. For a name the registry does not know, the
  // record is left without its name and model fields.
  if (auto model = ConnectedDeviceManager::shared().pairDeviceModel(scanData.localName)) {
    record.set("name", model->userDisplayName);
    record.set("modelName", model->identifier);
    const bool emea =
        UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
    record.set("deviceModel", emea ? model->displayName : model->name);
    record.set("deviceSeries", model->deviceSeries);
  }
  record.set("app", std::string(ConnectedDevice::thisAppMarker));
  if (const platform::Value* serial = pairingResult.find("deviceSerialID"))
    record.set("deviceSerialID", *serial);
  // These three are copied only when they are strings; the serial number above and the two keys
  // below are copied with whatever type they have.
  for (const char* key : {"minor", "major", "proximityUuid"})
    if (const platform::Value* value = pairingResult.find(key); value && value->isString())
      record.set(key, *value);
  for (const char* key : {"dci", "sequenceNumber"})
    if (const platform::Value* value = pairingResult.find(key))
      record.set(key, *value);
  record.set("deviceType", std::string("ios"));
  return record;
}

// Builds the device from the record and writes it to the database. The device is returned only
// once the write has succeeded; each failure is logged and handed back as an error.
platform::Result<ConnectedDevice> PairingViewModel::saveConnectedDevice(
    const platform::Dictionary& record,
    const std::optional<std::vector<int32_t>>& userNumbers) {
  ConnectedDevice device;
  device.update(std::optional<platform::Dictionary>(record));
  device.setApp(record.get("app").stringOr(""));
  std::vector<int64_t> numbers;
  if (userNumbers) {
    for (int32_t number : *userNumbers)
      numbers.push_back(number);
    device.setDevicePairedWithMultiUsers(true);
    // The setters run after update, so they override what the record held. An empty list falls
    // back to number 1 here, although the record then has no number.
    device.setUserNumberInDevice(userNumbers->empty() ? 1 : userNumbers->back());
  } else {
    device.setUserNumberInDevice(1);
    numbers.push_back(1);
  }
  device.setUserNumberList(numbers);
  if (ConnectedDeviceManager::shared().isGroupSixSubgroupTwoDevice(device.deviceLocalName()))
    device.setAutoSync(0);
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    // A null database brings no error of its own, so one is made here; calling error() on a
    // successful result would be invalid.
    platform::Error error = database ? platform::Error("ConnectedDevice", 1, {}) : database.error();
    LogManager::addLog("", "Save paired device Error - " + error.description());
    return tl::unexpected(error);
  }
  if (auto stored = device.markUpdated(**database); !stored) {
    LogManager::addLog("", "Save paired device Error - " + stored.error().description());
    return tl::unexpected(stored.error());
  }
  return device;
}

void PairingViewModel::handleDeviceSaveResponse(
    const std::optional<platform::Dictionary>& response,
    std::function<void(bool, std::optional<platform::Dictionary>)> completion) {
  const platform::Value* success = response ? response->find("success") : nullptr;
  // Only a real boolean true counts as success. No response, a missing key or the text "true" all
  // end as a failure, and the response is passed on for its error message.
  if (!success || !success->isBool() || !success->boolValue()) {
    completion(false, response);
    return;
  }
  // The user's profile is fetched again after a successful save. Its answer is not examined: the
  // save has already succeeded, so completion reports true whatever comes back.
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::getUser),
      [completion](const platform::Dictionary&) { completion(true, std::nullopt); },
      WebService::create());
}

// The completion gets either a device or no device with a message. A message can be empty on
// failure as well, so callers must test the device, not the text. For an offline user it runs
// before this method returns.
void PairingViewModel::registerPairedDevice(const platform::Dictionary& record,
                                            const std::optional<std::vector<int32_t>>& userNumbers,
                                            std::function<void(Registration)> completion) {
  // Captures copies, because in the cloud case it runs after this method has returned and its
  // reference parameters may be gone.
  auto store = [record, userNumbers, completion] {
    auto stored = saveConnectedDevice(record, userNumbers);
    if (!stored) {
      completion({std::nullopt, localized("def_something_went_wrong")});
      return;
    }
    completion({*stored, std::string()});
  };
  if (UserProfileManager::isFullOfflineUser()) {
    store();
    return;
  }
  LogManager::addLog("Save device to cloud", "");
  CloudDataManager::performDeviceRequest(
      DeviceRequestType(DeviceRequestType::Case::saveDevice, record),
      [record, store, completion](const platform::Dictionary& response) {
        // Marks the device as synced as soon as the cloud has accepted it, before the profile
        // request and the local save.
        if (const platform::Value* success = response.find("success");
            success && success->isBool() && success->boolValue())
          ConnectedDeviceManager::shared().markDeviceSynced(record);
        std::optional<platform::Dictionary> answer;
        if (!response.empty())
          answer = response;
        handleDeviceSaveResponse(
            answer, [store, completion](bool success, std::optional<platform::Dictionary> failed) {
              if (success) {
                LogManager::addLog("Save device to cloud Status : true", "");
                store();
                return;
              }
              // An empty answer arrives here as an absent dictionary. The local save is skipped on
              // this path, so a device the cloud refused is not stored on the phone.
              const std::string message =
                  localizedErrorMessage(failed.value_or(platform::Dictionary())).value_or("");
              LogManager::addLog("Save device to cloud Error " + message, "");
              completion({std::nullopt, message});
            });
      });
}

}  // namespace vantaline
