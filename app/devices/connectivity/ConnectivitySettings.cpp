// ConnectivityManager: the user's values written back into a device at the end of a transfer,
// and a watch's notification list.
#include <map>

#include "analytics/WQAnalytics.h"
#include "data/UserReminder.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Json.h"

namespace vantaline {
namespace connectivitysettings {

// Fills the user's values into the settings a device reported, sends settings to the device and
// closes the session by the outcome. updatedDeviceSettings changes only items the device already
// holds, and setDeviceSetting passes a dictionary to the connected device. The answer comes
// through onSetDeviceSetting to handleSetDeviceSetting, which reports the result, queues the
// notification write for a Korvane watch and winds down an automatic transfer. Both writes can
// fail twice over, by the returned error at once or by the later callback, and the callbacks take
// a null error as success.
constexpr const char* kReminderDayMasks[] = {"10004003", "10004006", "10004009", "1000400c",
                                             "1000400f"};
// The five day-mask codes are in this list too. updatedDeviceSettings first sets them to "0" and
// then writes these items, so a reminder's value replaces the zero and an empty value leaves it
// standing.
constexpr const char* kReminderSlotItems[] = {
    "10004001", "10004004", "10004007", "1000400a", "1000400d", "10004002", "10004005",
    "10004008", "1000400b", "1000400e", "10004003", "10004006", "10004009", "1000400c",
    "1000400f", "10004014", "10004015", "10004016", "10004017", "10004018"};

// Writes the value into the item's "data" when the section holds the item as a dictionary and
// the value is not empty.
void writeItem(platform::Dictionary& section, const std::string& code, const std::string& value) {
  if (value.empty())
    return;
  // An item the device did not report is not added, so a code that a device lacks is skipped
  // silently.
  const platform::Value* item = section.find(code);
  if (!item || !item->isDictionary())
    return;
  // The item is copied and then set back whole, which keeps its other entries beside "data".
  platform::Dictionary updated = *item->asDictionary();
  updated.set("data", value);
  section.set(code, platform::Value(std::move(updated)));
}

// Writes a body value with its own exponent and unit: the device reports the item in its own
// form (70.00 kg as "7000" with exponent -2), and the tenths only mean the same value when they
// travel with their exponent and unit, which the library converts to the device's.
void writeMeasure(platform::Dictionary& section,
                  const std::string& code,
                  const DecimalDataFormatZKM& value) {
  if (value.data.empty())
    return;
  const platform::Value* item = section.find(code);
  if (!item || !item->isDictionary())
    return;
  platform::Dictionary updated = *item->asDictionary();
  // 70.0 kg in tenths goes out as "700" with exponent -1, in place of the device's "7000" with -2;
  // changing "data" alone would make it read as 7.00 kg.
  updated.set("data", value.data);
  updated.set("exponent", platform::Value(value.exponent));
  updated.set("unit", platform::Value(value.unit));
  section.set(code, platform::Value(std::move(updated)));
}

// A missing section comes back empty, and it stays empty, since writeItem and writeMeasure only
// change items that exist.
platform::Dictionary sectionOf(const platform::Dictionary& settings, const std::string& key) {
  const platform::Value* section = settings.find(key);
  return section && section->isDictionary() ? *section->asDictionary() : platform::Dictionary();
}

}  // namespace connectivitysettings

namespace cs = connectivitysettings;

bool ConnectivityManager::connectedDeviceIsWatch() const {
  if (!connectedMBRTDeviceInfo)
    return false;
  // The model is looked up by the lowercased name. Without device info or a model the device
  // counts as no watch, and updatedDeviceSettings then leaves the watch items and reminder slots
  // as reported.
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(
      ConnectedDevice::lowercasedLocalName(connectedMBRTDeviceInfo->localName));
  if (!model)
    return false;
  const std::string& group = model->deviceGroupIncludedGroupIDKey;
  return group == "336" || group == "592" || group == "80";
}

// Works on copies of section "0" and of the selected user's section; the result holds these alone,
// whatever other sections the input has. Without a profile they go back with the reported values.
platform::Dictionary ConnectivityManager::updatedDeviceSettings(const platform::Dictionary& from) {
  LogManager::addLog("", "Update Connected Device Settings");
  const std::string userKey = std::to_string(connectedMBRTDeviceSelectedUser);
  platform::Dictionary common = cs::sectionOf(from, "0");
  platform::Dictionary user = cs::sectionOf(from, userKey);
  auto sources = services();
  const bool isWatch = connectedDeviceIsWatch();
  std::optional<UserWatchSettings> watch;
  std::optional<std::vector<UserReminder>> reminders;
  if (isWatch) {
    watch = sources->watchSettings();
    reminders = sources->watchReminders();
  }
  if (auto profile = sources->userProfile()) {
    const DeviceUserGoals goals = sources->userGoals().value_or(DeviceUserGoals{});
    // A missing, zero or negative goal becomes 0 and is not written, so the device keeps its own
    // goal.
    const int64_t steps = goals.steps >= 1 ? goals.steps : 0;
    const int64_t sleep = goals.sleep >= 1 ? goals.sleep : 0;
    const std::string birth = profile->dateOfBirth.empty() ? "19000101" : profile->dateOfBirth;

    static const std::map<std::string, std::string> kWeightUnits = {
        {"kg", "0"}, {"lbs", "1"}, {"st", "2"}};
    if (auto unit = kWeightUnits.find(profile->weightUnit); unit != kWeightUnits.end())
      cs::writeItem(common, "2005", unit->second);
    if (sleep >= 1)
      cs::writeItem(common, "10004013", std::to_string(sleep));
    if (isWatch) {
      if (watch) {
        const std::optional<bool> is24Hour = sources->is24HourTime();
        // In this order; the first code without a value ends the update.
        for (const char* item :
             {"10004011", "10004012", "2000", "2001", "2004", "10004010", "1027"}) {
          // With no value for "2000", for example, 10004011 and 10004012 are written, while 2001,
          // 2004, 10004010 and 1027 keep the device's values, so the order of the codes matters.
          const std::optional<std::string> value = watch->deviceSettingValue(item, is24Hour);
          if (!value || value->empty())
            break;
          cs::writeItem(common, item, *value);
        }
      }
      // Without a reminder list the watch keeps its own slots; with one, the slots are cleared
      // and refilled from it.
      if (reminders) {
        // Clearing has to come before refilling, since both lists share the mask codes; the other
        // way round would wipe the masks just written. An empty reminder list stops after the
        // clearing and leaves the other slot items untouched.
        for (const char* mask : cs::kReminderDayMasks)
          cs::writeItem(common, mask, "0");
        if (!reminders->empty())
          for (const char* item : cs::kReminderSlotItems)
            cs::writeItem(common, item,
                          ConnectedDeviceManager::shared().reminderSettingValue(item, *reminders));
      }
    }

    // The time part is appended to the eight digits: "19850314" becomes "19850314000000". Without
    // a birth date the fallback gives "19000101000000", so this item is written even then.
    cs::writeItem(user, "1005", birth + "000000");
    if (steps >= 1)
      cs::writeItem(user, "1000200c", std::to_string(steps));
    // Any gender text other than "male" writes "0"; an empty one leaves the item alone.
    if (!profile->gender.empty())
      cs::writeItem(user, "1006", profile->gender == "male" ? "1" : "0");
    // A measure the profile lacks is skipped, and the device keeps its own.
    for (auto [item, value] :
         {std::pair{"1007", &profile->height}, std::pair{"1008", &profile->weight},
          std::pair{"1009", &profile->stride}})
      if (*value)
        cs::writeMeasure(user, item, **value);
  }
  platform::Dictionary result;
  result.set("0", platform::Value(std::move(common)));
  result.set(userKey, platform::Value(std::move(user)));
  // Through JSON and back, so that every value is a plain JSON value.
  auto text = platform::Json::serialize(platform::Value(std::move(result)));
  std::optional<platform::Value> parsed;
  if (text)
    if (auto value = platform::Json::parse(*text))
      parsed = std::move(*value);
  // A failure gives an empty dictionary, not a partly updated one. A successful result holds at
  // least section "0", so emptiness tells the two apart.
  if (!parsed || !parsed->isDictionary()) {
    LogManager::addLog("", "JSONSerialization for update device settings failed");
    return {};
  }
  return *parsed->asDictionary();
}

std::vector<platform::Dictionary> ConnectivityManager::settingsAnalyticsProperties() const {
  // Without device info the list is empty, and the events are tracked without properties.
  if (!connectedMBRTDeviceInfo)
    return {};
  auto model = ConnectedDeviceManager::shared().pairDeviceModel(connectedMBRTDeviceInfo->localName);
  WQAnalytics::PropertyList properties = WQAnalytics::deviceModelProperties(model.get());
  properties.push_back(platform::Dictionary{
      {"DeviceUserList", platform::Value(std::make_shared<AnalyticsInt32Array>(
                             std::vector<int32_t>{connectedMBRTDeviceSelectedUser}))}});
  return properties;
}

void ConnectivityManager::setDeviceSetting(const std::optional<platform::Dictionary>& settings) {
  // Built first because completeConnect runs before the failure event is tracked; the event then
  // describes this device whatever completeConnect does to the connection state.
  const WQAnalytics::PropertyList properties = settingsAnalyticsProperties();
  // Nothing is sent without a connection, so no callback would follow and the session has to be
  // reported as failed right here.
  if (!deviceIsConnected()) {
    connectivityProgressState = ConnectivityProgressState::error;
    WQAnalytics::shared().trackEvent("ZKM_API_VALIDATION_FAILED", {});
    completeConnect(platform::Dictionary(), std::nullopt,
                    velmo::ErrorInfo::make(kDeviceNotConnectedCode));
    return;
  }
  LogManager::addLog("", "Connectivity: Set Device Setting called");
  ErrorInfoPtr result = connectedMBRTDevice->setDeviceSetting(
      platform::Array{platform::Value(connectedMBRTDeviceSelectedUser)},
      settings.value_or(platform::Dictionary()), shared_from_this());
  // Only a returned error ends the session here. A null or successful result leaves the report to
  // onSetDeviceSetting; completing here as well would report the session twice.
  if (result && !result->isSuccess()) {
    LogManager::addLog(
        "", "Connectivity: Set Device Setting completed with error - " + result->toString());
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, result);
    WQAnalytics::shared().trackEvent("DEVICE_UPDATE_DATA_FAILED", properties);
  }
}

void ConnectivityManager::onSetDeviceSetting(const platform::Dictionary& deviceSetting,
                                             bool /*isTimeSetting*/,
                                             ErrorInfoPtr errorInfo) {
  // The block captures its own copy of the settings and of the error pointer, so both remain valid
  // after the library's callback returns.
  onMain([deviceSetting, errorInfo](ConnectivityManager& self) {
    self.handleSetDeviceSetting(deviceSetting, errorInfo);
  });
}

void ConnectivityManager::handleSetDeviceSetting(const platform::Dictionary& settings,
                                                 const ErrorInfoPtr& error) {
  const WQAnalytics::PropertyList properties = settingsAnalyticsProperties();
  if (error && !error->isSuccess()) {
    LogManager::addLog(
        "", "Connectivity: Received onSetDeviceSetting Callback with Error - " + error->toString());
    WQAnalytics::shared().trackEvent("DEVICE_UPDATE_DATA_FAILED", properties);
    connectivityProgressState = ConnectivityProgressState::error;
    completeConnect(platform::Dictionary(), std::nullopt, error);
    return;
  }
  WQAnalytics::shared().trackEvent("DEVICE_UPDATE_DATA_SUCCESSFUL", properties);
  if (connectedMBRTDeviceInfo &&
      ConnectedDevice::isKorvaneWatch(connectedMBRTDeviceInfo->localName))
    onMain([](ConnectivityManager& self) { self.setUpWatchNotifications(); });
  LogManager::addLog("", "Connectivity: Received onSetDeviceSetting Callback");
  // With isAutoConnect set, the syncing flag stays up for about one more second, until
  // endAutoTransfer, and startAutomaticTransfer skips a timer tick that falls in between.
  // Otherwise the flag drops at once. completeConnect below runs in both cases without waiting for
  // that second.
  if (isAutoConnect) {
    LogManager::addLog("", "ConnectivityManager: Finish auto transfer");
    onMain([](ConnectivityManager& self) { self.finishAutoTransferAfterSettings(); });
    std::weak_ptr<ConnectivityManager> weak = weak_from_this();
    platform::DispatchQueue::main()->asyncAfter(1.0, [weak] {
      if (auto self = weak.lock())
        self->endAutoTransfer();
    });
  } else {
    shared().setIsSyncingStatus(false);
  }
  completeConnect(settings, connectedMBRTDeviceSerialID, nullptr);
}

void ConnectivityManager::finishAutoTransferAfterSettings() {
  // For a Korvane watch the automatic transfer is left running; for other devices it is stopped.
  if (ConnectedDeviceManager::shared().isKorvaneWatchDevice(currentConnectedDevice))
    return;
  stopAutoDataTransfer();
}

void ConnectivityManager::endAutoTransfer() {
  // The flag falls before the delegate is told, so a transfer the delegate starts in reply does
  // not find this sync still in progress.
  shared().setIsSyncingStatus(false);
  if (auto delegate = transferDelegate.lock())
    delegate->onAutoDataTransferCompletedWithIsNewData(dataAvailable.first);
}

// --- Watch notifications ---

std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>>
ConnectivityManager::watchNotificationSettings(const UserWatchSettings& settings) {
  std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>> list;
  for (const WatchNotificationSetting& entry : settings.deviceNotificationSettings())
    list.push_back(std::make_shared<velmo::MBRTNotificationSetting>(entry.key, entry.category,
                                                                    entry.enabled, ""));
  return list;
}

void ConnectivityManager::setUpWatchNotifications() {
  LogManager::addLog("", "Set up notifications for KV");
  // Without the user's watch settings the watch keeps its own notification choices: an empty
  // list would switch every app's notifications off.
  auto watch = services()->watchSettings();
  // The link is checked here because this runs from a block passed to onMain, and the device may
  // be gone by then.
  if (!watch || !connectedMBRTDevice)
    return;
  const std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>> list =
      watchNotificationSettings(*watch);
  // The returned result only goes to the log, and a null one writes no line; the device's answer
  // arrives in onSetNotificationSetting.
  ErrorInfoPtr result = connectedMBRTDevice->setNotificationSetting(list, shared_from_this());
  if (!result)
    return;
  LogManager::addLog("", result->isSuccess() ? "Notification setup successful on device"
                                             : "Notification setup unsuccessful on device");
}

void ConnectivityManager::onSetNotificationSetting(ErrorInfoPtr errorInfo) {
  onMain([errorInfo](ConnectivityManager& self) {
    if (!errorInfo || errorInfo->isSuccess()) {
      LogManager::addLog("", "Received onSetNotificationSetting Callback with success");
      return;
    }
    // The session was reported with the settings write already; a failed notification write is
    // logged and marks the progress, without a second report.
    LogManager::addLog(
        "", "Received onSetNotificationSetting Callback with Error - " + errorInfo->toString());
    self.connectivityProgressState = ConnectivityProgressState::error;
  });
}

}  // namespace vantaline
