// The device access object of a device behind the NFC reader, driven through its public
// interface over the simulated reader in virtual time: connection and card identification, the
// proprietary link over the card's mailbox blocks, and the failures that end a connection.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "access/ZKMBleDevice.h"
#include "access/ZKMOnDeviceStateChangeCallback.h"
#include "api/ErrorInfo.h"
#include "api/ZKMSettingKeys.h"
#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpDevice.h"
#include "manager/MBRTDeviceCreator.h"
#include "nfc/ZKMBlePaSoRiDevice.h"
#include "nfc/ZKMPaSoRiDevice.h"
#include "tests/MemoryMapTestSupport.h"
#include "tests/NfcTestSupport.h"

namespace velmo::testing::nfc {
namespace {

class Recorder : public ZKMOnDeviceStateChangeCallback, public ZKMOnReceiveJlCommandCallback {
 public:
  void onDeviceStateChange(int64_t oldState,
                           int64_t newState,
                           int64_t,
                           const std::shared_ptr<ErrorInfo>& err) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
    lastError = err ? err->errorCode() : -1;
  }
  void onReceiveResponseCommand(const std::shared_ptr<ZKMJLCommand>& command,
                                const std::shared_ptr<ErrorInfo>& status) override {
    std::lock_guard lock(mutex);
    replies.push_back(command->resCommandPacketData ? command->resCommandPacketData->hex() : "");
    replyCodes.push_back(status->errorCode());
  }
  std::vector<std::string> stateList() {
    std::lock_guard lock(mutex);
    return states;
  }
  int64_t error() {
    std::lock_guard lock(mutex);
    return lastError;
  }
  size_t replyCount() {
    std::lock_guard lock(mutex);
    return replies.size();
  }

  std::mutex mutex;
  std::vector<std::string> states;
  int64_t lastError = -1;
  std::vector<std::string> replies;
  std::vector<int64_t> replyCodes;
};

const Data kReply = *Data::fromHex("0680000000ff");

class NfcPaSoRiDeviceTest : public NfcFixture {
 protected:
  void SetUp() override {
    NfcFixture::SetUp();
    MBRTDeviceCreator::registerDeviceDrivers();
    reader->setMailbox(
        0x0009, [](const Data&) { return std::optional<Data>(kReply); },
        std::chrono::milliseconds(50));
    device = ZKMPaSoRiDevice::initWithBleDriver(session);
    recorder = std::make_shared<Recorder>();
    device->setOnDeviceStateChangeCallback(recorder);
    device->getJlpApi()->setOnReceiveJlCommandCallback(recorder);
  }
  void TearDown() override {
    device.reset();
    NfcFixture::TearDown();
  }

  bool runUntilState(int64_t state, std::chrono::seconds limit = std::chrono::seconds(120)) {
    return clock->runUntil([&] { return device->getDeviceState() == state; }, limit) &&
           clock->runUntil(
               [&] {
                 auto s = recorder->stateList();
                 return !s.empty() && s.back().ends_with("->" + std::to_string(state));
               },
               limit);
  }

  void connect() {
    ASSERT_EQ(device->connect(0, 0, 30)->errorCode(), 0x200000000);
    ASSERT_TRUE(runUntilState(3));
  }

  std::shared_ptr<ZKMJLCommand> command(const std::string& hex) {
    auto c = std::make_shared<ZKMJLCommand>(5.0, 3);
    c->reqCommandPacketData = *Data::fromHex(hex);
    return c;
  }

  std::shared_ptr<ZKMPaSoRiDevice> device;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(NfcPaSoRiDeviceTest, FactoryMakesTheReaderObjectForThePaSoRiName) {
  testsupport::LogRecorder log;
  auto made = onWorker([&] { return ZKMBleDevice::createZKMBleDevice(session); });
  EXPECT_NE(std::dynamic_pointer_cast<ZKMPaSoRiDevice>(made), nullptr);
  EXPECT_TRUE(log.contains("new ZKMBleDevice(" + session->getUUID() + ")"));
  EXPECT_EQ(made->getStpApi(), nullptr);
  EXPECT_EQ(made->getJlpApi()->getMaxCommandSize(), 190);
}

TEST_F(NfcPaSoRiDeviceTest, IdentifiesTheDeviceFromItsBlockAndExchangesACommand) {
  EXPECT_EQ(device->getDeviceState(), 1);
  connect();
  EXPECT_EQ(recorder->stateList(), (std::vector<std::string>{"1->2", "2->3"}));
  // A second connect is not taken while connected.
  EXPECT_EQ(device->connect(0, 0, 30)->errorCode(), 0x10000000C);

  // A 35-byte request goes out as three blocks B0-B2.
  std::string request = "23";
  for (int i = 1; i < 35; ++i)
    request += "11";
  EXPECT_EQ(device->getJlpApi()->sendJlCommand(command(request))->errorCode(), 0x100000000);
  ASSERT_TRUE(
      clock->runUntil([&] { return recorder->replyCount() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(recorder->replies[0], kReply.hex());
  EXPECT_EQ(recorder->replyCodes[0], 0x100000000);
  bool sawWrite = false;
  for (const auto& c : reader->cardCommands()) {
    if (c[0] != 0x08)
      continue;
    sawWrite = true;
    EXPECT_EQ(c[12], 3);  // blocks
    EXPECT_EQ(c.slice(13, 6)->hex(), "80b080b180b2");
    EXPECT_EQ(c.slice(19 + 35, 13)->hex(), std::string(26, '0'));
  }
  EXPECT_TRUE(sawWrite);

  EXPECT_EQ(device->connectCancel(nullptr)->errorCode() & 0xFFFFFFFF, 0);
  ASSERT_TRUE(runUntilState(1));
  EXPECT_EQ(recorder->stateList(), (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
}

TEST_F(NfcPaSoRiDeviceTest, ReaderErrorsWhileOpeningAreRetriedFiveTimesThenCancel) {
  reader->setCommandType3(false);
  ASSERT_EQ(device->connect(0, 0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(1));
  EXPECT_EQ(recorder->error(), 0x10000000E);
  // Each open asks for the command type twice (the idle probe, then the check).
  int asked = 0;
  for (const auto& c : reader->commands())
    asked += c.slice(0, 2)->hex() == "d628" ? 1 : 0;
  EXPECT_EQ(asked, 2 * 6);
  EXPECT_EQ(recorder->stateList(), (std::vector<std::string>{"1->2", "2->4", "4->1"}));
}

TEST_F(NfcPaSoRiDeviceTest, LongestRequestFillsTwelveBlocksAndAFullReplyIsTaken) {
  Data full(192, 0x5A);
  full[0] = 0xC0;
  reader->setMailbox(
      0x0009, [full](const Data&) { return std::optional<Data>(full); },
      std::chrono::milliseconds(20));
  connect();
  std::string request = "be";
  for (int i = 1; i < 190; ++i)
    request += "22";
  device->getJlpApi()->sendJlCommand(command(request));
  ASSERT_TRUE(
      clock->runUntil([&] { return recorder->replyCount() == 1; }, std::chrono::seconds(10)));
  EXPECT_EQ(recorder->replies[0], full.hex());
  auto commands = reader->cardCommands();
  auto write = std::find_if(commands.begin(), commands.end(), [](auto& c) { return c[0] == 0x08; });
  ASSERT_NE(write, commands.end());
  EXPECT_EQ((*write)[12], 12);
}

TEST_F(NfcPaSoRiDeviceTest, CardFoundByItsIdmOnTheSecondSystemCode) {
  auto card = deviceCard();
  card.systemCode = 0xFEE1;
  card.idm = *Data::fromHex("01020304aabbccdd");
  reader->insertCard(card);
  connect();
  auto polls = 0;
  for (const auto& c : reader->cardCommands())
    polls += c[0] == 0x00 ? 1 : 0;
  EXPECT_EQ(polls, 2);  // 88B4 first, then FEE1
}

TEST_F(NfcPaSoRiDeviceTest, WrongCardIsNotTakenAndTheSearchEndsAtItsLimit) {
  reader->insertCard(deviceCard(*Data::fromHex("0000")));
  platform::Dictionary p;
  p.set(ZKMSettingKeys::NFC_POLLING_TIMEOUT_MSEC(), platform::Value(3000));
  EXPECT_EQ(device->setDeviceParameter(p)->errorCode(), 0x100000000);
  auto start = nowMs();
  ASSERT_EQ(device->connect(0, 0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(2));
  // Parameters are taken only while disconnected.
  EXPECT_EQ(device->setDeviceParameter(p)->errorCode(), 0x10000000C);
  ASSERT_TRUE(runUntilState(1));
  EXPECT_EQ(recorder->error(), 0x10000000F);
  EXPECT_GE(nowMs() - start, 3000);
  EXPECT_LE(nowMs() - start, 3000 + 5000);
  EXPECT_EQ(recorder->stateList(), (std::vector<std::string>{"1->2", "2->4", "4->1"}));
}

TEST_F(NfcPaSoRiDeviceTest, CardRemovedMidReadEndsTheConnectionAfterTheAttempts) {
  connect();
  // The device never answers, and the card leaves after the request and one read.
  reader->setMailbox(0x0009, [](const Data&) { return std::optional<Data>(); }, {});
  reader->removeCardAfter(2);
  auto start = nowMs();
  device->getJlpApi()->sendJlCommand(command("0801000000000009"));
  ASSERT_TRUE(runUntilState(1, std::chrono::seconds(120)));
  EXPECT_EQ(recorder->error(), 0x10000000A);
  EXPECT_EQ(recorder->replyCount(), 0u);
  // Three attempts of 5 s, each allowed to finish the exchange it is in.
  EXPECT_GE(nowMs() - start, 15000);
  EXPECT_LE(nowMs() - start, 15000 + 3 * 3000 + 5000);
}

TEST_F(NfcPaSoRiDeviceTest, RequestTooLongForTheMailboxIsNeverAnsweredWithTheLastReply) {
  connect();
  device->getJlpApi()->sendJlCommand(command("0801000000000009"));
  ASSERT_TRUE(
      clock->runUntil([&] { return recorder->replyCount() == 1; }, std::chrono::seconds(10)));
  ASSERT_EQ(recorder->replies[0], kReply.hex());

  // 191 bytes do not fit the request blocks: nothing is written, and the answer to the first
  // request that still lies in the blocks must not be taken for an answer to this one.
  std::string request = "bf";
  for (int i = 1; i < 191; ++i)
    request += "33";
  device->getJlpApi()->sendJlCommand(command(request));
  ASSERT_TRUE(runUntilState(1, std::chrono::seconds(120)));
  EXPECT_EQ(recorder->error(), 0x10000000A);
  EXPECT_EQ(recorder->replies, (std::vector<std::string>{kReply.hex()}));
  int writes = 0;
  for (const auto& c : reader->cardCommands())
    writes += c[0] == 0x08 ? 1 : 0;
  EXPECT_EQ(writes, 1);
}

TEST_F(NfcPaSoRiDeviceTest, CommandsWaitingWhenTheLinkIsLostAreNotSentOnTheNextConnection) {
  reader->setMailbox(
      0x0009, [](const Data&) { return std::optional<Data>(kReply); }, std::chrono::seconds(3));
  connect();
  device->getJlpApi()->sendJlCommand(command("0801000000000009"));
  device->getJlpApi()->sendJlCommand(command("0802aaaaaaaaaaaa"));
  clock->runFor(std::chrono::seconds(1));
  // The reader goes out of range while the first command waits for its answer.
  radio->removeDevice(reader->identifier());
  ASSERT_TRUE(runUntilState(1));
  EXPECT_EQ(recorder->error(), 0x200000006);
  EXPECT_EQ(device->getJlpApi()->getJlCommandState(), 0);

  radio->addDevice(reader);
  radio->markKnown(reader->identifier());
  reader->setMailbox(
      0x0009, [](const Data&) { return std::optional<Data>(kReply); },
      std::chrono::milliseconds(50));
  const size_t before = reader->cardCommands().size();
  connect();
  device->getJlpApi()->sendJlCommand(command("0803bbbbbbbbbbbb"));
  ASSERT_TRUE(
      clock->runUntil([&] { return recorder->replyCount() == 1; }, std::chrono::seconds(10)));
  clock->runFor(std::chrono::seconds(10));
  // Only the new connection's command reaches the device, and only it is answered.
  std::vector<std::string> written;
  auto commands = reader->cardCommands();
  for (size_t k = before; k < commands.size(); ++k)
    if (commands[k][0] == 0x08)
      written.push_back(commands[k].slice(15, 8)->hex());
  EXPECT_EQ(written, (std::vector<std::string>{"0803bbbbbbbbbbbb"}));
  EXPECT_EQ(recorder->replies, (std::vector<std::string>{kReply.hex()}));
  EXPECT_EQ(recorder->replyCodes, (std::vector<int64_t>{0x100000000}));
}

TEST_F(NfcPaSoRiDeviceTest, TwoReadersAtOnceEachAnswerTheirOwnCommands) {
  auto second = std::make_shared<sim::NfcReader>(
      "PaSoRi", readerUuids(), *platform::UUID::fromString("5E0F3C2A-1D0E-4F5A-9B8C-7D6E5F4A3B2C"));
  auto card = deviceCard();
  card.idm = *Data::fromHex("1111111111111111");
  second->insertCard(card);
  const Data secondReply = *Data::fromHex("0680000000ee");
  second->setMailbox(
      0x0009, [secondReply](const Data&) { return std::optional<Data>(secondReply); },
      std::chrono::milliseconds(70));
  radio->addDevice(second);
  radio->markKnown(second->identifier());
  clock->runUntilIdle();
  auto found = manager->getBleCentral()->getRetrieve({second->identifier()});
  ASSERT_EQ(found.size(), 1u);
  auto secondSession = BLEDeviceSession::create(found.front(), std::string("PaSoRi"), -50);
  auto secondDevice = ZKMPaSoRiDevice::initWithBleDriver(secondSession);
  auto secondRecorder = std::make_shared<Recorder>();
  secondDevice->setOnDeviceStateChangeCallback(secondRecorder);
  secondDevice->getJlpApi()->setOnReceiveJlCommandCallback(secondRecorder);

  ASSERT_EQ(device->connect(0, 0, 30)->errorCode(), 0x200000000);
  ASSERT_EQ(secondDevice->connect(0, 0, 30)->errorCode(), 0x200000000);
  ASSERT_TRUE(runUntilState(3));
  ASSERT_TRUE(clock->runUntil([&] { return secondDevice->getDeviceState() == 3; },
                              std::chrono::seconds(120)));
  for (int i = 0; i < 3; ++i) {
    device->getJlpApi()->sendJlCommand(command("0801000000000009"));
    secondDevice->getJlpApi()->sendJlCommand(command("0801000000000009"));
  }
  ASSERT_TRUE(clock->runUntil(
      [&] { return recorder->replyCount() == 3 && secondRecorder->replyCount() == 3; },
      std::chrono::seconds(60)));
  EXPECT_EQ(recorder->replies, std::vector<std::string>(3, kReply.hex()));
  EXPECT_EQ(secondRecorder->replies, std::vector<std::string>(3, secondReply.hex()));

  device->connectCancel(nullptr);
  secondDevice->connectCancel(nullptr);
  ASSERT_TRUE(runUntilState(1));
  ASSERT_TRUE(clock->runUntil([&] { return secondDevice->getDeviceState() == 1; },
                              std::chrono::seconds(120)));
  EXPECT_EQ(secondRecorder->stateList(),
            (std::vector<std::string>{"1->2", "2->3", "3->4", "4->1"}));
}

TEST_F(NfcPaSoRiDeviceTest, SilentReaderEndsTheConnectionAndAccessEndIsTriedOnce) {
  connect();
  reader->setSilent(true);
  auto start = nowMs();
  device->getJlpApi()->sendJlCommand(command(ZKMJLCommand::createAccessEnd(true)->hex()));
  ASSERT_TRUE(runUntilState(1, std::chrono::seconds(120)));
  EXPECT_EQ(recorder->error(), 0x10000000A);
  // One attempt of 5 s, then the exchange in flight ends (host limit and abort).
  EXPECT_GE(nowMs() - start, 5000);
  EXPECT_LE(nowMs() - start, 5000 + 8000 + 6500 + 5000);
}

}  // namespace
}  // namespace velmo::testing::nfc
