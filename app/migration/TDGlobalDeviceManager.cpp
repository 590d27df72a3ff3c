#include "migration/TDGlobalDeviceManager.h"

#include "migration/DataReadingErrorType.h"

namespace vantaline {

void TDGlobalDeviceManager::onGetDeviceDataCompleted(const platform::Value& deviceList,
                                                     const std::optional<platform::Error>& error) {
  if (error && error->code() != 0) {
    // Reported once: the device step ends with this failure, not with a success after it.
    if (getDeviceCompletionBlock_) {
      getDeviceCompletionBlock_(makeError(DataReadingErrorType::readingDeviceDataFailed));
    }
    return;
  }
  if (const platform::Array* list = deviceList.asArray()) {
    std::vector<std::string> types;
    types.reserve(list->size() + 1);
    bool allDeviceData = true;
    for (const platform::Value& element : *list) {
      auto device = element.objectAs<DeviceData>();
      if (!device) {
        allDeviceData = false;
        break;
      }
      types.push_back(device->deviceType);
    }
    if (allDeviceData) {
      allDevices_ = std::move(types);
    }
  }
  allDevices_.push_back("MBRT");
  if (getDeviceCompletionBlock_) {
    getDeviceCompletionBlock_(std::nullopt);
  }
}

std::vector<std::string> TDGlobalDeviceManager::allSupportedDevices() const {
  std::vector<std::string> out;
  for (const auto* list :
       {&deviceMapper_.availableBpDevices, &deviceMapper_.availableWeightDevices,
        &deviceMapper_.availableThermometerDevices, &deviceMapper_.availablePulseOximeterDevices}) {
    out.insert(out.end(), list->begin(), list->end());
  }
  return out;
}

std::vector<std::string> TDGlobalDeviceManager::devices(VitalDataCategory category) const {
  switch (category) {
    case VitalDataCategory::bloodPressure:
      return deviceMapper_.availableBpDevices;
    case VitalDataCategory::weight:
      return deviceMapper_.availableWeightDevices;
    case VitalDataCategory::bloodOxygen:
      return deviceMapper_.availablePulseOximeterDevices;
    case VitalDataCategory::temperature:
      return deviceMapper_.availableThermometerDevices;
    default:
      return {};
  }
}

}  // namespace vantaline
