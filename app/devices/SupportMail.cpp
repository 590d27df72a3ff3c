// The support e-mail's body: the phone, the app, the connectivity library and the registered
// devices.
#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/app/Device.h"
#include "platform/db/Database.h"
#include "platform/foundation/Locale.h"
#include "region/RegionSettingsManager.h"
#include "ui/DeviceModelNames.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace supportmail {

constexpr int kHyphenLineLength = 31;

std::string bluetoothStatus() {
  switch (velmo::MBRTManager::getBluetoothState()) {
    case velmo::MBRTBluetoothState::ON:
      return "ON";
    case velmo::MBRTBluetoothState::UNAUTHORIZED:
      return "UNAUTHORIZED";
    default:
      return "OFF";
  }
}

std::string mailLine(const std::string& key, const std::string& value) {
  return localized(key) + " [" + value + "]\n";
}

}  // namespace supportmail

std::string Utilities::registeredDevicesText() {
  auto database = platform::db::Database::open();
  if (!database)
    return "";
  auto devices = ConnectedDevice::devices(-1, -1, -1, true, **database);
  if (!devices)
    return "";
  std::string text;
  for (const ConnectedDevice& device : *devices)
    text += device.deviceModel() + " | S/N " + device.serialId() + " | L/N " +
            device.deviceLocalName() + " | ACTIVE:" + (device.isActive() != 0 ? "1" : "0") + "\n";
  return text;
}

// Three empty lines; for a user of an EMEA country the support note between two lines of 31
// hyphens; then one line per fact, "<label> [<value>]", the registered devices starting on a line
// of their own inside their brackets.
std::string Utilities::supportMailBody() {
  using supportmail::mailLine;
  std::string body = "\n\n\n";
  if (RegionSettingsManager::shared().isEMEACountry(
          RegionSettingsManager::shared().selectedCountry())) {
    const std::string hyphens(supportmail::kHyphenLineLength, '-');
    body += hyphens + "\n";
    body += localized("contact_us_customer_support_eu_message") + " \n";
    body += hyphens + "\n";
  }
  body += mailLine("help_mobile_device_model", deviceModelName());
  body += mailLine("help_operating_system", platform::Device::systemName());
  body += mailLine("help_operating_system_version", platform::Device::systemVersion());
  body += mailLine("help_app_version", appVersion());
  body += mailLine("help_build_number", buildNumber());
  body += mailLine("help_region", platform::Locale::current().regionCode().value_or(""));
  body += mailLine("help_storage", storageSizeText(FileSystemAttribute::systemSize));
  body += mailLine("help_available_storage", storageSizeText(FileSystemAttribute::systemFreeSize));
  body += mailLine("help_bluetooth_status", supportmail::bluetoothStatus());
  body += mailLine("help_connectivity_library_version", velmo::MBRTCommunicationLibrary::VERSION());
  body += mailLine("help_registered_health_devices", "\n" + registeredDevicesText());
  return body;
}

}  // namespace vantaline
