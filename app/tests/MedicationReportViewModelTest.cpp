// The medication report's view model: the period it starts with, the medications of a period
// (each once, in the order of their first day, deleted ones and intakes included), a walk that
// ends when the calendar can go no further, the period text, and the error text that only
// reaches a base screen on top.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/UserMedication.h"
#include "medication/report/MedicationReportViewModel.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "screen/BaseViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "ui/Localization.h"

namespace apptest::medicationreportviewmodeltest {
namespace {

using platform::Date;
using vantaline::MedicationReportViewModel;
using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::UserMedication;

constexpr int64_t kDay = 86'400;
constexpr int64_t kMonday2Feb2026 = 1'769'990'400;  // 00:00 UTC
constexpr int64_t kFeb15Noon = 1'771'156'800;       // Sunday 15 February 2026, 12:00 UTC

const std::vector<std::string> kEveryDay = {"monday", "tuesday",  "wednesday", "thursday",
                                            "friday", "saturday", "sunday"};

Date day(int offset) {
  return Date(static_cast<double>(kMonday2Feb2026 + offset * kDay));
}

struct Stored {
  std::string medicineID;
  int startDay = 0;  // days after Monday 2 February
  std::vector<std::string> weekdays = kEveryDay;
  int64_t updated = 0;
  bool deleted = false;
};

class MedicationReportViewModelTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Clock::source().asVirtualClock()->setWallTime(Date(kFeb15Noon));
    signIn("medication-report@example.com");
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }

  static std::string idOf(const std::string& medicineID, int startDay) {
    return medicineID + "_" + std::to_string((kMonday2Feb2026 + startDay * kDay) * 1000);
  }

  static void store(const std::vector<Stored>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const Stored& s : list) {
        UserMedication m;
        m.setMedicineID(s.medicineID);
        m.setId(idOf(s.medicineID, s.startDay));
        m.setStartDate((kMonday2Feb2026 + s.startDay * kDay) * 1000);
        m.setUpdatedTimestamp(s.updated);
        m.setIsDeleted(s.deleted);
        std::vector<ReminderDay> days;
        for (const auto& weekday : s.weekdays)
          days.emplace_back(std::nullopt, weekday, true, ReminderSkipState::none);
        m.setReminderDays(days);
        m.setFrequencyDay(1);
        (*database)->add(m, platform::db::UpdatePolicy::all);
      }
    }));
  }

  static void storeIntake(const std::string& medicationId, Date at) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    vantaline::MedicationReading r;
    const int64_t ms = static_cast<int64_t>(at.timeIntervalSince1970) * 1000;
    r.setMedicationId(medicationId);
    r.setReadingId(medicationId + "_" + std::to_string(ms));
    r.setConsumedTime(ms);
    r.setOriginalConsumedTime(ms);
    r.setStatus("consumed");
    r.setTimeZone("0");
    r.setUpdatedTimestamp(ms);
    ASSERT_TRUE((*database)->write([&] { (*database)->add(r, platform::db::UpdatePolicy::all); }));
  }

  static std::vector<std::string> collected(Date from, Date to) {
    MedicationReportViewModel model;
    model.readingStartDate = from;
    model.readingEndDate = to;
    model.collectMedicationsForPeriod();
    std::vector<std::string> ids;
    for (const auto& m : model.medicationsForSelectedPeriod)
      ids.push_back(m.medicineID());
    return ids;
  }
};

TEST_F(MedicationReportViewModelTest, ANewModelCoversTheFirstOfTheMonthToThirtyDaysLater) {
  MedicationReportViewModel model;
  EXPECT_EQ(model.readingStartDate, Date(1'769'904'000.0)) << "1 February 2026, 00:00";
  EXPECT_EQ(model.readingEndDate, Date(1'772'496'000.0)) << "3 March 2026, 00:00";
  EXPECT_EQ(model.periodText(), "Feb 01, 2026 - Mar 03, 2026");
  EXPECT_TRUE(model.medicationsForSelectedPeriod.empty());
  EXPECT_EQ(MedicationReportViewModel::maxDateRange, 30);
}

TEST_F(MedicationReportViewModelTest, EachMedicationOfThePeriodIsListedOnceByItsFirstDay) {
  store({
      {"daily", 0, kEveryDay, 5},
      {"wednesdays", 0, {"wednesday"}, 1},  // first due on day 2
      {"sameDayA", 1, kEveryDay, 2},        // two first due on day 1: the manager's order
      {"sameDayB", 1, kEveryDay, 1},
      {"deleted", 0, {"tuesday"}, 9, true},   // deleted since: still counted
      {"later", 10, kEveryDay, 0},            // starts after the periods below
      {"weekend", 0, {"saturday", "sunday"}}  // due on days 5 and 6 only
  });
  // No weekday: only its intake on Thursday (day 3) names it.
  store({{"unscheduled", 0, {}}});
  storeIntake(idOf("unscheduled", 0), day(3).addingTimeInterval(9 * 3600));

  struct Case {
    const char* name;
    Date from, to;
    std::vector<std::string> expected;
  } cases[] = {
      {"one day looks at that day only", day(0), day(0), {"daily"}},
      {"the end's day is included, at any time of it",
       day(0),
       day(2).addingTimeInterval(1),
       {"daily", "sameDayB", "sameDayA", "deleted", "wednesdays"}},
      {"a start late in its day still reads that day",
       day(1).addingTimeInterval(23 * 3600),
       day(1),
       {"sameDayB", "sameDayA", "daily", "deleted"}},
      {"a day's intakes name a medication it does not schedule",
       day(3),
       day(3),
       {"unscheduled", "sameDayB", "sameDayA", "daily"}},
      {"an end before the start gives none", day(3), day(2), {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(collected(c.from, c.to), c.expected) << c.name;
}

TEST_F(MedicationReportViewModelTest, TheWalkStopsWhereTheCalendarHasNoDay) {
  // The calendar's last day: a date far beyond it is held on that day, and a step from it gives
  // no later day. A period reaching it ends there, with the day before it listed.
  const platform::Calendar calendar = platform::Calendar::current();
  const Date last = calendar.startOfDay(Date(1.0e15));
  const auto after = calendar.dateByAdding(platform::Calendar::Component::day, 1, last);
  ASSERT_TRUE(!after || !(last < *after)) << "the calendar must give no later day";
  const auto before = calendar.dateByAdding(platform::Calendar::Component::day, -1, last);
  ASSERT_TRUE(before && *before < last);
  store({{"daily", 0}});
  // A walk that did not stop would go on for ever: it runs on a thread of its own, and one still
  // walking after ten seconds fails the test and is ended by a store that no longer opens.
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::vector<std::string> walked;
  std::thread walker([&] {
    auto ids = collected(*before, Date(1.0e15));
    std::lock_guard lock(mutex);
    walked = std::move(ids);
    done = true;
    finished.notify_all();
  });
  bool stopped = false;
  {
    std::unique_lock lock(mutex);
    stopped = finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
  }
  if (stopped)
    walker.join();
  else
    withUnopenableDatabase(app().sandbox(), [&] { walker.join(); });
  ASSERT_TRUE(stopped) << "the walk ends on the calendar's last day";
  EXPECT_EQ(walked, std::vector<std::string>{"daily"});
  EXPECT_EQ(collected(day(19), day(20)), std::vector<std::string>{"daily"});
}

TEST_F(MedicationReportViewModelTest, TheErrorTextReachesOnlyABaseScreenOnTop) {
  const platform::Dictionary refused{{"success", platform::Value(false)},
                                     {"errorCode", platform::Value("NO_SUCH_CODE")}};
  const platform::Dictionary accepted{{"success", platform::Value(true)}};
  const std::string wrong = vantaline::localized("def_something_went_wrong");
  struct Case {
    const char* name;
    bool baseScreen;
    platform::Dictionary response;
    std::optional<std::string> expected;
  } cases[] = {
      {"refused, base screen", true, refused, wrong},
      {"accepted, base screen", true, accepted, std::nullopt},
      {"refused, another screen", false, refused, std::nullopt},
  };
  for (const auto& c : cases) {
    std::shared_ptr<platform::ui::ViewController> root =
        c.baseScreen ? std::make_shared<vantaline::BaseViewController>()
                     : std::make_shared<platform::ui::ViewController>();
    app().window()->setRootViewController(root);
    app().window()->makeKeyAndVisible();
    int calls = 0;
    std::optional<std::string> message = "unset";
    MedicationReportViewModel().errorMessage(c.response, [&](std::optional<std::string> text) {
      ++calls;
      message = std::move(text);
    });
    EXPECT_EQ(calls, 0) << c.name << ": the answer comes later, on the main queue";
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(message, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace apptest::medicationreportviewmodeltest
