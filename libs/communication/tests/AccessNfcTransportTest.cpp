// The NFC reader's byte pipe over a connected session of a simulated reader, in virtual time. The
// blocking calls run on a worker queue while the test drives the clock.
#include <atomic>

#include "ble/BLECharacteristicUuids.h"
#include "ble/BLEServiceUuids.h"
#include "ble/Bluetooth.h"
#include "ble/BluetoothHandle.h"
#include "platform/dispatch/DispatchQueue.h"
#include "tests/BleSessionTestSupport.h"

namespace velmo::testing::session {
namespace {

using platform::bluetooth::CharacteristicProperty::Notify;

const BluetoothUUID kPasori = BluetoothUUID::parse(BLEServiceUuids::PASORI());
const BluetoothUUID kRead = BluetoothUUID::parse(BLECharacteristicUuids::PASORI_READ());
const BluetoothUUID kNotify = BluetoothUUID::parse(BLECharacteristicUuids::PASORI_NOTIFY());
const BluetoothUUID kWrite = BluetoothUUID::parse(BLECharacteristicUuids::PASORI_WRITE());

class AccessNfcTransportTest : public BleSessionTest {
 protected:
  void SetUp() override {
    BleSessionTest::SetUp();
    auto& db = monitor->database();
    auto pasori = db.addService(kPasori);
    db.addCharacteristic(pasori, kRead, Notify);
    db.addCharacteristic(pasori, kNotify, Notify);
    db.addCharacteristic(pasori, kWrite, Write);
    worker = platform::DispatchQueue::create("NfcDriver");
    connectAndWait();
  }

  // Runs a blocking call on the worker and drives the clock until it returns.
  template <typename F>
  auto onWorker(F f) {
    std::atomic<bool> done{false};
    decltype(f()) out{};
    worker->async([&] {
      out = f();
      done = true;
    });
    EXPECT_TRUE(clock->runUntil([&] { return done.load(); }, std::chrono::seconds(120)));
    return out;
  }

  BluetoothHandle* open() {
    return onWorker([&] { return Bluetooth::getInstance().open(session); });
  }

  std::shared_ptr<platform::DispatchQueue> worker;
  Bluetooth& bt = Bluetooth::getInstance();
};

TEST_F(AccessNfcTransportTest, TwentyByteWriteIsAcknowledgedAndTooLongIsRefused) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(bt.errcode(), 0u);
  Data twenty(20, 0xA5);
  EXPECT_EQ(onWorker([&] { return bt.write(h, &twenty, 1000); }), 20);
  EXPECT_EQ(bt.errcode(), 0u);
  auto writes = radio->log("write");
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().attribute, kWrite);

  Data tooLong(28, 0);
  EXPECT_EQ(onWorker([&] { return bt.write(h, &tooLong, 1000); }), -1);
  EXPECT_EQ(bt.errcode(), 9u);
  EXPECT_EQ(onWorker([&] { return bt.write(h, nullptr, 1000); }), -1);
  EXPECT_EQ(bt.errcode(), 9u);
}

TEST_F(AccessNfcTransportTest, TwelveBytePacketReadsAsFiveFiveAndTwo) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  Data packet(12, 0);
  for (size_t i = 0; i < 12; ++i)
    packet[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(monitor->notify(kRead, packet));
  clock->runUntilIdle();
  std::vector<Data> parts(3);
  for (auto& part : parts)
    EXPECT_EQ(onWorker([&] { return bt.read(h, &part, 5, 1000); }),
              static_cast<int64_t>(&part == &parts[2] ? 2 : 5));
  EXPECT_EQ(parts[0].hex() + parts[1].hex() + parts[2].hex(), packet.hex());
  // Nothing more: the next read waits until its deadline.
  Data none;
  auto start = nowMs();
  EXPECT_EQ(onWorker([&] { return bt.read(h, &none, 5, 700); }), -1);
  EXPECT_EQ(bt.errcode(), 13u);
  EXPECT_EQ(nowMs() - start, 700);
}

// A packet too long for the pipe is refused once and then gone: the packets behind it are read as
// they came.
TEST_F(AccessNfcTransportTest, OversizedPacketIsRefusedOnceAndDoesNotBlockTheNextOnes) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(monitor->notify(kRead, Data(28, 0x7e)));
  clock->runUntilIdle();
  Data out;
  EXPECT_EQ(onWorker([&] { return bt.read(h, &out, 27, 1000); }), -1);
  EXPECT_EQ(bt.errcode(), 9u);
  ASSERT_TRUE(monitor->notify(kRead, *Data::fromHex("0000ff00ff00")));
  ASSERT_TRUE(monitor->notify(kRead, Data(27, 0x01)));
  clock->runUntilIdle();
  Data first, second;
  EXPECT_EQ(onWorker([&] { return bt.read(h, &first, 27, 1000); }), 6);
  EXPECT_EQ(first.hex(), "0000ff00ff00");
  EXPECT_EQ(onWorker([&] { return bt.read(h, &second, 27, 1000); }), 27);
  EXPECT_EQ(second.hex(), Data(27, 0x01).hex());
  EXPECT_EQ(bt.errcode(), 0u);
}

// Status reports reach the registered function unless they begin with 0 or are too long for the
// pipe; after a reset none reaches it.
struct StatusReports {
  std::mutex mutex;
  std::vector<std::string> seen;
  static void record(const Data& packet, void* content) {
    auto* self = static_cast<StatusReports*>(content);
    std::lock_guard lock(self->mutex);
    self->seen.push_back(packet.hex());
  }
  std::vector<std::string> list() {
    std::lock_guard lock(mutex);
    return seen;
  }
};

TEST_F(AccessNfcTransportTest, StatusReportsReachTheRegisteredFunctionByTheirShape) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  StatusReports reports;
  ASSERT_EQ(bt.registerNotifyCallback(h, &StatusReports::record, &reports), 0u);
  const Data longest(27, 0x01), tooLong(28, 0x01);
  for (const Data& report :
       {*Data::fromHex("0001"), *Data::fromHex("0102"), *Data::fromHex("80"), longest, tooLong}) {
    ASSERT_TRUE(monitor->notify(kNotify, report));
    clock->runUntilIdle();
  }
  EXPECT_THAT(reports.list(), ::testing::ElementsAre("0102", "80", longest.hex()));
  ASSERT_EQ(bt.reset(h), 0u);
  ASSERT_TRUE(monitor->notify(kNotify, *Data::fromHex("0103")));
  clock->runUntilIdle();
  EXPECT_THAT(reports.list(), ::testing::ElementsAre("0102", "80", longest.hex()));
  // Status reports are not packets: nothing was buffered for reading.
  Data none;
  EXPECT_EQ(onWorker([&] { return bt.read(h, &none, 27, 300); }), -1);
  EXPECT_EQ(bt.errcode(), 13u);
}

TEST_F(AccessNfcTransportTest, NinthOpenReturnsElevenAndCloseOfUnknownHandleIsNine) {
  std::vector<BluetoothHandle*> handles;
  for (int i = 0; i < 8; ++i) {
    handles.push_back(open());
    ASSERT_NE(handles.back(), nullptr) << i;
  }
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(bt.errcode(), 11u);
  EXPECT_EQ(bt.close(handles[0]), 0u);
  EXPECT_EQ(bt.close(handles[0]), 9u);
  EXPECT_EQ(bt.errcode(), 9u);
  EXPECT_NE(open(), nullptr);
}

TEST_F(AccessNfcTransportTest, SilentReaderFailsTheOpenWithThirteen) {
  monitor->onSetNotify(
      kRead, [](const sim::GattCharacteristic&, bool) { return sim::GattResponse::silence(); });
  bt.setReadChTimeout(2000);
  EXPECT_EQ(open(), nullptr);
  EXPECT_EQ(bt.errcode(), 13u);
}

TEST_F(AccessNfcTransportTest, ValueReportErrorEndsAPendingRead) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  auto handle = std::make_shared<BluetoothHandle>(session);
  // Feed the error straight to a handle, as the session reports it.
  std::atomic<uint32_t> code{99};
  worker->async([&] {
    Data out;
    code = handle->read(&out, 5, platform::DispatchTime::now() + std::chrono::seconds(30));
  });
  clock->runFor(std::chrono::milliseconds(100));
  handle->onCharacteristicChanged(characteristic(kPasori, kRead), Value(Data{}),
                                  std::make_shared<ErrorInfo>(0x200000010));
  ASSERT_TRUE(clock->runUntil([&] { return code.load() != 99; }, std::chrono::seconds(1)));
  EXPECT_EQ(code.load(), 9u);
}

// The reader answers the first write only after its caller has given up; the answer that comes
// late belongs to that write, so the next write still waits for its own.
struct LateAnswerCase {
  const char* name;
  sim::GattResponse secondAnswer;
  int64_t written;
  uint32_t errcode;
  int64_t waitedMs;
  friend void PrintTo(const LateAnswerCase& c, std::ostream* os) { *os << c.name; }
};

class AccessNfcLateAnswerTest : public AccessNfcTransportTest,
                                public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(AccessNfcLateAnswerTest, LateAnswerOfATimedOutWriteDoesNotAnswerTheNextWrite) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  std::atomic<int> writes{0};
  std::vector<std::string> received;
  std::mutex mutex;
  monitor->onWrite(kWrite, [&](const sim::GattCharacteristic&, const Data& data,
                               platform::bluetooth::WriteType) {
    {
      std::lock_guard lock(mutex);
      received.push_back(data.hex());
    }
    if (writes++ == 0)
      return sim::GattResponse::ok(std::chrono::milliseconds(1500));
    return GetParam().secondAnswer;
  });
  Data first(4, 0x11);
  EXPECT_EQ(onWorker([&] { return bt.write(h, &first, 1000); }), -1);
  EXPECT_EQ(bt.errcode(), 13u);
  // The first write's answer arrives now, after its caller gave up.
  clock->runFor(std::chrono::milliseconds(1000));

  Data second(6, 0x22);
  auto start = nowMs();
  EXPECT_EQ(onWorker([&] { return bt.write(h, &second, 1000); }), GetParam().written);
  EXPECT_EQ(bt.errcode(), GetParam().errcode);
  // The write waits for its own answer (its delay plus the radio's), never past its deadline.
  EXPECT_GE(nowMs() - start, GetParam().waitedMs);
  EXPECT_LE(nowMs() - start, 1000);
  std::lock_guard lock(mutex);
  EXPECT_THAT(received, ::testing::ElementsAre(first.hex(), second.hex()));
}

INSTANTIATE_TEST_SUITE_P(
    SecondAnswer,
    AccessNfcLateAnswerTest,
    ::testing::Values(LateAnswerCase{"Silent", sim::GattResponse::silence(), -1, 13u, 1000},
                      LateAnswerCase{"Refused",
                                     sim::GattResponse::att(ATTError::WriteNotPermitted,
                                                            std::chrono::milliseconds(200)),
                                     -1, 9u, 200},
                      LateAnswerCase{"Acknowledged",
                                     sim::GattResponse::ok(std::chrono::milliseconds(300)), 6, 0u,
                                     300}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing the receive side forgets an error waiting there too, so the next packet is read by
// the next read and the reads stay in step with the packets.
TEST_F(AccessNfcTransportTest, ClearedReceiveSideForgetsAWaitingErrorAndStaysInStep) {
  auto* h = open();
  ASSERT_NE(h, nullptr);
  // The error arrives while no read waits, as the session reports it.
  h->onCharacteristicChanged(characteristic(kPasori, kRead), Value(Data{}),
                             std::make_shared<ErrorInfo>(0x200000010));
  ASSERT_EQ(bt.clearReceiveBuffer(h), 0u);
  std::vector<std::string> read;
  for (const char* hex : {"0102", "0304"}) {
    ASSERT_TRUE(monitor->notify(kRead, *Data::fromHex(hex)));
    clock->runUntilIdle();
    Data out;
    EXPECT_EQ(onWorker([&] { return bt.read(h, &out, 27, 1000); }), 2) << hex;
    read.push_back(out.hex());
  }
  EXPECT_THAT(read, ::testing::ElementsAre("0102", "0304"));
}

}  // namespace
}  // namespace velmo::testing::session
