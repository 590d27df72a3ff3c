/*
 * Checks the GATT data model without a radio: UUID tables, setting keys, UUID conversion and the
 * nodes wrapped around platform services, characteristics and descriptors. The fixture links a
 * small platform tree by hand; the tests wrap it with create(), then alter the platform objects
 * and read the result through the nodes. A node's link to its parent is weak, so a test has to
 * hold the service node for as long as it asks for it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/BLESettingKeys.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEDescriptorUuids.h"
#include "ble/BLEService.h"
#include "ble/BLEServiceUuids.h"
#include "ble/BLEUtil.h"
#include "ble/MakerIdentifiers.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Service.h"

namespace velmo {
namespace {

using platform::Data;
using platform::bluetooth::BluetoothUUID;
namespace pb = platform::bluetooth;

TEST(BleUuidTablesTest, EntriesAndForms) {
  EXPECT_EQ(BLEServiceUuids::CURRENT_TIME(), "1805");
  EXPECT_EQ(BLECharacteristicUuids::CURRENT_TIME(), "2a2b");
  EXPECT_EQ(BLEServiceUuids::BATTERY_SERVICE(), "180f");
  EXPECT_EQ(BLEServiceUuids::VELMO_JORVEL_LINK(), "e1a3df96-b711-5d90-8bde-bc081cece7fc");
  EXPECT_EQ(BLEServiceUuids::VELMO_JORVEL_LINK_SHORT(),
            MakerIdentifiers::JORVEL_LINK_SHORT_SERVICE_UUID);
  EXPECT_EQ(BLEServiceUuids::VELMO_CUSTOM_PULSE_OXIMETER(), "6e400001-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(BLECharacteristicUuids::VELMO_CUSTOM_PLX_FEATURES(),
            "6e4000f0-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(BLECharacteristicUuids::VELMO_CUSTOM_RECORD_ACCESS_CONTROL_POINT(),
            "6e4000f3-b5a3-f393-efa9-e50e24dcca9e");
  EXPECT_EQ(BLECharacteristicUuids::PASORI_WRITE(), "d6df2a36-5868-58af-937e-4d3295679273");
  EXPECT_EQ(BLEDescriptorUuids::CLIENT_CHARACTERISTIC_CONFIGURATION(), "2902");
  EXPECT_EQ(BLEDescriptorUuids::TIME_TRIGGER_SETTING(), "290e");
  // Entries are lower-case UUID text: four hex digits or the 36-character form.
  for (const auto& text :
       {BLEServiceUuids::VELMO_JORVEL_LINK_SHORT(), BLEServiceUuids::PASORI(),
        BLECharacteristicUuids::WIND_CHILL(), BLECharacteristicUuids::VELMO_STREAM_COM_HR()}) {
    // Nodes report their UUIDs in lower case as well (2a35 further down), so a table entry with a
    // capital letter would not equal a node's text in a plain string comparison.
    EXPECT_TRUE(text.size() == 4 || text.size() == 36) << text;
    EXPECT_TRUE(BluetoothUUID::fromString(text)) << text;
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos) << text;
  }
  // The short form turns into the same platform UUID as the platform's upper-case text.
  EXPECT_EQ(*BluetoothUUID::fromString(BLEServiceUuids::BATTERY_SERVICE()),
            *BluetoothUUID::fromString("180F"));
  EXPECT_NE(MakerIdentifiers::COMPANY_IDENTIFIER, 0x004C);
}

// The texts are pinned literally because they cannot be derived from the accessor names:
// CONNECTION_OPTIMIZE_TO ends in OptimizationTimeOut, and USE_CHECK_FLAG has a prefix of its own.
TEST(BleSettingKeysTest, KeysAndDefaultsOfTheManager) {
  EXPECT_EQ(BLESettingKeys::CONNECTION_OPTIMIZE_TO(), "bleConnectionOptimizationTimeOut");
  EXPECT_EQ(BLESettingKeys::AFTER_DISCOVER_SERVICES_TIMEOUT(), "bleAfterDiscoverServicesTimeout");
  EXPECT_EQ(BLESettingKeys::RE_SCAN_TIMEOUT_BG(), "bleReScanTimeoutBG");
  EXPECT_EQ(BLESettingKeys::USE_CHECK_FLAG(), "zkmUseCheckFlag");
  EXPECT_EQ(BLESettingKeys::ENABLE_TRACKING(), "bleEnableTracking");
  EXPECT_EQ(BLEAdvertiseDataKeys::ADVERTISE_MSD_PARSE(), "parseMsd");
}

TEST(BleUtilTest, ChangeCbuuids) {
  // Five texts go in and three come out: the two malformed ones are skipped, order is kept and
  // duplicates stay. "180d" is expanded to the 128-bit form and so equals the second entry, while
  // the eight-digit form is left at eight digits.
  auto list = BLEUtil::changeCbuuids(
      {"180d", "0000180d-0000-1000-8000-00805f9b34fb", "0000180D", "not-a-uuid", "18d"});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], list[1]);
  EXPECT_EQ(list[0].UUIDString(), "0000180D-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(list[2].UUIDString(), "0000180D");
  EXPECT_TRUE(BLEUtil::changeCbuuids({}).empty());
  // The way back neither expands nor lowers the case: 0x180D becomes "180D", unlike a node's own
  // text.
  EXPECT_EQ(BLEUtil::changeNsstringUuids({BluetoothUUID(0x180D)}),
            std::vector<std::string>{"180D"});
}

// A discovered service with two characteristics, one of them with two descriptors.
class BleGattModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents come first because each child takes its parent in the constructor; the links
    // downwards are set at the end. The peripheral pointer stays empty, as nothing here talks to a
    // device.
    service = std::make_shared<pb::Service>(1, BluetoothUUID(0x1810), true,
                                            std::weak_ptr<pb::Peripheral>());
    measurement = std::make_shared<pb::Characteristic>(2, BluetoothUUID(0x2A35), 0x40A, service);
    feature = std::make_shared<pb::Characteristic>(5, BluetoothUUID(0x2A49), 0x002, service);
    cccd = std::make_shared<pb::Descriptor>(3, BluetoothUUID(0x2902), measurement);
    user = std::make_shared<pb::Descriptor>(4, BluetoothUUID(0x2901), measurement);
    measurement->setDescriptors({cccd, user});
    service->setCharacteristics({measurement, feature});
  }

  std::shared_ptr<pb::Service> service;
  std::shared_ptr<pb::Characteristic> measurement, feature;
  std::shared_ptr<pb::Descriptor> cccd, user;
};

TEST_F(BleGattModelTest, TreeAndLookups) {
  auto node = BLEService::create(service);
  EXPECT_EQ(node->getUuid(), "1810");
  EXPECT_EQ(node->mTag(), "BLEService(1810)");
  ASSERT_EQ(node->bleCharacteristicsArray().size(), 2u);
  EXPECT_EQ(node->getBleCharacteristics(std::nullopt).size(), 2u);
  // An absent filter means every characteristic, an empty one means none. The descriptor lookup
  // below differs: there an empty filter also returns everything.
  EXPECT_TRUE(node->getBleCharacteristics(std::vector<BluetoothUUID>{}).empty());
  auto found = node->getBleCharacteristics(
      std::vector<BluetoothUUID>{BluetoothUUID::parse("2A35"), BluetoothUUID::parse("2a35")});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->getUuid(), "2a35");
  // A 16-bit UUID does not match its 128-bit expansion.
  EXPECT_TRUE(node->getBleCharacteristics(std::vector<BluetoothUUID>{BluetoothUUID::parse(
                                              "00002a35-0000-1000-8000-00805f9b34fb")})
                  .empty());

  auto c = found[0];
  // 0x40A is 0x400 + 0x00A; the node reports the value without the 0x400 bit.
  EXPECT_EQ(c->getProperties(), 0x00Au);
  EXPECT_EQ(c->getBleService(), node);
  EXPECT_EQ(c->getBleDescriptor(std::nullopt).size(), 2u);
  EXPECT_EQ(c->getBleDescriptor(std::vector<BluetoothUUID>{}).size(), 2u);
  auto cccdNodes = c->getBleDescriptor(std::vector<BluetoothUUID>{BluetoothUUID(0x2902)});
  ASSERT_EQ(cccdNodes.size(), 1u);
  EXPECT_EQ(cccdNodes[0]->getBleCharacteristic(), c);

  // Values: empty bytes before any read; the parent link does not keep the service node alive.
  EXPECT_EQ(c->getValue(), Data());
  // Set on the platform object after the node was made, so the node has to read through to it.
  measurement->setValue(Data{1, 2});
  EXPECT_EQ(c->getValue(), (Data{1, 2}));
  node.reset();
  EXPECT_EQ(c->getBleService(), nullptr);
  // A null service still gives a node, just one without children.
  EXPECT_TRUE(BLEService::create(nullptr)->bleCharacteristicsArray().empty());

  // The UUID text follows the platform characteristic the node is given (a new discovery).
  c->setCharacteristic(feature);
  EXPECT_EQ(c->getUuid(), "2a49");
  EXPECT_TRUE(c->hasUuid(BluetoothUUID(0x2A49)));
  // Without a platform characteristic the text is empty and no UUID matches, not even the one the
  // node had a moment ago.
  c->setCharacteristic(nullptr);
  EXPECT_EQ(c->getUuid(), "");
  EXPECT_FALSE(c->hasUuid(BluetoothUUID(0x2A49)));
}

// Integers become two bytes, low byte first: 0x0102 gives 02 01, and 0x10001 loses its upper part
// and gives 01 00. Unsupported or missing values give no bytes at all, which differs from an empty
// Data.
TEST_F(BleGattModelTest, DescriptorValuesAsBytes) {
  struct Case {
    platform::Value value;
    std::optional<Data> bytes;
  } cases[] = {
      {platform::Value(int64_t{0x0102}), Data{0x02, 0x01}},
      {platform::Value(int64_t{0x10001}), Data{0x01, 0x00}},
      {platform::Value("abc"), Data{0x61, 0x62, 0x63}},
      {platform::Value(Data{9, 8}), Data{9, 8}},
      {platform::Value(), std::nullopt},
      {platform::Value(platform::Array{}), std::nullopt},
  };
  auto node = BLEDescriptor::create(cccd);
  // Made on its own, the node has no parent, although the platform descriptor belongs to a
  // characteristic: the link comes from building the tree.
  EXPECT_EQ(node->getBleCharacteristic(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.description());
    cccd->setValue(c.value);
    EXPECT_EQ(node->getValue(), c.bytes);
  }
}

}  // namespace
}  // namespace velmo
