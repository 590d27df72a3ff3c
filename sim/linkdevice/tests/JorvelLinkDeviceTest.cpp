#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkFrames.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace {

namespace L = sim::link;
using Config = JorvelLinkDevice::Configuration;
using Fault = JorvelLinkDevice::BlockFault;

class LinkDeviceTest : public RadioTest {
 public:
  void connect(Config config = {}) {
    device = JorvelLinkDevice::create(config);
    radio->addDevice(device);
    r = connectedCentral();
    ASSERT_TRUE(r->contains(" ready"));
    for (const auto& s :
         r->peripheral->services().value_or(std::vector<std::shared_ptr<Service>>{}))
      for (const auto& c :
           s->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{}))
        if (c->properties() & CharacteristicProperty::Notify)
          r->peripheral->setNotifyValue(true, c);
    clock->runUntilIdle();
  }

  void write(const BluetoothUUID& uuid, const Data& value) {
    r->peripheral->writeValue(value, r->characteristic(uuid), WriteType::WithResponse);
  }
  // Writes a request cut into 16-byte blocks on COM OUT 1, 2, ... and lets the device answer.
  void request(const Data& frame,
               const std::vector<BluetoothUUID>& out = {L::kComOut.begin(), L::kComOut.end()}) {
    for (size_t i = 0; i * 16 < frame.size(); ++i)
      write(out[i], *frame.slice(i * 16, std::min<size_t>(16, frame.size() - i * 16)));
    clock->runUntilIdle();
  }
  void read(const BluetoothUUID& uuid) {
    r->peripheral->readValueForCharacteristic(r->characteristic(uuid));
    clock->runUntilIdle();
  }
  // The values (notifications and reads) of one characteristic so far, as hex, with their times.
  std::vector<std::string> values(const BluetoothUUID& uuid, bool withTime = false) const {
    std::vector<std::string> out;
    std::string key = " value " + uuid.UUIDString() + " ";
    for (const auto& e : r->events()) {
      auto at = e.find(key);
      if (at != std::string::npos)
        out.push_back(withTime ? e.substr(0, at) + " " + e.substr(at + key.size())
                               : e.substr(at + key.size()));
    }
    return out;
  }
  void settle() { clock->runUntilIdle(); }
  std::string last(const BluetoothUUID& uuid) const {
    auto v = values(uuid);
    return v.empty() ? "" : v.back();
  }

  std::shared_ptr<JorvelLinkDevice> device;
  std::shared_ptr<Recorder> r;
};

TEST_F(LinkDeviceTest, OffersTheLinkServiceAndAdvertisesIt) {
  connect();
  auto services = r->peripheral->services();
  ASSERT_TRUE(services);
  EXPECT_EQ(services->front()->uuid(), L::kService);
  EXPECT_EQ(services->front()->characteristics()->size(),
            11u);  // system, 4 out, 4 in, timer, stream
  EXPECT_EQ(r->characteristic(L::kComOut[0])->properties(), CharacteristicProperty::Write);
  EXPECT_EQ(r->characteristic(L::kComIn[3])->properties(),
            CharacteristicProperty::Read | CharacteristicProperty::Notify);
  EXPECT_FALSE(r->characteristic(L::kComInHighReliability));
  EXPECT_EQ(device->advertising().manufacturerData, hex("FFFF"));

  auto both = JorvelLinkDevice::create(Config{.serviceForm = Config::ServiceForm::Both}, "Both");
  EXPECT_EQ(both->advertising().serviceUUIDs, (std::vector{L::kService, L::kServiceShort}));
  auto hr = JorvelLinkDevice::create(Config{.highReliability = true}, "HR");
  EXPECT_TRUE(hr->database().characteristic(L::kComOutHighReliability));
  EXPECT_TRUE(hr->database().characteristic(L::kStreamComHighReliability));
}

TEST_F(LinkDeviceTest, ShortServiceTimerAndStreaming) {
  connect(Config{.serviceForm = Config::ServiceForm::Short});
  EXPECT_EQ(r->peripheral->services()->front()->uuid().UUIDString(), "FFF0");
  write(L::kNotificationTimer, hex("3C00"));
  settle();
  EXPECT_EQ(device->periodicInterval(), 60);
  EXPECT_TRUE(device->notifyTimer());
  EXPECT_TRUE(device->stream(hex("0A0B")));
  settle();
  EXPECT_EQ(last(L::kNotificationTimer), "01");
  EXPECT_EQ(last(L::kStreamCom), "0a0b");
}

TEST_F(LinkDeviceTest, PairingStoresTheHashInASlotAndAKnownHashChecks) {
  connect();
  device->setEncryptionAnswers({0x01});
  write(L::kSystemCom, hex("02"));
  write(L::kSystemCom, hex("02"));
  clock->runUntilIdle();
  EXPECT_THAT(values(L::kSystemCom), ::testing::ElementsAre("8201", "8200"));

  const Data a = hex("A1A2A3A4"), b = hex("B1B2B3B4");
  auto registerHash = [&](const Data& hash) {
    Data req{0x00};
    req.append(hash);
    write(L::kSystemCom, req);
    clock->runUntilIdle();
    return last(L::kSystemCom);
  };
  auto check = [&](const Data& hash) {
    Data req{0x01};
    req.append(hash);
    write(L::kSystemCom, req);
    clock->runUntilIdle();
    return last(L::kSystemCom);
  };
  EXPECT_EQ(check(a), "8101");  // unknown before pairing
  EXPECT_EQ(registerHash(a), "8000");
  EXPECT_EQ(device->userSlots()[0], a);
  EXPECT_EQ(check(a), "8100");
  EXPECT_EQ(check(b), "8101");
  EXPECT_EQ(registerHash(b), "8000");
  EXPECT_EQ(device->userSlots()[1], b);
  EXPECT_EQ(registerHash(a), "8000");  // a known hash keeps its slot
  EXPECT_EQ(device->userSlots()[0], a);
  EXPECT_FALSE(device->userSlots()[2]);

  // With every slot taken, the oldest registration gives way.
  registerHash(hex("C1"));
  registerHash(hex("D1"));
  registerHash(hex("E1"));
  EXPECT_EQ(device->userSlots()[1], hex("E1"));
  EXPECT_EQ(check(b), "8101");
  EXPECT_EQ(check(a), "8100");

  EXPECT_EQ(registerHash(Data{}), "8003");
  device->setRegisterResult(0x04);
  EXPECT_EQ(registerHash(a), "8004");
  device->setAuthenticateResult(0x03);
  EXPECT_EQ(check(a), "8103");
}

TEST_F(LinkDeviceTest, RequestsGatheredByLengthByteAndAnsweredOverComIn) {
  connect();
  device->writeMemory(0x260, hex("101112131415161718191A1B1C1D1E1F"));
  request(hex("08 01 00 02 60 10 00 7B"));
  EXPECT_THAT(values(L::kComIn[0]), ::testing::ElementsAre("18810002601010111213141516171819"));
  EXPECT_THAT(values(L::kComIn[1]), ::testing::ElementsAre("1a1b1c1d1e1f00eb"));

  // A 20-byte write in two blocks; the device waits for the bytes its length byte declares.
  Data data = hex("0102030405060708090A0B0C");
  Data write{0x14, 0x01, 0xC0, 0x01, 0x00, 0x0C};
  write.append(data);
  write = L::closeFrame(write, 0x00);
  ASSERT_EQ(write.size(), 20u);
  this->write(L::kComOut[0], *write.slice(0, 16));
  clock->runUntilIdle();
  EXPECT_EQ(device->jlRequests().size(), 1u);
  this->write(L::kComOut[1], *write.suffix(16));
  clock->runUntilIdle();
  EXPECT_EQ(device->jlRequests().back(), write);
  EXPECT_EQ(device->readMemory(0x100, 12), data);
  EXPECT_EQ(last(L::kComIn[0]), L::closeFrame(hex("08 81 C0 01 00 0C"), 0x00).hex());

  // A 40-byte read answers 48 bytes over COM IN 1 to 3; a read returns each one's last block.
  device->writeMemory(0x400, Data(40, 0x5A));
  request(L::closeFrame(hex("08 01 00 04 00 28"), 0x00));
  Data joined;
  for (int i = 0; i < 3; ++i)
    joined.append(*Data::fromHex(last(L::kComIn[i])));
  Data expected{0x30, 0x81, 0x00, 0x04, 0x00, 0x28};
  expected.append(Data(40, 0x5A));
  EXPECT_EQ(joined, L::closeFrame(expected, 0x00));
  read(L::kComIn[2]);
  EXPECT_EQ(last(L::kComIn[2]), joined.suffix(32)->hex());

  // A request whose check byte is wrong is not answered.
  size_t before = values(L::kComIn[0]).size();
  request(hex("08 00 00 00 00 10 00 19"));
  EXPECT_EQ(device->rejectedRequests(), 1);
  EXPECT_EQ(values(L::kComIn[0]).size(), before);
}

TEST_F(LinkDeviceTest, CommandKindsAndTheUseCheck) {
  connect();
  struct Case {
    const char* request;
    const char* answer;
  } cases[] = {
      {"08 00 00 00 00 10 00 18", "0880000000100098"},
      {"08 01 12 34 56 00 00 79", "088112345600e71e"},
      {"08 0F 00 00 00 00 00 07", "088f000000000087"},
      {"08 0F FF FF FF 01 00 F9", "088f000000010086"},
      {"0E 30 00 00 00 00 01 02 03 04 05 06 00 39", "08b00000000000b8"},
      {"08 22 00 00 00 00 00 2A", "08a20000000001ab"},
  };
  for (const auto& c : cases) {
    request(hex(c.request));
    EXPECT_EQ(last(L::kComIn[0]), c.answer) << c.request;
  }
  device->setUseCheckResult(0x00);
  request(L::closeFrame(hex("08 01 0A BC DE 00"), 0x00));
  EXPECT_EQ(last(L::kComIn[0]).substr(0, 14), "08810abcde0000");
}

TEST_F(LinkDeviceTest, ExtendedReadArrivesAsPackets) {
  connect();
  Data memory;
  for (int i = 0; i < 0x20; ++i)
    memory.append(static_cast<uint8_t>(i));
  device->writeMemory(0x12345, memory);
  request(L::closeFrame(hex("0C 03 00 01 23 45 00 00 00 20"), 0x00));
  auto packets = values(L::kComIn[0]);
  ASSERT_EQ(packets.size(), 7u);  // 47 bytes in payloads of 7
  Data frame;
  for (size_t n = 0; n < packets.size(); ++n) {
    Data p = *Data::fromHex(packets[n]);
    EXPECT_EQ(p.slice(0, 2), hex("FE01"));
    EXPECT_EQ(p[4], n + 1 == packets.size() ? 0x20 : 0x00);
    EXPECT_EQ(p.readUInt16BE(5), n);
    uint32_t sum = 0;
    for (size_t i = 0; i + 2 < p.size(); ++i)
      sum += p[i];
    EXPECT_EQ(p.readUInt16BE(p.size() - 2), sum);
    frame.append(*p.slice(7, p.size() - 9));
  }
  Data expected;
  expected.appendUInt32BE(0x20 + 15);
  expected.append(hex("83 00 01 23 45 00 00 00 20"));
  expected.append(memory);
  EXPECT_EQ(frame, L::closeFrame(expected, 0x00));
}

TEST_F(LinkDeviceTest, BleValueSeriesWithCrc) {
  connect();
  auto send = [&](const char* frame) {
    Data d = hex(frame);
    if (d[0] != 0x34)
      d.resize(20);
    write(L::kSystemCom, d);
    clock->runUntilIdle();
    return last(L::kSystemCom);
  };
  EXPECT_EQ(send("33 42"), "b3194200");  // no access start yet
  EXPECT_EQ(send("30"), "b0000000");
  EXPECT_EQ(send("33 42"),
            "b30042"
            "02012c");
  EXPECT_EQ(send("33 41"), "b300411000112233445566778899aabbccddeeff");
  EXPECT_EQ(send("33 50"), "b3035000");
  EXPECT_EQ(send("34 80 02 01 02"), "b4008000");
  EXPECT_EQ(send("34 81 01 03"), "b4008100");
  EXPECT_EQ(send("34 90 01 09"), "b4009000");  // outside the CRC range
  uint16_t crc = L::crc16CcittFalse(hex("010203"));
  Data answer{0xB1, 0x00};
  answer.appendUInt16LE(crc);
  EXPECT_EQ(send("31 01 80 82"), answer.hex());
  EXPECT_EQ(device->bleValue(0x80), hex("0102"));
  EXPECT_EQ(send("31"), "b1190000");
  EXPECT_EQ(L::crc16CcittFalse(Data::fromString("123456789")), 0x29B1);
}

// A system command as the identity reader writes it: 20 bytes, zero-filled.
std::string writeSystemCommand(LinkDeviceTest& t, const char* frame) {
  Data d = hex(frame);
  d.resize(20);
  t.write(L::kSystemCom, d);
  t.settle();
  return t.last(L::kSystemCom);
}

TEST_F(LinkDeviceTest, OptionServiceAndIdentityValuesInFullFrames) {
  connect(Config{.optionService = true});
  std::vector<std::string> services;
  for (const auto& s : r->peripheral->services().value_or(std::vector<std::shared_ptr<Service>>{}))
    services.push_back(s->uuid().UUIDString());
  EXPECT_THAT(services, ::testing::ElementsAre(L::kService.UUIDString(),
                                               L::kOptionService.UUIDString(), "180A"));
  EXPECT_EQ(JorvelLinkDevice::create()->database().services().size(), 2u);  // switched off

  device->setBleValue(0x41, hex("E2C56DB5DFFB48D2B060D0F5A71096E0"));
  device->setBleValue(0x42, hex("1234"));
  EXPECT_EQ(writeSystemCommand(*this, "30"), "b0000000");
  EXPECT_EQ(writeSystemCommand(*this, "33 41"), "b3004110e2c56db5dffb48d2b060d0f5a71096e0");
  EXPECT_EQ(writeSystemCommand(*this, "33 42"), "b30042021234");
  EXPECT_EQ(writeSystemCommand(*this, "33 43"), "b30043020007");
  EXPECT_EQ(writeSystemCommand(*this, "31"), "b1000000");
  ASSERT_EQ(device->systemRequests().size(), 5u);
  EXPECT_EQ(device->systemRequests()[1],
            hex("33 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

TEST_F(LinkDeviceTest, QueuedSystemAnswersStandInForTheDevicesOwnInOrder) {
  connect();
  const char* overLong = "b3004202123400000000000000000000000000000000ffff";
  device->queueSystemAnswer(0x30, hex("B0"));
  device->queueSystemAnswer(0x33, hex("B3 00 42 02 00 01"));
  device->queueSystemAnswer(0x33, hex(overLong));
  EXPECT_EQ(writeSystemCommand(*this, "30"), "b0");
  EXPECT_EQ(writeSystemCommand(*this, "33 42"), "b30042020001");
  EXPECT_EQ(writeSystemCommand(*this, "33 42"), overLong);
  // Used up; the device acted on the opening command all along, so its own answer reads the value.
  EXPECT_EQ(writeSystemCommand(*this, "33 42"), "b3004202012c");
}

TEST_F(LinkDeviceTest, HighReliabilityEnvelopeBothWays) {
  connect(Config{.blockChannels = 1, .highReliability = true});
  std::vector<BluetoothUUID> out = {L::kComOut[0], L::kComOutHighReliability};
  request(hex("0E D0 08 00 00 00 00 10 00 18 6F 39 EB 35"), out);
  ASSERT_EQ(device->jlRequests().size(), 1u);
  EXPECT_EQ(device->jlRequests()[0], hex("08 00 00 00 00 10 00 18"));
  auto answer = L::unwrapHighReliability(*Data::fromHex(last(L::kComIn[0])));
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, hex("08 80 00 00 00 10 00 98"));
  EXPECT_EQ(L::wrapHighReliability(hex("08 00 00 00 00 10 00 18")),
            hex("0E D0 08 00 00 00 00 10 00 18 6F 39 EB 35"));

  // A request whose CRC-32 is wrong is not answered; streaming travels wrapped.
  request(hex("0E D0 08 00 00 00 00 10 00 18 6F 39 EB 36"), out);
  EXPECT_EQ(device->rejectedRequests(), 1);
  device->stream(hex("0102"));
  clock->runUntilIdle();
  EXPECT_EQ(L::unwrapHighReliability(*Data::fromHex(last(L::kStreamComHighReliability))),
            hex("0102"));
}

// Each fault knob shows in what the phone sees.
struct FaultCase {
  const char* name;
  Config config;
  std::function<void(JorvelLinkDevice&)> knob;
  std::function<void(LinkDeviceTest&)> check;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

const char* kRead16 = "08 01 00 02 60 10 00 7B";

std::vector<FaultCase> faultCases() {
  return {
      {"DropBlock",
       {},
       [](auto& d) {
         d.addBlockFault({Fault::Kind::Drop, 1, {}});
       },
       [](LinkDeviceTest& t) {
         t.request(hex(kRead16));
         EXPECT_TRUE(t.values(L::kComIn[1]).empty());
         t.read(L::kComIn[1]);  // the dropped block is there to be read again
         EXPECT_EQ(t.last(L::kComIn[1]), "00000000000000eb");
         t.request(hex(kRead16));  // used up
         EXPECT_EQ(t.values(L::kComIn[1]).size(), 2u);
       }},
      {"CorruptBlock",
       {},
       [](auto& d) {
         d.addBlockFault({Fault::Kind::Corrupt, 1, {}});
       },
       [](LinkDeviceTest& t) {
         t.request(hex(kRead16));
         EXPECT_EQ(t.last(L::kComIn[1]), "00000000000000ea");
         t.read(L::kComIn[1]);
         EXPECT_EQ(t.last(L::kComIn[1]), "00000000000000eb");
       }},
      {"DelayBlock",
       {},
       [](auto& d) {
         d.addBlockFault({Fault::Kind::Delay, 0, std::chrono::milliseconds(500)});
       },
       [](LinkDeviceTest& t) {
         t.request(hex(kRead16));
         auto first = t.values(L::kComIn[0], true);
         auto second = t.values(L::kComIn[1], true);
         ASSERT_EQ(first.size(), 1u);
         ASSERT_EQ(second.size(), 1u);
         EXPECT_GE(std::stoi(first[0]) - std::stoi(second[0]), 500);
       }},
      {"WrongCheckByte",
       {},
       [](auto& d) { d.spoilCheckByte(); },
       [](LinkDeviceTest& t) {
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_EQ(t.last(L::kComIn[0]), "0880000000100067");
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_EQ(t.last(L::kComIn[0]), "0880000000100098");
       }},
      {"WrongCrc32", Config{.blockChannels = 1, .highReliability = true},
       [](auto& d) { d.spoilCrc32(); },
       [](LinkDeviceTest& t) {
         t.request(hex("0E D0 08 00 00 00 00 10 00 18 6F 39 EB 35"),
                   {L::kComOut[0], L::kComOutHighReliability});
         Data got = *Data::fromHex(t.last(L::kComIn[0]));
         EXPECT_FALSE(L::unwrapHighReliability(got));
         got[got.size() - 1] ^= 0x01;
         EXPECT_TRUE(L::unwrapHighReliability(got));
       }},
      {"WrongSeriesCrc",
       {},
       [](auto& d) { d.spoilSeriesCrc(); },
       [](LinkDeviceTest& t) {
         Data start(20, 0), end(20, 0);
         start[0] = 0x30;
         end[0] = 0x31;
         end[1] = 0x01;
         end[2] = 0x80;
         end[3] = 0x82;
         t.write(L::kSystemCom, start);
         t.write(L::kSystemCom, end);
         t.settle();
         Data answer{0xB1, 0x00};
         answer.appendUInt16LE(static_cast<uint16_t>(0xFFFF ^ L::crc16CcittFalse(Data{})));
         EXPECT_EQ(t.last(L::kSystemCom), answer.hex());
       }},
      {"WrongExtendedChecksum",
       {},
       [](auto& d) { d.spoilExtendedChecksum(); },
       [](LinkDeviceTest& t) {
         t.request(L::closeFrame(hex("0C 03 00 01 23 45 00 00 00 01"), 0x00));
         auto packets = t.values(L::kComIn[0]);
         ASSERT_FALSE(packets.empty());
         Data p = *Data::fromHex(packets.back());
         uint32_t sum = 0;
         for (size_t i = 0; i + 2 < p.size(); ++i)
           sum += p[i];
         EXPECT_NE(p.readUInt16BE(p.size() - 2), sum);
       }},
      {"SilentJl",
       {},
       [](auto& d) { d.silenceJl(); },
       [](LinkDeviceTest& t) {
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_TRUE(t.values(L::kComIn[0]).empty());
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_EQ(t.values(L::kComIn[0]).size(), 1u);
       }},
      {"SilentSystem",
       {},
       [](auto& d) { d.silenceSystem(2); },
       [](LinkDeviceTest& t) {
         for (int i = 0; i < 3; ++i)
           t.write(L::kSystemCom, hex("02"));
         t.settle();
         EXPECT_THAT(t.values(L::kSystemCom), ::testing::ElementsAre("8200"));
       }},
      {"LinkLoss",
       {},
       [](auto& d) { d.loseLinkAtRequest(2); },
       [](LinkDeviceTest& t) {
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_FALSE(t.r->contains("disconnect"));
         t.request(hex("08 00 00 00 00 10 00 18"));
         EXPECT_TRUE(t.r->contains("disconnect CBErrorDomain/7"));
         EXPECT_EQ(t.values(L::kComIn[0]).size(), 1u);
       }},
  };
}

class LinkFaults : public LinkDeviceTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkFaults, AreObservable) {
  const auto& c = GetParam();
  connect(c.config);
  c.knob(*device);
  c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Knobs,
                         LinkFaults,
                         ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim::testing
