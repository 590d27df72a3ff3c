// The library's frame code against the simulated link device, which reads and writes the same
// formats with code of its own: requests built and cut here are understood there, and its answers
// join and check here, faults included.
#include <gtest/gtest.h>

#include "link/ZKMJLCommand.h"
#include "link/ZKMJlpFrames.h"
#include "link/ZKMSysCommand.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/testsupport/RadioTestSupport.h"
#include "util/CRC.h"

namespace velmo {
namespace {

using platform::Data;
using sim::JorvelLinkDevice;
using namespace platform::bluetooth;
namespace L = sim::link;
using Bytes = std::optional<Data>;

class JlFrameAgainstDeviceTest : public sim::testing::RadioTest {
 protected:
  void connect(JorvelLinkDevice::Configuration config = {}) {
    highReliability = config.highReliability;
    device = JorvelLinkDevice::create(config);
    radio->addDevice(device);
    r = connectedCentral();
    ASSERT_TRUE(r->contains(" ready"));
    for (const auto& uuid : comIn())
      r->peripheral->setNotifyValue(true, r->characteristic(uuid));
    r->peripheral->setNotifyValue(true, r->characteristic(L::kSystemCom));
    clock->runUntilIdle();
  }
  std::vector<BluetoothUUID> comOut() const {
    if (highReliability)
      return {L::kComOut[0], L::kComOutHighReliability};
    return {L::kComOut.begin(), L::kComOut.end()};
  }
  std::vector<BluetoothUUID> comIn() const {
    if (highReliability)
      return {L::kComIn[0], L::kComInHighReliability};
    return {L::kComIn.begin(), L::kComIn.end()};
  }

  // Sends the command's request as the link does and gathers what arrives on COM IN.
  void send(ZKMJLCommand& command) {
    auto frame =
        ZKMJlpFrames::addCRC32ForHighRellabilty(command.getReqCommandPacketData(), highReliability);
    auto blocks = ZKMJlpFrames::splitIntoBlocks(frame, 16, comOut().size());
    first = r->events().size();
    for (size_t i = 0; i < blocks.size(); ++i)
      r->peripheral->writeValue(blocks[i], r->characteristic(comOut()[i]), WriteType::WithResponse);
    clock->runUntilIdle();
  }
  // The latest value of each COM IN characteristic since the last send (nullopt: none).
  std::vector<Bytes> received() const {
    std::vector<Bytes> out;
    auto events = r->events();
    for (const auto& uuid : comIn()) {
      Bytes value;
      std::string key = " value " + uuid.UUIDString() + " ";
      for (size_t i = first; i < events.size(); ++i)
        if (auto at = events[i].find(key); at != std::string::npos)
          value = Data::fromHex(events[i].substr(at + key.size()));
      out.push_back(value);
    }
    return out;
  }
  std::vector<Data> packets() const {
    std::vector<Data> out;
    auto events = r->events();
    std::string key = " value " + L::kComIn[0].UUIDString() + " ";
    for (size_t i = first; i < events.size(); ++i)
      if (auto at = events[i].find(key); at != std::string::npos)
        out.push_back(*Data::fromHex(events[i].substr(at + key.size())));
    return out;
  }
  Data sys(const Data& request) {
    first = r->events().size();
    r->peripheral->writeValue(request, r->characteristic(L::kSystemCom), WriteType::WithResponse);
    clock->runUntilIdle();
    std::string key = " value " + L::kSystemCom.UUIDString() + " ";
    Data last;
    for (const auto& e : r->events())
      if (auto at = e.find(key); at != std::string::npos)
        last = *Data::fromHex(e.substr(at + key.size()));
    return last;
  }

  std::shared_ptr<JorvelLinkDevice> device;
  std::shared_ptr<sim::testing::Recorder> r;
  bool highReliability = false;
  size_t first = 0;
};

ZKMJLCommand readCommand(uint32_t address, uint8_t size) {
  ZKMJLCommand command(5, 3);
  Data addr;
  addr.appendUInt(address, 3, false);
  command.reqCommandPacketData =
      ZKMJLCommand::createSingleAccess(addr, std::nullopt, Data{size}, true);
  return command;
}

TEST_F(JlFrameAgainstDeviceTest, ReadAndWriteRoundTrip) {
  connect();
  Data payload;
  for (int i = 0; i < 40; ++i)
    payload.append(static_cast<uint8_t>(0xA0 + i));
  ZKMJLCommand write(5, 3);
  write.reqCommandPacketData = ZKMJLCommand::createSingleAccess(
      Data{0x00, 0x03, 0x00}, payload, Data{static_cast<uint8_t>(payload.size())}, false);
  send(write);
  EXPECT_EQ(device->jlRequests().back(), write.getReqCommandPacketData());
  EXPECT_TRUE(ZKMJlpFrames::joinJLCommand(write, received(), false)->isSuccess());
  EXPECT_EQ(write.getResultCodeFromResCommandPacketData(), Data{0x00});

  auto read = readCommand(0x300, 40);
  send(read);
  auto blocks = received();
  EXPECT_EQ(ZKMJlpFrames::getShouldReadBlockNum(blocks[0], 4), 3);
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(read, blocks, false)->errorCode(),
            ZKMJLCommand::RESPONSE_ACCEPTED);
  EXPECT_EQ(read.getDataFromResCommandPacketData(), payload);
}

TEST_F(JlFrameAgainstDeviceTest, DroppedBlockRecoversByReRead) {
  connect();
  device->writeMemory(0x260, *Data::fromHex("101112131415161718191A1B1C1D1E1F"));
  device->addBlockFault({JorvelLinkDevice::BlockFault::Kind::Drop, 1, {}});
  auto read = readCommand(0x260, 16);
  send(read);
  auto blocks = received();
  ASSERT_FALSE(blocks[1]);
  EXPECT_FALSE(ZKMJlpFrames::isCompletedResponse(blocks, 2));
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(read, blocks, false)->errorCode(),
            ZKMJLCommand::RESPONSE_LENGTH_ERROR);
  r->peripheral->readValueForCharacteristic(r->characteristic(L::kComIn[1]));
  clock->runUntilIdle();
  blocks = received();
  EXPECT_TRUE(ZKMJlpFrames::isCompletedResponse(blocks, 2));
  EXPECT_TRUE(ZKMJlpFrames::joinJLCommand(read, blocks, false)->isSuccess());
  EXPECT_EQ(
      read.getResCommandPacketData(),
      Data::fromHex("18 81 00 02 60 10 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 00 EB"));
}

TEST_F(JlFrameAgainstDeviceTest, SpoiltAnswersAreCaught) {
  connect();
  auto read = readCommand(0x260, 16);
  device->addBlockFault({JorvelLinkDevice::BlockFault::Kind::Corrupt, 0, {}});
  send(read);
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(read, received(), false)->errorCode(),
            ZKMJLCommand::RESPONSE_BCC_ERROR);
  device->spoilCheckByte();
  send(read);
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(read, received(), false)->errorCode(),
            ZKMJLCommand::RESPONSE_BCC_ERROR);
  send(read);  // sent again: the knobs are used up
  EXPECT_TRUE(ZKMJlpFrames::joinJLCommand(read, received(), false)->isSuccess());
}

TEST_F(JlFrameAgainstDeviceTest, HighReliabilityEnvelope) {
  connect(JorvelLinkDevice::Configuration{.blockChannels = 1, .highReliability = true});
  EXPECT_EQ(ZKMJlpFrames::maxCommandSize(16, comOut().size(), true), 26);
  ZKMJLCommand start(5, 3);
  start.reqCommandPacketData = ZKMJLCommand::createAccessStart(true);
  send(start);
  EXPECT_EQ(device->jlRequests().back(), Data::fromHex("08 00 00 00 00 10 00 18"));
  EXPECT_TRUE(ZKMJlpFrames::joinJLCommand(start, received(), true)->isSuccess());
  device->spoilCrc32();
  send(start);
  EXPECT_EQ(ZKMJlpFrames::joinJLCommand(start, received(), true)->errorCode(),
            ZKMJLCommand::RESPONSE_CRC32_ERROR);
}

TEST_F(JlFrameAgainstDeviceTest, ExtendedReadJoinsWhole) {
  connect();
  Data memory;
  for (int i = 0; i < 300; ++i)
    memory.append(static_cast<uint8_t>(i * 7));
  device->writeMemory(0x1000, memory);
  ZKMJLCommand read(5, 3);
  read.reqCommandPacketData = ZKMJLCommand::createSingleAccessEx(Data{0x00, 0x00, 0x10, 0x00},
                                                                 Data{0x00, 0x00, 0x01, 0x2C});
  send(read);
  auto list = packets();
  ASSERT_GT(list.size(), 1u);
  EXPECT_TRUE(ZKMJlpFrames::isJlExLastPacket(list.back()));
  EXPECT_FALSE(ZKMJlpFrames::isJlExLastPacket(list.front()));
  EXPECT_TRUE(ZKMJlpFrames::joinJlExCommand(read, list)->isSuccess());
  EXPECT_EQ(read.getDataFromResCommandPacketData(), memory);

  device->spoilExtendedChecksum();
  send(read);
  EXPECT_EQ(ZKMJlpFrames::joinJlExCommand(read, packets())->errorCode(),
            ZKMJLCommand::EX_RESPONSE_CHECKSUM_ERROR);
}

TEST_F(JlFrameAgainstDeviceTest, ValueSeriesClosedByCrc) {
  connect();
  EXPECT_TRUE([&] {
    ZKMSysCommand c(10, 3);
    c.reqSysCommandPacketData = ZKMSysCommand::createAccessStartBleValue();
    c.resSysCommandPacketData = sys(*c.reqSysCommandPacketData);
    return c.getResErrorInfo()->isSuccess();
  }());
  Data series;
  for (auto [id, data] : {std::pair<uint8_t, Data>{0x80, Data{0x01, 0x02}},
                          std::pair<uint8_t, Data>{0x81, Data{0x03}},
                          std::pair<uint8_t, Data>{0x82, Data{0x04, 0x05, 0x06}}}) {
    ZKMSysCommand set(10, 3);
    set.reqSysCommandPacketData = ZKMSysCommand::createSetBleValue(id, data);
    set.resSysCommandPacketData = sys(*set.reqSysCommandPacketData);
    EXPECT_TRUE(set.getResErrorInfo()->isSuccess());
    series.append(*set.getReqWriteData());
  }
  ZKMSysCommand get(10, 3);
  get.reqSysCommandPacketData = ZKMSysCommand::createGetBleValue(0x99);
  get.resSysCommandPacketData = sys(*get.reqSysCommandPacketData);
  EXPECT_EQ(get.getResErrorInfo()->errorCode(), ZKMSysCommand::SYS_RESULT_ILLEGAL_PARAMETER_ID);

  ZKMSysCommand end(10, 3);
  end.reqSysCommandPacketData = ZKMSysCommand::createAccessEndBleValue(0x80, 0x82);
  end.resSysCommandPacketData = sys(*end.reqSysCommandPacketData);
  EXPECT_TRUE(end.getResErrorInfo()->isSuccess());
  EXPECT_TRUE(end.verifyCRC(CRC::calcCRC16_CCITT(series))->isSuccess());
}

}  // namespace
}  // namespace velmo
