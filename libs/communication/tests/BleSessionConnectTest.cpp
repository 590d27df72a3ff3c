// End-to-end tests of the device connection session on the simulated radio, in virtual time: the
// connect sequence with its reports, reconnections after link losses, the GATT time-out, cancels
// with the tracking record, the connect-call loop and re-sends on attribute errors.
#include <functional>
#include <limits>

#include "tests/BleSessionTestSupport.h"

namespace velmo::testing::session {
namespace {

using ::testing::ElementsAre;

TEST_F(BleSessionTest, ConnectsWithOneTrialReadingRevisionsAndIncludedServicesOf181dOnly) {
  connectAndWait();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48"));
  EXPECT_THAT(owner->events, ElementsAre(-1, -1));
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 1u);
  EXPECT_EQ(tracking->trials[0]->trialId, 1);
  EXPECT_EQ(tracking->trials[0]->api.connectGatt, 1);
  EXPECT_EQ(tracking->peripheral.firmwareRevision, "1.0.2");
  EXPECT_EQ(tracking->peripheral.softwareRevision, "2.3");

  auto included = radio->log("discoverIncludedServices");
  ASSERT_EQ(included.size(), 1u);
  EXPECT_EQ(included[0].attribute, kWeightScale);
  // Characteristics of the four services and of the one included service.
  EXPECT_EQ(radio->log("discoverCharacteristics").size(), 5u);
  EXPECT_EQ(session->getServices(std::nullopt).size(), 4u);
  EXPECT_NE(characteristic(kBloodPressure, kFeature), nullptr);
  EXPECT_EQ(characteristic(kBloodPressure, BluetoothUUID(0x2A99)), nullptr);
}

TEST_F(BleSessionTest, ReadIssuedWhileWriteIsPendingIsAnsweredAfterTheWrite) {
  connectAndWait();
  monitor->onWrite(kControlPoint,
                   [](const sim::GattCharacteristic&, const Data&, platform::bluetooth::WriteType) {
                     return sim::GattResponse::ok(std::chrono::milliseconds(300));
                   });
  auto cp = characteristic(kWeightScale, kControlPoint);
  auto feature = characteristic(kBloodPressure, kFeature);
  EXPECT_EQ(session->writeCharacteristic(cp, Data::fromHex("01"), 0)->errorCode(), 0x200000000);
  EXPECT_EQ(session->readCharacteristic(feature)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(),
              ElementsAre("written 2a9f 0x0000000200000000", "value 2a49 0300 0x0000000200000000"));
  // The read reached the device only after the write's answer.
  auto writes = radio->log("write");
  auto reads = radio->log("read");
  ASSERT_FALSE(writes.empty());
  ASSERT_FALSE(reads.empty());
  EXPECT_GT(reads.back().time, writes.back().time + std::chrono::milliseconds(300));
}

TEST_F(BleSessionTest, RequestsOutsideConnectedAndMissingObjectsAreRefused) {
  auto feature = characteristic(kBloodPressure, kFeature);
  EXPECT_EQ(session->readCharacteristic(nullptr)->errorCode(), 0x200000004);
  EXPECT_EQ(session->setNotificationValue(nullptr, true)->errorCode(), 0x20000000f);
  EXPECT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000003);
  connectAndWait();
  EXPECT_EQ(session->connect(0, 30)->errorCode(), 0x200000003);
}

TEST_F(BleSessionTest, DeviceParametersAreMergedByTheMachine) {
  using K = BLESettingKeys;
  auto set = [&](int64_t guard) {
    return session->setDeviceParameter(platform::Dictionary{{K::GUARD_TIMEOUT(), guard}})
        ->errorCode();
  };
  EXPECT_EQ(set(2000), 0x200000000);
  EXPECT_EQ(session->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 2000);
  // On the machine's own queue the command cannot be taken (the machine would wait on itself).
  int64_t onMachineQueue = 0;
  session->getStateMachine()->getSerialQueue()->sync([&] { onMachineQueue = set(3000); });
  EXPECT_EQ(onMachineQueue, 0x200000003);
  EXPECT_EQ(session->getParameterValue(K::GUARD_TIMEOUT()).longLongValue(), 2000);
  EXPECT_EQ(session->setDeviceParameter(std::nullopt)->errorCode(), 0x200000000);
}

TEST_F(BleSessionTest, AttributeErrorFiveTwiceThenSuccessIsSentAgain) {
  connectAndWait();
  monitor->failAttribute({kFeature, sim::GattOperation::Read,
                          platform::bluetooth::makeError(ATTError::InsufficientAuthentication), 2});
  EXPECT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(), ElementsAre("value 2a49 0300 0x0000000200000000"));
  EXPECT_EQ(session->trackingData()->result.gattRetry, 2);
  EXPECT_EQ(radio->log("read").size(), 3u + 2u);  // two revision reads, then three tries
}

// A write and a notification switch answered twice with insufficient encryption are sent again
// with the same bytes until they are taken; the owner hears once, of the success.
TEST_F(BleSessionTest, EncryptionErrorsResendWritesAndNotificationSwitches) {
  connectAndWait();
  const auto encryption = platform::bluetooth::makeError(ATTError::InsufficientEncryption);
  monitor->failAttribute({kControlPoint, sim::GattOperation::Write, encryption, 2});
  monitor->failAttribute({kControlPoint, sim::GattOperation::SetNotify, encryption, 2});
  auto cp = characteristic(kWeightScale, kControlPoint);
  ASSERT_EQ(session->writeCharacteristic(cp, *Data::fromHex("0a0b"), 0)->errorCode(), 0x200000000);
  ASSERT_EQ(session->setNotificationValue(cp, true)->errorCode(), 0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(), ElementsAre("written 2a9f 0x0000000200000000"));
  std::vector<std::string> writes;
  for (const auto& entry : radio->log("write"))
    if (entry.attribute == kControlPoint)
      writes.push_back(entry.data.hex());
  EXPECT_THAT(writes, ElementsAre("0a0b", "0a0b", "0a0b"));
  size_t switches = 0;
  for (const auto& entry : radio->log("setNotify"))
    switches += entry.attribute == kControlPoint ? 1 : 0;
  EXPECT_EQ(switches, 3u);
  EXPECT_TRUE(monitor->isSubscribed(kControlPoint));
  EXPECT_EQ(session->trackingData()->result.gattRetry, 4);
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTED);
}

TEST(BleSessionRetryRule, OnlyAttributeProtocolCodesFiveAndFifteenAreRetried) {
  struct Case {
    const char* domain;
    int64_t code;
    bool retry;
  };
  for (const auto& c : {Case{"CBATTErrorDomain", 5, true}, Case{"CBATTErrorDomain", 15, true},
                        Case{"CBATTErrorDomain", 3, false}, Case{"CBErrorDomain", 5, false},
                        Case{"CBErrorDomain", 15, false}}) {
    EXPECT_EQ(
        BLEDeviceSession::isNeedRetryCbattErrorInsufficient(platform::Error(c.domain, c.code)),
        c.retry)
        << c.domain << " " << c.code;
  }
  EXPECT_FALSE(BLEDeviceSession::isNeedRetryCbattErrorInsufficient(std::nullopt));
}

TEST_F(BleSessionTest, ThreeLinkLossesWhileConnectingGiveFourTrialsAndLinkLost) {
  ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
  for (int drop = 0; drop < 4; ++drop) {
    ASSERT_TRUE(clock->runUntil([&] { return monitor->isConnected(); }, std::chrono::seconds(60)))
        << drop;
    monitor->disconnect();
    clock->runFor(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000006);
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(tracking->trials[i]->trialId, i + 1);
  EXPECT_EQ(tracking->trials[0]->error.errorCode, 0x200000006u);
  EXPECT_EQ(tracking->result.trialCount, 4);
}

// The reconnections after link losses while connecting are counted by UNSTABLE_CONNECTION_RETRY_
// COUNT at its edges: none allowed ends at the first loss, one allowed gives two trials.
TEST_F(BleSessionTest, ReconnectionsAfterLossesFollowTheRetryCount) {
  struct Case {
    int64_t retries;
    size_t trials;
  } cases[] = {{0, 1}, {1, 2}, {-1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retries);
    platform::Dictionary p;
    p.set(BLESettingKeys::UNSTABLE_CONNECTION_RETRY_COUNT(), c.retries);
    ASSERT_EQ(session->setDeviceParameter(p)->errorCode(), 0x200000000);
    {
      std::lock_guard lock(owner->mutex);
      owner->states.clear();
    }
    ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
    size_t drops = 0;
    while (session->getDeviceState() == BLEDevice::STATE_CONNECTING && drops < 5) {
      if (!clock->runUntil([&] { return monitor->isConnected(); }, std::chrono::seconds(60)))
        break;
      monitor->disconnect();
      ++drops;
      clock->runFor(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runFor(std::chrono::seconds(2));
    EXPECT_EQ(drops, c.trials);
    EXPECT_EQ(session->trackingData()->trials.size(), c.trials);
    EXPECT_EQ(lastCode(), 0x200000006);
    EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
  }
}

TEST_F(BleSessionTest, SilentPeripheralEndsAfterThirtySecondsWithGattTimeout) {
  connectAndWait();
  monitor->onRead(kFeature,
                  [](const sim::GattCharacteristic&) { return sim::GattResponse::silence(); });
  auto start = nowMs();
  EXPECT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
  EXPECT_EQ(nowMs() - start, 30000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48", "48->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000026);
  EXPECT_TRUE(owner->gattList().empty());
}

TEST_F(BleSessionTest, CancelEndsWithTheTrackingRecordAttachedToTheReason) {
  connectAndWait();
  auto reason = std::make_shared<BLEErrorInfo>(0x200000000);
  EXPECT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48", "48->64", "64->16"));
  std::shared_ptr<BLEErrorInfo> error;
  {
    std::lock_guard lock(owner->mutex);
    error = std::dynamic_pointer_cast<BLEErrorInfo>(owner->lastError);
  }
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->errorCode(), 0x200000000);
  auto record = error->comTracking()->getRecordField("ble");
  ASSERT_NE(record, nullptr);
  auto result = record->getRecordField("result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getIntField(-1, "trialCount"), 1);
  auto tracking = session->trackingData();
  EXPECT_EQ(tracking->trials[0]->api.connectGatt, 1);
  EXPECT_EQ(tracking->trials[0]->api.disconnect, 0);
  EXPECT_EQ(tracking->peripheral.rssi, -50);
}

// A link lost at any discovery step is followed by a reconnection whose own discovery succeeds:
// the discovery of the lost link ends with it and the next run counts its answers from zero.
std::string stepName(const ::testing::TestParamInfo<sim::DiscoveryStep>& info) {
  static const char* const names[] = {"Services", "IncludedServices", "Characteristics",
                                      "Descriptors"};
  return names[static_cast<int>(info.param)];
}

class BleSessionDiscoveryLossTest : public BleSessionTest,
                                    public ::testing::WithParamInterface<sim::DiscoveryStep> {};

TEST_P(BleSessionDiscoveryLossTest, ReconnectionAfterLossEndsConnected) {
  monitor->dropLink(sim::DeviceFaults::LinkDrop::duringDiscovery(GetParam()));
  connectAndWait();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->48"));
  auto tracking = session->trackingData();
  ASSERT_EQ(tracking->trials.size(), 2u);
  EXPECT_EQ(tracking->trials[0]->error.errorCode, 0x200000006u);
  EXPECT_EQ(session->getServices(std::nullopt).size(), 4u);
  EXPECT_EQ(tracking->peripheral.firmwareRevision, "1.0.2");
}

INSTANTIATE_TEST_SUITE_P(Steps,
                         BleSessionDiscoveryLossTest,
                         ::testing::Values(sim::DiscoveryStep::Services,
                                           sim::DiscoveryStep::IncludedServices,
                                           sim::DiscoveryStep::Characteristics,
                                           sim::DiscoveryStep::Descriptors),
                         stepName);

// A link lost while the revision strings are read ends the attempt there, without a CONNECTED
// report and without waiting for the GATT time-out.
TEST_F(BleSessionTest, LinkLossWhileReadingRevisionsEndsTheAttempt) {
  std::weak_ptr<sim::SimulatedDevice> weak = monitor;
  monitor->onRead(kFirmware, [weak](const sim::GattCharacteristic&) {
    if (auto d = weak.lock())
      d->after(std::chrono::milliseconds(1), [weak] {
        if (auto d = weak.lock())
          d->disconnect();
      });
    return sim::GattResponse::silence();
  });
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  EXPECT_LT(nowMs() - start, 5000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
  EXPECT_EQ(lastCode(), 0x200000006);
}

// With a connecting time-out of 0 the connect call is repeated until the caller cancels.
TEST_F(BleSessionTest, ConnectWithoutTimeoutRepeatsUntilCancelled) {
  monitor->failConnects(1000);
  ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
  clock->runFor(std::chrono::seconds(120));
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
  EXPECT_GE(radio->log("connect").size(), 10u);
  EXPECT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
            0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x100000005);
}

TEST_F(BleSessionTest, ConnectingTimeoutEndsTheConnectCallLoop) {
  monitor->failConnects(1000);
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 10)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
  EXPECT_EQ(nowMs() - start, 10000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x200000012);
}

// The connecting time-out is the caller's seconds: one too long to count in milliseconds is a
// time-out that is never due, not one that wraps round to a short one.
TEST_F(BleSessionTest, ConnectingTimeOutOfAnySizeIsKept) {
  struct Case {
    const char* what;
    int64_t seconds;
    bool endsWithinTwoMinutes;
  } cases[] = {
      {"ninety seconds", 90, true},
      {"just within range", std::numeric_limits<int64_t>::max() / 1000, false},
      {"wraps to a few hundred ms", int64_t{18446744073709552}, false},
      {"wraps to none", int64_t{1} << 62, false},
      {"largest", std::numeric_limits<int64_t>::max(), false},
  };
  monitor->failConnects(1000000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto start = nowMs();
    ASSERT_EQ(session->connect(0, c.seconds)->errorCode(), 0x200000000);
    if (c.endsWithinTwoMinutes) {
      ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
      EXPECT_EQ(nowMs() - start, c.seconds * 1000);
      ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
      clock->runUntilIdle();
      EXPECT_EQ(lastCode(), 0x200000012);
      continue;
    }
    clock->runFor(std::chrono::seconds(120));
    EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
    ASSERT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
              0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runUntilIdle();
    EXPECT_EQ(lastCode(), 0x100000005);
  }
}

// Bluetooth switched off ends a connected session with the power-off reason; once it is back
// on the same session connects again and serves requests.
TEST_F(BleSessionTest, PowerCycleEndsTheSessionAndItConnectsAgainAfterwards) {
  connectAndWait();
  radio->setState(platform::bluetooth::ManagerState::PoweredOff);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x200000002);
  EXPECT_EQ(session->connect(0, 30)->errorCode(), 0x200000002);
  radio->setState(platform::bluetooth::ManagerState::PoweredOn);
  clock->runUntilIdle();
  EXPECT_THAT(manager->connectedList(), ::testing::IsEmpty());
  EXPECT_THAT(manager->connectingDevices(), ::testing::IsEmpty());
  connectAndWait();
  EXPECT_THAT(owner->stateList(),
              ElementsAre("16->32", "32->48", "48->64", "64->16", "16->32", "32->48"));
  owner->gatt.clear();
  ASSERT_EQ(session->readCharacteristic(characteristic(kBloodPressure, kFeature))->errorCode(),
            0x200000000);
  clock->runUntilIdle();
  EXPECT_THAT(owner->gattList(), ElementsAre("value 2a49 0300 0x0000000200000000"));
}

// A read still awaited when the link is lost is not awaited by the next connection: the
// revision strings read while connecting again are answered at once.
TEST_F(BleSessionTest, ReadAwaitedWhenTheLinkIsLostIsNotAwaitedByTheNextConnection) {
  connectAndWait();
  monitor->onRead(kFirmware,
                  [](const sim::GattCharacteristic&) { return sim::GattResponse::silence(); });
  ASSERT_EQ(session->readCharacteristic(characteristic(kDeviceInformation, kFirmware))->errorCode(),
            0x200000000);
  clock->runFor(std::chrono::milliseconds(500));
  monitor->disconnect();
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runUntilIdle();
  monitor->onRead(kFirmware, [](const sim::GattCharacteristic&) {
    return sim::GattResponse::value(Data::fromString("1.0.3"));
  });
  size_t readsBefore = radio->log("read").size();
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_CONNECTED));
  // Not held up by the ten seconds a revision read may be waited for.
  EXPECT_LT(nowMs() - start, 10000);
  EXPECT_GT(radio->log("read").size(), readsBefore);
  EXPECT_EQ(characteristic(kDeviceInformation, kFirmware)->getValue().hex(),
            Data::fromString("1.0.3").hex());
}

// Two devices asked to connect at once: one that never answers its connect calls gives its turn
// back after each call, so the other connects meanwhile and serves a read, and the first is still
// trying until its own time-out.
TEST_F(BleSessionTest, SecondDeviceConnectsWhileTheFirstKeepsFailing) {
  auto other = std::make_shared<sim::SimulatedDevice>("Monitor-8");
  auto& db = other->database();
  db.addCharacteristic(db.addService(kBloodPressure), kFeature, Read, *Data::fromHex("0100"));
  radio->addDevice(other);
  radio->markKnown(other->identifier());
  auto found = manager->getBleCentral()->getRetrieve({other->identifier()});
  ASSERT_EQ(found.size(), 1u);
  auto second = BLEDeviceSession::create(found.front(), std::nullopt, -60);
  auto secondOwner = std::make_shared<Owner>();
  second->setOnDeviceStateChangeCallback(secondOwner);
  second->setOnGattCommunicationCallback(secondOwner);

  monitor->setTiming({std::chrono::hours(1), std::chrono::milliseconds(10)});
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 60)->errorCode(), 0x200000000);
  ASSERT_EQ(second->connect(0, 60)->errorCode(), 0x200000000);
  ASSERT_TRUE(
      clock->runUntil([&] { return second->getDeviceState() == BLEDevice::STATE_CONNECTED; },
                      std::chrono::seconds(30)));
  EXPECT_LT(nowMs() - start, 30000);
  EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
  ASSERT_EQ(second->readCharacteristic(second->searchBLECharacteristic(kBloodPressure, kFeature))
                ->errorCode(),
            0x200000000);
  clock->runFor(std::chrono::seconds(1));
  EXPECT_THAT(secondOwner->gattList(), ElementsAre("value 2a49 0100 0x0000000200000000"));
  EXPECT_THAT(owner->gattList(), ::testing::IsEmpty());
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
  EXPECT_EQ(nowMs() - start, 60000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  clock->runFor(std::chrono::seconds(1));
  EXPECT_EQ(lastCode(), 0x200000012);
  EXPECT_EQ(second->getDeviceState(), BLEDevice::STATE_CONNECTED);
  EXPECT_EQ(manager->connectedList(), std::vector<std::shared_ptr<BLEDevice>>{second});
}

// How a connection attempt ends, by what the monitor does: the reason the owner is told and how
// long after the request the session gave up.
TEST_F(BleSessionTest, AttemptsEndWithTheReasonOfWhatTheMonitorDid) {
  using sim::DeviceFaults;
  using sim::DiscoveryStep;
  struct Case {
    const char* what;
    std::function<void(sim::SimulatedDevice&)> arrange;
    int64_t reason;
    int64_t minMs, maxMs;  // from the request to DISCONNECTING
  } cases[] = {
      {"peer removed its pairing information",
       [](sim::SimulatedDevice& d) {
         d.failConnects(1, platform::bluetooth::makeError(
                               platform::bluetooth::BluetoothError::PeerRemovedPairingInformation));
       },
       0x200000016, 0, 1000},
      {"service discovery answered with an error",
       [](sim::SimulatedDevice& d) {
         d.failDiscovery(DeviceFaults::DiscoveryFault::answer(
             DiscoveryStep::Services,
             platform::bluetooth::makeError(platform::bluetooth::ATTError::UnlikelyError)));
       },
       0x200000021, 15000, 16000},
      {"service discovery never answered",
       [](sim::SimulatedDevice& d) {
         d.failDiscovery(DeviceFaults::DiscoveryFault::silence(DiscoveryStep::Characteristics));
       },
       0x200000021, 15000, 16000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(owner->mutex);
      owner->states.clear();
    }
    c.arrange(*monitor);
    auto start = nowMs();
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTING));
    EXPECT_GE(nowMs() - start, c.minMs);
    EXPECT_LE(nowMs() - start, c.maxMs);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runFor(std::chrono::seconds(2));
    EXPECT_EQ(lastCode(), c.reason);
    EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
    EXPECT_THAT(manager->connectingDevices(), ::testing::IsEmpty());
  }
}

// A cancel at any step of connecting ends the attempt with the caller's reason, gives the turn
// back, refuses a second cancel, and leaves the session ready to connect again.
TEST_F(BleSessionTest, CancelAtAnyStepOfConnectingEndsCleanlyAndConnectsAgain) {
  using sim::DeviceFaults;
  using sim::DiscoveryStep;
  struct Case {
    const char* what;
    std::function<void(sim::SimulatedDevice&)> arrange;
    int64_t afterMs;
    const char* step;  // the state the session is in when cancelled
  } cases[] = {
      {"waiting for the turn",
       [](sim::SimulatedDevice&) {
         // No connection slot: the turn never comes.
         BLEManager::setParameter(
             platform::Dictionary{{BLESettingKeys::CONNECTION_LIMIT(), int64_t{0}}});
       },
       100, "[WAITING_TURN]"},
      {"calling connect",
       [](sim::SimulatedDevice& d) {
         d.setTiming({std::chrono::hours(1), std::chrono::milliseconds(10)});
       },
       3000, "[CALL_CONNECT_API]"},
      {"discovering",
       [](sim::SimulatedDevice& d) {
         d.failDiscovery(DeviceFaults::DiscoveryFault::silence(DiscoveryStep::Characteristics));
       },
       5000, "[DISCOVER_SERVICES]"},
      {"reading the revisions",
       [](sim::SimulatedDevice& d) {
         d.onRead(kFirmware,
                  [](const sim::GattCharacteristic&) { return sim::GattResponse::silence(); });
       },
       8000, "[GET_DEVICE_INFO]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(owner->mutex);
      owner->states.clear();
    }
    c.arrange(*monitor);
    ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
    if (c.afterMs > 0)
      clock->runFor(std::chrono::milliseconds(c.afterMs));
    ASSERT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
    EXPECT_NE(session->getStateMachine()->toString().find(c.step), std::string::npos)
        << session->getStateMachine()->toString();
    EXPECT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
              0x200000000);
    EXPECT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000003);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runFor(std::chrono::seconds(2));
    EXPECT_EQ(lastCode(), 0x100000005);
    EXPECT_THAT(owner->stateList(), ElementsAre("16->32", "32->64", "64->16"));
    EXPECT_THAT(manager->connectingDevices(), ::testing::IsEmpty());
    EXPECT_THAT(manager->connectedList(), ::testing::IsEmpty());
    // The monitor behaves again: the same session connects.
    BLEManager::setParameter(
        platform::Dictionary{{BLESettingKeys::CONNECTION_LIMIT(), int64_t{10}}});
    monitor->setTiming({std::chrono::milliseconds(50), std::chrono::milliseconds(10)});
    monitor->failDiscovery(DeviceFaults::DiscoveryFault::silence(DiscoveryStep::Services, 0));
    monitor->onRead(kFirmware, [](const sim::GattCharacteristic& c) {
      return sim::GattResponse::value(c.value);
    });
    connectAndWait();
    EXPECT_EQ(manager->connectedList(), std::vector<std::shared_ptr<BLEDevice>>{session});
    ASSERT_EQ(session->connectCancel(nullptr)->errorCode(), 0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runFor(std::chrono::seconds(2));
  }
}

// With no pause between connect calls, the report that a given-up call was cancelled comes while
// the next call is under way: it must not end that call, which connects in its own time.
TEST_F(BleSessionTest, CancelReportOfAGivenUpCallDoesNotEndTheNextCall) {
  platform::Dictionary p;
  p.set(BLESettingKeys::GUARD_TIMEOUT(), int64_t{0});
  p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO(), int64_t{2});
  p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO_MARGIN(), int64_t{0});
  ASSERT_EQ(session->setDeviceParameter(p)->errorCode(), 0x200000000);
  // The first call is never answered; the second connects after 500 ms.
  monitor->setTiming({std::chrono::hours(1), std::chrono::milliseconds(10)});
  auto start = nowMs();
  ASSERT_EQ(session->connect(0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(clock->runUntil([&] { return radio->log("cancelConnection").size() >= 1; },
                              std::chrono::seconds(10)));
  monitor->setTiming({std::chrono::milliseconds(500), std::chrono::milliseconds(10)});
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_CONNECTED, std::chrono::seconds(40)));
  EXPECT_LT(nowMs() - start, 10000);
  EXPECT_EQ(radio->log("connect").size(), 2u);
  EXPECT_EQ(session->trackingData()->trials.size(), 1u);
}

// The link must be down within AFTER_DISCONNECT_TIMEOUT of the disconnect call, else the session
// ends anyway with the cancel reason replaced by the GATT time-out code.
TEST_F(BleSessionTest, LinkNotDownWithinOneSecondReplacesTheCancelReason) {
  connectAndWait();
  monitor->setTiming({std::chrono::milliseconds(50), std::chrono::milliseconds(1500)});
  auto start = nowMs();
  ASSERT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
            0x200000000);
  ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
  EXPECT_EQ(nowMs() - start, 1000);
  clock->runUntilIdle();
  EXPECT_EQ(lastCode(), 0x200000026);
}

// The connect call is given up and made again only when its own time-out is due: none for 0, and
// none either for a time-out too long to count in milliseconds.
TEST_F(BleSessionTest, ConnectCallTimeOutOfAnySizeIsKept) {
  struct Case {
    const char* what;
    int64_t seconds;
    size_t connectCalls;  // within two minutes of a device that never answers
  } cases[] = {
      {"none", 0, 1u},
      {"twenty seconds", 20, 6u},
      {"just within range", std::numeric_limits<int64_t>::max() / 1000, 1u},
      {"wraps to a few hundred ms", int64_t{18446744073709552}, 1u},
      {"largest", std::numeric_limits<int64_t>::max(), 1u},
  };
  monitor->setTiming({std::chrono::hours(1), std::chrono::milliseconds(10)});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Dictionary p;
    p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO(), c.seconds);
    p.set(BLESettingKeys::CONNECTION_OPTIMIZE_TO_MARGIN(), int64_t{0});
    ASSERT_EQ(session->setDeviceParameter(p)->errorCode(), 0x200000000);
    size_t before = radio->log("connect").size();
    ASSERT_EQ(session->connect(0, 0)->errorCode(), 0x200000000);
    clock->runFor(std::chrono::seconds(120));
    EXPECT_EQ(session->getDeviceState(), BLEDevice::STATE_CONNECTING);
    EXPECT_EQ(radio->log("connect").size() - before, c.connectCalls);
    ASSERT_EQ(session->connectCancel(std::make_shared<ErrorInfo>(0x100000005))->errorCode(),
              0x200000000);
    ASSERT_TRUE(runUntilState(BLEDevice::STATE_DISCONNECTED));
    clock->runUntilIdle();
    EXPECT_EQ(lastCode(), 0x100000005);
  }
}

}  // namespace
}  // namespace velmo::testing::session
