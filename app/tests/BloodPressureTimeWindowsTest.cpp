// Morning and evening windows of readings and the time preference they come from: the default
// windows, a preference's closed windows (also over midnight), the whole-second rule, the cloud
// form of the preference and its saves. Every window case runs with the phone in New York and in
// Kolkata, with readings taken there.
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// 2023-11-15 00:00:00 of the local wall clock, written as UTC.
constexpr int64_t kWindowDayLocalMs = 1700006400000;

struct WindowZone {
  const char* identifier;
  int64_t secondsFromGMT;
};
constexpr WindowZone kWindowZones[] = {{"America/New_York", -18000}, {"Asia/Kolkata", 19800}};

struct Windows {
  int64_t morning[4];  // start hour, start minute, end hour, end minute
  int64_t evening[4];
};

class BloodPressureTimeWindowsTest : public VitalDataTest {
 protected:
  static constexpr const char* kUser = "someone@example.com";

  void SetUp() override {
    VitalDataTest::SetUp();
    UserProfileManager::setCurrentUserEmail(kUser);
  }

  // A reading taken at that local time (hour, minute, second, millisecond) in the zone.
  static BloodPressure readingAt(const WindowZone& zone, int h, int m, int s = 0, int ms = 0) {
    const int64_t local = kWindowDayLocalMs + ((h * 60 + m) * 60 + s) * int64_t{1000} + ms;
    BloodPressure r;
    r.setStartDate(local - zone.secondsFromGMT * 1000);
    r.setTimeZone(std::to_string(zone.secondsFromGMT));
    r.updateMeasurementLocalDate();
    return r;
  }
  static void savePreference(const Windows& w, const std::string& email = kUser) {
    UserTimePref pref;
    pref.setMorningStartHours(w.morning[0]);
    pref.setMorningStartMinutes(w.morning[1]);
    pref.setMorningEndHours(w.morning[2]);
    pref.setMorningEndMinutes(w.morning[3]);
    pref.setEveningStartHours(w.evening[0]);
    pref.setEveningStartMinutes(w.evening[1]);
    pref.setEveningEndHours(w.evening[2]);
    pref.setEveningEndMinutes(w.evening[3]);
    ASSERT_TRUE(pref.save(email));
  }

  struct Case {
    int h, m, s, ms;
    bool morning, evening;
  };
  void expectWindows(const std::vector<Case>& cases, const std::string& label) {
    auto& bp = BloodPressureDataManager::shared();
    for (const auto& zone : kWindowZones) {
      platform::TimeZone::setDefault(platform::TimeZone::create(zone.identifier));
      for (const auto& c : cases) {
        const auto r = readingAt(zone, c.h, c.m, c.s, c.ms);
        EXPECT_EQ(bp.isMorningReading(r), c.morning)
            << label << " morning " << zone.identifier << " " << c.h << ":" << c.m << ":" << c.s
            << "." << c.ms;
        EXPECT_EQ(bp.isEveningReading(r), c.evening)
            << label << " evening " << zone.identifier << " " << c.h << ":" << c.m << ":" << c.s
            << "." << c.ms;
      }
    }
  }
};

TEST_F(BloodPressureTimeWindowsTest, WithoutAPreferenceTheDayIsSplitAtNoon) {
  const std::vector<Case> defaults = {
      {0, 0, 0, 0, true, false},  {11, 59, 59, 0, true, false}, {11, 59, 59, 999, true, false},
      {12, 0, 0, 0, false, true}, {23, 59, 59, 0, false, true}, {23, 59, 59, 999, false, true},
  };
  expectWindows(defaults, "no preference");
  // A preference of another user, or one kept for a user who has signed out, is not used.
  savePreference({{6, 0, 9, 30}, {21, 0, 2, 0}}, "other@example.com");
  expectWindows(defaults, "another user's preference");
  savePreference({{6, 0, 9, 30}, {21, 0, 2, 0}});
  UserProfileManager::setCurrentUserEmail("");
  expectWindows(defaults, "signed out");
}

TEST_F(BloodPressureTimeWindowsTest, PreferenceWindowsAreClosedOnWholeSeconds) {
  savePreference({{6, 0, 9, 30}, {21, 0, 2, 0}});
  expectWindows(
      {
          {6, 0, 0, 0, true, false},
          {9, 30, 59, 0, true, false},
          {9, 30, 59, 999, true, false},
          {9, 31, 0, 0, false, false},
          {5, 59, 59, 999, false, false},
          {12, 0, 0, 0, false, false},
          // The evening runs over midnight: 21:00:00 to 02:00:59.
          {21, 0, 0, 0, false, true},
          {23, 30, 0, 0, false, true},
          {0, 0, 0, 0, false, true},
          {0, 15, 0, 0, false, true},
          {2, 0, 30, 0, false, true},
          {2, 0, 59, 999, false, true},
          {2, 1, 0, 0, false, false},
          {20, 59, 0, 0, false, false},
          {20, 59, 59, 999, false, false},
      },
      "06:00-09:30, 21:00-02:00");
  savePreference({{0, 0, 0, 0}, {18, 0, 22, 0}});
  expectWindows({{22, 0, 59, 0, false, true},
                 {22, 1, 0, 0, false, false},
                 {0, 0, 59, 0, true, false},
                 {0, 1, 0, 0, false, false}},
                "00:00-00:00, 18:00-22:00");
}

TEST_F(BloodPressureTimeWindowsTest, OverMidnightIsDecidedByTheHoursAndBadFieldsHoldNothing) {
  // 21:30 to 21:10 does not run over midnight; a morning ending before it starts holds nothing.
  savePreference({{9, 0, 6, 0}, {21, 30, 21, 10}});
  expectWindows({{21, 20, 0, 0, false, false},
                 {21, 40, 0, 0, false, false},
                 {21, 5, 0, 0, false, false},
                 {7, 0, 0, 0, false, false}},
                "09:00-06:00, 21:30-21:10");
  savePreference({{6, 0, 24, 0}, {21, 60, 2, 0}});
  expectWindows({{7, 0, 0, 0, false, false}, {23, 0, 0, 0, false, false}}, "out of range");
  savePreference({{-1, 0, 9, 0}, {21, 0, 2, -1}});
  expectWindows({{7, 0, 0, 0, false, false}, {0, 30, 0, 0, false, false}}, "negative");
}

TEST_F(BloodPressureTimeWindowsTest, CloudFormIsReadFromTextsOnly) {
  UserTimePref sixToTen(
      Dictionary{{"morningStartHours", Value("6")}, {"morningEndHours", Value("10")}});
  ASSERT_TRUE(sixToTen.save(kUser));
  auto stored = UserTimePref::fetch(kUser);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->morningStartHours(), 6);
  EXPECT_EQ(stored->morningEndHours(), 10);
  for (auto field : {UserTimePref::kMorningStartMinutes, UserTimePref::kMorningEndMinutes,
                     UserTimePref::kEveningStartHours, UserTimePref::kEveningStartMinutes,
                     UserTimePref::kEveningEndHours, UserTimePref::kEveningEndMinutes})
    EXPECT_EQ(stored->integer(field), 0) << field;
  const auto zone = kWindowZones[0];
  auto& bp = BloodPressureDataManager::shared();
  EXPECT_TRUE(bp.isMorningReading(readingAt(zone, 10, 0, 59)));
  EXPECT_FALSE(bp.isMorningReading(readingAt(zone, 10, 1)));
  EXPECT_TRUE(bp.isEveningReading(readingAt(zone, 0, 0, 30)));
  EXPECT_FALSE(bp.isEveningReading(readingAt(zone, 0, 1)));

  struct Case {
    Value value;
    int64_t field;
  };
  const Case cases[] = {
      {Value(" 7ab"), 7}, {Value("7ab"), 7}, {Value("ab7"), 0},      {Value("-3"), -3},
      {Value("+12"), 12}, {Value(""), 0},    {Value(int64_t{6}), 0}, {Value(6.0), 0},
      {Value(true), 0},   {Value(), 0},
  };
  for (const auto& c : cases) {
    UserTimePref pref(Dictionary{{"eveningEndMinutes", c.value}});
    EXPECT_EQ(pref.eveningEndMinutes(), c.field) << c.value.description();
    EXPECT_FALSE(pref.isSynced());
  }
}

TEST_F(BloodPressureTimeWindowsTest, SavesKeepOneRecordPerUserAndFeedTheUpload) {
  EXPECT_FALSE(UserTimePref::fetch(kUser));
  EXPECT_FALSE(UserTimePref::dictionary(kUser));

  ASSERT_TRUE(UserTimePref::saveDownloaded(
      Dictionary{{"morningStartHours", Value("5")}, {"eveningEndHours", Value("1")}}, kUser));
  auto downloaded = UserTimePref::fetch(kUser);
  ASSERT_TRUE(downloaded);
  EXPECT_TRUE(downloaded->isSynced());
  EXPECT_EQ(downloaded->morningStartHours(), 5);

  clock_->clock().runFor(2.0);
  savePreference({{6, 0, 9, 30}, {21, 0, 2, 0}});
  clock_->clock().runFor(2.0);
  savePreference({{7, 15, 8, 45}, {20, 5, 23, 50}});
  EXPECT_EQ(stored<UserTimePref>(), 1u);
  auto pref = UserTimePref::fetch(kUser);
  ASSERT_TRUE(pref);
  EXPECT_EQ(pref->emailAddress(), kUser);
  EXPECT_FALSE(pref->isSynced());
  EXPECT_EQ(pref->updatedTimestamp(), kNowMs + 4000);
  EXPECT_EQ(pref->morningStartMinutes(), 15);
  EXPECT_EQ(pref->eveningEndMinutes(), 50);

  // The upload carries the stored values as decimal texts, whatever isSynced says.
  const Dictionary expected{
      {"morningStartHours", Value("7")},  {"morningStartMinutes", Value("15")},
      {"morningEndHours", Value("8")},    {"morningEndMinutes", Value("45")},
      {"eveningStartHours", Value("20")}, {"eveningStartMinutes", Value("5")},
      {"eveningEndHours", Value("23")},   {"eveningEndMinutes", Value("50")}};
  EXPECT_EQ(UserTimePref::dictionary(kUser), expected);
  EXPECT_FALSE(UserTimePref::dictionary("other@example.com"));
  // A cloud copy never replaces a local change still waiting for upload.
  ASSERT_TRUE(UserTimePref::saveDownloaded(
      Dictionary{{"morningStartHours", Value("5")}, {"eveningEndHours", Value("1")}}, kUser));
  EXPECT_FALSE(UserTimePref::fetch(kUser)->isSynced());
  EXPECT_EQ(UserTimePref::dictionary(kUser), expected);
}

}  // namespace
}  // namespace apptest
