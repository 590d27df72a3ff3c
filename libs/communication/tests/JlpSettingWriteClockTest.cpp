// The clock part of a proprietary-mode settings write: the time texts in the phone's time zone,
// the time rule of the sample monitor (rule 1) and a forced update, and when the iBeacon values
// are read after a write.
#include <gtest/gtest.h>

#include "JlpTestSupport.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "session/MBRTJlpTimeWriter.h"
#include "session/QMVTimeSetting.h"

namespace velmo {
namespace {

using platform::Date;
using platform::Dictionary;
using platform::Value;
using testsupport::settingItem;
using T = MBRTJlpTimeWriter;

// Checks how a settings write decides on the clock item "100e" of section "0", which text it puts
// there and when iBeacon values are requested. The clock tests call the static functions of the
// time writer with hand-built read and write dictionaries, so no connection or queue is involved.
// Tests of the time rule load the sample monitor's definition and pass its analyzer along.
// Expected texts depend on the process-wide default time zone, which the fixture sets to UTC and
// clears afterwards; a test that needs another zone sets it before building its dates.
class JlpSettingWriteClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TimeZone::setDefault(platform::TimeZone::create("UTC")); }
  void TearDown() override { platform::TimeZone::setDefault(std::nullopt); }

  static Date at(int y, int mo, int d, int h, int mi, int s) {
    platform::DateComponents c;
    c.year = y;
    c.month = mo;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = s;
    // The components are read as wall-clock time in the current calendar, so the same arguments
    // name different instants after a change of the default zone.
    return *platform::Calendar::current().date(c);
  }
};

TEST_F(JlpSettingWriteClockTest, TimeTextsFollowThePhonesZone) {
  // The fraction is cut off, not rounded: 56.7 seconds plus 1.0 is 57.7 and gives 57. The next
  // check carries the added second into a new year.
  Date d = at(2024, 5, 1, 12, 34, 56).addingTimeInterval(0.7);
  EXPECT_EQ(T::getTimeStringWithDate(d, 1.0), "20240501123457");
  EXPECT_EQ(T::getTimeStringWithDate(at(2024, 12, 31, 23, 59, 59), 1.0), "20250101000000");
  EXPECT_EQ(T::getTimeStringWithDate(std::nullopt, 1.0), "");

  // Adjusted: the offset plus one second; the instant named is the whole second.
  std::optional<Date> adjusted;
  // 56.7 seconds plus the 1.5 second offset plus one second is 59.2, so both the text and the
  // returned instant name second 59 without a fraction.
  EXPECT_EQ(T::getTimeStringWithDateOffsetMsec(d, 1500, &adjusted), "20240501123459");
  ASSERT_TRUE(adjusted);
  EXPECT_EQ(*adjusted, at(2024, 5, 1, 12, 34, 59));
  std::optional<Date> untouched;
  // Without a date the text is empty and the output argument is left untouched.
  EXPECT_EQ(T::getTimeStringWithDateOffsetMsec(std::nullopt, 1500, &untouched), "");
  EXPECT_FALSE(untouched);

  // The date was built under UTC and keeps its instant. Only the text moves, by nine hours, from
  // 12:34:57 to 21:34:57.
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  EXPECT_EQ(T::getTimeStringWithDate(d, 1.0), "20240501213457");
}

TEST_F(JlpSettingWriteClockTest, TimeRuleDecidesWhetherTheClockIsWritten) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");  // time rule 1
  struct Case {
    const char* name;
    std::optional<std::string> deviceNow;  // "1001" of section "0"
    std::optional<std::string> forced;     // "f" of section "0"
    int64_t elapsedSec;
    bool written;
    // Kept apart from written because the two differ: a device that is close enough has nothing
    // written but isSetting stays true, while the case across midnight expects both to be false.
    bool isSetting;
  };
  // The phone sets 2024-05-02 00:10:00 (set time plus one second).
  const Case cases[] = {
      {"device time unknown", std::nullopt, std::nullopt, 0, true, true},
      {"close enough", "20240502000500", std::nullopt, 0, false, true},
      {"close enough after the elapsed time", "20240501235000", std::nullopt, 600, false, true},
      {"15 minutes across midnight", "20240501235500", std::nullopt, 0, false, false},
      {"a day and an hour behind", "20240430231000", std::nullopt, 0, true, true},
      {"same day, nine hours ahead", "20240502091000", std::nullopt, 0, true, true},
      {"forced although equal", "20240502001000", "1", 0, true, true},
      {"forced with another value", "20240502001000", "2", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary common{{"2000", Value(settingItem("0"))}};
    if (c.deviceNow)
      common.set("1001", settingItem(*c.deviceNow));
    if (c.forced)
      common.set("f", settingItem(*c.forced));
    Dictionary read{{"0", Value(common)}};
    // The write starts without section "0", so a written clock item also shows that the section is
    // created. The item in section "1" is there to prove that other settings survive.
    Dictionary write{{"1", Value(Dictionary{{"1006", Value(settingItem("0"))}})}};
    QMVTimeSetting time;
    time.setTime = at(2024, 5, 2, 0, 9, 59);
    T::Clock clock;
    clock.elapsedSec = c.elapsedSec;
    auto adjusted = T::updateTimeSetting(write, read, time, *session.analyzer, clock);
    // No instant is returned because the clock is not marked as adjusted, whether or not a time
    // was written.
    EXPECT_FALSE(adjusted);
    EXPECT_EQ(time.isSetting, c.isSetting);
    Value written = Value(write)["0"]["100e"];
    EXPECT_EQ(written.isPresent(), c.written);
    if (c.written) {
      EXPECT_EQ(written["data"].stringOr(""), "20240502001000");
    }
    EXPECT_TRUE(Value(write)["1"]["1006"].isPresent());
  }
}

// The nights the clocks change in New York, for the sample monitor's rule: the texts are read as
// the phone's wall-clock times, so a device on the right time is left alone across the change and
// one showing the hour that does not exist is set.
TEST_F(JlpSettingWriteClockTest, TimeRuleAcrossTheClockChanges) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");  // time rule 1
  struct Case {
    const char* name;
    Date setTime;  // the text written is one second later
    std::string deviceNow;
    bool written;
  };
  // The text for this time is 03:00:05. Clocks jump from 02:00 to 03:00 that night, so a device
  // showing 01:59:50 is 15 seconds behind, though the digits differ by more than an hour.
  const Date springAfter = at(2024, 3, 10, 3, 0, 4);  // 15 s after 01:59:50 EST
  // In the last case the first 01:10 of the night plus 3600 seconds is the second 01:10, after the
  // change. The phone's text is then 01:10:01 while the device shows 02:10:01, an hour ahead.
  const Case cases[] = {
      {"spring: device on the right time before the change", springAfter, "20240310015950", false},
      {"spring: device in the hour that does not exist", springAfter, "20240310023000", true},
      {"spring: device an hour behind", springAfter, "20240310010005", true},
      {"autumn: the same wall-clock time", at(2024, 11, 3, 1, 30, 0), "20241103013001", false},
      {"autumn: device still on daylight time", at(2024, 11, 3, 1, 10, 0).addingTimeInterval(3600),
       "20241103021001", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary read{{"0", Value(Dictionary{{"1001", Value(settingItem(c.deviceNow))}})}};
    Dictionary write;
    QMVTimeSetting time;
    time.setTime = c.setTime;
    T::Clock clock;
    T::updateTimeSetting(write, read, time, *session.analyzer, clock);
    // Holds for every case here, also for those in which nothing is written.
    EXPECT_TRUE(time.isSetting);
    Value written = Value(write)["0"]["100e"]["data"];
    EXPECT_EQ(written.isPresent(), c.written) << written.stringOr("-");
    if (c.written) {
      EXPECT_EQ(written.stringOr(""), T::getTimeStringWithDate(c.setTime, 1.0));
    }
  }
}

TEST_F(JlpSettingWriteClockTest, AdjustedPathWritesTheLearntDelayAndNamesItsSecond) {
  testsupport::FakeJlpSession session;
  session.loadSample("0x0000", "VBP-200");
  Dictionary write{{"0", Value(Dictionary{{"2000", Value(settingItem("1"))}})}};
  QMVTimeSetting time;
  // 0.4 seconds plus the delay of 1.2 plus one second is 2.6, cut to second 2. The returned
  // instant must name the same second as the text.
  time.setTime = at(2024, 5, 2, 8, 0, 0).addingTimeInterval(0.4);
  T::Clock clock;
  clock.adjusted = true;
  clock.adjustMsec = 1200;
  // The read section is empty, so the device time is unknown and the clock is written. Item
  // "2000", already in the same section of the write, must not be lost when "100e" is added.
  auto adjusted = T::updateTimeSetting(write, Dictionary{{"0", Value(Dictionary())}}, time,
                                       *session.analyzer, clock);
  ASSERT_TRUE(adjusted);
  EXPECT_EQ(*adjusted, at(2024, 5, 2, 8, 0, 2));
  EXPECT_EQ(Value(write)["0"]["100e"]["data"].stringOr(""), "20240502080002");
  EXPECT_EQ(Value(write)["0"]["2000"]["data"].stringOr(""), "1");
  EXPECT_TRUE(time.isSetting);
}

TEST_F(JlpSettingWriteClockTest, DeviceClockItemNeedsTheDeviceSection) {
  EXPECT_FALSE(T::getNowDateFromEquipmentSettingInfo(Dictionary()).isPresent());
  Dictionary read{{"0", Value(Dictionary{{"1001", Value(settingItem("20240101000000"))}})}};
  EXPECT_EQ(T::getNowDateFromEquipmentSettingInfo(read)["data"].stringOr(""), "20240101000000");
  // Here "1001" is a bare string and not an item dictionary with a data entry, so it does not
  // count as a device clock.
  read.set("0", Dictionary{{"1001", Value("20240101000000")}});
  EXPECT_FALSE(T::getNowDateFromEquipmentSettingInfo(read).isPresent());
}

TEST(JlpSettingWriteBeaconTest, IBeaconValuesAreReadWhenNotKnownOrWhenRegistering) {
  const Dictionary supported{{"ibeacon_support", Value("1")}};
  const Dictionary forced{{"mbrtForcedGetIBeaconInfo", Value(true)}};
  struct Case {
    const char* name;
    Dictionary model;
    Dictionary parameter;
    bool stored;
    int64_t mode;
    bool expected;
  };
  // Missing support wins over everything else: the first case is forced, not stored and
  // registering, yet expects no read. With support, any one of those three conditions is enough.
  const Case cases[] = {
      {"not supported", Dictionary(), forced, false, 1, false},
      {"stored, authentication", supported, Dictionary(), true, 0, false},
      {"stored, registration", supported, Dictionary(), true, 1, true},
      {"not stored", supported, Dictionary(), false, 0, true},
      {"forced", supported, forced, true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(T::requestIBeaconInfo(c.model, c.parameter, c.stored, c.mode), c.expected);
  }
}

}  // namespace
}  // namespace velmo
