// Test support for the proprietary link: a fixture that puts a simulated link device on the
// radio, wraps it in a device access object, connects it with a protocol, a user hash and a
// connection mode, and records what the link reports (state changes with their reasons, JL and
// system command results, streamed data, device details), all on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/ZKMBleDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/ZKMSettingKeys.h"
#include "ble/BLECentral.h"
#include "ble/BLEDeviceSession.h"
#include "ble/BLEManager.h"
#include "link/ZKMBleJlpDevice.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "link/ZKMSysCommand.h"
#include "manager/MBRTDeviceCreator.h"
#include "platform/bluetooth/Peripheral.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkFrames.h"
#include "tests/BleTestSupport.h"
#include "tracking/ZKMTrackingData.h"

namespace velmo::testing::link {

using platform::Data;
using sim::JorvelLinkDevice;
namespace L = sim::link;

// Twenty bytes, shared by all tests so that stored slots and sent requests can be compared with
// one known value.
inline const Data kUserHash = *Data::fromHex("00112233445566778899AABBCCDDEEFF00112233");

// Records everything the access object and its link report.
class LinkReceiver : public ZKMOnDeviceStateChangeCallback,
                     public ZKMOnReceiveJlCommandCallback,
                     public ZKMOnReceiveSysCommandCallback,
                     public ZKMOnStreamingCallback,
                     public ZKMOnGetDeviceDetailsCallback {
 public:
  bool respondsToOnPeriodic() const override { return true; }
  void onDeviceStateChange(int64_t oldState,
                           int64_t newState,
                           int64_t,
                           const std::shared_ptr<ErrorInfo>& errStatus) override {
    std::lock_guard lock(mutex);
    states.push_back(newState);
    // The reason is kept only for a change to state 1, and a later one overwrites it. -1 marks a
    // disconnection reported without a status, which 0, the initial value, could not show.
    if (newState == 1)
      disconnectReason = errStatus ? errStatus->errorCode() : -1;
    (void)oldState;
  }
  void onPeriodic() override {
    std::lock_guard lock(mutex);
    ++periodic;
  }
  void onReceiveResponseCommand(const std::shared_ptr<ZKMJLCommand>& command,
                                const std::shared_ptr<ErrorInfo>& status) override {
    std::lock_guard lock(mutex);
    // The command object itself is kept, so a test can read the response data from it later. A
    // missing status is recorded as -1.
    jl.push_back({command, status ? status->errorCode() : -1});
  }
  void onReceiveResponseSysCommand(const std::shared_ptr<ZKMSysCommand>& command,
                                   const std::shared_ptr<ErrorInfo>& info) override {
    std::lock_guard lock(mutex);
    sys.push_back({command, info ? info->errorCode() : -1});
  }
  void onStreaming(const Data& data, const std::shared_ptr<ErrorInfo>&) override {
    std::lock_guard lock(mutex);
    streamed.push_back(data);
  }
  void onGetDeviceDetails(const platform::Dictionary& result,
                          const std::shared_ptr<ErrorInfo>& errorInfo) override {
    std::lock_guard lock(mutex);
    details.push_back({result, errorInfo ? errorInfo->errorCode() : -1});
  }

  template <class T>
  struct Result {
    std::shared_ptr<T> command;
    // Stays 0 when nothing was received. A reported success is 0x0000000100000000, so comparing
    // the full code tells the two apart.
    int64_t code = 0;
  };
  struct Details {
    platform::Dictionary result;
    int64_t code = 0;
  };

  // Guards all the fields below. It is not recursive: code that holds it must not call the
  // fixture's counting helpers, which lock it too.
  std::mutex mutex;
  std::vector<int64_t> states;
  int64_t disconnectReason = 0;
  int periodic = 0;
  std::vector<Result<ZKMJLCommand>> jl;
  std::vector<Result<ZKMSysCommand>> sys;
  std::vector<Data> streamed;
  std::vector<Details> details;
};

// A test calls makeDevice first, since device, session, access and link are null until then. It
// then connects and sends commands through exchange. Calls into the link only start work; the
// helpers run the virtual clock until the receiver has recorded the outcome, so a test reads like
// a sequence of blocking calls.
class JlLinkFixture : public BleFixture {
 protected:
  void SetUp() override {
    BleFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
  }
  void TearDown() override {
    // Released from the outermost object inwards, and before the base class tears down the
    // surroundings they were built in.
    link.reset();
    access.reset();
    session.reset();
    BleFixture::TearDown();
  }

  // Puts a link device on the radio and builds the access object around its session.
  void makeDevice(JorvelLinkDevice::Configuration config = {},
                  std::optional<platform::Dictionary> parameters = std::nullopt) {
    device = JorvelLinkDevice::create(config);
    radio->addDevice(device);
    // A known device can be retrieved by its identifier, so no scan is needed.
    radio->markKnown(device->identifier());
    auto manager = BLEManager::getInstance();
    clock->runUntilIdle();
    auto found = manager->getBleCentral()->getRetrieve({device->identifier()});
    // A failed ASSERT leaves only this function, not the test that called it, so the members after
    // this point would stay null.
    ASSERT_EQ(found.size(), 1u);
    session = BLEDeviceSession::create(found.front(), std::nullopt, -50);
    access = std::dynamic_pointer_cast<ZKMBleDevice>(ZKMBleDevice::createZKMBleDevice(session));
    ASSERT_TRUE(access);
    // The receiver is attached before any connection is made, so that it sees the state changes of
    // the set-up from the start.
    access->setOnDeviceStateChangeCallback(receiver);
    link = std::dynamic_pointer_cast<ZKMBleJlpDevice>(access->getJlpApi());
    ASSERT_TRUE(link);
    link->setOnReceiveJlCommandCallback(receiver);
    link->setOnReceiveSysCommandCallback(receiver);
    if (parameters) {
      // Parameters have to be in place before connecting, because the set-up acts on them, for
      // example on the use-check flag.
      ASSERT_TRUE(access->setDeviceParameter(parameters)->isSuccess());
    }
  }

  // Connects and runs until connected or back to disconnected.
  int64_t connect(int64_t mode = 0,
                  std::optional<Data> hash = kUserHash,
                  int64_t protocol = 1,
                  std::chrono::seconds limit = std::chrono::seconds(300)) {
    EXPECT_TRUE(access->connect(mode, hash, protocol, 0)->isSuccess());
    // Ends on success (3) or on giving up (1). If the limit runs out first, the state returned is
    // neither of these, so callers that compare with 3 or 1 notice it.
    clock->runUntil([&] { return state() == 3 || state() == 1; }, limit);
    return state();
  }
  void connectOrFail(int64_t mode = 0, std::optional<Data> hash = kUserHash, int64_t protocol = 1) {
    // Mode 0 only authenticates, so the device must know the hash beforehand. Mode 1 leaves the
    // slots alone, as the set-up registers the hash.
    if (mode == 0 && hash)
      device->storeUserHash(0, *hash);
    ASSERT_EQ(connect(mode, hash, protocol), 3);
    // Work left over from the set-up is finished here, so it cannot mix with what the test does
    // next.
    clock->runUntilIdle();
  }
  int64_t state() const { return access->getDeviceState(); }
  int64_t disconnectReason() {
    std::lock_guard lock(receiver->mutex);
    return receiver->disconnectReason;
  }
  // Connects expecting the set-up to be given up; answers the reason reported.
  int64_t connectExpectingCancel(int64_t mode = 0,
                                 std::optional<Data> hash = kUserHash,
                                 int64_t protocol = 1) {
    // Unlike connectOrFail this stores no hash. A test in mode 0 that has to get as far as
    // authentication must store it first.
    EXPECT_EQ(connect(mode, hash, protocol), 1);
    return disconnectReason();
  }

  size_t jlCount() {
    std::lock_guard lock(receiver->mutex);
    return receiver->jl.size();
  }
  LinkReceiver::Result<ZKMJLCommand> lastJl() {
    std::lock_guard lock(receiver->mutex);
    // Returns a copy taken under the lock. With nothing received, the command in it is null.
    return receiver->jl.empty() ? LinkReceiver::Result<ZKMJLCommand>{} : receiver->jl.back();
  }
  size_t sysCount() {
    std::lock_guard lock(receiver->mutex);
    return receiver->sys.size();
  }
  LinkReceiver::Result<ZKMSysCommand> lastSys() {
    std::lock_guard lock(receiver->mutex);
    return receiver->sys.empty() ? LinkReceiver::Result<ZKMSysCommand>{} : receiver->sys.back();
  }

  // Sends a JL command and runs until its result is reported.
  LinkReceiver::Result<ZKMJLCommand> exchange(
      const std::shared_ptr<ZKMJLCommand>& command,
      std::chrono::seconds limit = std::chrono::seconds(120)) {
    // Results of earlier commands stay in the list, so the wait is for one more than before and
    // not merely for a non-empty list.
    size_t before = jlCount();
    auto accepted = link->sendJlCommand(command);
    // Acceptance says only that the command was taken. Its outcome arrives later through the
    // receiver and is what this function returns.
    EXPECT_EQ(accepted->errorCode(), ZKMBleJlpDevice::RESULT_ACCEPTED);
    EXPECT_TRUE(clock->runUntil([&] { return jlCount() > before; }, limit));
    return lastJl();
  }
  LinkReceiver::Result<ZKMSysCommand> exchange(
      const std::shared_ptr<ZKMSysCommand>& command,
      std::chrono::seconds limit = std::chrono::seconds(120)) {
    // The same steps for system commands. The default limit of 120 seconds leaves room for three
    // unanswered sends of 10 seconds each.
    size_t before = sysCount();
    auto accepted = link->sendSysCommand(command);
    EXPECT_EQ(accepted->errorCode(), ZKMBleJlpDevice::RESULT_ACCEPTED);
    EXPECT_TRUE(clock->runUntil([&] { return sysCount() > before; }, limit));
    return lastSys();
  }

  // A read of `size` bytes at `address` of the device's memory.
  static std::shared_ptr<ZKMJLCommand> readCommand(uint32_t address,
                                                   uint8_t size,
                                                   int64_t retryNum = 3) {
    auto command = std::make_shared<ZKMJLCommand>(5.0, retryNum);
    // The address is sent as three bytes, highest first: 0x012345 becomes 01 23 45. Anything above
    // 24 bits is dropped.
    Data a{static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
           static_cast<uint8_t>(address)};
    command->reqCommandPacketData =
        ZKMJLCommand::createSingleAccess(a, std::nullopt, Data{size}, true);
    return command;
  }
  static std::shared_ptr<ZKMJLCommand> readExCommand(uint32_t address,
                                                     uint32_t size,
                                                     int64_t retryNum = 3) {
    auto command = std::make_shared<ZKMJLCommand>(5.0, retryNum);
    // The extended read takes four bytes each for address and size, highest first, so a size of
    // 256, too large for the single size byte of readCommand, becomes 00 00 01 00.
    Data a, s;
    a.appendUInt32BE(address);
    s.appendUInt32BE(size);
    command->reqCommandPacketData = ZKMJLCommand::createSingleAccessEx(a, s);
    return command;
  }
  static std::shared_ptr<ZKMSysCommand> sysCommand(Data frame, int64_t retryNum = 3) {
    // 10.0 is the wait in seconds for each send, and retryNum counts all sends including the
    // first.
    auto command = std::make_shared<ZKMSysCommand>(10.0, retryNum);
    command->reqSysCommandPacketData = std::move(frame);
    return command;
  }

  // Counters of the connection's tracking record.
  ZKMJlCommandData jlCounters() const {
    // Without a tracking record this gives default counters, so a zero can also mean that there is
    // no record. The interference count below behaves the same way.
    auto tracking = access->mZkmTrackingData();
    return tracking ? tracking->jlCommand : ZKMJlCommandData{};
  }
  int64_t interferenceCount() const {
    auto tracking = access->mZkmTrackingData();
    return tracking ? tracking->interferenceCnt : 0;
  }

  // Runs until the device has received `count` JL requests in all.
  bool runUntilRequests(size_t count) {
    // The count runs from the creation of the device, so a use check sent during the set-up is
    // included. The result is false if the requests do not arrive within 60 seconds.
    return clock->runUntil([&] { return device->jlRequests().size() >= count; },
                           std::chrono::seconds(60));
  }

  // Made once per test and kept across reconnections, so its lists go on growing when a test
  // connects again.
  std::shared_ptr<LinkReceiver> receiver = std::make_shared<LinkReceiver>();
  std::shared_ptr<JorvelLinkDevice> device;
  std::shared_ptr<BLEDeviceSession> session;
  std::shared_ptr<ZKMBleDevice> access;
  std::shared_ptr<ZKMBleJlpDevice> link;
};

}  // namespace velmo::testing::link
