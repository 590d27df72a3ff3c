#include <gtest/gtest.h>

#include "platform/bluetooth/BluetoothBackend.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform::bluetooth {
namespace {

struct UUIDCase {
  const char* text;
  bool valid;
  const char* platformText;  // as UUIDString() gives it
  const char* widened;       // the 128-bit value
};

TEST(BluetoothUUID, ParsesShortAndLongFormsAndKeepsTheirText) {
  const UUIDCase cases[] = {
      {"180d", true, "180D", "0000180D-0000-1000-8000-00805F9B34FB"},
      {"2A35", true, "2A35", "00002A35-0000-1000-8000-00805F9B34FB"},
      {"0000fee0", true, "0000FEE0", "0000FEE0-0000-1000-8000-00805F9B34FB"},
      {"12345678", true, "12345678", "12345678-0000-1000-8000-00805F9B34FB"},
      {"6e400001-b5a3-f393-e0a9-e50e24dcca9e", true, "6E400001-B5A3-F393-E0A9-E50E24DCCA9E",
       "6E400001-B5A3-F393-E0A9-E50E24DCCA9E"},
      {"0000180d-0000-1000-8000-00805f9b34fb", true, "0000180D-0000-1000-8000-00805F9B34FB",
       "0000180D-0000-1000-8000-00805F9B34FB"},
      {"180", false, "", ""},
      {"180d0", false, "", ""},
      {"18xd", false, "", ""},
      {"6e400001b5a3f393e0a9e50e24dcca9e", false, "", ""},
      {"6e400001-b5a3-f393-e0a9-e50e24dcca9", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto u = BluetoothUUID::fromString(c.text);
    ASSERT_EQ(u.has_value(), c.valid);
    if (!c.valid)
      continue;
    EXPECT_EQ(u->UUIDString(), c.platformText);
    EXPECT_EQ(BluetoothUUID::fromBytes(u->bytes()).UUIDString(), c.widened);
  }
}

TEST(BluetoothUUID, EqualityIsByWidenedValue) {
  auto shortForm = BluetoothUUID(0x180D);
  auto longForm = BluetoothUUID::parse("0000180D-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(shortForm, longForm);
  EXPECT_NE(shortForm.UUIDString(), longForm.UUIDString());
  EXPECT_EQ(std::hash<BluetoothUUID>()(shortForm), std::hash<BluetoothUUID>()(longForm));
  EXPECT_EQ(BluetoothUUID::fromUInt32(0x180D), shortForm);
  EXPECT_NE(BluetoothUUID(0x180D), BluetoothUUID(0x180F));
  EXPECT_EQ(longForm.shortValue(), 0x180D);
  EXPECT_FALSE(BluetoothUUID::parse("6E400001-B5A3-F393-E0A9-E50E24DCCA9E").shortValue());
  EXPECT_EQ(shortForm.data(), (Data{0x18, 0x0D}));
  EXPECT_THROW(BluetoothUUID::parse("xyz"), Exception);
}

TEST(BluetoothError, CodesLiveInThePlatformDomains) {
  auto e = makeError(BluetoothError::PeerRemovedPairingInformation);
  EXPECT_EQ(e.domain(), "CBErrorDomain");
  EXPECT_EQ(e.code(), 14);
  auto a = makeError(ATTError::InsufficientEncryption);
  EXPECT_EQ(a.domain(), "CBATTErrorDomain");
  EXPECT_EQ(a.code(), 15);
  EXPECT_EQ(makeError(ATTError::InsufficientAuthentication).code(), 5);
}

TEST(Descriptor, ValueTakesThePlatformKindForItsType) {
  EXPECT_EQ(Descriptor::valueFromBytes(BluetoothUUID(0x2902), Data{0x02, 0x00}), Value(2u));
  EXPECT_EQ(Descriptor::valueFromBytes(BluetoothUUID(0x2900), Data{0x01, 0x01}), Value(0x101u));
  EXPECT_EQ(Descriptor::valueFromBytes(BluetoothUUID(0x2901), Data::fromString("Cuff")),
            Value("Cuff"));
  EXPECT_EQ(Descriptor::valueFromBytes(BluetoothUUID(0x2904), Data{4, 0, 0xAD, 0x27}),
            Value(Data{4, 0, 0xAD, 0x27}));
}

TEST(Peripheral, ClientConfigurationIsSetThroughNotifyOnly) {
  auto peripheral = std::make_shared<Peripheral>(UUID(), std::weak_ptr<CentralManager>());
  auto cccd =
      std::make_shared<Descriptor>(3, BluetoothUUID(0x2902), std::weak_ptr<Characteristic>());
  EXPECT_THROW(peripheral->writeValue(Data{0x01, 0x00}, cccd), Exception);
  auto other =
      std::make_shared<Descriptor>(4, BluetoothUUID(0x2901), std::weak_ptr<Characteristic>());
  EXPECT_NO_THROW(peripheral->writeValue(Data{0x41}, other));  // no central: dropped
  EXPECT_EQ(peripheral->maximumWriteValueLengthForType(WriteType::WithoutResponse), 0u);
}

class StateRecorder : public CentralManagerDelegate {
 public:
  void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& c) override {
    states.push_back(c->state());
  }
  std::vector<ManagerState> states;
};

TEST(CentralManager, WithoutABluetoothStackTheStateIsUnsupported) {
  testing::resetAll();
  testing::VirtualClockScope clock;
  auto queue = DispatchQueue::create("test.central");
  auto delegate = std::make_shared<StateRecorder>();
  auto central = CentralManager::create(delegate, queue);
  EXPECT_EQ(central->state(), ManagerState::Unknown);
  clock->runUntilIdle();
  EXPECT_EQ(delegate->states, std::vector{ManagerState::Unsupported});
  central->scanForPeripheralsWithServices(std::nullopt);
  EXPECT_FALSE(central->isScanning());
  EXPECT_TRUE(central->retrievePeripheralsWithIdentifiers({UUID()}).empty());
}

// A stack that makes no centrals; only its authorization matters here.
class PermissionStack : public BluetoothBackend {
 public:
  std::shared_ptr<CentralBackend> makeCentral(std::weak_ptr<CentralBackendClient>,
                                              const CentralManagerOptions&) override {
    return nullptr;
  }
};

class DeniedStack : public PermissionStack {
 public:
  ManagerAuthorization authorization() const override { return ManagerAuthorization::Denied; }
};

TEST(CentralManager, AuthorizationIsTheInstalledStacks) {
  testing::resetAll();
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::NotDetermined);
  BluetoothBackend::install(std::make_shared<PermissionStack>());
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::AllowedAlways);
  BluetoothBackend::install(std::make_shared<DeniedStack>());
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::Denied);
  testing::resetAll();
  EXPECT_EQ(CentralManager::authorization(), ManagerAuthorization::NotDetermined);
}

}  // namespace
}  // namespace platform::bluetooth
