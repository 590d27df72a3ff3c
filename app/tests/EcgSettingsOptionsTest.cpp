// The ECG settings being edited, on the app as `vantaline` starts it: the drop-down texts, the
// change tests against the stored settings and reminder, the reminder's days, and saving with the
// reminder's local notifications.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/UserEKGSettings.h"
#include "ecg/settings/EKGSettingsOptionViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest {
namespace {

using vantaline::EKGSettingsOptionViewModel;
using vantaline::ReminderDay;
using vantaline::UserEKGSettings;
using vantaline::UserReminder;

// Drives EKGSettingsOptionViewModel against the settings store, the bundle and the notification
// centre of a signed-in app. Most of the path is shared: storeReminder() writes the stored side,
// loaded() builds a model from it, the test edits the model's public fields, and hasChanges() or
// saveReminder() is checked. Days are addressed by their index in kDayNames, where 1 is Monday and
// 5 is Friday. The store, the resource root and the pending requests live outside the model, so a
// later step that needs the saved state loads a new model.
class EcgSettingsOptionsTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn("KVQDeviceTypeMobile");
  }
  // The stored settings with a reminder at 08:30 on Monday and Friday (none: no reminder).
  static void storeReminder(bool withReminder, bool enabled = true) {
    // Needs settings already in the store. A failed ASSERT here leaves this helper but not the
    // calling test, which then goes on with the old settings.
    auto settings = UserEKGSettings::current();
    ASSERT_TRUE(settings);
    // The edits go to a detached copy, and the store changes through save() below.
    UserEKGSettings copy(settings->detachedCopy());
    if (withReminder) {
      UserReminder reminder;
      reminder.setId(200);
      reminder.setHour(8);
      reminder.setMinute(30);
      reminder.setEnabled(enabled);
      std::vector<ReminderDay> days;
      // Days are added in the order of kDayNames, so an index into the model's days means the same
      // weekday here and in the tests.
      for (const char* name : EKGSettingsOptionViewModel::kDayNames) {
        ReminderDay day;
        day.setId(std::string("day-") + name);
        day.setDay(name);
        // All seven days are stored, and the flag alone tells them apart: Monday and Friday are
        // on, the other five are present but off.
        day.setEnable(std::string(name) == "monday" || std::string(name) == "friday");
        days.push_back(day);
      }
      reminder.setDays(days);
      copy.setReminders(reminder);
    } else {
      copy.setReminders(std::nullopt);
    }
    auto saved = UserEKGSettings::save(copy);
    ASSERT_TRUE(saved) << saved.error().description();
  }
  // The view model as the screen loads it.
  static EKGSettingsOptionViewModel loaded() {
    auto model = EKGSettingsOptionViewModel::load();
    // load() alone is not enough for these tests: the reminder's days are applied to the model's
    // own days list, which the tests then edit by index.
    model.applyDays(model.ekgUserReminder.days());
    return model;
  }
  static std::vector<std::string> pendingEKG() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      if (request.identifier.find("ekg") != std::string::npos)
        ids.push_back(request.identifier);
    // Sorting makes the comparison independent of the order in which the requests were added. It
    // is a text sort, so "ekg_2_8_30" comes before "ekg_3_8_30".
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(EcgSettingsOptionsTest, DurationTextsAndTheOptionsList) {
  // Expected texts are built from the same localized patterns as the screen's, so the test holds
  // in whatever language is active.
  auto format = [](const char* key, const char* n) {
    return vantaline::Utilities::formatted(vantaline::localized(key), {n});
  };
  platform::Array entries;
  // The last value, 200, is not a whole number of minutes. Its expected text says 5, the same as
  // for 300, although 200 / 60 is about 3.3, so the number shown does not come from a plain
  // division.
  for (int64_t seconds : {30, 60, 120, 180, 240, 300, 200})
    entries.push_back(platform::Value(platform::Dictionary{
        {"key",
         platform::Value(std::string(seconds == 30   ? "ekg_recording_duration_in_seconds"
                                     : seconds == 60 ? "ekg_recording_duration_in_minute"
                                                     : "ekg_recording_duration_in_minutes"))},
        {"value", platform::Value(seconds)}}));
  EXPECT_EQ(EKGSettingsOptionViewModel::displayTexts(entries),
            (std::vector<std::string>{format("ekg_recording_duration_in_seconds", "30"),
                                      format("ekg_recording_duration_in_minute", "1"),
                                      format("ekg_recording_duration_in_minutes", "2"),
                                      format("ekg_recording_duration_in_minutes", "3"),
                                      format("ekg_recording_duration_in_minutes", "4"),
                                      format("ekg_recording_duration_in_minutes", "5"),
                                      format("ekg_recording_duration_in_minutes", "5")}));
  EXPECT_TRUE(EKGSettingsOptionViewModel::displayTexts(std::nullopt).empty());
  EKGSettingsOptionViewModel model;
  ASSERT_EQ(model.ekgSettingsOptions.size(), 3u);
  // Stops the test before front() is called on an empty list, which would be undefined behaviour.
  ASSERT_FALSE(model.options(1).empty());
  EXPECT_EQ(model.options(1).front()["id"], platform::Value(int64_t{2})) << "the reminder switch";
  // With three entries, index 7 is past the end, and the answer is an empty list rather than a
  // failure.
  EXPECT_TRUE(model.options(7).empty());
}

TEST_F(EcgSettingsOptionsTest, TheOptionsListIsTheBundlesPlistInItsOrderAndEmptyWithoutIt) {
  // The resource root is shared by the whole process, so the shipped path is kept here and put
  // back at the end for the tests that follow.
  const std::filesystem::path shipped = platform::Bundle::main().resourcePath();
  const auto folder = platform::files::makeTemporaryDirectory("ekg-settings-options");
  platform::Bundle::setResourceRoot(folder);
  EXPECT_TRUE(EKGSettingsOptionViewModel::loadOptions().empty()) << "no such resource";
  {
    // The stream lives in its own block, so the file is flushed and closed before the model below
    // reads it.
    std::ofstream out(folder / "EKGSettingsOptions.plist");
    // Three entries cover three shapes of "options": a string, an array with one dictionary of id
    // 7, and no such key. The titles are out of alphabetical order, so a sorted result would show
    // up.
    out << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array>)"
           R"(<dict><key>title</key><string>second</string><key>options</key><string>x</string>)"
           R"(</dict><dict><key>title</key><string>first</string><key>options</key><array>)"
           R"(<dict><key>id</key><integer>7</integer></dict></array></dict>)"
           R"(<dict><key>title</key><string>none</string></dict></array></plist>)";
  }
  // The model reads the list while it is constructed, so it has to be created after the root is
  // switched and the file is written.
  EKGSettingsOptionViewModel model;
  std::vector<std::string> titles;
  for (const auto& entry : model.ekgSettingsOptions)
    titles.push_back(entry["title"].stringOr("?"));
  EXPECT_EQ(titles, (std::vector<std::string>{"second", "first", "none"})) << "the file's order";
  EXPECT_TRUE(model.options(0).empty()) << "\"options\" of another kind";
  ASSERT_EQ(model.options(1).size(), 1u);
  EXPECT_EQ(model.options(1).front()["id"], platform::Value(int64_t{7}));
  EXPECT_TRUE(model.options(2).empty()) << "no \"options\"";
  platform::Bundle::setResourceRoot(shipped);
  std::filesystem::remove_all(folder);
}

TEST_F(EcgSettingsOptionsTest, VoiceNotesChangeAndChangeBack) {
  auto model = loaded();
  EXPECT_FALSE(model.isVoiceRecordingNotes);
  EXPECT_FALSE(model.hasChanges());
  model.isVoiceRecordingNotes = true;
  EXPECT_TRUE(model.hasChanges());
  // Setting the old value again clears the change, so hasChanges() goes by the stored value and
  // not by whether the field was touched.
  model.isVoiceRecordingNotes = false;
  EXPECT_FALSE(model.hasChanges());
}

// The 08:30 Monday and Friday reminder: what counts as a change.
TEST_F(EcgSettingsOptionsTest, ReminderChanges) {
  storeReminder(true);
  struct Case {
    std::string name;
    // Each edit works on a freshly loaded model and saves nothing, so the cases do not depend on
    // their order.
    std::function<void(EKGSettingsOptionViewModel&)> edit;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&) {}, false},
      {"the time to 09:00",
       [](auto& m) {
         m.ekgUserReminder = EKGSettingsOptionViewModel::reminder(m.ekgUserReminder, std::nullopt);
         // The stored time is 08:30, so both hour and minute differ after this edit.
         m.ekgUserReminder.setHour(9);
         m.ekgUserReminder.setMinute(0);
       },
       true},
      {"Friday off", [](auto& m) { m.days[5].enable = false, m.updateReminderDays(); }, true},
      {"Friday off and on again",
       [](auto& m) {
         m.days[5].enable = false;
         // The switches are in the model's days, and this call carries them over to the reminder.
         // Running it after both edits shows that a full round trip ends equal to the stored days.
         m.updateReminderDays();
         m.days[5].enable = true;
         m.updateReminderDays();
       },
       false},
      {"an empty days list",
       [](auto& m) {
         UserReminder copy(m.ekgUserReminder.detachedCopy());
         // A reminder without days is not taken as "all days off": hasChanges() stays false
         // although the stored reminder has two days on.
         copy.setDays({});
         m.ekgUserReminder = copy;
       },
       false},
      {"the switch off", [](auto& m) { m.isEKGReminder = false; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = loaded();
    // The switch must start on, or the "switch off" case would change nothing.
    ASSERT_TRUE(model.isEKGReminder);
    c.edit(model);
    EXPECT_EQ(model.hasChanges(), c.changed);
  }

  // Without a stored reminder only the switch counts.
  storeReminder(false);
  auto model = loaded();
  // Both a day and the hour are edited while the switch is off. Neither counts, as there is no
  // stored reminder to differ from.
  model.days[1].enable = false;
  model.updateReminderDays();
  model.ekgUserReminder.setHour(7);
  EXPECT_FALSE(model.hasChanges());
  model.isEKGReminder = true;
  EXPECT_TRUE(model.hasChanges());
}

TEST_F(EcgSettingsOptionsTest, ReminderDaysAreSevenNewEntries) {
  EKGSettingsOptionViewModel model;
  const auto days = model.reminderDays();
  ASSERT_EQ(days.size(), 7u);
  // A set drops duplicates, so seven ids in it at the end prove that no two days share one.
  std::set<std::string> ids;
  for (size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(days[i].day(), EKGSettingsOptionViewModel::kDayNames[i]);
    EXPECT_TRUE(days[i].enable());
    ids.insert(days[i].id());
  }
  EXPECT_EQ(ids.size(), 7u);
}

// One daily request for all seven days, one weekly request per enabled day otherwise, none once
// the reminder is off; the stored reminder keeps its days and time when turned off.
TEST_F(EcgSettingsOptionsTest, SavingSchedulesOrRemovesTheReminder) {
  auto model = loaded();
  model.isEKGReminder = true;
  // The reminder is passed through reminder() before its time is set, as in the 09:00 case above.
  model.ekgUserReminder = EKGSettingsOptionViewModel::reminder(model.ekgUserReminder, std::nullopt);
  model.ekgUserReminder.setHour(8);
  model.ekgUserReminder.setMinute(30);
  model.saveReminder();
  // The pending requests are read after the app has settled, so that work started by the save is
  // done.
  app().settle();
  // All seven days are on, so the identifier carries hour and minute but no weekday.
  EXPECT_EQ(pendingEKG(), std::vector<std::string>{"ekg_8_30"});

  model = loaded();
  // The days are switched off without updateReminderDays(), so saveReminder() has to take them
  // from the model's list itself.
  model.days[0].enable = false;
  model.days[3].enable = false;
  model.days[6].enable = false;
  model.saveReminder();
  app().settle();
  // Indexes 1, 2, 4 and 5 are left on, and the number in the identifier is the index plus one: 2,
  // 3, 5 and 6. The whole list is compared, so the earlier daily "ekg_8_30" must be gone as well.
  EXPECT_EQ(pendingEKG(),
            (std::vector<std::string>{"ekg_2_8_30", "ekg_3_8_30", "ekg_5_8_30", "ekg_6_8_30"}));

  model = loaded();
  model.isEKGReminder = false;
  model.saveReminder();
  app().settle();
  EXPECT_TRUE(pendingEKG().empty());
  auto stored = UserEKGSettings::current();
  ASSERT_TRUE(stored && stored->reminders());
  EXPECT_FALSE(stored->reminders()->enabled());
  EXPECT_EQ(stored->reminders()->id(), 200);
  EXPECT_EQ(stored->reminders()->hour(), 8);
  EXPECT_EQ(stored->reminders()->minute(), 30);
  int enabled = 0;
  for (const auto& day : stored->reminders()->days())
    enabled += day.enable() ? 1 : 0;
  // Seven days less the three switched off in the second save; turning the reminder off did not
  // touch them.
  EXPECT_EQ(enabled, 4);
}

}  // namespace
}  // namespace apptest
