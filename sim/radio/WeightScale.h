// WeightScale: a simulated scale of the maker's that speaks the standard Weight Scale profile. It
// offers the Weight Scale service (181D: feature 2A9E, read; measurement 2A9D with indications)
// and advertises it under a local name of the maker's form with the maker's manufacturer data,
// whose user record (users, flags, each user's latest sequence number and record count) is set
// through advertiser() and put on the air with updateAdvertising().
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

class WeightScale : public SimulatedDevice {
 public:
  static inline const BluetoothUUID WeightScaleService{0x181D};
  static inline const BluetoothUUID WeightScaleFeature{0x2A9E};
  static inline const BluetoothUUID WeightMeasurement{0x2A9D};
  // The category and model the scale's local name carries.
  static constexpr uint16_t kCategory = 0x0002;
  static constexpr uint16_t kModel = 0x0400;

  // The advertising carries `companyIdentifier` first in its manufacturer data.
  static std::shared_ptr<WeightScale> create(uint16_t companyIdentifier,
                                             std::optional<platform::UUID> id = {});

  WeightScale(uint16_t companyIdentifier, std::optional<platform::UUID> id);

  MakerAdvertiser& advertiser() { return advertiser_; }
  // Puts the advertiser's name, services and manufacturer data on the air.
  void updateAdvertising();

 private:
  MakerAdvertiser advertiser_;
};

}  // namespace sim
