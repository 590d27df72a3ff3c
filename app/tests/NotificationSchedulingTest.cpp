// Scheduling of reminders: vital reminders and their skipped days, the older reminder kinds, the
// medication and ECG reminders with the notification switch, one-off medication reminders up to
// an end date (year and month in the identifier, no more than the centre keeps), the ECG reminder
// from the settings, the pairing-unmatched notice, and finding, counting and removing requests.
#include <map>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "data/ReminderDay.h"
#include "data/UserAppSettings.h"
#include "data/UserEKGSettings.h"
#include "data/UserReminder.h"
#include "medication/MedicationManager.h"
#include "medication/ReminderViewModel.h"
#include "medication/UserMedication.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "tests/AnalyticsTestSupport.h"

namespace apptest {
namespace {

using platform::Value;
using vantaline::ReminderDay;
using vantaline::ReminderType;
using vantaline::WQNotifications;

// Each test schedules through the shared WQNotifications object and then reads back what the
// notification centre holds as pending. The expected weekday numbers count from Sunday as 1 to
// Saturday as 7.
class NotificationSchedulingTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    auto utc = platform::TimeZone::create("UTC");
    ASSERT_TRUE(utc);
    // The default time zone decides which calendar day a moment belongs to. The fixed time
    // 22:13:20 on 14 November in UTC is already the 15th two hours further east, which would shift
    // the expected days.
    platform::TimeZone::setDefault(*utc);
  }
  void TearDown() override {
    AnalyticsAppTest::TearDown();
    // The default zone is shared by the whole process, so without this reset later tests would
    // also run in UTC.
    platform::TimeZone::setDefault(std::nullopt);
  }
  // The order of the entries matters: identifiers grow day by day in list order. The name serves
  // as both the id and the day text.
  static std::vector<ReminderDay> days(const std::vector<std::pair<std::string, bool>>& entries) {
    std::vector<ReminderDay> list;
    for (const auto& [name, enabled] : entries) {
      ReminderDay day;
      day.setId(name);
      day.setDay(name);
      day.setEnable(enabled);
      list.push_back(day);
    }
    return list;
  }
  // Sunday comes first, so a day's index is its weekday number less one: index 3 is Wednesday,
  // weekday 4.
  static std::vector<ReminderDay> week(bool enabled = true) {
    return days({{"sunday", enabled},
                 {"monday", enabled},
                 {"tuesday", enabled},
                 {"wednesday", enabled},
                 {"thursday", enabled},
                 {"friday", enabled},
                 {"saturday", enabled}});
  }
  // Returns a copy taken at the time of the call, so it has to be called again after anything is
  // scheduled or removed.
  static std::vector<platform::NotificationRequest> pending() {
    return platform::UserNotificationCenter::current().pendingRequests();
  }
  // Keeps the centre's order, which the tests rely on when they read the first or last identifier.
  static std::vector<std::string> identifiers() {
    std::vector<std::string> ids;
    for (const auto& request : pending())
      ids.push_back(request.identifier);
    return ids;
  }
  // Work put on queues runs only when the virtual clock is driven, so results delivered that way
  // must be checked after this call.
  static void runQueues() { platform::Clock::virtualClock()->runUntilIdle(); }
  // The settings are stored under the current user's address, so a test has to sign in before
  // calling this.
  static void switchNotifications(bool on) {
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
    settings.setNotification(on);
    store(settings);
  }
  WQNotifications& notifications() { return WQNotifications::shared(); }
  vantaline::ReminderViewModel viewModel;
};

// The identifier is cumulative: Monday gives _2_8_5, and Wednesday adds _4_8_5 to that text
// instead of starting afresh. The disabled Tuesday adds neither a request nor a part.
TEST_F(NotificationSchedulingTest, AVitalReminderAppendsEachDayToTheIdentifier) {
  notifications().scheduleVitalReminder(
      ReminderType::weight, 8, 5, days({{"monday", true}, {"tuesday", false}, {"wednesday", true}}),
      "R", viewModel);
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"weightNotificationKey_R_2_8_5",
                                                     "weightNotificationKey_R_2_8_5_4_8_5"}));
  const auto requests = pending();
  // Although the second identifier names both days, its trigger holds Wednesday alone.
  EXPECT_EQ(
      requests[1].calendarComponents,
      Value(platform::Dictionary{{"weekday", Value(4)}, {"hour", Value(8)}, {"minute", Value(5)}}));
  EXPECT_TRUE(requests[1].repeats);
  EXPECT_TRUE(requests[1].sound);
  EXPECT_EQ(requests[1].badge, 1);
  EXPECT_EQ(requests[1].title, "");
  EXPECT_EQ(requests[1].body, platform::UserNotificationCenter::localizedUserNotificationString(
                                  "reminder_weight_notification_message"));
  // Two empty texts would also pass the comparison above, so this makes sure that the message key
  // resolves to something.
  EXPECT_FALSE(requests[1].body.empty());
}

TEST_F(NotificationSchedulingTest, ASkippedDayGetsNoRequestButKeepsItsPartOfTheIdentifier) {
  // Skipping differs from disabling: a disabled day leaves no trace, while a skipped one still
  // lengthens the identifiers of the days after it.
  struct SkipsWednesday : vantaline::ReminderViewModel {
    bool isSkippedByUser(ReminderType, const ReminderDay& day, int, int) const override {
      return day.day() == "wednesday";
    }
  } skipping;
  notifications().scheduleVitalReminder(
      ReminderType::measure, 9, 0,
      days({{"monday", true}, {"wednesday", true}, {"friday", true}, {"someday", true}}), "X",
      skipping);
  // Wednesday's _4_9_0 appears only inside Friday's identifier. The unknown name "someday" has no
  // weekday of its own and repeats the 6 of the Friday before it, yet still gets a request with a
  // longer, distinct identifier.
  EXPECT_EQ(identifiers(), (std::vector<std::string>{
                               "bpNotificationKey_X_2_9_0", "bpNotificationKey_X_2_9_0_4_9_0_6_9_0",
                               "bpNotificationKey_X_2_9_0_4_9_0_6_9_0_6_9_0"}));
}

// Seven enabled days collapse into one request without a weekday, which fires daily. With any
// fewer, as the second half shows with six, each enabled day gets its own request and the
// identifiers accumulate.
TEST_F(NotificationSchedulingTest, OlderRemindersAreDailyForAWholeWeek) {
  notifications().scheduleReminderNotification(0, 7, 0, week());
  ASSERT_EQ(identifiers(), std::vector<std::string>{"bp_7_0"});
  EXPECT_EQ(pending()[0].calendarComponents,
            Value(platform::Dictionary{{"hour", Value(7)}, {"minute", Value(0)}}));
  EXPECT_TRUE(pending()[0].repeats);

  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  auto six = week();
  // Switches Wednesday off, so the last identifier below goes from _3_7_0 straight to _5_7_0.
  six[3].setEnable(false);
  notifications().scheduleReminderNotification(0, 7, 0, six);
  const auto ids = identifiers();
  ASSERT_EQ(ids.size(), 6u);
  EXPECT_EQ(ids[0], "bp_1_7_0");
  EXPECT_EQ(ids[5], "bp_1_7_0_2_7_0_3_7_0_5_7_0_6_7_0_7_7_0");
}

TEST_F(NotificationSchedulingTest, MedicationAndEcgRemindersFollowTheNotificationSwitch) {
  signIn("m@example.com");
  // Kind 2 gives a medication reminder with the medication's id in its identifier, and kind 3
  // gives an ECG reminder. A full week again becomes one request without a weekday, while Monday
  // alone gives ekg_2_7_0.
  notifications().scheduleRepeatingReminder(2, 8, 0, week(), "M");
  notifications().scheduleRepeatingReminder(3, 7, 0, days({{"monday", true}}), "");
  notifications().scheduleRepeatingReminder(1, 7, 0, week(), "M");  // no such kind
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"reminder_M_8_0", "ekg_2_7_0"}));

  // The requests made while the switch was on have to go first, or they would show up in the last
  // comparison.
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  switchNotifications(false);
  notifications().scheduleRepeatingReminder(2, 8, 0, week(), "M");
  notifications().scheduleReminderNotification(1, 8, 0, week());
  // The vital reminders do not ask the switch.
  notifications().scheduleVitalReminder(ReminderType::oxygen, 8, 0, days({{"sunday", true}}), "O",
                                        viewModel);
  EXPECT_EQ(identifiers(), std::vector<std::string>{"oxygenNotificationKey_O_1_8_0"});
}

TEST_F(NotificationSchedulingTest, TheEcgReminderFromTheSettingsTurnsOnTheDaysNotStored) {
  signIn("e@example.com");
  vantaline::UserReminder reminder;
  reminder.setId(vantaline::UserReminder::ecgReminderId);
  reminder.setHour(20);
  reminder.setMinute(30);
  // Friday is missing from this list. The six stored days stay off as stored, and only the absent
  // one is turned on, hence the single request for weekday 6 at 20:30.
  reminder.setDays(days({{"sunday", false},
                         {"monday", false},
                         {"tuesday", false},
                         {"wednesday", false},
                         {"thursday", false},
                         {"saturday", false}}));
  vantaline::UserEKGSettings settings;
  settings.setEmailAddress(vantaline::UserProfileManager::currentUserEmail());
  settings.setReminders(reminder);
  store(settings);
  notifications().scheduleEKGReminderFromSettings();
  EXPECT_EQ(identifiers(), std::vector<std::string>{"ekg_6_20_30"});
  EXPECT_EQ(pending()[0].body, platform::UserNotificationCenter::localizedUserNotificationString(
                                   "ekg_reading_reminder_notification"));
}

// A medication with an end date (ms) from a start (ms), every day at 9:15.
vantaline::UserMedication notificationSchedulingEnding(int64_t startMs,
                                                       int64_t endMs,
                                                       const std::vector<ReminderDay>& days) {
  vantaline::UserMedication medication;
  medication.setId("M");
  medication.setStartDate(startMs);
  medication.setEndDate(endMs);
  medication.setReminderDays(days);
  medication.setReminderTime({vantaline::ReminderTime(9, 15)});
  return medication;
}

TEST_F(NotificationSchedulingTest, OneOffRemindersUpToTheEndDateKeepMonthsApart) {
  // The harness's clock: Tuesday 14 November 2023, 22:13:20; today's 9:15 is gone.
  const int64_t nowMs = 1700000000000;
  // A start of 0 sets no lower limit. The end falls on 17 November at 22:13:20, after that day's
  // 9:15, so the 15th, 16th and 17th each get a request. The identifier reads year, month,
  // weekday, day, hour, minute.
  vantaline::MedicationManager::shared().scheduleReminders(
      {notificationSchedulingEnding(0, nowMs + 3 * 86400000, week())});
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"reminder_M_2023_11_4_15_9_15",
                                                     "reminder_M_2023_11_5_16_9_15",
                                                     "reminder_M_2023_11_6_17_9_15"}));
  EXPECT_FALSE(pending()[0].repeats);
  EXPECT_EQ(pending()[0].calendarComponents, Value(platform::Dictionary{{"year", Value(2023)},
                                                                        {"month", Value(11)},
                                                                        {"day", Value(15)},
                                                                        {"hour", Value(9)},
                                                                        {"minute", Value(15)}}));

  // Tuesday 14 November and Tuesday 14 May 2024 are two requests.
  auto content = pending()[0];
  // The date is 10:00 UTC on 14 May 2024, but the identifier ends in 9_15: the time comes from the
  // arguments and only the day from the date. The content copied from the first request does not
  // pass on its old identifier, since the count rises to four.
  notifications().scheduleOneTimeReminder(9, 15, "M", platform::Date(1715680800.0), content);
  EXPECT_EQ(identifiers().back(), "reminder_M_2024_5_3_14_9_15");
  EXPECT_EQ(identifiers().size(), 4u);

  // A start date leaves the days before it out.
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  // The start is 16 November at 22:13:20, later than that day's 9:15, yet the 16th is kept: the
  // start counts by day, not by time. Wednesday the 15th lies before it, and Friday the 17th is
  // not among the chosen days.
  vantaline::MedicationManager::shared().scheduleReminders(
      {notificationSchedulingEnding(nowMs + 2 * 86400000, nowMs + 3 * 86400000,
                                    days({{"wednesday", true}, {"thursday", true}}))});
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"reminder_M_2023_11_5_16_9_15"}));
}

TEST_F(NotificationSchedulingTest, OneOffRemindersStopAtWhatTheCentreKeeps) {
  // This weekly request takes one of the places, so the limit covers everything pending and not
  // just the one-off reminders.
  notifications().scheduleReminderNotification(0, 7, 0, days({{"monday", true}}));
  // The LL suffix is needed because 200 days in milliseconds, 17280000000, do not fit a 32-bit
  // int.
  vantaline::MedicationManager::shared().scheduleReminders(
      {notificationSchedulingEnding(0, 1700000000000 + 200LL * 86400000, week())});
  EXPECT_EQ(pending().size(), WQNotifications::maximumPendingRequests);
  EXPECT_EQ(identifiers().back(), "reminder_M_2024_1_3_16_9_15");  // the 63rd day from tomorrow
}

// Both calls use the same fixed identifier, so the centre keeps one request instead of two. The
// type stands at the top level of the payload, not nested under a data entry as in the pushes.
TEST_F(NotificationSchedulingTest, ASecondPairingUnmatchedNoticeReplacesTheFirst) {
  notifications().schedulePairingUnmatchedNotification();
  notifications().schedulePairingUnmatchedNotification();
  ASSERT_EQ(identifiers(), std::vector<std::string>{"pairingUnmatchedNotification"});
  const auto notice = pending()[0];
  EXPECT_EQ(notice.timeInterval, 10.0);
  EXPECT_FALSE(notice.badge);
  EXPECT_EQ(notice.userInfo,
            Value(platform::Dictionary{{"TYPE", Value("pairingUnmatchedNotification")}}));
}

TEST_F(NotificationSchedulingTest, RequestsAreFoundByPartOfTheirIdentifier) {
  auto& center = platform::UserNotificationCenter::current();
  for (const char* id : {"bp_1_7_0", "bpNotificationKey_R_2_8_5", "reminder_M_8_0",
                         "reminder_N_2_8_0", "weight_7_0"}) {
    platform::NotificationRequest request;
    request.identifier = id;
    center.add(request);
  }
  int counted = -1;
  // Counts the two identifiers that start with "reminder_" and leaves out the vital and older
  // kinds. The answer arrives before the call returns, so no queue has to run first.
  notifications().countPendingReminderRequests(pending(), [&](int n) { counted = n; });
  EXPECT_EQ(counted, 2);
  bool done = false;
  // The text "bp" matches both bp_1_7_0 and bpNotificationKey_R_2_8_5. The completion comes
  // through a queue, so done is checked only after runQueues.
  notifications().removePendingNotifications("bp", [&](bool ok) { done = ok; });
  runQueues();
  EXPECT_TRUE(done);
  EXPECT_EQ(identifiers(),
            (std::vector<std::string>{"reminder_M_8_0", "reminder_N_2_8_0", "weight_7_0"}));

  center.removePendingNotificationRequests({"reminder_M_8_0"});
  platform::NotificationRequest daily;
  daily.identifier = "reminder_M_8_0";
  // A repeating request stays pending after a delivery, unlike a one-time one, so this reminder
  // can be in both lists when the removal at the end runs.
  daily.repeats = true;
  center.add(daily);
  center.deliver("reminder_M_8_0");
  platform::NotificationRequest insight;
  insight.identifier = "push-1";
  insight.userInfo = platform::Dictionary{
      {"data", Value(platform::Dictionary{
                   {"jsonBody", Value(platform::Dictionary{{"TYPE", Value("100")}})}})}};
  center.deliver(insight);
  // The TYPE here is the number 100, not the text "100", so this push is not counted as an
  // insight.
  platform::NotificationRequest number;
  number.identifier = "push-2";
  number.userInfo =
      platform::Dictionary{{"Data", Value(platform::Dictionary{{"TYPE", Value(100)}})}};
  center.deliver(number);
  std::vector<std::string> reminders, insights;
  // The flag chooses the kind to collect: false gives the medication reminders, true the
  // new-insight pushes. The push with the numeric type is in neither result.
  notifications().deliveredNotificationIdentifiers(center.deliveredNotifications(), false,
                                                   [&](auto ids) { reminders = ids; });
  notifications().deliveredNotificationIdentifiers(center.deliveredNotifications(), true,
                                                   [&](auto ids) { insights = ids; });
  EXPECT_EQ(reminders, std::vector<std::string>{"reminder_M_8_0"});
  EXPECT_EQ(insights, std::vector<std::string>{"push-1"});

  // Removes the matching reminder from both lists: of three delivered notifications the two pushes
  // remain, and reminder_N_2_8_0 stays pending because its identifier does not contain
  // "reminder_M".
  notifications().removePendingAndDeliveredRequests(pending(), "reminder_M");
  EXPECT_EQ(identifiers(), (std::vector<std::string>{"reminder_N_2_8_0", "weight_7_0"}));
  EXPECT_EQ(center.deliveredNotifications().size(), 2u);
}

}  // namespace
}  // namespace apptest
