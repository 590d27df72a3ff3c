#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "platform/foundation/UUID.h"
#include "platform/foundation/UUIDObject.h"
#include "platform/foundation/Value.h"

using platform::UUID;
using platform::UUIDObject;
using platform::Value;

TEST(UUID, ParsesEitherCaseAndPrintsUpperCase) {
  const std::string upper = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
  for (const std::string& text : {upper, std::string("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"),
                                  std::string("e621E1F8-c36C-495a-93Fc-0C247a3e6E5f")}) {
    auto uuid = UUID::fromString(text);
    ASSERT_TRUE(uuid.has_value()) << text;
    EXPECT_EQ(uuid->uuidString(), upper);
    EXPECT_EQ(uuid->bytes()[0], 0xE6);
    EXPECT_EQ(uuid->bytes()[15], 0x5F);
  }
  EXPECT_EQ(UUID::fromString("00000000-0000-0000-0000-000000000000")->uuidString(),
            "00000000-0000-0000-0000-000000000000");
}

TEST(UUID, RefusesEverythingButTheDashedForm) {
  const std::string invalid[] = {
      "",
      "E621E1F8C36C495A93FC0C247A3E6E5F",       // no dashes
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5",    // one digit short
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",  // one digit long
      "E621E1F-8C36C-495A-93FC-0C247A3E6E5F",   // dash moved
      "E621E1F8-C36C-495A-93FC0-C247A3E6E5F",
      "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",  // braces
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",    // not hex
      " E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      "E621E1F8-C36C-495A-93FC-0C247A3E6E5F ",
      "E621E1F8_C36C_495A_93FC_0C247A3E6E5F",
      "+621E1F8-C36C-495A-93FC-0C247A3E6E5F",
  };
  for (const auto& text : invalid) {
    EXPECT_EQ(UUID::fromString(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(UUID, NewIdentifiersAreRandomVersion4) {
  std::set<UUID> seen;
  for (int i = 0; i < 64; ++i) {
    UUID uuid;
    EXPECT_EQ(uuid.bytes()[6] >> 4, 4);
    EXPECT_EQ(uuid.bytes()[8] & 0xC0, 0x80);
    const std::string text = uuid.uuidString();
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(UUID::fromString(text), uuid);
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(UUID, EqualityOrderingAndHashing) {
  auto a = *UUID::fromString("00000000-0000-0000-0000-000000000001");
  auto b = *UUID::fromString("00000000-0000-0000-0000-000000000002");
  auto c = *UUID::fromString("10000000-0000-0000-0000-000000000000");
  auto a2 = *UUID::fromString("00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(a, a2);
  EXPECT_NE(a, b);
  // Ordered by bytes from the first, as the text reads.
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_EQ(std::hash<UUID>{}(a), std::hash<UUID>{}(a2));

  std::unordered_set<UUID> set{a, b, c, a2};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.count(a2));
  std::map<UUID, int> ordered{{c, 3}, {a, 1}, {b, 2}};
  EXPECT_EQ(ordered.begin()->second, 1);
}

TEST(UUIDObject, TravelsInAValueAndComparesByUUID) {
  auto uuid = *UUID::fromString("e2c56db5-dffb-48d2-b060-d0f5a71096e0");
  Value v(std::make_shared<UUIDObject>(uuid));
  auto back = v.objectAs<UUIDObject>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->uuid(), uuid);
  EXPECT_EQ(*back, UUIDObject(uuid));
  EXPECT_FALSE(*back == UUIDObject(UUID()));
  EXPECT_EQ(v.description(), "E2C56DB5-DFFB-48D2-B060-D0F5A71096E0");
}
