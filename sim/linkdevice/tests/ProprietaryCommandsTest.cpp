#include <gtest/gtest.h>

#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/LinkFrames.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace {

namespace L = sim::link;
using Kind = ProprietaryCommands::ProductIndexKind;

class ProprietaryLinkDeviceTest : public RadioTest {
 public:
  void SetUp() override {
    RadioTest::SetUp();
    commands = std::make_shared<ProprietaryCommands>(ProprietaryCommands::watchLayout());
    device = JorvelLinkDevice::create();
    device->setProprietaryCommands(commands);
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
  // Sends a request (at most 16 bytes) and answers the response blocks joined, as hex.
  std::string exchange(const Data& frame) {
    size_t seen = r->events().size();
    r->peripheral->writeValue(frame, r->characteristic(L::kComOut[0]), WriteType::WithResponse);
    clock->runUntilIdle();
    std::string joined;
    const auto events = r->events();
    for (size_t i = seen; i < events.size(); ++i)
      for (const auto& in : L::kComIn) {
        std::string key = " value " + in.UUIDString() + " ";
        auto at = events[i].find(key);
        if (at != std::string::npos)
          joined += events[i].substr(at + key.size());
      }
    return joined;
  }

  std::shared_ptr<ProprietaryCommands> commands;
  std::shared_ptr<JorvelLinkDevice> device;
  std::shared_ptr<Recorder> r;
};

TEST_F(ProprietaryLinkDeviceTest, AnswersProductIndexWordAddressedMemoryAndAccessEnd) {
  Data index = ProprietaryCommands::makeProductIndex(hex("0102030405060708090a0b"), Kind::Valid);
  commands->setProductIndex(index);
  std::string start = exchange(L::closeFrame(hex("08 00 00 00 00 10"), 0x00));
  Data answer{0x18, 0x80, 0x00, 0x00, 0x00, 0x10};
  answer.append(index);
  EXPECT_EQ(start, L::closeFrame(answer, 0x00).hex());

  // Word size 2: word address 0x10 is byte 0x20.
  device->writeMemory(0x20, hex("a1a2a3a4"));
  EXPECT_EQ(exchange(L::closeFrame(hex("08 01 00 00 10 04"), 0x00)),
            L::closeFrame(hex("0c 81 00 00 10 04 a1 a2 a3 a4"), 0x00).hex());
  // The use check is still the link device's.
  EXPECT_EQ(exchange(L::closeFrame(hex("08 01 00 00 10 00"), 0x00)).substr(0, 14),
            "088100001000e7");

  // A cut read: the next read at or above the address answers two bytes short, the header as
  // asked; reads below it, and the read after it, are whole.
  commands->cutNextRead(0x10, 2);
  EXPECT_EQ(exchange(L::closeFrame(hex("08 01 00 00 08 02"), 0x00)),
            L::closeFrame(hex("0a 81 00 00 08 02 00 00"), 0x00).hex());
  EXPECT_EQ(exchange(L::closeFrame(hex("08 01 00 00 10 04"), 0x00)),
            L::closeFrame(hex("0a 81 00 00 10 04 a1 a2"), 0x00).hex());
  EXPECT_EQ(exchange(L::closeFrame(hex("08 01 00 00 10 04"), 0x00)),
            L::closeFrame(hex("0c 81 00 00 10 04 a1 a2 a3 a4"), 0x00).hex());

  commands->injectResult(0x0F, 0xB7);
  EXPECT_EQ(exchange(L::closeFrame(hex("08 0F 00 00 00 00"), 0x00)).substr(12, 2), "b7");
  EXPECT_EQ(exchange(L::closeFrame(hex("08 0F 00 00 00 00"), 0x00)),
            L::closeFrame(hex("08 8f 00 00 00 00"), 0x00).hex());
  EXPECT_EQ(commands->accessEnds(), 1);
}

TEST(ProprietaryCommandsTest, ProductIndexKinds) {
  Data prefix = hex("0102030405060708090a0b");
  Data valid = ProprietaryCommands::makeProductIndex(prefix, Kind::Valid);
  EXPECT_EQ(valid.hex(),
            "0102030405060708090a0b000000"
            "42"
            "bd");
  Data bad = ProprietaryCommands::makeProductIndex(prefix, Kind::BadCheckByte);
  EXPECT_NE(bad[14], valid[14]);
  EXPECT_EQ(bad[15], valid[15]);
  Data blank = ProprietaryCommands::makeProductIndex(prefix, Kind::Blank);
  EXPECT_EQ(blank.slice(6, 8)->hex(), "ffffffffffffffff");
}

}  // namespace
}  // namespace sim::testing
