// The daily report's decision on the signed-in user's database under the virtual clock (Tokyo,
// 2023-11-15 07:13): yesterday's figures over [start of yesterday, start of today), the day it was
// shown, the user's switch, and the pop-up of the dashboard's list.
#include <gtest/gtest.h>

#include <functional>

#include "data/UserAppSettings.h"
#include "health/AppleHealthActivity.h"
#include "platform/foundation/UserDefaults.h"
#include "reports/DailyReportManager.h"
#include "reports/DailyReportPopup.h"
#include "reports/DailyReportViewController.h"
#include "shell/DeepLinkScreens.h"
#include "tests/ActivityTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using platform::Value;
using vantaline::DailyReportManager;

// 2023-11-14 and 2023-11-15 00:00 in Tokyo.
constexpr int64_t kDailyYesterdayMs = 1699887600000;
constexpr int64_t kDailyTodayMs = 1699974000000;
constexpr int64_t kDailyHourMs = 3600000;
// SetUp signs in with this address and dailyReportSwitch stores its settings record under it. The
// two must match for the stored switch to belong to the signed-in user.
const std::string kDailyEmail = "daily@example.com";

// Each helper builds one record and stores it through add, so a test arranges yesterday's data in
// the database and then questions DailyReportManager, which is handed no data directly.
class DailyReportTest : public VitalDataTest {
 public:
  void SetUp() override {
    VitalDataTest::SetUp();
    vantaline::UserProfileManager::setCurrentUserEmail(kDailyEmail);
  }
  // A failed write marks the test as failed but returns only from this helper, so the calling test
  // runs on. The update policy matters to dailyReportSwitch, whose second record for the same
  // address has to take effect over the first.
  void add(platform::db::Object record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  // The offset is in seconds, 32400 being Tokyo's nine hours. The local date is computed from the
  // same start and offset as the record carries, so the three agree.
  void pressure(int64_t start, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.setMeasurementLocalDate(vantaline::BloodPressure::localDate(start, "32400"));
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(60);
    add(reading);
  }
  // The start is counted back from the end: 425 minutes before 07:00 on the 14th is 23:55 on the
  // 13th. That night begins before yesterday's midnight and is still expected among yesterday's
  // figures, as 7 hours 5 minutes.
  void storeNight(int64_t end, int64_t minutes) {
    vantaline::Sleep night;
    night.setStartDate(end - minutes * 60000);
    night.setEndDate(end);
    night.setTimeZone("32400");
    night.setTotalSleepTime(minutes);
    night.updateMeasurementLocalDates();
    add(night);
  }
  void deviceSteps(int64_t start, double steps) {
    vantaline::Activity day;
    day.setStartDate(start);
    day.setTimeZone("32400");
    day.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(start, steps));
    add(day);
  }
  void healthSteps(int64_t start, double steps) {
    vantaline::AppleHealthActivity day;
    day.setStartDate(start);
    day.setSteps(
        vantaline::testing::activityMeasure<vantaline::AppleHealthActivitySteps>(start, steps));
    add(day);
  }
  void dailyReportSwitch(bool on) {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(kDailyEmail);
    settings.setDailyReport(on);
    add(settings);
  }
  static int64_t figure(const platform::Dictionary& summary, const char* key) {
    return summary.get(key).longLongValue();
  }
};

TEST_F(DailyReportTest, YesterdaysFiguresAndWhetherTheReportIsDue) {
  struct Case {
    const char* name;
    // Receives the running fixture, so the captureless lambdas in the table can call its helpers.
    std::function<void(DailyReportTest&)> store;
    bool due;
    int64_t systolic, diastolic, steps, hours, minutes;
    bool fromAppleHealth;
  };
  const Case cases[] = {
      {"nothing yesterday", [](DailyReportTest&) {}, false, 0, 0, 0, 0, 0, false},
      {"120/80 only",
       [](DailyReportTest& t) { t.pressure(kDailyYesterdayMs + 9 * kDailyHourMs, 120, 80); }, true,
       120, 80, 0, 0, 0, false},
      {"121 and 124 average to 122.5, rounded up",
       [](DailyReportTest& t) {
         // The diastolic values round the same way: 80 and 81 average to 80.5, expected as 81.
         t.pressure(kDailyYesterdayMs + 8 * kDailyHourMs, 121, 80);
         t.pressure(kDailyYesterdayMs + 20 * kDailyHourMs, 124, 81);
       },
       true, 123, 81, 0, 0, 0, false},
      {"readings of 0/0 only",
       [](DailyReportTest& t) { t.pressure(kDailyYesterdayMs + 9 * kDailyHourMs, 0, 0); }, false, 0,
       0, 0, 0, 0, false},
      {"425 minutes of sleep",
       [](DailyReportTest& t) { t.storeNight(kDailyYesterdayMs + 7 * kDailyHourMs, 425); }, true, 0,
       0, 0, 7, 5, false},
      {"a device day's steps", [](DailyReportTest& t) { t.deviceSteps(kDailyYesterdayMs, 3000); },
       true, 0, 0, 3000, 0, 0, false},
      {"the health store's day with more steps stands for the day",
       [](DailyReportTest& t) {
         t.deviceSteps(kDailyYesterdayMs, 3000);
         // The larger count replaces the device's instead of being added to it, and its fraction
         // is cut off: 4200.7 is expected as 4200, not 4201 or 7200.
         t.healthSteps(kDailyYesterdayMs, 4200.7);
       },
       true, 0, 0, 4200, 0, 0, true},
      {"the last second of yesterday belongs to it, today's first instant does not",
       [](DailyReportTest& t) {
         // Only the middle instant, 23:59:59.999, may count. If today's first reading slipped in,
         // the systolic average would be 145 instead of 130.
         t.pressure(kDailyTodayMs - 1, 130, 85);
         t.pressure(kDailyTodayMs, 160, 100);
         t.pressure(kDailyYesterdayMs - 1, 170, 110);
       },
       true, 130, 85, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so each starts by emptying it. Otherwise the 120/80 reading
    // would join the next case and turn its systolic average from 123 into 122. A case that stores
    // a further kind of record needs that kind in the list.
    ASSERT_TRUE(database_->write([&] {
      for (const char* kind : {"BloodPressure", "Sleep", "Activity", "AppleHealthActivity"})
        database_->removeAll(kind);
    }));
    c.store(*this);
    const auto summary = DailyReportManager::shared().yesterdaySummary();
    EXPECT_EQ(figure(summary, "systolic"), c.systolic);
    EXPECT_EQ(figure(summary, "diastolic"), c.diastolic);
    // Checked apart from the value because figure() converts to a number and so hides the stored
    // type.
    EXPECT_TRUE(summary.get("systolic").isInteger()) << "both pressure keys are always set";
    EXPECT_EQ(figure(summary, "numberOfSteps"), c.steps);
    EXPECT_EQ(figure(summary, "hourOfSleep"), c.hours);
    EXPECT_EQ(figure(summary, "minutesOfSleep"), c.minutes);
    EXPECT_EQ(summary.get("fromAppleHealth"), Value(c.fromAppleHealth));
    // Nothing in this loop saves a shown date or a settings record, so the answer here turns on
    // the figures alone.
    EXPECT_EQ(DailyReportManager::shared().shouldShowDailyReport(), c.due);
  }
}

TEST_F(DailyReportTest, ShownTodayOrSwitchedOffIsNotDue) {
  auto& manager = DailyReportManager::shared();
  pressure(kDailyYesterdayMs + 9 * kDailyHourMs, 120, 80);
  EXPECT_FALSE(manager.lastDailyReportDate());
  EXPECT_TRUE(manager.shouldShowDailyReport()) << "no settings record counts as on";

  // A string under the key that holds the shown date must read as no date, leaving the report due.
  platform::UserDefaults::standard()->setObject(Value("yesterday"), "dailyReportsDate");
  EXPECT_FALSE(manager.lastDailyReportDate()) << "not an integer";
  EXPECT_TRUE(manager.shouldShowDailyReport());
  // Saves the start of the current day, not the moment of the call: at 07:13 the stored value is
  // still midnight.
  manager.saveDailyReportDate();
  EXPECT_EQ(manager.lastDailyReportDate(), kDailyTodayMs);
  EXPECT_TRUE(manager.isStartOfToday(kDailyTodayMs));
  EXPECT_FALSE(manager.isStartOfToday(std::nullopt));
  EXPECT_FALSE(manager.shouldShowDailyReport()) << "shown today";
  EXPECT_FALSE(vantaline::DailyReportPopup().makeViewController());

  // Moves the shown date back to yesterday's midnight, so that the switch is the only thing left
  // that can hold the report back in the next check.
  platform::UserDefaults::standard()->setInteger(kDailyTodayMs - 86400000, "dailyReportsDate");
  dailyReportSwitch(false);
  EXPECT_FALSE(manager.shouldShowDailyReport()) << "switched off";
  dailyReportSwitch(true);
  EXPECT_TRUE(manager.shouldShowDailyReport());
}

TEST_F(DailyReportTest, ThePopUpOffersTheReportScreenWhenDue) {
  vantaline::registerDeepLinkScreens();
  // Held as a shared pointer for the whole test because the screen refers back to the pop-up
  // weakly, and lock() yields it only while an owner exists.
  auto popup = std::make_shared<vantaline::DailyReportPopup>();
  EXPECT_TRUE(popup->ignoresDailyLimit());
  EXPECT_FALSE(popup->makeViewController()) << "nothing yesterday";
  // The same pop-up object that just returned no screen must now give one, so whether the report
  // is due has to be decided on each call.
  pressure(kDailyYesterdayMs + 9 * kDailyHourMs, 120, 80);
  auto screen =
      std::dynamic_pointer_cast<vantaline::DailyReportViewController>(popup->makeViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->dailyReportpopUp.lock(), popup);
}

}  // namespace
}  // namespace apptest
