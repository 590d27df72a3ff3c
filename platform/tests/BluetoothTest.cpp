/*
 * Checks the Bluetooth layer without a radio: UUID parsing, error codes, descriptor values, and
 * the managers and peripherals built on a backend. Tests install a small fake stack, create a
 * CentralManager on a named queue and run the virtual clock until idle, so that queued reports
 * have arrived before they are checked. The installed stack is shared by the whole process, so
 * tests that depend on it call resetAll first. The fakes answer inside the call, which leaves the
 * queue hop as the step to observe.
 */
#include <gtest/gtest.h>

#include "platform/bluetooth/BluetoothBackend.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/CentralManager.h"
#include "platform/bluetooth/CentralManagerDelegate.h"
#include "platform/bluetooth/Descriptor.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/PeripheralStateObserver.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace platform::bluetooth {
namespace {

// One row of the parsing table. Rows with valid false leave the last two texts empty, and these
// are not compared.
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
    // This has to be an ASSERT: the lines below dereference u, which is empty when parsing fails.
    ASSERT_EQ(u.has_value(), c.valid);
    if (!c.valid)
      continue;
    EXPECT_EQ(u->UUIDString(), c.platformText);
    // bytes() gives the widened value, so a UUID rebuilt from it prints in the long form: "180d"
    // comes back as 0000180D-0000-1000-8000-00805F9B34FB.
    EXPECT_EQ(BluetoothUUID::fromBytes(u->bytes()).UUIDString(), c.widened);
  }
}

TEST(BluetoothUUID, EqualityIsByWidenedValue) {
  auto shortForm = BluetoothUUID(0x180D);
  auto longForm = BluetoothUUID::parse("0000180D-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(shortForm, longForm);
  EXPECT_NE(shortForm.UUIDString(), longForm.UUIDString());
  // Equal values must hash alike, or a short and a long spelling of one UUID would become two keys
  // in an unordered container.
  EXPECT_EQ(std::hash<BluetoothUUID>()(shortForm), std::hash<BluetoothUUID>()(longForm));
  EXPECT_EQ(BluetoothUUID::fromUInt32(0x180D), shortForm);
  EXPECT_NE(BluetoothUUID(0x180D), BluetoothUUID(0x180F));
  EXPECT_EQ(longForm.shortValue(), 0x180D);
  // A UUID outside the 0000xxxx-0000-1000-8000-00805F9B34FB pattern has no short value, so the
  // optional is empty.
  EXPECT_FALSE(BluetoothUUID::parse("6E400001-B5A3-F393-E0A9-E50E24DCCA9E").shortValue());
  // Though equal to the long form, the short one keeps its two bytes, high byte first.
  EXPECT_EQ(shortForm.data(), (Data{0x18, 0x0D}));
  // parse throws on bad text, where fromString returns an empty optional.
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
  // Numbers are read low byte first: 02 00 is 2, and 01 01 is 0x101, or 257. The result is a
  // number for 2902 and 2900, a text for 2901 and the unchanged bytes for 2904.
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
  // The throw comes even though this peripheral has no central, so the refusal of 2902 is decided
  // before the write would be dropped.
  EXPECT_THROW(peripheral->writeValue(Data{0x01, 0x00}, cccd), Exception);
  auto other =
      std::make_shared<Descriptor>(4, BluetoothUUID(0x2901), std::weak_ptr<Characteristic>());
  EXPECT_NO_THROW(peripheral->writeValue(Data{0x41}, other));  // no central: dropped
  EXPECT_EQ(peripheral->maximumWriteValueLengthForType(WriteType::WithoutResponse), 0u);
}

// Stores the state the manager holds at the moment of each callback, so repeated reports show up
// as extra entries.
class StateRecorder : public CentralManagerDelegate {
 public:
  void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& c) override {
    states.push_back(c->state());
  }
  std::vector<ManagerState> states;
};

TEST(CentralManager, WithoutABluetoothStackTheStateIsUnsupported) {
  // Clears any stack an earlier test installed; with one in place the state would not be
  // Unsupported.
  testing::resetAll();
  testing::VirtualClockScope clock;
  auto queue = DispatchQueue::create("test.central");
  auto delegate = std::make_shared<StateRecorder>();
  // The state arrives on the manager's queue, which may run before create returns, so only the
  // settled state and its one report are checked.
  auto central = CentralManager::create(delegate, queue);
  clock->runUntilIdle();
  EXPECT_EQ(central->state(), ManagerState::Unsupported);
  EXPECT_EQ(delegate->states, std::vector{ManagerState::Unsupported});
  // A scan asked for in this state must be ignored without leaving the manager marked as scanning.
  central->scanForPeripheralsWithServices(std::nullopt);
  EXPECT_FALSE(central->isScanning());
  EXPECT_TRUE(central->retrievePeripheralsWithIdentifiers({UUID()}).empty());
}

// A stack that knows every identifier it is asked for, is powered on, and connects and
// disconnects at once when told.
class InstantLinkCentral final : public CentralBackend {
 public:
  // The client is held weakly, so the backend does not keep it alive. Each callback locks it first
  // and is skipped once it has gone.
  explicit InstantLinkCentral(std::weak_ptr<CentralBackendClient> client)
      : client_(std::move(client)) {}
  bool scan(std::optional<std::vector<BluetoothUUID>>, ScanOptions) override { return true; }
  void stopScan() override {}
  // Echoes each identifier in the order asked, so tests can take front() of the result for a fresh
  // UUID.
  std::vector<PeripheralInfo> knownPeripherals(const std::vector<UUID>& ids) override {
    std::vector<PeripheralInfo> out;
    for (const auto& id : ids)
      out.push_back({id, "Known"});
    return out;
  }
  // The client hears of the connection before this returns true, so no clock time has to pass
  // between asking and connecting.
  bool connect(const UUID& id) override {
    if (auto c = client_.lock())
      c->backendDidConnect(id);
    return true;
  }
  bool cancelConnection(const UUID& id) override {
    if (auto c = client_.lock())
      c->backendDidDisconnect(id, std::nullopt);
    return true;
  }
  void discoverServices(const UUID&, std::optional<std::vector<BluetoothUUID>>) override {}
  void discoverIncludedServices(const UUID&,
                                AttributeHandle,
                                std::optional<std::vector<BluetoothUUID>>) override {}
  void discoverCharacteristics(const UUID&,
                               AttributeHandle,
                               std::optional<std::vector<BluetoothUUID>>) override {}
  void discoverDescriptors(const UUID&, AttributeHandle) override {}
  void readValue(const UUID&, AttributeHandle) override {}
  void writeValue(const UUID&, AttributeHandle, const Data&, WriteType) override {}
  void setNotifyValue(const UUID&, AttributeHandle, bool) override {}
  void readDescriptorValue(const UUID&, AttributeHandle) override {}
  void writeDescriptorValue(const UUID&, AttributeHandle, const Data&) override {}
  void readRSSI(const UUID&) override {}
  // The two lengths differ so that a mix-up of the write types shows in the tests.
  size_t maximumWriteValueLength(const UUID&, WriteType type) override {
    return type == WriteType::WithoutResponse ? 20 : 244;
  }
  void close() override {}

 private:
  std::weak_ptr<CentralBackendClient> client_;
};

class InstantLinkStack final : public BluetoothBackend {
 public:
  std::shared_ptr<CentralBackend> makeCentral(std::weak_ptr<CentralBackendClient> client,
                                              const CentralManagerOptions&) override {
    // The client learns of PoweredOn while its backend is still being made. The lock also has to
    // come before the move below, which empties client.
    if (auto c = client.lock())
      c->backendDidUpdateState(ManagerState::PoweredOn);
    return std::make_shared<InstantLinkCentral>(std::move(client));
  }
};

// Records each state report with its context and the queue it arrived on ("" off any queue).
class StateReports : public PeripheralStateObserver {
 public:
  // Reports can come from the calling thread and from the central's queue, hence the mutex.
  // Removal on report runs with the mutex still held, so it must not call back into this observer,
  // which would lock the mutex a second time.
  void observePeripheralState(const std::shared_ptr<Peripheral>& p,
                              PeripheralState state,
                              const void* context) override {
    std::lock_guard lock(mutex);
    // A line reads state number, context, queue label. "2 A test.central" is state 2 for context A
    // on that queue, and "0 A " ends in a space because no queue was current.
    lines.push_back(std::to_string(static_cast<int>(state)) + " " +
                    (context == &contextA   ? "A"
                     : context == &contextB ? "B"
                                            : "?") +
                    " " + DispatchQueue::currentLabel() + (p ? "" : " no peripheral"));
    if (removeOnReport)
      p->removeStateObserver(this, context);
  }
  // Empties the list as it returns it, so each check covers just the reports since the last take.
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }

  // Contexts are told apart by address alone; the equal values do not matter.
  static inline const int contextA = 0;
  static inline const int contextB = 0;
  bool removeOnReport = false;
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST(Peripheral, StateObservationReportsAtOnceThenEachChangeOnItsThread) {
  testing::resetAll();
  testing::VirtualClockScope clock;
  BluetoothBackend::install(std::make_shared<InstantLinkStack>());
  auto delegate = std::make_shared<StateRecorder>();
  auto central = CentralManager::create(delegate, DispatchQueue::create("test.central"));
  clock->runUntilIdle();
  auto p = central->retrievePeripheralsWithIdentifiers({UUID()}).front();
  using V = std::vector<std::string>;

  auto reports = std::make_shared<StateReports>();
  p->addStateObserver(reports, &StateReports::contextA);
  EXPECT_EQ(reports->take(), V{"0 A "});  // the current state, before the add returned
  p->addStateObserver(reports, &StateReports::contextB);
  // Throws away B's first report, so the next check starts with the connection.
  reports->take();

  // Connecting is set by the caller's thread, connected by the central's queue.
  central->connectPeripheral(p);
  clock->runUntilIdle();
  // 1 is connecting and 2 connected. Both contexts hear of each state before the next one, in the
  // order they were added.
  EXPECT_EQ(reports->take(), (V{"1 A ", "1 B ", "2 A test.central", "2 B test.central"}));
  EXPECT_EQ(p->state(), PeripheralState::Connected);

  // Observer and context together name an observation, so the same observer stays registered under
  // B.
  p->removeStateObserver(reports.get(), &StateReports::contextA);
  p->removeStateObserver(reports.get(), &StateReports::contextA);  // none left: nothing
  central->cancelPeripheralConnection(p);
  clock->runUntilIdle();
  // 3 is disconnecting, set by the caller, and 0 is disconnected, reported on the central's queue.
  // A is no longer told.
  EXPECT_EQ(reports->take(), (V{"3 B ", "0 B test.central"}));

  // An observer may end its observation from inside a report; one that is gone is dropped.
  auto once = std::make_shared<StateReports>();
  // Has to be set before the add, because the report made during the add is the one that ends the
  // observation.
  once->removeOnReport = true;
  p->addStateObserver(once, &StateReports::contextA);
  EXPECT_EQ(once->take(), V{"0 A "});
  // Releases the observer while its B observation still stands, so the connection below meets an
  // observer that no longer exists.
  reports.reset();
  central->connectPeripheral(p);
  clock->runUntilIdle();
  // The observation ended with its first report, so connecting adds no line.
  EXPECT_TRUE(once->take().empty());
  EXPECT_EQ(p->state(), PeripheralState::Connected);
}

TEST(Peripheral, WriteLengthsOfBothTypesAreEachTypesLength) {
  testing::resetAll();
  testing::VirtualClockScope clock;
  // A peripheral without a central carries nothing.
  auto alone = std::make_shared<Peripheral>(UUID(), std::weak_ptr<CentralManager>());
  EXPECT_EQ(alone->maximumWriteValueLengths().withoutResponse, 0u);
  EXPECT_EQ(alone->maximumWriteValueLengths().withResponse, 0u);

  // A backend without an ask of its own for both answers with its two asks, each in its place.
  BluetoothBackend::install(std::make_shared<InstantLinkStack>());
  auto central = CentralManager::create(std::make_shared<StateRecorder>(),
                                        DispatchQueue::create("test.central"));
  clock->runUntilIdle();
  auto p = central->retrievePeripheralsWithIdentifiers({UUID()}).front();
  const auto lengths = p->maximumWriteValueLengths();
  // First compared with the single asks, then with the fixed numbers, so a swap is caught even if
  // both ways of asking shared it.
  EXPECT_EQ(lengths.withoutResponse, p->maximumWriteValueLengthForType(WriteType::WithoutResponse));
  EXPECT_EQ(lengths.withResponse, p->maximumWriteValueLengthForType(WriteType::WithResponse));
  EXPECT_EQ(lengths.withoutResponse, 20u);
  EXPECT_EQ(lengths.withResponse, 244u);
}

// A stack that makes no centrals; only its authorization matters here.
class PermissionStack : public BluetoothBackend {
 public:
  // Returning null is enough because the test using this stack creates no CentralManager.
  std::shared_ptr<CentralBackend> makeCentral(std::weak_ptr<CentralBackendClient>,
                                              const CentralManagerOptions&) override {
    return nullptr;
  }
};

// Differs from its base in the authorization alone. PermissionStack leaves that method as
// inherited, so it shows the answer of a stack that says nothing on the matter.
class DeniedStack : public PermissionStack {
 public:
  ManagerAuthorization authorization() const override { return ManagerAuthorization::Denied; }
};

// The answer comes from a static call with no manager made. It follows the latest install and goes
// back to NotDetermined once the stack is reset.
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
