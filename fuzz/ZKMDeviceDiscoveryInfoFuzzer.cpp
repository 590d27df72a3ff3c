// libFuzzer target for the device SDK's scan results: each input is manufacturer data, decoded on
// its own and merged into a scan result beside the Weight Scale service. Besides the sanitizer's
// checks, the harness traps when a reported field does not match the bytes it came from or lies
// beyond them.
#include <cstdint>
#include <memory>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDeviceDiscoveryInfo.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/Peripheral.h"

namespace vantaline::sdk::discoveryfuzz {

namespace Key = ZKMAdvertisementDataKey;
using platform::Data;
using platform::Value;

void check(bool condition) {
  if (!condition)
    __builtin_trap();
}

// Rebuilds the expected result from the raw bytes and compares it with the decoder's. The early
// returns matter: past each of them more bytes are known to exist.
void checkDecoded(const Data& data, const std::optional<platform::Dictionary>& decoded) {
  check(decoded.has_value() == (data.size() >= 2));
  if (!decoded)
    return;
  const uint16_t company = static_cast<uint16_t>(data[0] | (data[1] << 8));
  check((*decoded)[Key::CompanyIdentifier].unsignedIntValue() == company);
  check((*decoded)[Key::CompanyIdentifierDescription].isString());
  // The size test precedes data[2], because a value of two or three bytes still gets here and must
  // count as not the maker's.
  const bool maker = company == ZKMMakerCompanyIdentifier && data.size() >= 4 && data[2] == 1;
  check(decoded->contains(Key::NumberOfUser) == maker);
  if (!maker) {
    check(decoded->size() == 2);
    return;
  }
  const uint8_t flags = data[3];
  // The two lowest bits hold the number of users less one: flags 0x0A give 2 + 1 = 3 users and,
  // through bit 0x08, pairing mode.
  const size_t users = (flags & 0x03u) + 1;
  check((*decoded)[Key::NumberOfUser].unsignedIntValue() == users);
  check(decoded->contains(Key::IsPairingMode) == ((flags & 0x08) != 0));
  check(decoded->contains(Key::TimeNotConfigured) == ((flags & 0x04) != 0));
  check(decoded->contains(Key::IsBluetoothStandardMode) == ((flags & 0x20) != 0));
  const Value records = (*decoded)[Key::RecordInfoArray];
  // A record cut off at the end is left out: with three users and 12 bytes, (12 - 4) / 3 = 2
  // records must be reported.
  const size_t whole = std::min(users, (data.size() - 4) / 3);
  check(records.count() == whole);
  for (size_t k = 0; k < whole; ++k) {
    const size_t offset = 4 + 3 * k;
    // User indexes count from 1, array positions from 0.
    check(records[k][Key::UserIndex].unsignedIntValue() == k + 1);
    check(records[k][Key::LastSequenceNumber].unsignedIntValue() ==
          static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8)));
    check(records[k][Key::NumberOfRecords].unsignedIntValue() == data[offset + 2]);
  }
}

void fuzz(const Data& data) {
  auto decoded = ZKMDeviceDiscoveryInfo::decodeManufacturerData(data);
  checkDecoded(data, decoded);

  namespace Adv = platform::bluetooth::AdvertisementData;
  // Made once and shared by all inputs; its manager is an empty weak pointer.
  static const auto peripheral = std::make_shared<platform::bluetooth::Peripheral>(
      platform::UUID(), std::weak_ptr<platform::bluetooth::CentralManager>());
  platform::Dictionary raw{
      {Adv::LocalNameKey, Value(data.toString())},
      {Adv::ServiceUUIDsKey,
       Value(platform::Array{Value(std::make_shared<platform::bluetooth::BluetoothUUID>(
           ZKMUUIDs::shared().weightScaleService))})},
      {Adv::ManufacturerDataKey, Value(data)}};
  // The same bytes serve as local name and as manufacturer data. The scan result must be made even
  // if they are too short to decode, and then it lacks the manufacturer entry.
  auto info = ZKMDeviceDiscoveryInfo::create(peripheral, raw, -60);
  check(info != nullptr);
  check(info->advertisementData().contains(Key::ManufacturerData) == decoded.has_value());
  // The category has to follow from the advertised service, whatever the manufacturer data holds.
  check(info->category() == ZKMDeviceCategory::WeightScale);
  (void)info->deviceInfo();
}

}  // namespace vantaline::sdk::discoveryfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantaline::sdk::discoveryfuzz::fuzz(platform::Data(data, size));
  return 0;
}
