// The ECG settings screen on the app as `vantaline` starts it, opened the way the dashboard opens
// it when a recording screen asks for the settings: the option rows and their value texts, the
// reminder section, the drop-downs with their analytics, Save and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "analytics/AnalyticsClient.h"
#include "dashboard/DashboardViewController.h"
#include "data/UserEKGSettings.h"
#include "ecg/settings/EKGSettingViewController.h"
#include "platform/foundation/Calendar.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/FeatureManager.h"
#include "region/OptInTracking.h"
#include "screen/BaseNavigationController.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/SegmentOutlineSupport.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"

namespace apptest {
namespace {

using platform::ui::IndexPath;
using vantaline::EKGReminderWeekDayCell;
using vantaline::EKGSettingsOptionTableViewCell;
using vantaline::EKGSettingViewController;
using vantaline::UserEKGSettings;

// The stored settings' edited fields in one text.
std::string stored() {
  // The text serves as a before-and-after probe: a test keeps it, acts on the screen and compares.
  // With no stored record it is "none", so a missing record also compares cleanly.
  auto settings = UserEKGSettings::current();
  if (!settings)
    return "none";
  auto reminder = settings->reminders();
  // The field order matters, because SaveFollowsWhatTheRowsShowAfterEverySequence builds the same
  // text by hand. The reminder part carries the on/off flag and the hour only, as in "0@12" for a
  // switched-off reminder at noon. Two records that differ just in the reminder's minute or days
  // give the same text, so the test of a stored reminder uses its own reminderText.
  return std::to_string(settings->maxDuration()) + " " + std::to_string(settings->mainsFilter()) +
         " " + settings->paperSize() + " " + std::to_string(settings->filterType()) + " " +
         (settings->isVoiceNotes() ? "voice" : "silent") + " " +
         (reminder ? std::to_string(reminder->enabled()) + "@" + std::to_string(reminder->hour())
                   : "no reminder");
}

// Expected texts go through the same localization keys as the screen, so the checks hold whatever
// wording the strings file has. The argument fills the one placeholder of the localized pattern.
std::string format(const char* key, const std::string& argument) {
  return vantaline::Utilities::formatted(vantaline::localized(key), {argument});
}

// Starts the app signed in with a dashboard on the navigation stack and keeps that dashboard,
// since it is what presents the settings and what a test asks afterwards whether they are still
// up. The helpers reach rows by section and row number and settle the app around taps, so a check
// sees the finished state.
class EcgSettingScreenTest : public EcgRecordingAppTest {
 protected:
  // The base set-up and the sign-in come first because opener_ and its navigation controller are
  // used below to push the dashboard.
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn("KVQDeviceTypeMobile");
    auto tracking = std::dynamic_pointer_cast<vantaline::OptInTracking>(
        vantaline::FeatureManager::shared().feature<vantaline::OptInTracking>());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
    // dashboard_ still null.
    ASSERT_TRUE(tracking);
    // Several tests read the recorded analytics events. Both flags are set before the dashboard
    // exists, so everything the screens report happens under the same opt-in state.
    tracking->isUserLogin = true;
    tracking->optInAnalyticsFromFromProfile = true;
    dashboard_ = std::make_shared<vantaline::DashboardViewController>();
    opener_->navigationController()->pushViewController(dashboard_, false);
    app().settle();
  }
  // Opens the settings as the dashboard does after a recording screen asked for them.
  std::shared_ptr<EKGSettingViewController> open() {
    // The settings sit in a navigation controller of their own that the dashboard's controller
    // presents, so the screen is that wrapper's first controller and not the presented one itself.
    dashboard_->showEKGSettings();
    app().settle();
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        dashboard_->navigationController()->presentedViewController());
    // Null comes back when nothing is presented, when the wrapper is empty or, through the cast
    // below, when its first controller is of another type. Callers assert on the result before
    // they use it.
    if (!wrapper || wrapper->viewControllers().empty())
      return nullptr;
    return std::dynamic_pointer_cast<EKGSettingViewController>(wrapper->viewControllers().front());
  }
  // Settles first so that the table has caught up with the last change. The result is null when
  // the table has no cell there or the cell is not an option cell; the week day row {1, 1} has its
  // own cell type and is fetched with its own cast.
  std::shared_ptr<EKGSettingsOptionTableViewCell> row(EKGSettingViewController& screen,
                                                      int section,
                                                      int row) {
    app().settle();
    return std::dynamic_pointer_cast<EKGSettingsOptionTableViewCell>(
        screen.ekgSettingTableView->cellForRow({section, row}));
  }
  // seen is a cursor into the event list: the names from that index on are returned and the cursor
  // moves to the end. With seen at 4 and 7 events recorded, three names come back and seen becomes
  // 7, so the next call reports only what happens after this one.
  static std::vector<std::string> actionsSince(size_t& seen) {
    std::vector<std::string> names;
    // The list is read once, so the loop and the new cursor use the same length.
    const auto events = vantaline::AnalyticsClient::shared().events();
    for (size_t i = seen; i < events.size(); ++i)
      names.push_back(events[i].name);
    seen = events.size();
    return names;
  }
  // Compares whole names, so an action name that merely begins with the wanted one does not count.
  static bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  // Turns the reminder on or off through the row's switch.
  void setReminder(EKGSettingViewController& screen, bool on) {
    // A failed assertion here only returns from this helper; the calling test goes on. Callers
    // that depend on the switch check the model, the row count or HasFatalFailure afterwards.
    auto cell = row(screen, 1, 0);
    ASSERT_TRUE(cell);
    auto& control = *cell->ekgOptionControlSegment;
    // The first button is the on side and the second the off side. Tapping the side wanted,
    // instead of toggling, makes the result independent of the state before.
    ASSERT_TRUE(app().tap(control.buttons[on ? 0 : 1]));
    app().settle();
  }
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
};

TEST_F(EcgSettingScreenTest, OpensFromTheRecordingsSettingsRequestAndCancelStoresNothing) {
  // The longer way in: a reading is started first and the settings are then requested from it,
  // while open() asks the dashboard directly. App time is advanced by half a second before the
  // presented controller is looked up.
  dashboard_->takeEKGReading();
  app().settle();
  dashboard_->ekgSettingsOptionsAction();
  app().advance(0.5);
  app().settle();
  auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      dashboard_->navigationController()->presentedViewController());
  ASSERT_TRUE(wrapper);
  auto screen =
      std::dynamic_pointer_cast<EKGSettingViewController>(wrapper->viewControllers().front());
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->isViewPresented);
  EXPECT_EQ(screen->navigationItem().title, vantaline::localized("ekg_settings_title"));
  auto save = screen->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->isEnabled);
  EXPECT_EQ(save->accessibilityLabel, vantaline::localized("def_save_disabled"));

  const auto before = stored();
  // The edit goes straight into the view model, past the rows. It gives Cancel a pending value to
  // discard, and the stored text compared at the end shows whether the 50 leaked into the record.
  screen->viewModel.mainsFilter = 50;
  // Counting from here leaves out the events of opening the screen, so the cancel action found
  // below comes from the tap.
  size_t seen = vantaline::AnalyticsClient::shared().events().size();
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
  app().settle();
  EXPECT_TRUE(has(actionsSince(seen), "EKG_SETTINGS_CANCEL_ACTION"));
  EXPECT_FALSE(dashboard_->navigationController()->presentedViewController());
  EXPECT_EQ(stored(), before);
}

TEST_F(EcgSettingScreenTest, RowsShowTheStoredValues) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Duration, voice notes; the reminder switch alone while the reminder is off; the report rows.
  EXPECT_EQ(screen->ekgSettingTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(screen->ekgSettingTableView->numberOfRowsInSection(1), 1);
  auto duration = row(*screen, 0, 0);
  ASSERT_TRUE(duration);
  EXPECT_EQ(duration->lblOptionSelectedValue->text(),
            format("ekg_recording_duration_in_seconds", "30"));
  EXPECT_EQ(duration->btnDropDown->accessibilityLabel,
            duration->lblOptionSelectedValue->text() + vantaline::localized("def_dropdown"));
  EXPECT_FALSE(duration->btnDropDown->isHidden());
  EXPECT_TRUE(duration->ekgOptionControlSegment->isHidden());
  auto voice = row(*screen, 0, 1);
  ASSERT_TRUE(voice);
  EXPECT_FALSE(voice->ekgOptionControlSegment->isHidden());
  EXPECT_TRUE(voice->btnDropDown->isHidden());
  // selectedIndex counts from 1, with 0 left out here, while the buttons list counts from 0: voice
  // notes on is index 1 and buttons[0], off is index 2 and buttons[1].
  EXPECT_EQ(voice->ekgOptionControlSegment->selectedIndex(),
            UserEKGSettings::current()->isVoiceNotes() ? 1 : 2);
  // The side not chosen is drawn as a choice beside the chosen one.
  EXPECT_EQ(bareSegments(*voice->ekgOptionControlSegment), std::vector<std::string>{});
  auto mains = row(*screen, 2, 0);
  ASSERT_TRUE(mains);
  // A shown 60 does not prove that 60 is stored, since showMainsFilter gives the same text for 0.
  EXPECT_EQ(mains->lblOptionSelectedValue->text(), format("ekg_setting_duration_frequency", "60"));
}

TEST_F(EcgSettingScreenTest, ValueTexts) {
  // A bare cell without a table, given just the label and the button that the show methods write
  // to. One cell serves all the cases, so each starts with the text the previous one left.
  EKGSettingsOptionTableViewCell cell;
  cell.lblOptionSelectedValue = std::make_shared<platform::ui::Label>();
  cell.btnDropDown = std::make_shared<platform::ui::Button>();
  struct Case {
    std::function<void()> show;
    std::string expected;
  };
  // The order of the cases is part of the test. "A5" must follow A4 and filter type 3 must follow
  // 1, because an unknown value is expected to leave the earlier text standing. Durations of whole
  // minutes are shown in minutes, 300 as 5, while 90 stays in seconds.
  const std::vector<Case> cases = {
      {[&] { cell.showDuration(30); }, format("ekg_recording_duration_in_seconds", "30")},
      {[&] { cell.showDuration(60); }, format("ekg_recording_duration_in_minutes", "1")},
      {[&] { cell.showDuration(90); }, format("ekg_recording_duration_in_seconds", "90")},
      {[&] { cell.showDuration(300); }, format("ekg_recording_duration_in_minutes", "5")},
      {[&] { cell.showMainsFilter(0); }, format("ekg_setting_duration_frequency", "60")},
      {[&] { cell.showMainsFilter(50); }, format("ekg_setting_duration_frequency", "50")},
      {[&] { cell.showPaperSize("KVQPaperSizeA4"); },
       vantaline::localized("ekg_setting_paper_size_in_A4")},
      // Unknown values leave the row as it was.
      {[&] { cell.showPaperSize("A5"); }, vantaline::localized("ekg_setting_paper_size_in_A4")},
      {[&] { cell.showPaperSize("KVQPaperSizeLetter"); },
       vantaline::localized("ekg_setting_paper_size_in_letter")},
      {[&] { cell.showFilterType(1); }, vantaline::localized("ekg_setting_filter_type_enhanced")},
      {[&] { cell.showFilterType(3); }, vantaline::localized("ekg_setting_filter_type_enhanced")},
      {[&] { cell.showFilterType(2); }, vantaline::localized("ekg_setting_filter_type_original")},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    cases[i].show();
    EXPECT_EQ(cell.lblOptionSelectedValue->text(), cases[i].expected) << "case " << i;
    // The spoken label is the shown text with the drop-down suffix, so it has to stay in step with
    // the text, also when an unknown value changes nothing.
    EXPECT_EQ(cell.btnDropDown->accessibilityLabel,
              cases[i].expected + vantaline::localized("def_dropdown"));
  }
}

TEST_F(EcgSettingScreenTest, DropDownsListTheirEntriesAndRecordTheChoice) {
  auto screen = open();
  ASSERT_TRUE(screen);
  size_t seen = vantaline::AnalyticsClient::shared().events().size();
  // The duration list moves its first entry to the end; the options file starts with 5 minutes,
  // so the list reads from the shortest duration to the longest, and opens on the shown value.
  auto duration = row(*screen, 0, 0);
  ASSERT_TRUE(duration);
  ASSERT_TRUE(app().tap(duration->btnDropDown));
  auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pickerListArray,
            (std::vector<std::string>{format("ekg_recording_duration_in_seconds", "30"),
                                      format("ekg_recording_duration_in_minute", "1"),
                                      format("ekg_recording_duration_in_minutes", "2"),
                                      format("ekg_recording_duration_in_minutes", "3"),
                                      format("ekg_recording_duration_in_minutes", "4"),
                                      format("ekg_recording_duration_in_minutes", "5")}));
  // Entry 0 is 30 seconds, the duration the row shows before a choice is made.
  EXPECT_EQ(picker->selectedIndex, std::optional<int>(0));
  // This call also moves seen past the opening events, so the check after the choice looks only at
  // what the choice recorded.
  auto names = actionsSince(seen);
  EXPECT_TRUE(has(names, "EKG_SETTINGS_RECORDING_DURATION_ACTION"));
  EXPECT_TRUE(has(names, "EKG_SETTINGS_RECORDING_DURATION_POPUP"));
  const std::string twoMinutes = format("ekg_recording_duration_in_minutes", "2");
  // The choice is handed to the screen's picker callback directly instead of turning the wheel.
  // The last argument tells the screen which setting the text belongs to: 0 for the duration, 6
  // for the paper size. The callback is not relied on to close the pop-up, so the test dismisses
  // it itself.
  screen->pickerView(*picker, twoMinutes, 0);
  vantaline::SwiftCustomMessage::dismissCurrent();
  app().settle();
  // The model holds seconds: the entry for 2 minutes becomes 2 * 60 = 120.
  EXPECT_EQ(screen->viewModel.maximumRecordingDuration, 120);
  EXPECT_EQ(duration->lblOptionSelectedValue->text(), twoMinutes);
  std::string durationAction = "EKG_SETTINGS_ACTION_RECORDING_DURATION_SELECT_" + twoMinutes;
  // The chosen text becomes part of the action name with its spaces turned into underscores, so "2
  // minutes" would end the name as "2_minutes".
  std::replace(durationAction.begin(), durationAction.end(), ' ', '_');
  EXPECT_TRUE(has(actionsSince(seen), durationAction));
  EXPECT_TRUE(screen->navigationItem().rightBarButtonItem()->isEnabled);

  // Paper size: the action name keeps both underscores before the chosen text.
  auto paper = row(*screen, 2, 1);
  ASSERT_TRUE(paper);
  ASSERT_TRUE(app().tap(paper->btnDropDown));
  picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
      vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->pickerType, std::optional<int>(6));
  // Letter comes first so that the later A4 is a real change of the model and not the value it
  // already held.
  screen->pickerView(*picker, "Letter", 6);
  EXPECT_EQ(screen->viewModel.paperSize, "KVQPaperSizeLetter");
  screen->pickerView(*picker, "A4", 6);
  vantaline::SwiftCustomMessage::dismissCurrent();
  app().settle();
  names = actionsSince(seen);
  EXPECT_TRUE(has(names, "EKG_SETTINGS_ACTION_PAPER_SIZE_SELECT__A4"));
  EXPECT_EQ(screen->viewModel.paperSize, "KVQPaperSizeA4");
  // A text that matches no entry is shown and changes nothing.
  const auto paperSize = screen->viewModel.paperSize;
  // The pop-up is already dismissed, but the shared pointer keeps the picker alive for this direct
  // call.
  screen->pickerView(*picker, "Tabloid size", 6);
  EXPECT_EQ(paper->lblOptionSelectedValue->text(), "Tabloid size");
  EXPECT_EQ(screen->viewModel.paperSize, paperSize);
}

// A finger on a drop-down row's name opens what its drop-down button opens; a switch row and
// the week days take taps on their own controls only, the rows themselves are no choice.
TEST_F(EcgSettingScreenTest, ARowTapDoesWhatItsControlDoes) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // The time row {1, 2} and the week day row {1, 1} exist only while the reminder is on.
  setReminder(*screen, true);
  struct Case {
    int section, row;
    std::optional<int> pickerType;  // none: the reminder's time pop-up
  };
  // Each case names a row and the picker type its drop-down must open, so a tap that opened
  // another row's list would fail on the type.
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 2, std::nullopt}, Case{2, 0, 5}, Case{2, 1, 6}, Case{2, 2, 7}}) {
    SCOPED_TRACE(std::to_string(c.section) + "." + std::to_string(c.row));
    // Row taps need the cell on the screen, so the row is scrolled to the middle before its cell
    // is fetched.
    screen->ekgSettingTableView->scrollToRow({c.section, c.row},
                                             platform::ui::TableViewScrollPosition::middle, false);
    auto cell = row(*screen, c.section, c.row);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->lblOptionName));
    app().settle();
    if (c.pickerType) {
      auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
          vantaline::SwiftCustomMessage::current());
      ASSERT_TRUE(picker) << "the row opens its choices";
      EXPECT_EQ(picker->pickerType, c.pickerType);
    } else {
      // The time pop-up is a single view owned by the screen, so it is compared by identity,
      // whereas the lists are recognised by their type and number.
      EXPECT_EQ(vantaline::SwiftCustomMessage::current(), screen->timePickerView);
      // Its buttons close it, Set without a turned wheel as Cancel; each is a finger tall.
      for (const auto& button :
           {screen->timePickerView->cancelButton, screen->timePickerView->setButton}) {
        EXPECT_GE(button->frame().height(), 44) << button->currentTitle();
        // The first pass closes the pop-up with the Cancel button, so the second pass opens it
        // again before it tries Set.
        if (vantaline::SwiftCustomMessage::current() != screen->timePickerView) {
          ASSERT_TRUE(app().tap(cell->lblOptionName));
          app().settle();
        }
        ASSERT_EQ(vantaline::SwiftCustomMessage::current(), screen->timePickerView);
        ASSERT_TRUE(app().tap(button));
        app().settle();
        EXPECT_FALSE(vantaline::SwiftCustomMessage::current()) << button->currentTitle();
      }
    }
    // Closes the list the case opened, so that the next tap meets the table and not a pop-up.
    vantaline::SwiftCustomMessage::dismissCurrent();
    app().settle();
  }
  // These are the voice notes switch, the reminder switch and the week days, the rows whose taps
  // belong to their own controls.
  for (const auto ip : {platform::ui::IndexPath{0, 1}, platform::ui::IndexPath{1, 0},
                        platform::ui::IndexPath{1, 1}}) {
    screen->ekgSettingTableView->scrollToRow(ip, platform::ui::TableViewScrollPosition::middle,
                                             false);
    app().settle();
    auto cell = screen->ekgSettingTableView->cellForRow(ip);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectionStyle, platform::ui::TableViewCellSelectionStyle::none)
        << ip.section << "." << ip.row;
  }
  EXPECT_TRUE(screen->viewModel.isEKGReminder);
}

TEST_F(EcgSettingScreenTest, ReminderNeedsADayAndSaveStoresIt) {
  auto screen = open();
  ASSERT_TRUE(screen);
  setReminder(*screen, true);
  EXPECT_TRUE(screen->viewModel.isEKGReminder);
  // The three rows are the switch, the week days and the time. Switching off and on again below
  // shows that the last two are taken out and put back.
  EXPECT_EQ(screen->ekgSettingTableView->numberOfRowsInSection(1), 3);
  setReminder(*screen, false);
  EXPECT_EQ(screen->ekgSettingTableView->numberOfRowsInSection(1), 1);
  setReminder(*screen, true);
  ASSERT_EQ(screen->ekgSettingTableView->numberOfRowsInSection(1), 3);
  auto days = std::dynamic_pointer_cast<EKGReminderWeekDayCell>(
      screen->ekgSettingTableView->cellForRow({1, 1}));
  ASSERT_TRUE(days);
  // A tap toggles a day. One tap on each leaves none enabled, which also shows that without a
  // stored reminder the days all start switched on.
  for (auto& button : days->dayButtons)
    ASSERT_TRUE(app().tap(button));
  EXPECT_TRUE(std::none_of(screen->viewModel.days.begin(), screen->viewModel.days.end(),
                           [](const auto& day) { return day.enable; }));

  const auto before = stored();
  // Save is still enabled with no day chosen: the missing day is reported by an alert when Save is
  // tapped, and the screen stays open with nothing stored.
  auto saveTap = app().tapBarButton(vantaline::localized("def_save"));
  ASSERT_TRUE(saveTap) << saveTap.error().description() << " enabled "
                       << screen->navigationItem().rightBarButtonItem()->isEnabled;
  app().settle();
  EXPECT_EQ(alertMessage(), vantaline::localized("add_measurement_empty_day_message"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_EQ(stored(), before);
  EXPECT_TRUE(dashboard_->navigationController()->presentedViewController());

  // Monday at 09:00 through the time pop-up.
  ASSERT_TRUE(app().tap(days->dayButtons[1]));
  auto time = row(*screen, 1, 2);
  ASSERT_TRUE(time);
  ASSERT_TRUE(app().tap(time->btnDropDown));
  EXPECT_EQ(vantaline::SwiftCustomMessage::current(), screen->timePickerView);
  // Without a stored reminder the pop-up offers 12:00 today.
  EXPECT_EQ(platform::Calendar::current().component(platform::Calendar::Component::hour,
                                                    screen->timePickerView->time()),
            12);
  // The pop-up works with a full date, so the time is given as today at 09:00 in the current
  // calendar. The record is then checked by hour and minute alone.
  const auto nine = platform::Calendar::current().dateBySettingHour(9, 0, 0, platform::Date::now());
  ASSERT_TRUE(nine);
  // Passes the time to the screen as chosen, without turning the wheel; the screen itself then
  // closes the pop-up and updates the row.
  screen->reminderTimeSelected(*nine);
  app().settle();
  EXPECT_FALSE(vantaline::SwiftCustomMessage::current());
  EXPECT_EQ(time->lblOptionSelectedValue->text(), vantaline::ekgReminderTimeText(9, 0));

  // The picture goes into a gallery folder beside the fixtures folder, taken while the reminder
  // rows are filled in. Creating a folder that already exists is no error.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  // The text after the check is evaluated only when the check fails, so error() is not called on a
  // successful result.
  auto written = platform::ui::snapshot(folder / "EcgSettingScreen.png");
  EXPECT_TRUE(written) << written.error().description();

  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  app().settle();
  EXPECT_FALSE(dashboard_->navigationController()->presentedViewController());
  auto reminder = UserEKGSettings::current()->reminders();
  ASSERT_TRUE(reminder);
  EXPECT_TRUE(reminder->enabled());
  EXPECT_EQ(reminder->hour(), 9);
  EXPECT_EQ(reminder->minute(), 0);
  int enabledDays = 0;
  // An enabled Monday adds 1 and another enabled day adds 100, so a sum of 1 means Monday alone, 0
  // means no day, and Monday with Friday would give 101.
  for (const auto& day : reminder->days())
    enabledDays += day.enable() && day.day() == "monday" ? 1 : day.enable() ? 100 : 0;
  EXPECT_EQ(enabledDays, 1);
  // App time moves on a second before the pending requests are read. One chosen day must leave
  // exactly one request whose identifier contains "ekg".
  app().advance(1);
  const auto pending = platform::UserNotificationCenter::current().pendingRequests();
  EXPECT_EQ(std::count_if(pending.begin(), pending.end(),
                          [](const auto& request) {
                            return request.identifier.find("ekg") != std::string::npos;
                          }),
            1);
}

TEST_F(EcgSettingScreenTest, PushedFromTheProfileSaveStoresAndPops) {
  // Here the screen is pushed on the dashboard's own stack instead of being presented. It
  // therefore has a back button in place of Cancel, and Save must pop it rather than dismiss it.
  auto screen = platform::ui::Storyboard::named("Profile")->instantiate<EKGSettingViewController>(
      "EKGSettingViewController");
  ASSERT_TRUE(screen);
  dashboard_->navigationController()->pushViewController(screen, false);
  app().settle();
  EXPECT_FALSE(screen->isViewPresented);
  auto back = screen->navigationItem().leftBarButtonItem();
  ASSERT_TRUE(back);
  EXPECT_NE(back->title, vantaline::localized("def_cancel"));
  const bool voice = UserEKGSettings::current()->isVoiceNotes();
  auto cell = row(*screen, 0, 1);
  ASSERT_TRUE(cell);
  // Taps the side opposite to the stored value, so the edit is a real change whichever way the
  // record starts.
  ASSERT_TRUE(app().tap(cell->ekgOptionControlSegment->buttons[voice ? 1 : 0]));
  app().settle();
  EXPECT_EQ(screen->viewModel.isVoiceRecordingNotes, !voice);
  EXPECT_TRUE(screen->navigationItem().rightBarButtonItem()->isEnabled);
  ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
  app().settle();
  EXPECT_EQ(UserEKGSettings::current()->isVoiceNotes(), !voice);
  EXPECT_EQ(dashboard_->navigationController()->topViewController(), dashboard_);
}

// The settings changed in sequences in which a later choice undoes or overrides an earlier one:
// Save is enabled exactly while a row differs from the stored record, Save stores what the rows
// show and Cancel stores nothing.
TEST_F(EcgSettingScreenTest, SaveFollowsWhatTheRowsShowAfterEverySequence) {
  ASSERT_TRUE(UserEKGSettings::current());
  // A copy, not the live record, because the cases below save over the record and each puts this
  // one back first.
  const UserEKGSettings base = *UserEKGSettings::current();
  const std::string before = stored();
  using Step = std::function<void(EKGSettingViewController&)>;
  // Builds a step that runs later, after pick has returned, so the row, type and text are captured
  // by value.
  const auto pick = [this](int section, int index, int type, std::string text) {
    return Step([this, section, index, type, text](EKGSettingViewController& screen) {
      auto cell = row(screen, section, index);
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell->btnDropDown));
      auto picker = std::dynamic_pointer_cast<vantaline::CustomDropDownPickerView>(
          vantaline::SwiftCustomMessage::current());
      ASSERT_TRUE(picker);
      screen.pickerView(*picker, text, type);
      vantaline::SwiftCustomMessage::dismissCurrent();
      app().settle();
      // The row is asked for again instead of reusing the cell from before the choice, so the
      // check reads what the table shows now.
      EXPECT_EQ(row(screen, section, index)->lblOptionSelectedValue->text(), text);
    });
  };
  const auto duration = [&](const char* key, const char* count) {
    return pick(0, 0, 0, format(key, count));
  };
  const auto paper = [&](const char* size) { return pick(2, 1, 6, size); };
  const auto voice = [this](bool on) {
    return Step([this, on](EKGSettingViewController& screen) {
      auto cell = row(screen, 0, 1);
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell->ekgOptionControlSegment->buttons[on ? 0 : 1]));
      app().settle();
    });
  };
  const auto reminder = [this](bool on) {
    return Step([this, on](EKGSettingViewController& screen) { setReminder(screen, on); });
  };
  // Toggles Monday in the week day row, so a step that switches the reminder on has to run earlier
  // in the same case.
  const Step monday = [this](EKGSettingViewController& screen) {
    auto days = std::dynamic_pointer_cast<EKGReminderWeekDayCell>(
        screen.ekgSettingTableView->cellForRow({1, 1}));
    ASSERT_TRUE(days);
    ASSERT_TRUE(app().tap(days->dayButtons[1]));
  };
  const bool voiceOn = base.isVoiceNotes();
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // What the record holds after Save (the reminder kept switched off at the time the screen
    // offered); empty when nothing differs.
    std::string saved;
  };
  const std::string tail = " " + std::to_string(base.mainsFilter()) + " ";
  const std::string voiceText = voiceOn ? "voice" : "silent";
  // Only the end state counts. "Letter, then A4" ends on the stored size and so expects nothing to
  // save; with two minutes chosen before, the duration alone still differs and the record starts
  // with 120. Saving also writes a switched-off reminder where there was none, hence the "0@12" at
  // the end.
  const std::vector<Case> cases{
      {"two minutes, then thirty seconds again",
       {duration("ekg_recording_duration_in_minutes", "2"),
        duration("ekg_recording_duration_in_seconds", "30")},
       ""},
      {"voice notes switched, then back", {voice(!voiceOn), voice(voiceOn)}, ""},
      {"Letter, then A4", {paper("Letter"), paper("A4")}, ""},
      {"the reminder on, Monday chosen, the reminder off",
       {reminder(true), monday, reminder(false)},
       ""},
      {"two minutes, Letter, then A4",
       {duration("ekg_recording_duration_in_minutes", "2"), paper("Letter"), paper("A4")},
       "120" + tail + "KVQPaperSizeA4 " + std::to_string(base.filterType()) + " " + voiceText +
           " 0@12"},
      {"A4, voice notes switched, four minutes",
       {paper("A4"), voice(!voiceOn), duration("ekg_recording_duration_in_minutes", "4")},
       "240" + tail + "KVQPaperSizeA4 " + std::to_string(base.filterType()) + " " +
           (voiceOn ? "silent" : "voice") + " 0@12"},
  };
  // The cases are written against this starting record. With another paper size or duration, "then
  // A4" or "thirty seconds again" would no longer undo the earlier choice.
  ASSERT_EQ(base.paperSize(), "KVQPaperSizeA4");
  ASSERT_EQ(base.maxDuration(), 30);
  ASSERT_FALSE(base.reminders());
  for (const bool save : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", Save" : ", Cancel"));
      // Puts the starting record back so that a case does not see what the one before it saved.
      // The comparison that follows proves that a reminder written by an earlier Save is gone too.
      ASSERT_TRUE(UserEKGSettings::save(base));
      ASSERT_EQ(stored(), before);
      auto screen = open();
      ASSERT_TRUE(screen);
      // An assertion that fails inside a step only leaves that step's lambda. Comparing the flag
      // before and after the steps stops the test there, instead of judging a sequence that was
      // half carried out.
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(*screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      auto item = screen->navigationItem().rightBarButtonItem();
      ASSERT_TRUE(item);
      EXPECT_EQ(item->isEnabled, !c.saved.empty());
      EXPECT_EQ(item->accessibilityLabel,
                vantaline::localized(c.saved.empty() ? "def_save_disabled" : "def_save"));
      // A case without a net change leaves by Cancel in the Save round as well, because its Save
      // button is disabled.
      if (save && !c.saved.empty())
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
      else
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
      app().settle();
      EXPECT_FALSE(dashboard_->navigationController()->presentedViewController());
      EXPECT_EQ(stored(), save && !c.saved.empty() ? c.saved : before);
    }
}

// A stored reminder at 08:30 on Monday and Friday: a time or a day changed and changed back is no
// change; a day turned off and the time moved are stored as the rows show them.
TEST_F(EcgSettingScreenTest, AStoredReminderFollowsItsDaysAndTimeAfterEverySequence) {
  const auto at = [](int hour, int minute) {
    auto date =
        platform::Calendar::current().dateBySettingHour(hour, minute, 0, platform::Date::now());
    // This function returns a value, so a fatal assertion cannot be used here; the fallback to the
    // present time lets it return after a failed check.
    EXPECT_TRUE(date);
    return date.value_or(platform::Date::now());
  };
  // Through the time row's pop-up, as the user chooses it.
  const auto chooseTime = [&](EKGSettingViewController& screen, int hour, int minute) {
    auto cell = row(screen, 1, 2);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(app().tap(cell->btnDropDown));
    // Makes sure the row really opened the time pop-up before a time is handed to the screen.
    ASSERT_EQ(vantaline::SwiftCustomMessage::current(), screen.timePickerView);
    screen.reminderTimeSelected(at(hour, minute));
    app().settle();
  };
  const auto tapDay = [this](EKGSettingViewController& screen, size_t index) {
    auto days = std::dynamic_pointer_cast<EKGReminderWeekDayCell>(
        screen.ekgSettingTableView->cellForRow({1, 1}));
    ASSERT_TRUE(days);
    ASSERT_TRUE(app().tap(days->dayButtons[index]));
  };
  // What the stored reminder holds: on or off, the time and the days on.
  const auto reminderText = [] {
    auto settings = UserEKGSettings::current();
    auto reminder = settings ? settings->reminders() : std::nullopt;
    if (!reminder)
      return std::string("none");
    // The numbers are not padded, so 09:00 reads "9:0". The enabled days follow in the order the
    // record holds them, and that order is part of the expected texts.
    std::string text = std::string(reminder->enabled() ? "on " : "off ") +
                       std::to_string(reminder->hour()) + ":" + std::to_string(reminder->minute());
    for (const auto& day : reminder->days())
      if (day.enable())
        text += " " + day.day();
    return text;
  };
  {
    // The starting reminder is made through the screen itself. All days start on, so switching off
    // Sunday, Tuesday, Wednesday, Thursday and Saturday leaves Monday and Friday.
    auto screen = open();
    ASSERT_TRUE(screen);
    setReminder(*screen, true);
    for (size_t other : {0, 2, 3, 4, 6})
      tapDay(*screen, other);
    chooseTime(*screen, 8, 30);
    ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
    app().settle();
  }
  ASSERT_EQ(reminderText(), "on 8:30 monday friday");
  const UserEKGSettings base = *UserEKGSettings::current();
  using Step = std::function<void(EKGSettingViewController&)>;
  // The numbers are copied into the step, while chooseTime is captured by reference; it lives
  // until the end of the test, longer than the steps.
  const auto time = [&](int hour, int minute) {
    return Step(
        [&, hour, minute](EKGSettingViewController& screen) { chooseTime(screen, hour, minute); });
  };
  const auto day = [&](size_t index) {
    return Step([&, index](EKGSettingViewController& screen) { tapDay(screen, index); });
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* saved;  // empty when nothing differs
  };
  // In the third case the two Sunday taps cancel out and only the time is left as a change, so
  // Save must be enabled and the stored days must stay Monday and Friday.
  const std::vector<Case> cases{
      {"09:00, then 08:30 again", {time(9, 0), time(8, 30)}, ""},
      {"Friday off and on again", {day(5), day(5)}, ""},
      {"Sunday on, 09:00, Sunday off again", {day(0), time(9, 0), day(0)}, "on 9:0 monday friday"},
      {"Friday off, Wednesday on", {day(5), day(3)}, "on 8:30 monday wednesday"},
  };
  for (const bool save : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", Save" : ", Cancel"));
      ASSERT_TRUE(UserEKGSettings::save(base));
      auto screen = open();
      ASSERT_TRUE(screen);
      // A screen just opened on a stored reminder must show no change, so an enabled Save after
      // the steps can only come from them.
      ASSERT_FALSE(screen->navigationItem().rightBarButtonItem()->isEnabled);
      const bool failedBefore = HasFatalFailure();
      for (const Step& step : c.steps)
        step(*screen);
      ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its row";
      // saved is a plain C string, so its first character tells whether it is empty.
      const bool changed = *c.saved != '\0';
      EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->isEnabled, changed);
      if (save && changed)
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_save")));
      else
        ASSERT_TRUE(app().tapBarButton(vantaline::localized("def_cancel")));
      app().settle();
      EXPECT_FALSE(dashboard_->navigationController()->presentedViewController());
      // After Cancel, or when nothing differs, the reminder must read exactly as it did at the
      // start, including its minutes and days, which stored() does not cover.
      EXPECT_EQ(reminderText(), save && changed ? c.saved : "on 8:30 monday friday");
    }
}

}  // namespace
}  // namespace apptest
