// Scan results of the device SDK: merging advertisements, decoding the maker's manufacturer data
// (and staying inside data of any length), the category and the device information.
#include <gtest/gtest.h>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDeviceDiscoveryInfo.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/Peripheral.h"

namespace vantaline::sdk {
namespace {

namespace Adv = platform::bluetooth::AdvertisementData;
namespace Key = ZKMAdvertisementDataKey;
using platform::Data;
using platform::Dictionary;
using platform::Value;
using platform::bluetooth::BluetoothUUID;

// Feeds hand-built advertisement dictionaries to ZKMDeviceDiscoveryInfo, with no radio or clock
// involved. The helpers here make a nameless peripheral without a central and raw advertisements
// under the platform's keys; the tests then read back the converted dictionary under the SDK's own
// keys. Merging is tested by updating one object several times, so the order of those updates
// matters. Manufacturer data is also passed straight to the static decoder, which needs no
// discovery object.
std::shared_ptr<platform::bluetooth::Peripheral> makePeripheral() {
  return std::make_shared<platform::bluetooth::Peripheral>(
      platform::UUID(), std::weak_ptr<platform::bluetooth::CentralManager>());
}

// Wraps each UUID as a shared object inside a Value array, in the order given.
Value services(std::initializer_list<uint16_t> shortUUIDs) {
  platform::Array list;
  for (uint16_t u : shortUUIDs)
    list.emplace_back(std::make_shared<BluetoothUUID>(u));
  return Value(std::move(list));
}

// A missing name or missing manufacturer data leaves its key out altogether, whereas the service
// key is set even when the value is empty. No transmit power is included; a test that wants it
// adds it.
Dictionary advertisement(std::optional<std::string> name,
                         Value serviceUUIDs,
                         std::optional<Data> manufacturerData = {}) {
  Dictionary ad;
  if (name)
    ad.set(Adv::LocalNameKey, Value(*name));
  ad.set(Adv::ServiceUUIDsKey, std::move(serviceUUIDs));
  if (manufacturerData)
    ad.set(Adv::ManufacturerDataKey, Value(*manufacturerData));
  ad.set(Adv::IsConnectableKey, Value(true));
  return ad;
}

// The maker's user record for two users: flags 0x2D (two users, clock not set, pairing, standard
// mode), user 1 at sequence 0x0102 with 5 records, user 2 at 0x0003 with 7.
const Data kMakerTwoUsers{0xFF, 0xFF, 0x01, 0x2D, 0x02, 0x01, 0x05, 0x03, 0x00, 0x07};

// Each of the first three calls lacks one thing: the name, the signal strength, the peripheral.
// The last has all three, which proves that the missing part caused the null result.
TEST(DiscoveryInfo, NeedsALocalNameAndASignalStrength) {
  auto p = makePeripheral();
  EXPECT_EQ(ZKMDeviceDiscoveryInfo::create(p, advertisement({}, services({0x1810})), -50), nullptr);
  EXPECT_EQ(ZKMDeviceDiscoveryInfo::create(p, advertisement("BP", services({0x1810})), {}),
            nullptr);
  EXPECT_EQ(ZKMDeviceDiscoveryInfo::create(nullptr, advertisement("BP", services({0x1810})), -50),
            nullptr);
  EXPECT_NE(ZKMDeviceDiscoveryInfo::create(p, advertisement("BP", services({0x1810})), -50),
            nullptr);
}

TEST(DiscoveryInfo, LaterAdvertisementsKeepTheNameAndReplaceTheRest) {
  auto p = makePeripheral();
  Dictionary first = advertisement("Scale", services({0x181D}), kMakerTwoUsers);
  // Present in the first advertisement alone, so that its later disappearance shows that values
  // are replaced, not merged.
  first.set(Adv::TxPowerLevelKey, Value(-4));
  auto info = ZKMDeviceDiscoveryInfo::create(p, first, -70);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->advertisementData()[Key::TxPowerLevel].intValue(), -4);

  // Without a name, without the Weight Scale service and with other data: the name and the
  // decoded manufacturer data stay, the rest follows the new advertisement.
  info->updateWithRawAdvertisementData(advertisement({}, services({0x1809}), Data{0x01, 0x00}),
                                       -40);
  // The new data bytes are ignored because 0x181D is not advertised beside them, so the earlier
  // two-user result survives. Transmit power has no such protection and is gone.
  const auto& ad = info->advertisementData();
  EXPECT_EQ(ad[Key::LocalName].stringValue(), "Scale");
  EXPECT_FALSE(ad.contains(Key::TxPowerLevel));
  EXPECT_EQ(ad[Key::ManufacturerData]["numberOfUser"].intValue(), 2);
  EXPECT_EQ(info->RSSI().intValue(), -40);
  EXPECT_EQ(info->category(), ZKMDeviceCategory::HealthThermometer);

  // With 0x181D advertised again the data is decoded, and one byte is too short even for the
  // company. The failed decoding removes the earlier result instead of keeping it, while the
  // missing signal strength leaves -40 in place.
  info->updateWithRawAdvertisementData(advertisement("Scale 2", services({0x181D}), Data{0x01}),
                                       std::nullopt);
  EXPECT_EQ(info->advertisementData()[Key::LocalName].stringValue(), "Scale 2");
  EXPECT_FALSE(info->advertisementData().contains(Key::ManufacturerData));  // too short
  EXPECT_EQ(info->RSSI().intValue(), -40);
}

TEST(DiscoveryInfo, MakersRecordGivesUsersFlagsAndRecordCounters) {
  // Bytes 0 and 1 are the company, byte 2 the data type, byte 3 the flags, then three bytes per
  // user. The low two bits of 0x2D are 01, and the count is one more: 2 users. Sequence numbers
  // are little-endian, so 02 01 reads as 0x0102 and 03 00 as 3.
  auto decoded = ZKMDeviceDiscoveryInfo::decodeManufacturerData(kMakerTwoUsers);
  ASSERT_TRUE(decoded);
  EXPECT_EQ((*decoded)[Key::CompanyIdentifier].unsignedIntValue(), 0xFFFFu);
  EXPECT_EQ((*decoded)[Key::CompanyIdentifierDescription].stringValue(), "Unknown");
  EXPECT_EQ((*decoded)[Key::NumberOfUser].unsignedIntValue(), 2u);
  for (const char* flag :
       {Key::IsPairingMode, Key::TimeNotConfigured, Key::IsBluetoothStandardMode})
    EXPECT_TRUE((*decoded)[flag].isBool() && (*decoded)[flag].boolValue()) << flag;
  const Value records = (*decoded)[Key::RecordInfoArray];
  ASSERT_EQ(records.count(), 2u);
  // Comparing the whole dictionary also proves that a user record has no keys beyond these three.
  EXPECT_EQ(records[0], Value(Dictionary{{Key::UserIndex, Value(1u)},
                                         {Key::LastSequenceNumber, Value(0x0102u)},
                                         {Key::NumberOfRecords, Value(5u)}}));
  EXPECT_EQ(records[1][Key::UserIndex].intValue(), 2);
  EXPECT_EQ(records[1][Key::LastSequenceNumber].intValue(), 3);
  EXPECT_EQ(records[1][Key::NumberOfRecords].intValue(), 7);

  // Flags without the optional bits carry no flag keys at all.
  auto plain = ZKMDeviceDiscoveryInfo::decodeManufacturerData(
      Data{0xFF, 0xFF, 0x01, 0x10, 0x00, 0x00, 0x00});
  ASSERT_TRUE(plain);
  // A cleared flag is left out rather than stored as false, so readers must treat a missing key as
  // "no". With 0x10 the low bits are 00, which means one user.
  EXPECT_EQ(plain->keys(),
            (std::vector<std::string>{Key::CompanyIdentifier, Key::CompanyIdentifierDescription,
                                      Key::NumberOfUser, Key::RecordInfoArray}));
}

TEST(DiscoveryInfo, OtherCompaniesAndDataTypesGiveOnlyTheCompany) {
  // The first sample has another company with the same data type, the second the same company with
  // type 0x06 in place of 0x01. Either mismatch stops the decoding after the company, though flags
  // and a full user record follow.
  for (const Data& data : {Data{0x00, 0x00, 0x01, 0x2D, 0x02, 0x01, 0x05},
                           Data{0xFF, 0xFF, 0x06, 0x2D, 0x02, 0x01, 0x05}}) {
    auto decoded = ZKMDeviceDiscoveryInfo::decodeManufacturerData(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->keys(), (std::vector<std::string>{Key::CompanyIdentifier,
                                                         Key::CompanyIdentifierDescription}));
  }
  // Two bytes are the shortest input that yields a company, and identifier 0 is a valid one, not a
  // sign of missing data.
  EXPECT_EQ((*ZKMDeviceDiscoveryInfo::decodeManufacturerData(
                Data{0x00, 0x00}))[Key::CompanyIdentifierDescription]
                .stringValue(),
            "Ericsson Technology Licensing");
}

// Every cut of a four-user record stays inside the data: no company below two bytes, the company
// alone without the flags, and only whole user records after them.
TEST(DiscoveryInfo, EveryTruncationStaysInBounds) {
  // Four header bytes and four users of three bytes make 16. The low bits of 0x03 are 11, giving 4
  // users, and user n has sequence number n and n records.
  const Data full{0xFF, 0xFF, 0x01, 0x03, 1, 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4};
  ASSERT_EQ(full.size(), 16u);
  // Covers sizes 0 to 15; the uncut data is checked after the loop.
  for (size_t size = 0; size < full.size(); ++size) {
    Data cut(full.bytes(), size);
    auto decoded = ZKMDeviceDiscoveryInfo::decodeManufacturerData(cut);
    if (size < 2) {
      EXPECT_FALSE(decoded) << size;
      continue;
    }
    ASSERT_TRUE(decoded) << size;
    if (size < 4) {
      // The two entries are the company identifier and its description. Three bytes add the data
      // type but no flags yet.
      EXPECT_EQ(decoded->size(), 2u) << size;
      continue;
    }
    // The count comes from the flags byte, so it stays 4 however few user records fit. Loop over
    // the record array, not up to this number.
    EXPECT_EQ((*decoded)[Key::NumberOfUser].intValue(), 4) << size;
    const Value records = (*decoded)[Key::RecordInfoArray];
    // Integer division drops a partial record: 6 bytes give 0 records, 7 give 1 and 15 give 3.
    ASSERT_EQ(records.count(), (size - 4) / 3) << size;
    for (size_t k = 0; k < records.count(); ++k)
      EXPECT_EQ(records[k][Key::NumberOfRecords].intValue(), static_cast<int>(k + 1)) << size;
  }
  EXPECT_EQ((*ZKMDeviceDiscoveryInfo::decodeManufacturerData(full))[Key::RecordInfoArray].count(),
            4u);
}

TEST(DiscoveryInfo, ManufacturerDataIsDecodedOnlyBesideTheWeightScaleService) {
  auto info = ZKMDeviceDiscoveryInfo::create(
      makePeripheral(), advertisement("BP", services({0x1810}), kMakerTwoUsers), -50);
  // The data is well formed, but without 0x181D it is neither decoded nor passed on in raw form.
  EXPECT_FALSE(info->advertisementData().contains(Key::ManufacturerData));
  info->updateWithRawAdvertisementData(
      advertisement({}, services({0x1810, 0x181D}), kMakerTwoUsers), -50);
  EXPECT_TRUE(info->advertisementData().contains(Key::ManufacturerData));
  // Advertising 0x181D turns decoding on without changing the category, because 0x1810 takes
  // precedence.
  EXPECT_EQ(info->category(), ZKMDeviceCategory::BloodPressureMonitor);
}

// The position in the advertised list does not decide: 0x181D comes before 0x1810 in the first
// case, yet the blood pressure monitor wins, as it does with the order reversed in the test above.
// A service without a category, such as 0x181B, is passed over in favour of one that has it.
TEST(DiscoveryInfo, CategoryFollowsTheFirstKnownServiceAndDeviceInfoShowsIt) {
  struct Case {
    Value uuids;
    ZKMDeviceCategory category;
  } cases[] = {
      {services({0x181D, 0x1810}), ZKMDeviceCategory::BloodPressureMonitor},
      {services({0x181B, 0x181D}), ZKMDeviceCategory::WeightScale},
      {Value(platform::Array{
           Value(std::make_shared<BluetoothUUID>(ZKMUUIDs::shared().pulseOximeterService))}),
       ZKMDeviceCategory::PulseOximeter},
      {services({0x1809}), ZKMDeviceCategory::HealthThermometer},
      {services({0x181B}), ZKMDeviceCategory::Unknown},  // nothing is ever classed 3
      {Value(), ZKMDeviceCategory::Unknown},
  };
  for (const auto& c : cases) {
    auto p = makePeripheral();
    auto info = ZKMDeviceDiscoveryInfo::create(p, advertisement("Nodarvix_0001", c.uuids), -61);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->category(), c.category) << c.uuids;
    // Built from the merged state: the identifier comes from the peripheral, and the converted
    // advertisement is nested under its own key.
    Dictionary device = info->deviceInfo();
    EXPECT_EQ(device[ZKMDeviceInfoKey::Identifier].stringValue(), p->identifier().uuidString());
    EXPECT_EQ(device[ZKMDeviceInfoKey::RSSI].intValue(), -61);
    EXPECT_EQ(device[ZKMDeviceInfoKey::AdvertisementData][Key::LocalName].stringValue(),
              "Nodarvix_0001");
    EXPECT_FALSE(device.contains(ZKMDeviceInfoKey::ModelName));  // the peripheral has no name
    // An unknown category is left out of the dictionary, and a known one is stored as its number.
    // Callers must therefore check for the key before reading it.
    if (c.category == ZKMDeviceCategory::Unknown)
      EXPECT_FALSE(device.contains(ZKMDeviceInfoKey::Category));
    else
      EXPECT_EQ(device[ZKMDeviceInfoKey::Category].unsignedIntValue(),
                static_cast<uint64_t>(c.category));
  }
}

}  // namespace
}  // namespace vantaline::sdk
