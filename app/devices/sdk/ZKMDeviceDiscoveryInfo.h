// ZKMDeviceDiscoveryInfo: what a scan knows of one peripheral. Each advertisement updates it: the
// latest advertisement is kept under the SDK's own keys (ZKMAdvertisementDataKey), a local name
// heard once stays until another replaces it, and the manufacturer data of a device advertising
// the Weight Scale service is decoded (company, and in the maker's layout its users, pairing and
// clock flags and each user's record counters). From it come a model name, a device category and
// the device information the application's scan observer receives. Decoding never reads beyond the
// data: data shorter than the company identifier gives no "manufacturerData", a user record that is
// not whole is left out. Two scan results are equal when their peripherals are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "devices/sdk/ZKMTypes.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace platform::bluetooth {
class Peripheral;
}

namespace vantaline::sdk {

class ZKMDeviceDiscoveryInfo : public platform::Object {
 public:
  // nullptr unless the peripheral, the signal strength and an advertised local name are there.
  static std::shared_ptr<ZKMDeviceDiscoveryInfo> create(
      std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
      const platform::Dictionary& rawAdvertisementData,
      std::optional<int64_t> RSSI);

  // Merges an advertisement in the platform's keys; the strength is replaced when one is given.
  void updateWithRawAdvertisementData(const platform::Dictionary& rawAdvertisementData,
                                      std::optional<int64_t> RSSI);

  const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral() const { return peripheral_; }
  const platform::Value& RSSI() const { return RSSI_; }
  const platform::Dictionary& advertisementData() const { return advertisementData_; }

  // The peripheral's name, unless it begins (in any case) with the maker's default prefix.
  std::optional<std::string> modelName() const;
  // From the advertised services: 1810 gives 1, 181D 2, the maker's pulse oximeter 4, 1809 5,
  // anything else 0.
  ZKMDeviceCategory category() const;
  // "identifier", "advertisementData", "RSSI", and "modelName" and "category" when there are.
  platform::Dictionary deviceInfo() const;

  // The decoded manufacturer data (company keys, and the maker's layout when it is that), or
  // none for data shorter than the company identifier.
  static std::optional<platform::Dictionary> decodeManufacturerData(const platform::Data& data);

  bool isEqual(const ZKMDeviceDiscoveryInfo& other) const {
    return peripheral_ == other.peripheral_;
  }
  std::string description() const override;

 private:
  explicit ZKMDeviceDiscoveryInfo(std::shared_ptr<platform::bluetooth::Peripheral> peripheral);

  std::shared_ptr<platform::bluetooth::Peripheral> peripheral_;
  platform::Value RSSI_;
  platform::Dictionary advertisementData_;
};

}  // namespace vantaline::sdk
