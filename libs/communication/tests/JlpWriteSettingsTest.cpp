/*
 * Checks the rules that decide what is written to a device: which of the application's items
 * survive a comparison with the items read, which users get the pairing mark, which optional
 * memory blocks need writing, and how long past time settings took. The item rules edit the write
 * dictionary in place; it is keyed by user number and then by item key. The timing rule keeps its
 * values in user defaults, so that test resets the platform and uses a sandbox of its own.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "session/MBRTJlpSettingWriter.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using testsupport::settingItem;
using W = MBRTJlpSettingWriter;

// One situation for user "1". The stored value is what the lookup callback returns for that user,
// and an empty writtenDci means that no "1013" item is left to write.
struct DciCase {
  const char* name;
  int64_t mode;
  std::optional<int64_t> stored;
  const char* changed;  // "1b" of the application
  bool deviceHasDci;
  // Expected: whether the application's items are written, and the DCI written.
  bool appWins;
  const char* writtenDci;
};

// The device and the application both hold 5 under "1013". When the application wins, the number
// written is one above the device's, 5 + 1 = 6. When the device has none, the application's own 5
// is kept.
TEST(JlpWriteSettingsTest, DciRuleDecidesPerUserWhoseSettingsAreWritten) {
  const DciCase cases[] = {
      {"device not older", W::CONNECTION_MODE_AUTHENTICATION, std::nullopt, "0", true, false, ""},
      {"application changed", W::CONNECTION_MODE_AUTHENTICATION, std::nullopt, "1", true, true,
       "6"},
      {"library wrote later", W::CONNECTION_MODE_AUTHENTICATION, 5, "0", true, true, "6"},
      {"registration", W::CONNECTION_MODE_REGISTRATION, std::nullopt, "0", true, true, "6"},
      {"no DCI on the device", W::CONNECTION_MODE_AUTHENTICATION, std::nullopt, "0", false, true,
       "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The device's 170 differs from the application's 180, so "2001" cannot be dropped merely for
    // being equal, and its presence shows who won.
    Dictionary read{{"1", Value(Dictionary{{"2001", Value(settingItem("170"))}})}};
    Dictionary readUser = *read["1"].asDictionary();
    if (c.deviceHasDci)
      readUser.set("1013", settingItem("5"));
    // readUser is a copy, so it has to be put back for the added item to count.
    read.set("1", readUser);
    Dictionary user{{"2001", Value(settingItem("180"))},
                    {"1013", Value(settingItem("5"))},
                    {"1b", Value(settingItem(c.changed))},
                    {"2002", Value(settingItem("1"))}};
    Dictionary write{{"0", Value(Dictionary{{"100e", Value(settingItem("x"))}})},
                     {"1", Value(user)}};
    // The lookup may be asked only for user "1". The items under "0" take no part in the rule and
    // must come through untouched.
    W::updateSettingWithDCI(write, read, c.mode, [&](const std::string& key) {
      EXPECT_EQ(key, "1");
      return c.stored;
    });
    Value written = Value(write)["1"];
    EXPECT_EQ(written["2001"].isPresent(), c.appWins);
    EXPECT_TRUE(written["2002"].isPresent());  // the device does not report it
    EXPECT_EQ(written["1013"]["data"].stringOr(""), c.writtenDci);
    EXPECT_TRUE(Value(write)["0"]["100e"].isPresent());
  }
}

TEST(JlpWriteSettingsTest, EqualSharedItemsAreNotWrittenAgain) {
  Dictionary read{{"1", Value(Dictionary{{"2001", Value(settingItem("170"))},
                                         {"1013", Value(settingItem("5"))}})}};
  Dictionary write{{"1", Value(Dictionary{{"2001", Value(settingItem("170"))},
                                          {"2002", Value(settingItem("3"))}})}};
  // Registration mode lets the application win, yet "2001" is still dropped because both sides
  // hold 170. The count of 1 also shows that no "1013" is added when the application gave none.
  W::updateSettingWithDCI(write, read, W::CONNECTION_MODE_REGISTRATION, nullptr);
  EXPECT_EQ(Value(write)["1"].count(), 1u);
  EXPECT_TRUE(Value(write)["1"]["2002"].isPresent());
}

TEST(JlpWriteSettingsTest, PairingMarkGoesToEveryWrittenUser) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");
  Dictionary write{{"1", Value(Dictionary{{"2001", Value(settingItem("1"))}})}};
  // Without a list of user ids the mark goes to users 1 and 2 of this model. User 2 had no items,
  // so an entry is created for it.
  W::updatePairingUserId(write, std::nullopt, *session.analyzer);
  EXPECT_EQ(Value(write)["1"]["0024"]["data"].stringOr(""), "1");
  EXPECT_TRUE(Value(write)["1"]["2001"].isPresent());
  EXPECT_EQ(Value(write)["2"]["0024"]["data"].stringOr(""), "1");
  EXPECT_FALSE(Value(write)["3"].isPresent());
  Dictionary only;
  // With a list, only the users named in it are marked, even when the dictionary starts empty.
  W::updatePairingUserId(only, std::vector<int64_t>{2}, *session.analyzer);
  EXPECT_EQ(only.keys(), std::vector<std::string>{"2"});
}

TEST(JlpWriteSettingsTest, OnlyChangedOptionalBlocksAreWritten) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");
  Data read(12 + 30, 0);
  Data write = read;
  // Blocks 0 and 1 are returned even though nothing differs; only the later blocks depend on the
  // comparison.
  EXPECT_EQ(W::getUpdateBlocks(*session.analyzer, session.memoryMap, write, read),
            (std::vector<int64_t>{0, 1}));
  // Block 2 starts at offset 22 and block 3 at 32. The change at 35 selects block 3, while the one
  // at 30 touches only check bytes and leaves block 2 out.
  write[12 + 20 + 3] = 0x55;  // block 3
  write[12 + 10 + 8] = 0x77;  // block 2's check bytes only
  EXPECT_EQ(W::getUpdateBlocks(*session.analyzer, session.memoryMap, write, read),
            (std::vector<int64_t>{0, 1, 3}));
  // Short bytes cannot be compared: the block is written.
  EXPECT_EQ(W::getUpdateBlocks(*session.analyzer, session.memoryMap, Data(20, 0), read),
            (std::vector<int64_t>{0, 1, 2, 3}));
  EXPECT_FALSE(W::checkByteArrayMatchingWithAddress(0, 1, std::nullopt, read));
  // The arrays differ only at offsets 30 and 35, outside the range compared here.
  EXPECT_TRUE(W::checkByteArrayMatchingWithAddress(4, 0, read, write));
}

TEST(JlpWriteSettingsTest, TimeDifferenceRingAveragesTheLastFiveWrites) {
  platform::testing::resetAll();
  platform::Sandbox::setRoot(platform::files::makeTemporaryDirectory("jlpwrite"));
  auto defaults = platform::UserDefaults::suite("jlpwrite.ring");
  // 1000 is the answer both without a store and with a store that holds no measurement yet.
  EXPECT_EQ(W::getAdjustUpdateTime(nullptr), 1000);
  EXPECT_EQ(W::getAdjustUpdateTime(defaults.get()), 1000);
  platform::Date set(1000.0);
  // Each delay is saved in milliseconds in one of five positions, so the sixth write, 1.0 s, lands
  // on position 0 over the 1200 saved first.
  for (double delay : {1.2, 1.4, 9.0, 9.0, 9.0, 1.0}) {
    W::saveTimeSettingDiff(defaults.get(), set, set.addingTimeInterval(delay));
  }
  // The sixth write replaced the first: 1000, 1400, 9000, 9000, 9000.
  EXPECT_EQ(defaults->integerForKey("time_setting_diff_0"), 1000);
  EXPECT_EQ(defaults->integerForKey("time_setting_diff_Index_No"), 1);
  // The five positions add up to 29400, a plain mean of 5880. The expected 5000 is lower, so the
  // result is not simply the mean.
  EXPECT_EQ(W::getAdjustUpdateTime(defaults.get()), 5000);
  // This write goes to position 1, the index checked above. Positions 2 to 4 still hold 9000, and
  // counting them would lift the result above 1000.
  W::saveTimeSettingDiff(defaults.get(), set, set.addingTimeInterval(-2.0));
  // Position 1 is negative now: only position 0 counts.
  EXPECT_EQ(W::getAdjustUpdateTime(defaults.get()), 1000);
  platform::testing::resetAll();
}

}  // namespace
}  // namespace velmo
