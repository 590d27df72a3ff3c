// Medication reminders over weeks and months in the whole app as `vantaline` starts it: the
// composition root, the app delegate and its window, the web-service stand-in on loopback and the
// virtual clock; no app service is installed here. The test plays the phone: at each reminder
// time it delivers the pending requests whose trigger matches the local wall clock (and hands
// them to the app when it runs in the foreground), and the user starts the app, leaves it running
// and takes, skips or undoes doses on my day. Every due ring must come at its time, a dose taken
// before its time must withdraw that day's ring only, and nothing may ring after a schedule's end,
// across a daylight-saving change and a flight to another time zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/UserEKGSettings.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationViewController.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/MyDayView.h"
#include "medication/UserMedication.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/ThemedButtons.h"

namespace apptest {
namespace reminderdaysroad {

using platform::Calendar;
using platform::Date;
using platform::Value;

constexpr const char* kReminderDaysEmail = "reminder.days@example.org";
// Sunday 2023-10-15, 05:00 in New York: the clocks go back on 5 November (day 21).
constexpr double kReminderDaysStart = 1'697'360'400.0;
// The day the user flies to Berlin (six hours ahead), landing before the morning.
constexpr int kReminderDaysFlight = 40;

// What the user does with the first dose of a day (the first reminder time).
enum class ReminderDaysAction { none, onTime, early, late, skipped, undone };
// How often the app is started: every morning, every third morning, or once and left running.
enum class ReminderDaysUse { everyDay, everyThirdDay, leftRunning };

struct ReminderDaysCase {
  const char* name;
  std::vector<std::string> weekdays;  // empty: every day
  std::vector<std::pair<int, int>> times;
  int endsAfterDays;  // the schedule's last day, counted from the first; -1: no end
  // The action of day d is actions[d % size]; on days past the list's first cycle only when
  // `repeatActions`.
  std::vector<ReminderDaysAction> actions;
  bool repeatActions;
  ReminderDaysUse use;
  int days;
};

std::string reminderDaysCaseName(const ReminderDaysCase& c) {
  return c.name;
}
void PrintTo(const ReminderDaysCase& c, std::ostream* out) {
  *out << c.name;
}

class ReminderDaysRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
    clock()->setWallTime(Date(kReminderDaysStart));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }
  static platform::VirtualClock* clock() { return platform::Clock::source().asVirtualClock(); }

  // The schedule, started the day before the first day, stored as the cloud synchronised it.
  vantaline::UserMedication storeSchedule(const ReminderDaysCase& c) {
    const Calendar calendar = Calendar::current();
    const Date first = calendar.startOfDay(platform::Clock::now());
    vantaline::UserMedication medication;
    medication.setMedicineID("MED_0031");
    medication.setStartDate(
        vantaline::milliseconds(*calendar.dateByAdding(Calendar::Component::day, -1, first)));
    medication.setId("MED_0031_" + std::to_string(medication.startDate()));
    medication.setMedicineName("Atorvastatin");
    medication.setDosage("1 tablet");
    medication.setFrequencyDay(static_cast<int64_t>(c.times.size()));
    if (c.endsAfterDays >= 0)
      medication.setEndDate(vantaline::milliseconds(*calendar.dateByAdding(
                                Calendar::Component::day, c.endsAfterDays + 1, first)) -
                            1000);
    std::vector<vantaline::ReminderDay> days;
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}) {
      const bool on = c.weekdays.empty() ||
                      std::find(c.weekdays.begin(), c.weekdays.end(), day) != c.weekdays.end();
      days.emplace_back(std::nullopt, day, on, vantaline::ReminderSkipState::none);
    }
    medication.setReminderDays(days);
    std::vector<vantaline::ReminderTime> times;
    for (const auto& [hour, minute] : c.times)
      times.emplace_back(hour, minute);
    medication.setReminderTime(times);
    medication.setSyncTimestamp(vantaline::currentTimeMilliseconds());
    storeRecord(medication);
    return medication;
  }

  void launch() {
    vantaline::launchApplication();
    settleRunLoop(*harness_, 20);
    running_ = true;
  }
  // A signed-in cloud user of the US with the records stored, started.
  void firstLaunch(const std::function<void()>& storeRecords) {
    signInAtStandIn(*standIn_, kReminderDaysEmail, "Remind#Days-60");
    markUserSignedIn(kReminderDaysEmail);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kReminderDaysEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    storeRecords();
    launch();
  }
  void terminate() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_->settle();
    running_ = false;
  }
  // Time moves on to the moment: run while the app runs, else the phone's clock just moves.
  void moveTo(Date moment) {
    const double seconds = moment.timeIntervalSince(platform::Clock::now());
    if (seconds <= 0)
      return;
    if (running_)
      clock()->runFor(seconds);
    else
      clock()->setWallTime(moment);
  }

  // The phone rings every pending request due at the moment; the running app hears of each.
  std::vector<std::string> ring(Date moment) {
    auto& center = platform::UserNotificationCenter::current();
    std::vector<std::string> rung;
    for (const auto& request : center.pendingRequests())
      if (requestRingsAt(request, moment))
        rung.push_back(request.identifier);
    for (const std::string& identifier : rung) {
      auto delivered = center.deliver(identifier);
      if (delivered && running_)
        center.present(*delivered);
    }
    if (running_)
      settleRunLoop(*harness_, 2);
    return rung;
  }

  // My day's first dose row, the medication tab opened.
  std::shared_ptr<vantaline::MyDayMedicationCell> firstDoseRow() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the started app shows the tab bar";
    if (!tabs)
      return nullptr;
    auto index = tabs->tabIndex("MedicationViewController");
    EXPECT_TRUE(index);
    if (!index || !harness_->tap(tabs->tabItemView(*index)))
      return nullptr;
    settleRunLoop(*harness_, 2);
    auto screen = std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
    EXPECT_TRUE(screen && screen->allDayView) << "the medication tab shows my day";
    if (!screen || !screen->allDayView)
      return nullptr;
    for (const auto& cell : screen->allDayView->medicationTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(cell))
        return row;
    ADD_FAILURE() << "my day lists no dose";
    return nullptr;
  }
  bool tapDose(
      std::shared_ptr<vantaline::DayGreenNightBlueButton> vantaline::MyDayMedicationCell::*button) {
    auto row = firstDoseRow();
    if (!row)
      return false;
    auto tapped = harness_->tap(std::static_pointer_cast<platform::ui::View>(row.get()->*button));
    EXPECT_TRUE(tapped) << tapped.error().description() << " on the dose of "
                        << row->medicineReminderTime->text();
    if (!tapped)
      return false;
    settleRunLoop(*harness_, 3);
    return true;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  vantaline::UserMedication medication_;
  bool running_ = false;
};

class ReminderDaysRoadTest : public ReminderDaysRoad,
                             public ::testing::WithParamInterface<ReminderDaysCase> {};
class ReminderDaysOtherRemindersRoadTest : public ReminderDaysRoad {};

TEST_P(ReminderDaysRoadTest, EveryDueRingComesAtItsTimeAndNoneAfterTheEnd) {
  const ReminderDaysCase& c = GetParam();
  firstLaunch([&] { medication_ = storeSchedule(c); });
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
  const std::string prefix = "reminder_" + medication_.id() + "_";
  std::vector<std::string> faults;
  Date day = Calendar::current().startOfDay(platform::Clock::now());
  for (int d = 0; d < c.days; ++d) {
    if (d == kReminderDaysFlight)
      platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    const Calendar calendar = Calendar::current();
    // The next local day, wherever the user is now: the noon of the last one a day on.
    if (d > 0)
      day = calendar.startOfDay(*calendar.dateByAdding(Calendar::Component::hour, 36, day));
    auto at = [&](int hour, int minute) {
      return *calendar.dateBySettingHour(hour, minute, 0, day);
    };
    const bool starts = c.use == ReminderDaysUse::everyDay ||
                        (c.use == ReminderDaysUse::everyThirdDay && d % 3 == 0);
    moveTo(at(6, 0));
    if (starts && !running_)
      launch();
    const ReminderDaysAction action =
        c.actions.empty() || (!c.repeatActions && d >= static_cast<int>(c.actions.size()))
            ? ReminderDaysAction::none
            : c.actions[static_cast<size_t>(d) % c.actions.size()];
    const bool due = vantaline::MedicationManager::isScheduledOn(medication_, day);
    // Taken before the first ring (and undone right after when asked) or skipped: at dawn.
    bool withdrawn = false;
    if (due && (action == ReminderDaysAction::early || action == ReminderDaysAction::undone ||
                action == ReminderDaysAction::skipped)) {
      moveTo(at(6, 30));
      if (!running_)
        launch();
      if (action == ReminderDaysAction::skipped) {
        ASSERT_TRUE(tapDose(&vantaline::MyDayMedicationCell::medicationSkippedButton))
            << "day " << d;
      } else {
        ASSERT_TRUE(tapDose(&vantaline::MyDayMedicationCell::medicationConsumedButton))
            << "day " << d;
        withdrawn = action == ReminderDaysAction::early;
        if (action == ReminderDaysAction::undone) {
          ASSERT_TRUE(tapDose(&vantaline::MyDayMedicationCell::medicationUnConsumedButton))
              << "day " << d;
        }
      }
    }
    if (starts && c.use != ReminderDaysUse::leftRunning && running_)
      terminate();
    for (size_t t = 0; t < c.times.size(); ++t) {
      const auto [hour, minute] = c.times[t];
      moveTo(at(hour, minute));
      const auto rung = ring(at(hour, minute));
      const size_t mine = static_cast<size_t>(std::count_if(
          rung.begin(), rung.end(), [&](const auto& id) { return id.rfind(prefix, 0) == 0; }));
      // Nothing past the end moment, wherever the user is by then.
      const bool ended = medication_.endDate() != 0 &&
                         vantaline::milliseconds(at(hour, minute)) > medication_.endDate();
      const bool wanted = due && !ended && !(t == 0 && withdrawn);
      if (mine != (wanted ? 1u : 0u))
        faults.push_back("day " + std::to_string(d) + " at " + std::to_string(hour) + ":" +
                         std::to_string(minute) + ": " + std::to_string(mine) + " rang, " +
                         (wanted ? "1" : "0") + " due");
      // Taken at its ring, or two hours late: the ring stays, the next days' too.
      if (t == 0 && due &&
          (action == ReminderDaysAction::onTime || action == ReminderDaysAction::late)) {
        moveTo(at(hour + (action == ReminderDaysAction::late ? 2 : 0), minute + 1));
        if (!running_)
          launch();
        ASSERT_TRUE(tapDose(&vantaline::MyDayMedicationCell::medicationConsumedButton))
            << "day " << d;
        if (c.use != ReminderDaysUse::leftRunning)
          terminate();
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  // After the end nothing of the schedule is left to ring.
  if (c.endsAfterDays >= 0 && c.endsAfterDays < c.days) {
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      EXPECT_NE(request.identifier.rfind(prefix, 0), 0u) << request.identifier;
  }
}

using Action = ReminderDaysAction;
using Use = ReminderDaysUse;

// The measurement, appointment and ECG reminders ring on their repeating requests: each due
// time rings, on its weekdays only, for sixty days, whether the app is started every third morning
// or left running, across the clock change and the flight.
TEST_F(ReminderDaysOtherRemindersRoadTest, EachRingsOnEveryDueDayForSixtyDays) {
  struct Kind {
    const char* prefix;
    int hour;
    int minute;
    std::vector<int> weekdays;  // 1 Sunday ... 7 Saturday; empty: every day
  };
  const std::vector<Kind> kinds = {{"oxygenNotificationKey_OX", 9, 0, {2, 4, 6}},
                                   {"medicalAppointmentNotificationKey_AP", 10, 30, {}},
                                   {"ekg_", 19, 30, {}}};
  for (const Use use : {Use::everyThirdDay, Use::leftRunning}) {
    SCOPED_TRACE(use == Use::leftRunning ? "left running" : "started every third day");
    TearDown();
    SetUp();
    firstLaunch([] {
      auto oxygen = makeReminder("OX", "oxygen", 0, {{9, 0, {"monday", "wednesday", "friday"}}});
      storeRecord(oxygen);
      auto appointment = makeReminder(
          "AP", "medicalAppointment", 0,
          {{10,
            30,
            {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}}});
      storeRecord(appointment);
      vantaline::UserReminder ecg;
      ecg.setHour(19);
      ecg.setMinute(30);
      ecg.setEnabled(true);
      vantaline::UserEKGSettings settings;
      settings.setEmailAddress(kReminderDaysEmail);
      settings.setReminders(ecg);
      storeRecord(settings);
    });
    ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the start reaches the dashboard";
    if (use != Use::leftRunning)
      terminate();
    std::vector<std::string> faults;
    Date day = Calendar::current().startOfDay(platform::Clock::now());
    for (int d = 0; d < 60; ++d) {
      if (d == kReminderDaysFlight)
        platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
      const Calendar calendar = Calendar::current();
      if (d > 0)
        day = calendar.startOfDay(*calendar.dateByAdding(Calendar::Component::hour, 36, day));
      moveTo(*calendar.dateBySettingHour(6, 0, 0, day));
      if (use == Use::everyThirdDay && d % 3 == 0 && d > 0) {
        launch();
        terminate();
      }
      const int weekday = calendar.component(Calendar::Component::weekday, day);
      for (const Kind& kind : kinds) {
        const Date at = *calendar.dateBySettingHour(kind.hour, kind.minute, 0, day);
        moveTo(at);
        const auto rung = ring(at);
        const bool due =
            kind.weekdays.empty() ||
            std::find(kind.weekdays.begin(), kind.weekdays.end(), weekday) != kind.weekdays.end();
        const auto mine = std::count_if(rung.begin(), rung.end(), [&](const std::string& id) {
          return id.rfind(kind.prefix, 0) == 0;
        });
        if (mine != (due ? 1 : 0))
          faults.push_back("day " + std::to_string(d) + " " + kind.prefix + ": " +
                           std::to_string(mine) + " rang");
      }
    }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  }
}
const std::vector<std::string> kReminderDaysMondays = {"monday"};
const std::vector<Action> kReminderDaysEveryAction = {
    Action::onTime, Action::early, Action::late, Action::skipped, Action::undone, Action::none};

INSTANTIATE_TEST_SUITE_P(
    Schedules,
    ReminderDaysRoadTest,
    ::testing::Values(ReminderDaysCase{"DailyTakenEarlyOnceStartedEveryDay",
                                       {},
                                       {{20, 0}},
                                       -1,
                                       {Action::early},
                                       false,
                                       Use::everyDay,
                                       60},
                      ReminderDaysCase{"DailyTakenEarlyOnceStartedEveryThirdDay",
                                       {},
                                       {{20, 0}},
                                       -1,
                                       {Action::early},
                                       false,
                                       Use::everyThirdDay,
                                       60},
                      ReminderDaysCase{"DailyTakenEarlyOnceLeftRunning",
                                       {},
                                       {{20, 0}},
                                       -1,
                                       {Action::early},
                                       false,
                                       Use::leftRunning,
                                       60},
                      ReminderDaysCase{"DailyEveryActionInTurnStartedEveryDay",
                                       {},
                                       {{20, 0}},
                                       -1,
                                       kReminderDaysEveryAction,
                                       true,
                                       Use::everyDay,
                                       60},
                      ReminderDaysCase{"ThreeTimesADayEndingOnDayFortyFiveLeftRunning",
                                       {},
                                       {{8, 0}, {14, 30}, {21, 15}},
                                       45,
                                       kReminderDaysEveryAction,
                                       true,
                                       Use::leftRunning,
                                       60},
                      ReminderDaysCase{
                          "WeeklyTakenEarlyTwiceForTwentyWeeksStartedEveryThirdDay",
                          kReminderDaysMondays,
                          {{20, 0}},
                          -1,
                          {Action::none, Action::early, Action::none, Action::none, Action::none,
                           Action::none, Action::none, Action::none, Action::early},
                          false,
                          Use::everyThirdDay,
                          140}),
    [](const ::testing::TestParamInfo<ReminderDaysCase>& info) {
      return reminderDaysCaseName(info.param);
    });

}  // namespace reminderdaysroad
}  // namespace apptest
