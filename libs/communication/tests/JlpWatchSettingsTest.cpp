/*
 * Checks how notification entries turn into a list of set-value frames and how a CRC is formed
 * over the data in those frames. Given entries are first padded to ten, then written as four
 * values each, followed by two values for the whole table, and the CRC runs over the data in that
 * same order. The frames are built by access commands bound to a fake session, which must have its
 * sample definition loaded first.
 */
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "api/MBRTNotificationSetting.h"
#include "link/ZKMSysCommand.h"
#include "session/MBRTJlpAccessCommands.h"
#include "session/MBRTJlpWatchSettings.h"
#include "util/CRC.h"

namespace velmo {
namespace {

using platform::Data;

class JlpWatchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { session.loadSample("0x0003", "VWT-10"); }

  // Value id and data of a set-BLE-value frame (34 id n d1..dn).
  static std::pair<int, Data> valueOf(const std::shared_ptr<ZKMSysCommand>& command) {
    // Byte 2 of the frame is the data length and the data starts at byte 3, so a frame 34 84 01 03
    // gives id 0x84 and the single byte 3.
    Data frame = *command->getReqCommandPacketData();
    EXPECT_EQ(frame[0], 0x34);
    return {frame[1], Data(frame.bytes() + 3, frame[2])};
  }

  testsupport::FakeJlpSession session;
  // Initialised from session, so it has to stay declared after it.
  MBRTJlpAccessCommands commands{session};
};

TEST_F(JlpWatchSettingsTest, TenEntriesMakeFortyTwoValuesEndingWithTableInfoAndMask) {
  MBRTJlpWatchSettings::Settings given = {
      std::make_shared<MBRTNotificationSetting>("com.example.mail", 3, true, "high"),
      std::make_shared<MBRTNotificationSetting>(std::nullopt, 1, false, std::nullopt),
      std::make_shared<MBRTNotificationSetting>("x", 7, true, "low")};
  // Three entries go in and ten come out. With four values per entry and two for the table, that
  // makes 10 * 4 + 2 = 42 commands.
  auto settings = MBRTJlpWatchSettings::padSettings(given);
  ASSERT_EQ(settings.size(), 10u);
  auto list = MBRTJlpWatchSettings::createNotificationSettingCommandList(commands, settings);
  ASSERT_EQ(list.size(), 42u);
  std::vector<int> ids;
  for (auto& c : list)
    ids.push_back(valueOf(c).first);
  // Entries start five ids apart but use four, so 0x88 is skipped. The tenth entry starts at 0x84
  // + 9 * 5 = 0xB1.
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 8),
            (std::vector<int>{0x84, 0x85, 0x86, 0x87, 0x89, 0x8A, 0x8B, 0x8C}));
  EXPECT_EQ(std::vector<int>(ids.end() - 6, ids.end()),
            (std::vector<int>{0xB1, 0xB2, 0xB3, 0xB4, 0x81, 0x82}));

  // The identifier is split over two 16-byte values. This one has exactly 16 characters, so it
  // fills the first and leaves the second all zeros.
  Data identifierA = valueOf(list[0]).second;
  EXPECT_EQ(identifierA.size(), 16u);
  EXPECT_EQ(identifierA.toString(), "com.example.mail");
  EXPECT_EQ(valueOf(list[1]).second, Data(16, 0));
  EXPECT_EQ(valueOf(list[2]).second, Data{3});
  Data priority = valueOf(list[3]).second;
  EXPECT_EQ(priority.size(), 16u);
  EXPECT_EQ(priority[0], 'h');
  EXPECT_EQ(priority[4], 0);
  EXPECT_EQ(valueOf(list[40]).second, (Data{0x00, 0x00}));
  // Bit n stands for entry n: 1 + 4 = 5, in the first byte of the mask. The padded entries leave
  // their bits at 0.
  EXPECT_EQ(valueOf(list[41]).second, (Data{0x05, 0x00}));  // entries 0 and 2 notify
}

TEST_F(JlpWatchSettingsTest, TextsAreCutToTheirLimitsAndNonAsciiIsWrittenAsZeros) {
  auto entry = std::make_shared<MBRTNotificationSetting>(std::string(40, 'a'), 0, false,
                                                         "priority text over sixteen");
  // The entry itself does the cutting, from 40 characters to 32, so both 16-byte halves of the
  // identifier come out full.
  EXPECT_EQ(entry->getIdentifier().size(), 32u);
  EXPECT_EQ(entry->getPriorityText(), "priority text ov");
  auto identifier = MBRTJlpWatchSettings::createSetIdentifierCommand(commands, entry, 0x83);
  ASSERT_TRUE(identifier);
  EXPECT_EQ(valueOf((*identifier)[1]).second, Data(16, 'a'));

  entry->setIdentifier("caf\xC3\xA9");
  EXPECT_EQ(entry->getIdentifier(), "caf\xC3\xA9");
  identifier = MBRTJlpWatchSettings::createSetIdentifierCommand(commands, entry, 0x83);
  ASSERT_TRUE(identifier);
  // One non-ASCII character blanks the whole value, "caf" included, while the entry still returns
  // the text as it was set.
  EXPECT_EQ(valueOf((*identifier)[0]).second, Data(16, 0));
  // A null entry yields no commands at all, and missing settings yield an empty list.
  EXPECT_FALSE(MBRTJlpWatchSettings::createSetIdentifierCommand(commands, nullptr, 0x83));
  EXPECT_TRUE(
      MBRTJlpWatchSettings::createNotificationSettingCommandList(commands, std::nullopt).empty());
}

TEST_F(JlpWatchSettingsTest, CrcCoversTheWrittenDataInCommandOrder) {
  auto list = MBRTJlpWatchSettings::createNotificationSettingCommandList(
      commands, MBRTJlpWatchSettings::padSettings({}));
  ASSERT_EQ(list.size(), 42u);
  // Ten empty entries: 49 zero bytes each, then table information and mask, all zero.
  EXPECT_EQ(MBRTJlpWatchSettings::calcCRC(list), CRC::calcCRC16_CCITT(Data(494, 0)));
  auto one = MBRTJlpWatchSettings::createNotificationSettingCommandList(
      commands, MBRTJlpWatchSettings::padSettings(
                    {std::make_shared<MBRTNotificationSetting>("a", 0, true, "")}));
  Data expected(494, 0);
  expected[0] = 'a';
  // The ten entries take 490 bytes and the table information two more, so the mask begins at
  // offset 492. Only entry 0 notifies, which sets bit 0.
  expected[492] = 0x01;
  EXPECT_EQ(MBRTJlpWatchSettings::calcCRC(one), CRC::calcCRC16_CCITT(expected));
}

}  // namespace
}  // namespace velmo
