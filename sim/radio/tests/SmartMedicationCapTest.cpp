// The simulated smart cap over the platform's central: its identity, its openings kept until
// acknowledged and sent once on each subscription, its state, and its range.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/radio/SmartMedicationCap.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace {

// Shares one cap with a fixed identity among the tests, so that the expected bytes can be written
// out as literals.
class SmartMedicationCapTest : public RadioTest {
 protected:
  std::shared_ptr<SmartMedicationCap> addCap() {
    SmartMedicationCap::CapIdentity identity;
    identity.uuid = *platform::UUID::fromString("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
    identity.serial = "CW1-7";
    identity.modelCode = "CW1";
    identity.modelName = "Capwell";
    auto cap = SmartMedicationCap::create("SmartCap-1-0A1B2C", identity);
    radio->addDevice(cap);
    return cap;
  }
  // Gives up after five virtual seconds and returns the recorder even if ready never came, so
  // callers check the peripheral before using it.
  std::shared_ptr<Recorder> connected() {
    auto r = makeCentral();
    r->connectOnDiscovery = true;
    r->central->scanForPeripheralsWithServices(std::vector{SmartMedicationCap::CapService});
    clock->runUntil([&] { return r->contains(" ready"); }, std::chrono::seconds(5));
    return r;
  }
  // Four bytes, lowest first: 1 becomes 01000000. The cap refuses other lengths.
  static Data ack(uint32_t sequence) {
    Data d;
    d.appendUInt32LE(sequence);
    return d;
  }
  // Counts events and not occurrences, so an event holding the text twice adds one.
  static size_t count(const Recorder& r, const std::string& part) {
    size_t n = 0;
    for (const auto& e : r.events())
      if (e.find(part) != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(SmartMedicationCapTest, OpeningsStayUntilAcknowledgedAndComeOncePerSubscription) {
  auto cap = addCap();
  // Both openings happen before any central exists, so the cap has to store them. The fraction .9
  // is cut off and not rounded when sent: the record below holds 1700000000.
  cap->open(platform::Date(1700000000.9));
  cap->close();
  cap->open(platform::Date(1700000600));
  auto r = connected();
  ASSERT_TRUE(r->peripheral);

  r->peripheral->readValueForCharacteristic(r->characteristic(SmartMedicationCap::Identity));
  clock->runUntilIdle();
  // Each length is one byte and counts the text after it: 05 for "CW1-7", 03 for "CW1", 07 for
  // "Capwell".
  EXPECT_TRUE(
      r->contains("0a1b2c3d4e5f40618293a4b5c6d7e8f9"
                  "05"
                  "4357312d37"
                  "03"
                  "435731"
                  "07" +
                  Data::fromString("Capwell").hex()))
      << "uuid, then serial, model code and name, each after its length";
  r->peripheral->readValueForCharacteristic(r->characteristic(SmartMedicationCap::State));
  clock->runUntilIdle();
  // The lid counts as open because the second opening was never followed by a close; hex 5a is 90.
  EXPECT_TRUE(r->contains("value " + SmartMedicationCap::State.UUIDString() + " 015a"))
      << "open, 90 %";

  const std::string openings = "value " + SmartMedicationCap::Openings.UUIDString() + " ";
  r->peripheral->setNotifyValue(true, r->characteristic(SmartMedicationCap::Openings));
  clock->runUntilIdle();
  // A record is the sequence number and then the time in whole seconds, each in four bytes with
  // the lowest first: 1700000000 is hex 6553f100, sent as 00f15365.
  EXPECT_TRUE(r->contains(openings + "01000000"
                                     "00f15365"));
  EXPECT_TRUE(r->contains(openings + "02000000"
                                     "58f35365"));
  EXPECT_EQ(count(*r, openings), 2u);

  // Acknowledging the first: only the second stays, and comes again on a new subscription.
  r->peripheral->writeValue(ack(1), r->characteristic(SmartMedicationCap::Acknowledgement),
                            platform::bluetooth::WriteType::WithResponse);
  clock->runUntilIdle();
  EXPECT_EQ(cap->acknowledgements(), std::vector<uint32_t>{1});
  ASSERT_EQ(cap->openings().size(), 1u);
  EXPECT_EQ(cap->openings()[0].sequence, 2u);
  // Off and on again without running the clock between; this still counts as a new subscription
  // and triggers a resend.
  r->peripheral->setNotifyValue(false, r->characteristic(SmartMedicationCap::Openings));
  r->peripheral->setNotifyValue(true, r->characteristic(SmartMedicationCap::Openings));
  clock->runUntilIdle();
  // Still the one from the first subscription, since the acknowledged opening is gone, while the
  // second has now been sent twice.
  EXPECT_EQ(count(*r, openings + "01000000"), 1u);
  EXPECT_EQ(count(*r, openings + "02000000"), 2u);

  // A new opening while subscribed is sent at once; an acknowledgement of the wrong length is
  // refused and forgets nothing.
  cap->open(platform::Date(1700001200));
  clock->runUntilIdle();
  // Numbering goes on after an acknowledgement; a freed number is not used again here.
  EXPECT_EQ(count(*r, openings + "03000000"), 1u);
  r->peripheral->writeValue(Data{0x03}, r->characteristic(SmartMedicationCap::Acknowledgement),
                            platform::bluetooth::WriteType::WithResponse);
  clock->runUntilIdle();
  // The space after the UUID matters: a successful write ends its event there, while a refused one
  // goes on with the error.
  EXPECT_TRUE(r->contains("written " + SmartMedicationCap::Acknowledgement.UUIDString() + " "));
  EXPECT_EQ(cap->openings().size(), 2u);
  // Openings 2 and 3 are both waiting, and acknowledging 3 alone clears them: an acknowledgement
  // covers the earlier numbers too.
  r->peripheral->writeValue(ack(3), r->characteristic(SmartMedicationCap::Acknowledgement),
                            platform::bluetooth::WriteType::WithResponse);
  clock->runUntilIdle();
  EXPECT_TRUE(cap->openings().empty());
}

TEST_F(SmartMedicationCapTest, OutOfRangeTheLinkDropsAndBackInRangeItIsFoundAgain) {
  auto cap = addCap();
  auto r = connected();
  ASSERT_TRUE(r->peripheral);
  cap->setInRange(false);
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("disconnect"));
  // Asked for while the cap is away, so the request stays pending instead of failing.
  r->central->connectPeripheral(r->peripheral);
  clock->runFor(std::chrono::seconds(5));
  // The spaces on both sides keep "disconnect" events out of the count; the one found is the
  // original connection.
  EXPECT_EQ(count(*r, " connect "), 1u) << "no link while away";
  cap->setInRange(true);
  clock->runFor(std::chrono::seconds(1));
  // The pending request completes by itself once the cap is back; the test does not ask again.
  EXPECT_EQ(count(*r, " connect "), 2u);
}

TEST_F(SmartMedicationCapTest, IdentityFaultsFailOrDropTheRead) {
  auto cap = addCap();
  // Set before connecting, but spent only by the first read of the identity, which discovery does
  // not perform.
  cap->failIdentityReads(1);
  auto r = connected();
  ASSERT_TRUE(r->peripheral);
  auto identity = r->characteristic(SmartMedicationCap::Identity);
  r->peripheral->readValueForCharacteristic(identity);
  clock->runUntilIdle();
  // The dash stands where the value would be when a read fails.
  EXPECT_TRUE(r->contains("value " + SmartMedicationCap::Identity.UUIDString() + " -"));
  // The link is up until the next identity read, which ends in a disconnection.
  cap->dropLinkDuringIdentityRead();
  r->peripheral->readValueForCharacteristic(identity);
  clock->runUntilIdle();
  EXPECT_TRUE(r->contains("disconnect"));
}

}  // namespace
}  // namespace sim::testing
