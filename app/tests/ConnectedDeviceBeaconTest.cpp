/*
 * Checks that a ConnectedDeviceBeacon keeps its name and identifier through archiving, and how
 * decoding treats entries of the wrong type. A missing or mistyped entry does not make decoding
 * fail but is replaced, while archive data that cannot be read does give a failure. A last test
 * covers the initial values of SequenceNumber.
 */
#include "data/ConnectedDeviceBeacon.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/SequenceNumber.h"

namespace vantaline {
namespace {

using platform::Dictionary;
using platform::Value;

const platform::UUID kUuid = *platform::UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

TEST(ConnectedDeviceBeaconTest, ArchiveRoundTripsNameAndIdentifier) {
  ConnectedDeviceBeacon beacon("BP-7000_4A21", kUuid);
  auto data = beacon.archivedData();
  ASSERT_TRUE(data.has_value()) << data.error();
  auto back = ConnectedDeviceBeacon::unarchive(*data);
  ASSERT_TRUE(back.has_value()) << back.error();
  EXPECT_EQ((*back)->name(), "BP-7000_4A21");
  EXPECT_EQ((*back)->uuid(), kUuid);
  EXPECT_FALSE(ConnectedDeviceBeacon::unarchive(platform::Data::fromString("not a plist")));
}

TEST(ConnectedDeviceBeaconTest, MistypedEntriesGiveEmptyNameOrRandomIdentifier) {
  // The uuid entry is taken from a real encoding, so the name is the one mistyped entry.
  auto numberName = ConnectedDeviceBeacon::decode(Value(
      Dictionary{{"name", 42}, {"uuid", ConnectedDeviceBeacon("x", kUuid).encode()["uuid"]}}));
  EXPECT_EQ(numberName->name(), "");
  EXPECT_EQ(numberName->uuid(), kUuid);

  // The same input decoded twice gives different identifiers, which shows that a missing one is
  // generated anew on each call.
  auto first = ConnectedDeviceBeacon::decode(Value(Dictionary{{"name", "A"}}));
  auto second = ConnectedDeviceBeacon::decode(Value(Dictionary{{"name", "A"}}));
  EXPECT_EQ(first->name(), "A");
  EXPECT_NE(first->uuid(), second->uuid());
  // The identifier's text is no identifier object.
  auto text = ConnectedDeviceBeacon::decode(Value(Dictionary{{"uuid", kUuid.uuidString()}}));
  EXPECT_NE(text->uuid(), kUuid);
  auto nothing = ConnectedDeviceBeacon::decode(Value());
  EXPECT_EQ(nothing->name(), "");
}

TEST(SequenceNumberTest, UnfilledRecordHoldsTheMinimum) {
  SequenceNumber fresh;
  EXPECT_EQ(fresh.user, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(fresh.value, std::numeric_limits<int64_t>::min());
}

}  // namespace
}  // namespace vantaline
