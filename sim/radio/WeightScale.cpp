/*
 * Builds a scale in two steps: the constructor fills the GATT database and the advertiser, and
 * updateAdvertising() then applies the advertiser to the device.
 */
#include "sim/radio/WeightScale.h"

namespace sim {

std::shared_ptr<WeightScale> WeightScale::create(uint16_t companyIdentifier,
                                                 std::optional<platform::UUID> id) {
  auto scale = std::make_shared<WeightScale>(companyIdentifier, id);
  // A scale made with the constructor alone needs this call as well, and so does a later change
  // made through advertiser().
  scale->updateAdvertising();
  return scale;
}

WeightScale::WeightScale(uint16_t companyIdentifier, std::optional<platform::UUID> id)
    : SimulatedDevice(MakerAdvertiser::localName(kCategory, kModel), id),
      advertiser_(kCategory, kModel, companyIdentifier) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  auto& db = database();
  auto service = db.addService(WeightScaleService);
  // Weight Scale Feature: no time stamp, no multiple users, no BMI; resolutions unspecified.
  db.addCharacteristic(service, WeightScaleFeature, CP::Read, Data{0x00, 0x00, 0x00, 0x00});
  db.addCharacteristic(service, WeightMeasurement, CP::Indicate);
  advertiser_.setServiceUUIDs({WeightScaleService});
}

void WeightScale::updateAdvertising() {
  advertiser_.apply(*this);
}

}  // namespace sim
