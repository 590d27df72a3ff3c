/*
 * Drives simulated Bluetooth devices through the platform's central interface on a virtual clock
 * and checks what a client is told, down to the millisecond. A Recorder turns delegate callbacks
 * into lines of time and text, while the radio keeps its own log of requests with an accepted
 * flag, so a test can look at both sides. Answers arrive as the clock runs, so a test prepares the
 * device, issues requests, advances the clock and then asserts. One table sends many device faults
 * through a shared body; the other tests take scanning, connecting, writing, power and restoration
 * one by one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace {

using ::testing::ElementsAre;

const BluetoothUUID kMeasurement{0x2A35};
const BluetoothUUID kCurrentTime{0x2A2B};
const BluetoothUUID kBattery{0x2A19};
const BluetoothUUID kSystemId{0x2A23};

// The whole road with the platform interface alone: scan, connect, discover, subscribe, receive
// the stored readings in order and see the link end, each at its exact virtual time.
TEST_F(RadioTest, MonitorTransfersItsReadingsAtExactTimes) {
  // The three stored readings become the three value events below, one for each.
  auto monitor = addMonitor(3);
  auto r = makeCentral();
  r->connectOnDiscovery = true;
  clock->runFor(std::chrono::milliseconds(250));
  r->central->scanForPeripheralsWithServices(std::vector{BluetoothUUID(0x1810)});
  // Stops the clock at the ready event, 410 ms, so the subscription on the next line is logged at
  // exactly that time.
  clock->runUntil([&] { return r->contains(" ready"); }, std::chrono::seconds(5));
  r->peripheral->setNotifyValue(true, r->characteristic(kMeasurement));
  clock->runUntilIdle();

  // Leaves the time out, because the same text is used both with a time in front and alone.
  auto reading = [&](int i) { return "value 2A35 " + monitor->readings()[i].encode().hex(); };
  // The scan begins at 250 ms, between two advertisements on a 100 ms grid, so discovery waits
  // until 300. Connecting takes 50 ms and each GATT answer 20. The first reading follows the
  // subscription by 500 ms, the others come 100 ms apart, and the device ends the link 1000 ms
  // after the last one. A changed delay in the simulation moves every later line.
  EXPECT_THAT(
      r->events(),
      ElementsAre("0 state 5", "300 discover BP Monitor -60", "350 connect BP Monitor",
                  "370 services 1810 1805 180F 180A", "390 characteristics 1810 2A35/32 2A49/2",
                  "390 characteristics 1805 2A2B/26", "390 characteristics 180F 2A19/18",
                  "390 characteristics 180A 2A23/2", "410 ready", "430 notifying 2A35 on",
                  "930 " + reading(0), "1030 " + reading(1), "1130 " + reading(2),
                  "2130 disconnect CBErrorDomain/7 state 0"));
  EXPECT_EQ(r->offQueueCalls(), 0);
  // The list above gets its hex from the same encoder as the device, so this literal is what pins
  // the encoding itself.
  EXPECT_EQ(reading(0), "value 2A35 06780050005d00ea070c100800003c00");

  // The radio's log shows the requests rather than the callbacks: at 300 ms the scan is stopped
  // before the connection is asked for.
  auto log = radio->log();
  std::vector<std::string> ops;
  for (const auto& e : log)
    ops.push_back(
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(e.time).count()) +
        " " + e.operation);
  EXPECT_EQ(ops.front(), "250 scan");
  EXPECT_EQ(ops[1], "300 stopScan");
  EXPECT_EQ(ops[2], "300 connect");
  EXPECT_EQ(ops[3], "350 discoverServices");
  auto subscribe = radio->log("setNotify");
  // Exactly one entry must exist before it is indexed below.
  ASSERT_EQ(subscribe.size(), 1u);
  EXPECT_EQ(subscribe[0].attribute, kMeasurement);
  EXPECT_EQ(subscribe[0].data, Data{0x01});
  EXPECT_EQ(subscribe[0].time, std::chrono::milliseconds(410));
}

TEST_F(RadioTest, DiscoveredObjectsDescribeTheMonitor) {
  addMonitor();
  auto r = connectedCentral();
  // Lookups by UUID need a finished discovery, so the test stops here if the walk did not reach
  // its end.
  ASSERT_TRUE(r->contains(" ready"));
  auto measurement = r->characteristic(kMeasurement);
  ASSERT_TRUE(measurement);
  EXPECT_EQ(measurement->properties(), CharacteristicProperty::Indicate);
  ASSERT_TRUE(measurement->descriptors());
  ASSERT_EQ(measurement->descriptors()->size(), 1u);
  EXPECT_EQ(measurement->descriptors()->front()->uuid().UUIDString(), "2902");
  EXPECT_EQ(measurement->service()->uuid(), BluetoothUUID(0x1810));
  // Compares pointers: the way back from characteristic to service to peripheral must lead to the
  // very object the client holds.
  EXPECT_EQ(measurement->service()->peripheral(), r->peripheral);

  // Both requests are issued before the clock moves, so two reads are outstanding together.
  r->peripheral->readValueForCharacteristic(r->characteristic(kSystemId));
  r->peripheral->readValueForDescriptor(measurement->descriptors()->front());
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("value 2A23 010203feff040506"));
  // The descriptor reads 0 because this test has not subscribed to the characteristic.
  EXPECT_TRUE(r->contains("descriptor 2902 0"));
  // The read also leaves its result on the characteristic object, where a client can look it up
  // after the callback.
  EXPECT_EQ(r->characteristic(kSystemId)->value(), *Data::fromHex("010203feff040506"));
}

// Each fault knob gives the callback and error the platform gives.
struct FaultCase {
  // Becomes the last part of the generated test name, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  // Applied to the device before a central exists, so that it can also affect connecting and
  // discovery.
  std::function<void(BloodPressureMonitor&)> knob;
  // Runs once the GATT database is walked (or the walk stopped).
  std::function<void(Recorder&)> action;
  // Each text is matched as the beginning of an event: "value 2A35" accepts a reading with
  // whatever bytes follow.
  std::vector<std::string> expected;  // event texts without their times, in this order
  // Texts that may appear nowhere in the log, whatever their position relative to the expected
  // ones.
  std::vector<std::string> absent = {};
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

// Only issues the request; the caller must run the clock to get the answer. The characteristic
// must have been discovered already.
void read(Recorder& r, const BluetoothUUID& uuid) {
  r.peripheral->readValueForCharacteristic(r.characteristic(uuid));
}
// Asks for a response, so the outcome comes back as a "written" event, with or without an error.
void writeTime(Recorder& r) {
  r.peripheral->writeValue(Data{0xEA, 0x07}, r.characteristic(kCurrentTime),
                           WriteType::WithResponse);
}
void subscribe(Recorder& r) {
  r.peripheral->setNotifyValue(true, r.characteristic(kMeasurement));
}

// These two show up in event texts by their ATT codes: CBATTErrorDomain/5 for authentication and
// CBATTErrorDomain/15 for encryption.
const Error kAuthentication = makeError(ATTError::InsufficientAuthentication);
const Error kEncryption = makeError(ATTError::InsufficientEncryption);

// Each row gives a name, a device fault, an optional client action, the expected events and
// optionally the forbidden ones. An empty action means the fault strikes during connecting or
// discovery, so there is nothing left for the client to do. In the last row a notification of 42
// (hex 2a) must come before the read's own answer, hex 64, and both arrive through the same value
// callback.
std::vector<FaultCase> faultCases() {
  using Drop = DeviceFaults::LinkDrop;
  return {
      {"FirstConnectFails",
       [](auto& d) { d.failConnects(1); },
       {},
       {"fail CBErrorDomain/10"},
       {"connect BP Monitor"}},
      {"PeerRemovedPairing",
       [](auto& d) { d.failConnects(1, makeError(BluetoothError::PeerRemovedPairingInformation)); },
       {},
       {"fail CBErrorDomain/14"}},
      {"PairingLostAfterConnect",
       [](auto& d) {
         // Five milliseconds is shorter than the 20 ms a discovery answer takes, so the link goes
         // before any services are reported.
         d.dropLink(Drop::afterConnect(std::chrono::milliseconds(5))
                        .withError(makeError(BluetoothError::PeerRemovedPairingInformation)));
       },
       {},
       {"connect BP Monitor", "disconnect CBErrorDomain/14 state 0"}},
      {"LinkLostDuringDiscovery",
       [](auto& d) { d.dropLink(Drop::duringDiscovery(DiscoveryStep::Characteristics)); },
       {},
       {"services 1810 1805 180F 180A", "disconnect CBErrorDomain/6 state 0"},
       {"characteristics 1810 2A35/32 2A49/2"}},
      {"LinkLostAfterWrite",
       [](auto& d) { d.dropLink(Drop::afterWrite(kCurrentTime)); },
       writeTime,
       {"ready", "disconnect CBErrorDomain/6 state 0"},
       {"written 2A2B"}},
      {"LinkLostMidTransfer",
       [](auto& d) { d.dropLink(Drop::midTransfer(1)); },
       subscribe,
       {"notifying 2A35 on", "value 2A35", "disconnect CBErrorDomain/6 state 0"}},
      {"ServiceDiscoveryError",
       [](auto& d) {
         // The step is answered with an error instead of a result. The connection succeeds first,
         // so the failure arrives through the services callback and not as a failed connection.
         d.failDiscovery(DeviceFaults::DiscoveryFault::answer(DiscoveryStep::Services,
                                                              makeError(ATTError::UnlikelyError)));
       },
       {},
       {"connect BP Monitor", "services CBATTErrorDomain/14"}},
      {"DescriptorDiscoveryError",
       [](auto& d) {
         // Services and characteristics are still found here; the error belongs to the one
         // characteristic whose descriptors were asked for.
         d.failDiscovery(DeviceFaults::DiscoveryFault::answer(DiscoveryStep::Descriptors,
                                                              makeError(ATTError::UnlikelyError)));
       },
       {},
       {"descriptors 2A35 CBATTErrorDomain/14"}},
      {"ServiceDiscoveryUnanswered",
       [](auto& d) {
         // No answer at all, unlike the error rows above: the client sees the connection and then
         // nothing, so a caller that needs a limit must keep its own timer.
         d.failDiscovery(DeviceFaults::DiscoveryFault::silence(DiscoveryStep::Services));
       },
       {},
       {"connect BP Monitor"},
       {"services"}},
      {"ReadNeedsAuthentication",
       [](auto& d) {
         // The last number is how many requests fail. With 2, the first two reads give the error
         // and the third returns the value.
         d.failAttribute({kSystemId, GattOperation::Read, kAuthentication, 2});
       },
       [](auto& r) {
         // Three reads for two failures, so the row also proves that the fault wears off.
         read(r, kSystemId);
         read(r, kSystemId);
         read(r, kSystemId);
       },
       {"value 2A23 - CBATTErrorDomain/5", "value 2A23 - CBATTErrorDomain/5",
        "value 2A23 010203feff040506"}},
      {"WriteNeedsEncryption",
       [](auto& d) {
         // One failure only: the first write is refused and the identical second one goes through.
         d.failAttribute({kCurrentTime, GattOperation::Write, kEncryption, 1});
       },
       [](auto& r) {
         writeTime(r);
         writeTime(r);
       },
       {"written 2A2B CBATTErrorDomain/15", "written 2A2B"}},
      {"SubscribeNeedsEncryption",
       [](auto& d) {
         // A refused subscription is reported as notifying "off" with the error, and the stored
         // readings must then stay on the device.
         d.failAttribute({kMeasurement, GattOperation::SetNotify, kEncryption, 1});
       },
       subscribe,
       {"notifying 2A35 off CBATTErrorDomain/15"},
       {"value 2A35"}},
      {"NotificationOvertakesRead",
       [](auto& d) { d.raceNotificationWithRead(kBattery, Data{42}); },
       [](auto& r) { read(r, kBattery); },
       {"value 2A19 2a", "value 2A19 64"}},
  };
}

// Joins the radio fixture with the table, so each row runs as a separate test with its own clock
// and radio.
class FaultTable : public RadioTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTable, GivesThePlatformsCallbackAndError) {
  const auto& c = GetParam();
  auto monitor = addMonitor(2);
  // Must come before connectedCentral, which connects and walks the database; a connection or
  // discovery fault set later would miss its moment.
  c.knob(*monitor);
  auto r = connectedCentral();
  // Rows that break the walk never reach ready. Skipping the action there avoids using
  // characteristics that were not found.
  if (c.action && r->contains(" ready"))
    c.action(*r);
  // Leaves ample virtual time: in the first test a whole transfer, from scan to disconnection,
  // ends by 2130 ms. It also gives forbidden events a fair chance to appear.
  clock->runFor(std::chrono::seconds(30));

  // Expected events appear in order (other events may come between).
  auto events = r->events();
  // Index of the first event not yet matched; it only moves forward, which is what enforces the
  // order.
  size_t at = 0;
  for (const auto& want : c.expected) {
    // Cuts off the time and tests for a prefix. For "350 connect BP Monitor" the space is at 3, so
    // the comparison starts at index 4 with "connect BP Monitor".
    auto it = std::find_if(events.begin() + static_cast<long>(at), events.end(),
                           [&](auto& e) { return e.substr(e.find(' ') + 1).rfind(want, 0) == 0; });
    // Has to stop the test, since the next line would otherwise compute a position from the end
    // iterator.
    ASSERT_NE(it, events.end()) << "missing \"" << want << "\" in "
                                << ::testing::PrintToString(events);
    // Stepping past the match means one event cannot satisfy two entries, so the two equal read
    // errors need two separate callbacks.
    at = static_cast<size_t>(it - events.begin()) + 1;
  }
  // The leading space ties the text to the start of a word: " connect BP Monitor" is not found
  // inside a "disconnect" event.
  for (const auto& unwanted : c.absent)
    EXPECT_FALSE(r->contains(" " + unwanted)) << unwanted;
  EXPECT_EQ(r->offQueueCalls(), 0);
}

// The lambda replaces the numeric suffix with the row's name, giving for example
// Knobs/FaultTable.GivesThePlatformsCallbackAndError/FirstConnectFails.
INSTANTIATE_TEST_SUITE_P(Knobs,
                         FaultTable,
                         ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioTest, DeviceDisconnectIsPeripheralDisconnected) {
  auto monitor = addMonitor(0);
  auto r = connectedCentral();
  // An end requested by the device is reported as code 7, while the lost links in the fault table
  // without an error of their own give code 6.
  monitor->disconnect();
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("disconnect CBErrorDomain/7 state 0"));
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Disconnected);
}

TEST_F(RadioTest, AConnectedDeviceAnswersASignalStrengthReadWithItsRSSI) {
  auto monitor = addMonitor();
  monitor->setRSSI(-71);
  auto r = connectedCentral();
  r->peripheral->readRSSI();
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("rssi -71"));
  // Changing the strength on a live link shows that each request reports the current value and not
  // the one from connection time.
  monitor->setRSSI(-40);
  r->peripheral->readRSSI();
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("rssi -40"));
  EXPECT_EQ(radio->log("readRSSI").size(), 2u);
  // Not connected: the request is dropped without an answer.
  r->central->cancelPeripheralConnection(r->peripheral);
  clock->runUntilIdle();
  r->peripheral->readRSSI();
  clock->runUntilIdle();
  // A dropped request still enters the radio's log, marked as not accepted, which is how a test
  // can tell it from one never made.
  EXPECT_FALSE(radio->log("readRSSI").back().accepted);
}

TEST_F(RadioTest, MaximumWriteLengthFollowsTheMtu) {
  auto monitor = addMonitor();
  monitor->setMtu(185);
  auto r = connectedCentral();
  // The ATT header of a write takes 3 bytes, one for the opcode and two for the handle: 185 - 3 =
  // 182.
  EXPECT_EQ(r->peripheral->maximumWriteValueLengthForType(WriteType::WithoutResponse), 182u);
  // Not bound to the MTU: a write with response may reach 512 bytes, the longest attribute value
  // ATT allows.
  EXPECT_EQ(r->peripheral->maximumWriteValueLengthForType(WriteType::WithResponse), 512u);
  // Both in one ask give the same, each in its place.
  monitor->setMaximumWriteLengthWithResponse(100);
  // The new limit applies to the existing connection. With 100 and 182 being different, swapped
  // fields would be noticed.
  const auto lengths = r->peripheral->maximumWriteValueLengths();
  EXPECT_EQ(lengths.withoutResponse, 182u);
  EXPECT_EQ(lengths.withResponse, 100u);
}

TEST_F(RadioTest, WriteWithoutResponseIsNeverAnswered) {
  auto monitor = addMonitor();
  // Added before connecting so that discovery reports it; the properties already there are kept.
  monitor->database().characteristic(kCurrentTime)->properties |=
      CharacteristicProperty::WriteWithoutResponse;
  auto r = connectedCentral();
  r->peripheral->writeValue(Data{1, 2, 3}, r->characteristic(kCurrentTime),
                            WriteType::WithoutResponse);
  clock->runUntilIdle();
  EXPECT_FALSE(r->contains("written"));
  auto writes = radio->log("writeWithoutResponse");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].data, (Data{1, 2, 3}));
  // The value reached the device, so the missing callback is not just the sign of a lost write.
  EXPECT_EQ(monitor->database().characteristic(kCurrentTime)->value, (Data{1, 2, 3}));
}

TEST_F(RadioTest, TwoCentralsSeeTheSameDevicesAndRetrieveGivesTheScannedObject) {
  auto monitor = addMonitor();
  auto other = std::make_shared<SimulatedDevice>("Scale");
  radio->addDevice(other);
  auto a = makeCentral();
  auto b = makeCentral();
  a->central->scanForPeripheralsWithServices(std::nullopt);
  b->central->scanForPeripheralsWithServices(std::nullopt);
  clock->runUntilIdle();

  // Collects into a set because the order of discovery does not matter when two centrals are
  // compared.
  auto ids = [](const Recorder& r) {
    std::set<std::string> s;
    for (auto& p : r.discovered)
      s.insert(p->identifier().uuidString());
    return s;
  };
  EXPECT_EQ(ids(*a), (std::set<std::string>{monitor->identifier().uuidString(),
                                            other->identifier().uuidString()}));
  EXPECT_EQ(ids(*a), ids(*b));

  // The second identifier belongs to no device here; it is left out of the result instead of
  // yielding an empty entry.
  auto retrieved = a->central->retrievePeripheralsWithIdentifiers(
      {monitor->identifier(), platform::UUID(platform::UUID::Bytes{1})});
  ASSERT_EQ(retrieved.size(), 1u);
  auto scanned = std::find_if(a->discovered.begin(), a->discovered.end(),
                              [&](auto& p) { return p->identifier() == monitor->identifier(); });
  // Pointer equality: one central keeps one object per device, while the other central, checked
  // next, has a different object for the same device.
  EXPECT_EQ(retrieved[0], *scanned);
  EXPECT_NE(retrieved[0],
            b->central->retrievePeripheralsWithIdentifiers({monitor->identifier()})[0]);
}

TEST_F(RadioTest, RetrieveKnowsOnlyDevicesTheSystemHasSeen) {
  auto monitor = addMonitor();
  auto r = makeCentral();
  // Adding a device to the radio is not enough to make it retrievable; it has to be seen or marked
  // as known first.
  EXPECT_TRUE(r->central->retrievePeripheralsWithIdentifiers({monitor->identifier()}).empty());
  radio->markKnown(monitor->identifier());
  auto found = r->central->retrievePeripheralsWithIdentifiers({monitor->identifier()});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name(), "BP Monitor");
  EXPECT_EQ(found[0]->state(), PeripheralState::Disconnected);
}

TEST_F(RadioTest, WithoutDuplicatesEachScanStartReportsOnce) {
  addMonitor();
  auto r = makeCentral();
  r->central->scanForPeripheralsWithServices(std::nullopt);
  clock->runFor(std::chrono::seconds(1));
  // The device advertises every 100 ms, yet a second of scanning reports it once.
  EXPECT_EQ(r->discovered.size(), 1u);
  // Starting again without stopping first forgets what was already reported, so the same object is
  // reported a second time.
  r->central->scanForPeripheralsWithServices(std::nullopt);
  clock->runFor(std::chrono::seconds(1));
  EXPECT_EQ(r->discovered.size(), 2u);
  EXPECT_EQ(r->discovered[0], r->discovered[1]);

  r->central->scanForPeripheralsWithServices(std::nullopt, ScanOptions{true});
  // Ends at 2950, midway between two advertisements, so the count does not hang on a boundary: 2
  // earlier reports plus 10 make 12.
  clock->runFor(std::chrono::milliseconds(950));
  EXPECT_EQ(r->discovered.size(), 12u);  // 2000, 2100, ... 2900
  r->central->stopScan();
  clock->runFor(std::chrono::seconds(1));
  EXPECT_EQ(r->discovered.size(), 12u);
}

TEST_F(RadioTest, ScanFilterMatchesAdvertisedServices) {
  addMonitor();
  radio->addDevice(std::make_shared<SimulatedDevice>("Scale"));
  auto r = makeCentral();
  // Neither device advertises this service, so nothing may be reported.
  r->central->scanForPeripheralsWithServices(std::vector{BluetoothUUID(0x181D)});
  clock->runFor(std::chrono::seconds(1));
  EXPECT_TRUE(r->discovered.empty());
  // The long form on the Bluetooth base UUID must equal the short 0x1810 that the monitor
  // advertises.
  r->central->scanForPeripheralsWithServices(
      std::vector{*BluetoothUUID::fromString("00001810-0000-1000-8000-00805f9b34fb")});
  clock->runFor(std::chrono::seconds(1));
  ASSERT_EQ(r->discovered.size(), 1u);
  EXPECT_EQ(r->discovered[0]->name(), "BP Monitor");
}

TEST_F(RadioTest, AdvertisementDataUsesThePlatformKeys) {
  auto device = std::make_shared<SimulatedDevice>("Scale 2");
  // This is a copy, so the edits take effect only through setAdvertising below.
  auto a = device->advertising();
  // Differs on purpose from the device's own name: the discovery event must show the advertised
  // one, the retrieved peripheral "Scale 2".
  a.localName = "Adv Name";
  a.rssi = -71;
  a.serviceUUIDs = {BluetoothUUID(0x1810)};
  a.manufacturerData = Data{0x0E, 0x02, 0x01};
  device->setAdvertising(a);
  radio->addDevice(device);
  platform::Dictionary seen;
  // Keeps the whole advertisement dictionary, then passes the call on so that the usual event line
  // is still recorded.
  class Capture : public Recorder {
   public:
    using Recorder::Recorder;
    // Not owned. It must be set before the first discovery, because the callback writes through it
    // unchecked.
    platform::Dictionary* out = nullptr;
    void centralManagerDidDiscoverPeripheral(const std::shared_ptr<CentralManager>& c,
                                             const std::shared_ptr<Peripheral>& p,
                                             const platform::Dictionary& ad,
                                             int64_t rssi) override {
      *out = ad;
      Recorder::centralManagerDidDiscoverPeripheral(c, p, ad, rssi);
    }
  };
  auto queue = platform::DispatchQueue::create("capture");
  auto capture = std::make_shared<Capture>(queue);
  capture->out = &seen;
  auto central = CentralManager::create(capture, queue);
  // Lets the central report its state before it is asked to scan.
  clock->runUntilIdle();
  central->scanForPeripheralsWithServices(std::nullopt);
  clock->runUntilIdle();
  EXPECT_TRUE(capture->contains("discover Adv Name -71"));
  EXPECT_EQ(seen["kCBAdvDataLocalName"].stringValue(), "Adv Name");
  EXPECT_EQ(*seen["kCBAdvDataManufacturerData"].asData(), (Data{0x0E, 0x02, 0x01}));
  EXPECT_TRUE(seen["kCBAdvDataIsConnectable"].boolValue());
  auto* uuids = seen["kCBAdvDataServiceUUIDs"].asArray();
  ASSERT_TRUE(uuids && uuids->size() == 1);
  EXPECT_EQ(uuids->front().objectAs<BluetoothUUID>()->UUIDString(), "1810");
  EXPECT_EQ(central->retrievePeripheralsWithIdentifiers({device->identifier()})[0]->name(),
            "Scale 2");
}

TEST_F(RadioTest, PowerOffSendsStateAndNoDisconnection) {
  addMonitor();
  auto r = connectedCentral();
  ASSERT_EQ(r->peripheral->state(), PeripheralState::Connected);
  radio->setState(ManagerState::PoweredOff);
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("state 4"));
  // Power loss ends the connection without a disconnect callback, so a client has to take the
  // state change itself as the end of its links.
  EXPECT_FALSE(r->contains("disconnect"));
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Disconnected);
  EXPECT_EQ(r->central->state(), ManagerState::PoweredOff);

  // Both requests are ignored while the radio is off: the peripheral does not even become
  // Connecting, and the refusal shows only in the radio's log.
  r->central->connectPeripheral(r->peripheral);
  r->central->scanForPeripheralsWithServices(std::nullopt);
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Disconnected);
  EXPECT_FALSE(r->central->isScanning());
  EXPECT_FALSE(radio->log("connect").back().accepted);

  radio->setState(ManagerState::PoweredOn);
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("state 5"));
}

TEST_F(RadioTest, PowerAlertShowsOnlyWhenAskedAndOff) {
  makeCentral(CentralManagerOptions{true, {}});
  radio->setState(ManagerState::PoweredOff);
  makeCentral();
  makeCentral(CentralManagerOptions{true, {}});
  auto alerts = radio->log("powerAlert");
  ASSERT_EQ(alerts.size(), 1u);
  // Centrals are numbered from 1 as they are made. The first asked for the alert while the power
  // was on, the second did not ask, so only the third qualifies.
  EXPECT_EQ(alerts[0].central, 3);
}

TEST_F(RadioTest, CentralStatesFollowTheRadio) {
  auto r = makeCentral();
  for (auto s : {ManagerState::Resetting, ManagerState::Unauthorized, ManagerState::Unsupported,
                 ManagerState::PoweredOn}) {
    radio->setState(s);
    // Delivers each state before the next is set, so that every one of them appears in the event
    // list.
    clock->runUntilIdle();
    EXPECT_EQ(r->central->state(), s);
  }
  EXPECT_THAT(r->events(),
              ElementsAre("0 state 5", "0 state 1", "0 state 3", "0 state 2", "0 state 5"));
}

TEST_F(RadioTest, ConnectWaitsWithoutLimitUntilTheDeviceAdvertises) {
  auto monitor = addMonitor();
  auto r = makeCentral();
  r->central->scanForPeripheralsWithServices(std::nullopt);
  clock->runUntilIdle();
  r->central->stopScan();
  monitor->stopAdvertising();
  // Done by hand because this recorder does not connect on discovery; without the delegate it
  // would miss the peripheral's callbacks.
  r->peripheral = r->discovered.at(0);
  r->peripheral->setDelegate(r);
  r->discoverAll = false;
  r->central->connectPeripheral(r->peripheral);
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Connecting);
  // No timeout ends a pending connection, so a client that wants a limit must cancel it itself.
  clock->runFor(std::chrono::hours(2));
  EXPECT_FALSE(r->contains("connect BP Monitor"));
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Connecting);
  monitor->startAdvertising();
  clock->runUntilIdle();
  // Two hours are 7200000 ms, and connecting takes 50 ms once the device advertises again.
  EXPECT_TRUE(r->has("7200050 connect BP Monitor"));
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Connected);
}

TEST_F(RadioTest, CancelEndsAPendingOrLiveConnectionWithoutError) {
  auto monitor = addMonitor();
  auto r = connectedCentral();
  r->central->cancelPeripheralConnection(r->peripheral);
  // The state changes at once, before the clock runs; the callback follows later.
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Disconnecting);
  clock->runUntilIdle();
  // With no error there is nothing between "disconnect" and "state 0".
  EXPECT_TRUE(r->contains("disconnect state 0"));
  EXPECT_FALSE(monitor->isConnected());

  // A silent device keeps the next connection pending, so the second cancel meets a request that
  // was never fulfilled.
  monitor->stopAdvertising();
  r->central->connectPeripheral(r->peripheral);
  clock->runFor(std::chrono::seconds(10));
  r->central->cancelPeripheralConnection(r->peripheral);
  clock->runUntilIdle();
  auto events = r->events();
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(),
                    [](auto& e) { return e.find("disconnect state 0") != std::string::npos; }),
      2);
  EXPECT_EQ(r->peripheral->state(), PeripheralState::Disconnected);
}

TEST_F(RadioTest, GattRequestsWhileDisconnectedAreDropped) {
  addMonitor();
  auto r = connectedCentral();
  // Looked up while connected and used after the disconnection, as a client holding an old object
  // would.
  auto battery = r->characteristic(kBattery);
  r->central->cancelPeripheralConnection(r->peripheral);
  clock->runUntilIdle();
  r->peripheral->readValueForCharacteristic(battery);
  clock->runUntilIdle();
  EXPECT_FALSE(r->contains("value 2A19"));
  EXPECT_FALSE(radio->log("read").back().accepted);
}

TEST_F(RadioTest, HandlersAnswerValuesErrorsDelaysOrNothing) {
  auto device = std::make_shared<SimulatedDevice>("Custom");
  auto svc = device->database().addService(BluetoothUUID(0xFFF0));
  const auto a = *BluetoothUUID::fromString("6E400002-B5A3-F393-E0A9-E50E24DCCA9E");
  const BluetoothUUID b(0xFFF2), c(0xFFF3);
  device->database().addCharacteristic(svc, a, CharacteristicProperty::Read);
  device->database().addCharacteristic(svc, b, CharacteristicProperty::Read);
  device->database().addCharacteristic(svc, c, CharacteristicProperty::Write);
  // The handler's delay is added to the normal 20 ms answer time, so this value arrives 220 ms
  // after the request.
  device->onRead(a, [](const GattCharacteristic&) {
    return GattResponse::value(Data{7}, std::chrono::milliseconds(200));
  });
  device->onRead(b, [](const GattCharacteristic&) { return GattResponse::silence(); });
  device->onWrite(c, [](const GattCharacteristic&, const Data& v, WriteType) {
    return v.empty() ? GattResponse::att(ATTError::InvalidAttributeValueLength)
                     : GattResponse::ok();
  });
  radio->addDevice(device);
  auto r = connectedCentral();
  ASSERT_TRUE(r->contains(" ready"));
  auto start = nowMs();
  read(*r, a);
  read(*r, b);
  r->peripheral->writeValue(Data{}, r->characteristic(c), WriteType::WithResponse);
  clock->runUntilIdle();
  EXPECT_TRUE(
      r->has(std::to_string(start + 220) + " value 6E400002-B5A3-F393-E0A9-E50E24DCCA9E 07"));
  EXPECT_FALSE(r->contains("value FFF2"));
  // The write is answered after 20 ms, although a slow read and an unanswered one were issued
  // before it: neither holds it back.
  EXPECT_TRUE(r->has(std::to_string(start + 20) + " written FFF3 CBATTErrorDomain/13"));
}

TEST_F(RadioTest, RestoredCentralGetsItsConnectionsBack) {
  addMonitor();
  CentralManagerOptions options;
  // The second central is given the same identifier, which is what links it to the first one's
  // connections.
  options.restoreIdentifier = "MonitorBooter";
  auto first = makeCentral(options);
  first->connectOnDiscovery = true;
  first->discoverAll = false;
  first->central->scanForPeripheralsWithServices(std::nullopt);
  clock->runUntilIdle();
  ASSERT_TRUE(first->contains("connect BP Monitor"));
  // Both the fixture's list and the local pointer have to let go before the first central can end.
  recorders.clear();
  first.reset();
  clock->runUntilIdle();

  auto second = makeCentral(options);
  // Restoration comes before the first state callback, so a client must be ready to take its
  // peripherals back that early. The 2 is the Connected state, and the time is still 50 because
  // nothing was scanned or connected again.
  EXPECT_THAT(second->events(), ElementsAre("50 restore BP Monitor:2", "50 state 5"));
  ASSERT_TRUE(second->peripheral);
  EXPECT_EQ(second->peripheral->state(), PeripheralState::Connected);
  // A read without a characteristic must not disturb the restored link: the discovery after it is
  // still answered.
  second->peripheral->readValueForCharacteristic(nullptr);
  second->peripheral->discoverServices(std::nullopt);
  clock->runUntilIdle();
  EXPECT_TRUE(second->contains("services 1810 1805 180F 180A"));
}

TEST_F(RadioTest, EndedCentralWithoutRestoreIdentifierDropsItsLinks) {
  auto monitor = addMonitor();
  auto r = connectedCentral();
  ASSERT_TRUE(monitor->isConnected());
  // The same ending as in the restoration test, but without an identifier the device must see its
  // link closed.
  recorders.clear();
  r.reset();
  clock->runUntilIdle();
  EXPECT_FALSE(monitor->isConnected());
}

}  // namespace
}  // namespace sim::testing
