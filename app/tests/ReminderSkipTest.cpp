// Skipping a measurement reminder after a reading of its kind: the window of each kind, the
// occurrence offered for skipping, the notification that starts the check, the pending skip of
// an opened notification, the skip confirmed on the question and the planning that leaves the
// skipped occurrence out; the planning and removal of the reminders' notifications.
#include <gtest/gtest.h>

#include <map>

#include "analytics/WQNotifications.h"
#include "data/UserAppSettings.h"
#include "data/UserReminder.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "medication/PendingReminderRemoval.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "medication/ReminderViewModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/CustomAlertView.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ReminderDay;
using vantaline::ReminderSkipDecision;
using vantaline::ReminderSkipState;
using vantaline::ReminderType;
using vantaline::ReminderViewModel;

constexpr int64_t kMonday8 = 1'699'862'400'000;  // Monday 2023-11-13 08:00 UTC
constexpr int64_t kHour = 3'600'000;

class ReminderSkipTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMonday8 / 1000.0));
    signIn("skip@example.com");
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static void runQueues() { platform::Clock::virtualClock()->runUntilIdle(); }
  static std::vector<std::string> pendingIdentifiers() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The pending requests that ring once, as identifier prefix to the dates they ring on.
  static std::map<std::string, std::vector<std::string>> oneTimeRings() {
    std::map<std::string, std::vector<std::string>> rings;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests()) {
      const platform::Dictionary* at = request.calendarComponents.asDictionary();
      if (request.repeats || !at)
        continue;
      const std::string date = std::to_string(at->get("year").longLongValue()) + "-" +
                               std::to_string(at->get("month").longLongValue()) + "-" +
                               std::to_string(at->get("day").longLongValue());
      rings[request.identifier.substr(0, request.identifier.size() - date.size() - 1)].push_back(
          date);
    }
    for (auto& [prefix, dates] : rings)
      std::sort(dates.begin(), dates.end());
    return rings;
  }
  static std::vector<std::string> weeklyIdentifiers() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      if (request.repeats)
        ids.push_back(request.identifier);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  static void switchNotifications(bool on) {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    settings.setNotification(on);
    store(settings);
  }
  static void pairActiveWatch() {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName("watch_00000050_c");
    device.setUuid("uuid-watch");
    device.setIsActive(1);
    device.setApp("TDM");
    store(device);
  }
  ReminderViewModel model;
};

// Reading at 07:00, now 08:00 on Monday: which occurrences lie in the window of their kind.
TEST_F(ReminderSkipTest, AnOccurrenceIsWithinTheWindowOfTheLatestReadingOfItsKind) {
  storeBloodPressureReading(kMonday8 - kHour);
  storeWeightReading(kMonday8 - kHour);
  struct Case {
    const char* what;
    ReminderType kind;
    int hour, minute;
    ReminderDay day;
    ReminderSkipDecision expected;
  };
  const ReminderDay monday(std::nullopt, "monday", true, ReminderSkipState::none);
  const std::vector<Case> cases = {
      {"blood pressure 10:59, 3 h 59 min", ReminderType::measure, 10, 59, monday,
       ReminderSkipDecision::withinWindow},
      {"blood pressure 11:00, 4 h", ReminderType::measure, 11, 0, monday,
       ReminderSkipDecision::notApplicable},
      {"weight 18:59, 11 h 59 min", ReminderType::weight, 18, 59, monday,
       ReminderSkipDecision::withinWindow},
      {"weight 19:00", ReminderType::weight, 19, 0, monday, ReminderSkipDecision::notApplicable},
      {"passed already", ReminderType::measure, 7, 30, monday, ReminderSkipDecision::notApplicable},
      {"another weekday", ReminderType::measure, 9, 0,
       ReminderDay(std::nullopt, "tuesday", true, ReminderSkipState::none),
       ReminderSkipDecision::otherDay},
      {"day switched off", ReminderType::measure, 9, 0,
       ReminderDay(std::nullopt, "monday", false, ReminderSkipState::none),
       ReminderSkipDecision::otherDay},
      {"no weekday name", ReminderType::measure, 9, 0,
       ReminderDay(std::nullopt, "Monday", true, ReminderSkipState::none),
       ReminderSkipDecision::notApplicable},
      {"state not allowed", ReminderType::measure, 9, 0,
       ReminderDay(std::nullopt, "monday", true, ReminderSkipState::skipByUser),
       ReminderSkipDecision::stateNotAllowed},
      {"no temperature reading", ReminderType::temperature, 9, 0, monday,
       ReminderSkipDecision::notApplicable},
  };
  for (const Case& c : cases)
    EXPECT_EQ(model.skipDecision(c.day, c.hour, c.minute, {ReminderSkipState::none},
                                 *model.reminders().at(c.kind)),
              c.expected)
        << c.what;

  // 1 s after the reading is within the window, 0 s is not.
  storeBloodPressureReading(kMonday8 + kHour / 2 - 1000);  // 08:29:59
  EXPECT_EQ(model.skipDecision(monday, 8, 30, {ReminderSkipState::none},
                               *model.reminders().at(ReminderType::measure)),
            ReminderSkipDecision::withinWindow);
  storeBloodPressureReading(kMonday8 + kHour / 2);  // 08:30:00, now the latest
  EXPECT_EQ(model.skipDecision(monday, 8, 30, {ReminderSkipState::none},
                               *model.reminders().at(ReminderType::measure)),
            ReminderSkipDecision::notApplicable);
}

TEST_F(ReminderSkipTest, TheUseCasesAndTheirWindows) {
  const auto& useCases = model.reminders();
  ASSERT_EQ(useCases.size(), 4u);
  EXPECT_EQ(vantaline::hours(useCases.at(ReminderType::measure)->reminderCancelHour()), 4);
  for (ReminderType kind : {ReminderType::weight, ReminderType::oxygen, ReminderType::temperature})
    EXPECT_EQ(vantaline::hours(useCases.at(kind)->reminderCancelHour()), 12);
  for (ReminderType kind : {ReminderType::restingHeartRate, ReminderType::medicalAppointment,
                            ReminderType::normal, ReminderType::cardio})
    EXPECT_FALSE(useCases.contains(kind));
  EXPECT_EQ(vantaline::cancelHoursFromRawValue(12), vantaline::CancelHours::TweleveHours);
  EXPECT_FALSE(vantaline::cancelHoursFromRawValue(6));
  EXPECT_FALSE(useCases.at(ReminderType::measure)->latestReadingTimestamp());
  storeBloodPressureReading(kMonday8 - 5 * 60'000);
  EXPECT_EQ(useCases.at(ReminderType::measure)->latestReadingTimestamp(), kMonday8 - 5 * 60'000);
  EXPECT_FALSE(useCases.at(ReminderType::weight)->latestReadingTimestamp()) << "another kind";
}

TEST_F(ReminderSkipTest, TheOccurrenceOfferedForSkipping) {
  storeBloodPressureReading(kMonday8 - kHour);
  storeReminder(apptest::makeReminder("R", "measure", 1,
                                      {{9, 30, {"monday"}, true}, {10, 0, {"tuesday", "monday"}}}));
  auto offered = model.notificationModel(ReminderType::measure);
  ASSERT_TRUE(offered);
  EXPECT_EQ(std::tuple(offered->hour, offered->minute, offered->day), std::tuple(9, 30, "monday"));
  EXPECT_EQ(offered->type, ReminderType::measure);
  EXPECT_FALSE(model.notificationModel(ReminderType::weight)) << "no weight reminder";
  EXPECT_FALSE(model.notificationModel(ReminderType::restingHeartRate)) << "no use case";

  // The watch reminds of the switched-on time: the switched-off one is offered.
  pairActiveWatch();
  offered = model.notificationModel(ReminderType::measure);
  ASSERT_TRUE(offered);
  EXPECT_EQ(std::pair(offered->hour, offered->minute), std::pair(10, 0));

  switchNotifications(false);
  EXPECT_FALSE(model.notificationModel(ReminderType::measure));
}

// "def_dismiss_reminder": the occurrences of the kind within the window are skipped by the user
// and left out of the planning; once the window is over a refresh returns them to none and plans
// them again.
TEST_F(ReminderSkipTest, ADismissedReminderIsLeftOutUntilItsTimeHasPassed) {
  storeBloodPressureReading(kMonday8 - kHour);
  storeReminder(apptest::makeReminder(
      "R", "measure", 1234, {{8, 5, {"monday"}}, {10, 30, {"monday"}}, {20, 0, {"monday"}}}));
  vantaline::ReminderDataManager::replanAllReminderNotifications();
  runQueues();
  ASSERT_EQ(pendingIdentifiers(), (std::vector<std::string>{"bpNotificationKey_R_1234_2_10_30",
                                                            "bpNotificationKey_R_1234_2_20_0",
                                                            "bpNotificationKey_R_1234_2_8_5"}));

  auto alert = vantaline::CustomAlertView::create();
  alert->setTag(58);
  alert->data = vantaline::ReminderNotificationModel{ReminderType::measure, ReminderSkipState::none,
                                                     8, 5, "monday"};
  model.positiveButtonActionInView(*alert);
  runQueues();
  EXPECT_EQ(skipStates("R"),
            (std::vector<std::string>{"monday@8:5=1", "monday@10:30=1", "monday@20:0=1"}))
      << "beyond the window the 20:00 occurrence is marked too, until the next refresh";
  EXPECT_EQ(weeklyIdentifiers(), std::vector<std::string>{"bpNotificationKey_R_1234_2_20_0"});
  // The dismissed occurrences ring on the following Mondays meanwhile.
  const std::vector<std::string> followingMondays = {"2023-11-20", "2023-11-27", "2023-12-11",
                                                     "2023-12-4"};
  EXPECT_EQ(oneTimeRings(), (std::map<std::string, std::vector<std::string>>{
                                {"bpNotificationKey_R_1234_2_10_30", followingMondays},
                                {"bpNotificationKey_R_1234_2_8_5", followingMondays}}));
  for (const auto& request : platform::UserNotificationCenter::current().pendingRequests()) {
    if (!request.repeats) {
      EXPECT_EQ(request.body, platform::UserNotificationCenter::localizedUserNotificationString(
                                  "reminder_bp_notification_message"));
    }
  }

  // Later the app becomes active: the passed occurrence returns to none, the other stays.
  platform::Clock::virtualClock()->runFor(30 * 60.0);  // 08:30
  ReminderViewModel::postReminderSyncActionCancel(std::nullopt, false);
  auto observed = std::make_shared<ReminderViewModel>();
  ReminderViewModel::observeReminderSyncActionCancel(observed);
  platform::Clock::virtualClock()->runFor(1.0);
  runQueues();
  EXPECT_EQ(skipStates("R"),
            (std::vector<std::string>{"monday@8:5=0", "monday@10:30=1", "monday@20:0=0"}));
  EXPECT_EQ(weeklyIdentifiers(), (std::vector<std::string>{"bpNotificationKey_R_1234_2_20_0",
                                                           "bpNotificationKey_R_1234_2_8_5"}));
  EXPECT_EQ(oneTimeRings(), (std::map<std::string, std::vector<std::string>>{
                                {"bpNotificationKey_R_1234_2_10_30", followingMondays}}));
  // A kind without a use case has every day returned to none by a refresh.
  storeReminder(apptest::makeReminder("G", "normal", 5, {{21, 0, {"monday"}}}));
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write(
        [&] { model.setSkipState(ReminderSkipState::ignoreToSkip, "normal", **database); }));
  }
  EXPECT_EQ(skipStates("G"), std::vector<std::string>{"monday@21:0=2"});
  model.resetExpiredSkipStates();
  EXPECT_EQ(skipStates("G"), std::vector<std::string>{"monday@21:0=0"});
}

class RecordingDelegate : public vantaline::ReminderViewModelDelegate {
 public:
  void showReminderSkipPopup(const vantaline::ReminderNotificationModel& model) override {
    shown.push_back(model);
  }
  std::vector<vantaline::ReminderNotificationModel> shown;
};

TEST_F(ReminderSkipTest, TheNotificationAsksTheDelegateForANewReading) {
  storeBloodPressureReading(kMonday8 - kHour);
  storeReminder(apptest::makeReminder("R", "measure", 1, {{9, 0, {"monday"}}}));
  auto observed = std::make_shared<ReminderViewModel>();
  auto delegate = std::make_shared<RecordingDelegate>();
  observed->delegate = delegate;
  ReminderViewModel::observeReminderSyncActionCancel(observed);
  auto post = [](const char* type, Value saved) {
    platform::NotificationCenter::defaultCenter().post(
        "reminderSyncActionCancel", Value(),
        Value(Dictionary{{"TYPE", Value(type)}, {"savedAnyNewReading", saved}}));
    platform::Clock::virtualClock()->runFor(0.1);
  };
  post("", Value(true));  // no kind: any kind's occurrence
  ASSERT_EQ(delegate->shown.size(), 1u);
  EXPECT_EQ(delegate->shown[0].hour, 9);
  post("measure", Value(true));
  EXPECT_EQ(delegate->shown.size(), 2u);
  post("weight", Value(true));
  post("measure", Value("yes"));  // not a Boolean: no new reading, a refresh
  post("measure", Value(false));
  EXPECT_EQ(delegate->shown.size(), 2u);

  // While the app is not active nothing is asked.
  ReminderViewModel::setApplicationActiveCheck([] { return false; });
  post("measure", Value(true));
  EXPECT_EQ(delegate->shown.size(), 2u);
}

// An opened notification of a device category: the kind's check, or for a category without a
// kind the check of every kind; an unknown category only drops the key.
TEST_F(ReminderSkipTest, ThePendingSkipOfAnOpenedNotification) {
  app().show(std::make_shared<vantaline::BaseViewController>());
  std::vector<Value> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "reminderSyncActionCancel",
      [&](const platform::Notification& n) { posted.push_back(n.userInfo); });
  auto defaults = platform::UserDefaults::standard();
  for (auto [category, expected] : {std::pair{int64_t{6}, std::optional<std::string>("oxygen")},
                                    std::pair{int64_t{2}, std::optional<std::string>("")},
                                    std::pair{int64_t{3}, std::optional<std::string>()}}) {
    posted.clear();
    defaults->setInteger(category, "reminderSkipVitalCategory");
    ReminderViewModel::handlePendingReminderSkip();
    app().advance(1.3);
    EXPECT_FALSE(defaults->objectForKey("reminderSkipVitalCategory")) << category;
    if (!expected) {
      EXPECT_TRUE(posted.empty()) << category;
      continue;
    }
    ASSERT_EQ(posted.size(), 1u) << category;
    EXPECT_EQ(posted[0]["TYPE"], Value(*expected));
    EXPECT_EQ(posted[0]["savedAnyNewReading"], Value(true));
  }
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ReminderSkipTest, PlanningLeavesOutWhatTheWatchOrTheSwitchTakes) {
  storeReminder(apptest::makeReminder(
      "R", "measure", 7,
      {{9, 0, {"monday"}, true}, {10, 0, {"monday"}}, {-1, 0, {"monday"}}, {11, -1, {"monday"}}}));
  storeReminder(apptest::makeReminder("M", "medicalAppointment", 8, {{12, 0, {"friday"}, true}}));
  auto deleted = apptest::makeReminder("D", "weight", 9, {{13, 0, {"monday"}}});
  deleted.setIsDeleted(true);
  storeReminder(deleted);
  pairActiveWatch();
  vantaline::ReminderDataManager::replanAllReminderNotifications();
  runQueues();
  EXPECT_EQ(pendingIdentifiers(),
            (std::vector<std::string>{"bpNotificationKey_R_7_2_10_0",
                                      "medicalAppointmentNotificationKey_M_8_6_12_0"}));
  // The removal leaves the appointments; sign-out's removal takes them.
  vantaline::ReminderDataManager::removeAllPendingVitalReminderNotifications();
  runQueues();
  EXPECT_EQ(pendingIdentifiers(),
            std::vector<std::string>{"medicalAppointmentNotificationKey_M_8_6_12_0"});
  vantaline::ReminderDataManager::removeAllPendingMedicalAppointmentNotifications();
  runQueues();
  EXPECT_TRUE(pendingIdentifiers().empty());

  switchNotifications(false);
  vantaline::ReminderDataManager::replanAllReminderNotifications();
  runQueues();
  EXPECT_TRUE(pendingIdentifiers().empty());
}

// The usual pair (the user reminders' chain, then the measurement reminders'), started twice back
// to back as a start and a download do: every request is pending at the end, none twice.
TEST_F(ReminderSkipTest, ChainsStartedBackToBackLeaveEveryRequestPending) {
  storeReminder(apptest::makeReminder("R", "measure", 1234, {{8, 5, {"monday"}}}));
  vantaline::UserReminder user;
  user.setId(1);
  user.setHour(10);
  user.setEnabled(true);
  user.setDays({ReminderDay(std::nullopt, "monday", true, ReminderSkipState::none)});
  store(user);
  for (int i = 0; i < 2; ++i) {
    vantaline::ReminderManager::removeAllPendingReminderNotifications(
        [](bool) { vantaline::ReminderManager::scheduleUserReminderNotifications(); });
    vantaline::ReminderDataManager::replanAllReminderNotifications();
  }
  // A chain whose completion starts another runs it after itself.
  std::vector<int> order;
  vantaline::runInReminderNotificationOrder([&](std::function<void()> end) {
    vantaline::runInReminderNotificationOrder([&](std::function<void()> inner) {
      order.push_back(2);
      inner();
    });
    order.push_back(1);
    end();
  });
  runQueues();
  EXPECT_EQ(pendingIdentifiers(),
            (std::vector<std::string>{"bpNotificationKey_R_1234_2_8_5", "bp_2_10_0"}));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

class UserReminderPlanningTest : public ReminderSkipTest {
 protected:
  static vantaline::UserReminder userReminder(int64_t id,
                                              const std::string& type,
                                              bool enabled,
                                              std::vector<std::string> days) {
    vantaline::UserReminder reminder;
    reminder.setId(id);
    reminder.setType(type);
    reminder.setHour(7);
    reminder.setMinute(30);
    reminder.setEnabled(enabled);
    std::vector<ReminderDay> entries;
    for (const char* name :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      entries.emplace_back(std::nullopt, name,
                           std::find(days.begin(), days.end(), name) != days.end(),
                           ReminderSkipState::none);
    reminder.setDays(entries);
    reminder.setUpdatedTimestamp(kMonday8 - kHour);
    reminder.setSyncTimestamp(kMonday8 - kHour);
    return reminder;
  }
  // Read detached: the record outlives the database instance read here.
  static std::optional<vantaline::UserReminder> stored(int64_t id) {
    for (const auto& reminder : vantaline::UserReminder::allReminders(true).value_or(
             std::vector<vantaline::UserReminder>()))
      if (reminder.id() == id)
        return reminder;
    return std::nullopt;
  }
};

// Outdated records are repaired and stored as the user's changes, so that they reach the cloud;
// the others are planned by kind, the ECG reminder never.
TEST_F(UserReminderPlanningTest, RepairsAreStoredAsChangesAndOnlyPlannedKindsArePlanned) {
  std::vector<vantaline::UserReminder> reminders = {
      userReminder(1, "normal", true, {"monday"}),
      userReminder(2, "restingHeartRate", true, {"tuesday"}),
      userReminder(3, "weight", true, {"monday", "friday"}),
      userReminder(4, "temperature", true, {"monday"}),
      userReminder(5, "measure", false, {"monday"}),
      userReminder(vantaline::UserReminder::ecgReminderId, "measure", true, {"monday"})};
  for (auto& reminder : reminders)
    store(reminder);
  // A region without a device section offers no ECG.
  vantaline::RegionSettingsManager::shared().setSelectedRegionSettings(
      std::make_shared<vantaline::RegionSettings>(Dictionary{}));
  vantaline::ReminderManager::scheduleUserReminderNotifications();
  EXPECT_EQ(pendingIdentifiers(),
            (std::vector<std::string>{"weight_2_7_30", "weight_2_7_30_6_7_30"}));
  auto normal = stored(1);
  ASSERT_TRUE(normal);
  EXPECT_EQ(std::tuple(normal->type(), normal->enabled(), normal->syncTimestamp(),
                       normal->updatedTimestamp()),
            std::tuple(std::string("measure"), false, int64_t{0}, kMonday8))
      << "changed now, waiting for upload";
  auto heart = stored(2);
  ASSERT_TRUE(heart);
  EXPECT_EQ(std::tuple(heart->type(), heart->enabled(), heart->hour(), heart->minute(),
                       heart->syncTimestamp()),
            std::tuple(std::string("measure"), false, int64_t{10}, int64_t{0}, int64_t{0}));
  EXPECT_EQ(heart->days()[1].enable(), true);
  EXPECT_EQ(heart->days()[2].enable(), false);
  EXPECT_EQ(stored(3)->syncTimestamp(), kMonday8 - kHour) << "not repaired, not touched";

  // Only the ECG reminder: nothing planned.
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] {
    for (int64_t id : {1, 2, 3, 4, 5})
      (*database)->remove((*database)->object<vantaline::UserReminder>(Value(id)).value());
  }));
  vantaline::ReminderManager::scheduleUserReminderNotifications();
  EXPECT_TRUE(pendingIdentifiers().empty());
}

}  // namespace
}  // namespace apptest
