// How a connected device and a device model describe themselves to analytics.
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"

namespace vantaline {

// Builds a list of one-key dictionaries, so a fact that is unknown can be left out or replaced
// without touching the others. A null device gives an empty list.
WQAnalytics::PropertyList WQAnalytics::deviceProperties(const ConnectedDevice* device) {
  if (!device)
    return {};
  PropertyList list;
  const std::string localName = device->deviceLocalName();
  if (!localName.empty()) {
    list.push_back(platform::Dictionary{{"DeviceLocalName", platform::Value(localName)}});
    auto model = ConnectedDeviceManager::shared().pairDeviceModel(localName);
    // The model is looked up by local name, so this entry exists only when the name is not empty;
    // a name without a model still reports the identifier, as NOT_AVAILABLE.
    list.push_back(platform::Dictionary{
        {"DeviceIdentifier", platform::Value(model ? model->identifier : "NOT_AVAILABLE")}});
  } else {
    list.push_back(platform::Dictionary{{"DeviceLocalName", platform::Value("NOT_AVAILABLE")}});
  }
  const std::vector<int64_t> users = device->userNumbers();
  // A device without users gets no DeviceUserList entry at all, rather than an empty array.
  if (!users.empty()) {
    platform::Array numbers;
    for (int64_t n : users)
      numbers.push_back(platform::Value(n));
    list.push_back(platform::Dictionary{{"DeviceUserList", platform::Value(std::move(numbers))}});
  }
  return list;
}

WQAnalytics::PropertyList WQAnalytics::deviceModelProperties(const PairDeviceModel* model) {
  if (!model)
    return {};
  return {modelIdentifierProperty(model->identifier)};
}

}  // namespace vantaline
