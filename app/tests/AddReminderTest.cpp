// My reminders and the add-reminder form in the app as `vantaline` starts it (the composition
// root, the web-service stand-in on loopback, the virtual clock), no app service installed here:
// the form's view model (sections, times, validity, loading, the switched-on limit, deletions and
// their notification requests), the time picker, the form screen (sections by kind, the add-time
// row, the kind change question, editing a stored kind, the tablet column), its saves and
// deletions, and My reminders reached from the side menu and the blood-pressure onboarding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "history/CalendarView.h"
#include "medication/AddReminderCells.h"
#include "medication/AddReminderViewController.h"
#include "medication/AddReminderViewModel.h"
#include "medication/MedicationCloudServices.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyMedicationsCells.h"
#include "medication/MyRemindersViewController.h"
#include "medication/ReminderDataManager.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineRows.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReminderTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/TimeSelectionView.h"
#include "vitals/bloodpressure/diary/BloodPressureOnboardingViewController.h"

namespace apptest::addremindertest {
namespace {

using platform::ui::IndexPath;
using vantaline::AddReminderViewController;
using vantaline::AddReminderViewModel;
using vantaline::AddReminderViewType;
using vantaline::localized;
using vantaline::MyRemindersViewController;
using vantaline::Reminder;
using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::ReminderTime;
using vantaline::ReminderTypeOption;
using vantaline::UserMedication;

// The one account used throughout: `launch` signs it in and stores its profile, and `pairWatch`
// files the watch settings under the same address, so the settings belong to the signed-in user.
constexpr const char* kUser = "add.reminder@example.org";
// A kind pairs a localization key with a numeric id. The tests below compare ids to learn which
// kind a form holds: 101 is blood pressure, stored as type "measure", and 103 is weight, stored as
// "weight".
const ReminderTypeOption kBloodPressure("def_blood_pressure", 101);
const ReminderTypeOption kMedication("menu_medication_title", 102);
const ReminderTypeOption kWeight("def_weight", 103);
const ReminderTypeOption kAppointment("def_medical_appointment", 108);

// Goes through `ReminderTime` so that a date made here has the same milliseconds as the app's own
// date for that hour and minute. The picker test relies on this when it compares `picker->time()`
// with `at(7, 45)` exactly.
platform::Date at(int hour, int minute) {
  return platform::Date::fromMilliseconds(ReminderTime(hour, minute).date());
}

// Numbers are written without leading zeros, so 08:00 reads "8:0" and 09:05 would read "9:5". The
// order of the list is kept, which lets one comparison check both the times and their sorting.
std::vector<std::string> hoursAndMinutes(const std::vector<ReminderTime>& times) {
  std::vector<std::string> texts;
  for (const ReminderTime& time : times)
    texts.push_back(std::to_string(time.hour()) + ":" + std::to_string(time.minute()));
  return texts;
}

// Gives whole identifiers, for tests that know the exact request they expect. Their order is the
// notification center's, so a test comparing the full list needs it to hold one entry or must
// search it.
std::vector<std::string> pendingIdentifiers() {
  std::vector<std::string> identifiers;
  for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
    identifiers.push_back(request.identifier);
  return identifiers;
}

// Pass the prefix with its closing underscore when it ends in a number. "bpNotificationKey_1_5_"
// matches only start 5, while "bpNotificationKey_1_5" would also count a request of start 50.
size_t pendingStartingWith(const std::string& prefix) {
  const auto all = pendingIdentifiers();
  return static_cast<size_t>(std::count_if(
      all.begin(), all.end(), [&](const std::string& id) { return id.starts_with(prefix); }));
}

// Builds a medication taken every day of the week, with one full-hour time for each pair; the flag
// tells whether that time is switched on. No end date is set here, so a test that needs one adds
// it before storing.
UserMedication medication(const std::string& name,
                          const std::vector<std::pair<int, bool>>& hoursOn) {
  UserMedication m;
  m.setMedicineID(name);
  m.setMedicineName(name);
  // One day before the 1700000000000 that the harness clock starts at, so the medication has
  // already begun when the app opens. The id joins name and start: "Aspirin" becomes
  // "Aspirin_1699913600000". Two calls with the same name therefore describe the same record.
  const int64_t start = 1700000000000 - 86400000;
  m.setStartDate(start);
  m.setId(name + "_" + std::to_string(start));
  // The doses a day follow from the number of times given, so the record agrees with itself: two
  // pairs make a frequency of 2, which the edit form is expected to show.
  m.setFrequencyDay(static_cast<int64_t>(hoursOn.size()));
  std::vector<ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, true, ReminderSkipState::none);
  m.setReminderDays(days);
  std::vector<ReminderTime> times;
  for (const auto& [hour, on] : hoursOn) {
    ReminderTime time(hour, 0);
    time.setIsEnabled(on);
    times.push_back(time);
  }
  m.setReminderTime(times);
  return m;
}

template <class Record>
void store(Record record) {
  storeRecord(record);
}

std::vector<Reminder> storedReminders() {
  // Refreshes the database first so that the read sees what the app has written since. When the
  // database can't be opened the refresh is skipped and the read is still made. Callers that take
  // `front()` need at least one stored reminder.
  if (auto database = platform::db::Database::open())
    (*database)->refresh();
  return Reminder::allReminders(true);
}

class AddReminderTest : public ::testing::Test {
 protected:
  // The order matters: pop-ups are hidden and queued work is run to its end while the web service
  // and the harness still exist. Only then is the delegate detached, the service stopped and the
  // harness taken down, so no late task runs against something already gone.
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in user of the US who keeps data on the phone (or in the cloud); `before` stores
  // records before the app starts.
  // An Arabic or German user lives in Germany, where the app offers both languages.
  void launch(bool cloud,
              const std::function<void()>& before = {},
              const std::string& device = "phone",
              const std::string& language = "en-US") {
    // `emplace` destroys a harness left from an earlier launch before it builds the new one. That
    // is why one test may call `launch` several times, as the test over the app languages does.
    // Everything after this line needs the harness in place.
    harness_.emplace(device);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    // "en-US" gives "US"; "ar" and "de-DE" both give "DE". The same country goes into the region
    // settings and the profile below, so the two agree when the app starts.
    const std::string country = language.starts_with("en") ? "US" : "DE";
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kUser, "Remind#Add-18");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    vantaline::registerApplicationClassesAndRecords();
    // Needs the record classes registered on the line before, and must come before the profile and
    // the records of `before` are stored. A failed ASSERT here leaves only `launch`, not the test
    // that called it, so the test goes on and its own checks fail too.
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry(country);
    profile.setLocale(language);
    // Decides whether the app talks to the web service about its records. Tests that count posts
    // to "/v2/sync/reminder" launch with `true`; tests that look only at the phone's own records
    // launch with `false`.
    profile.setCloudOpt(cloud);
    profile.setIsSynced(true);
    storeRecord(profile);
    // Runs with the database open and the profile stored, but before the application starts.
    // Records stored here are therefore found at startup, as if they were left from an earlier use
    // of the app.
    if (before)
      before();
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }

  // Static, so that the lambdas passed as `before` can call it without capturing the test. It
  // needs the open database. The clock setting is filed under `kUser`, and the device is marked
  // active.
  static void pairWatch(bool twentyFourHour) {
    vantaline::ConnectedDevice watch;
    watch.setDeviceLocalName("nodarvix_00000250w2");
    watch.setUuid("00000000-0000-0000-0000-0000000000c3");
    watch.setIsActive(1);
    watch.setApp("TDM");
    storeRecord(watch);
    vantaline::UserWatchSettings settings;
    settings.setEmailAddress(kUser);
    // The clock choice that the time picker is expected to follow ahead of the phone's locale:
    // `true` makes 15:05 read "15:05" even on a 12-hour phone.
    settings.setIs24Hour(twentyFourHour);
    storeRecord(settings);
  }

  // My reminders, reached as a user reaches it: the tab titled "Reminders".
  std::shared_ptr<MyRemindersViewController> openMyReminders() {
    // The tab is looked up by its localized title instead of a fixed position, so the same road
    // works in Arabic and German and doesn't depend on the order of the tabs.
    const auto tab = vantaline::BaseViewController::tabIndex(localized("Reminders"));
    if (!tab) {
      ADD_FAILURE() << "no Reminders tab";
      return nullptr;
    }
    // A person's tap on the tab (the app's own window holds the tab bar).
    auto tabs = vantaline::dashboardTabBarRoot();
    if (!tabs || !tabs->userSelectTab(*tab)) {
      ADD_FAILURE() << "the Reminders tab " << *tab;
      return nullptr;
    }
    settleRunLoop(app(), 1.0);
    // The cast gives null when some other screen is on top after the tap, so callers assert the
    // result before they use it.
    return std::dynamic_pointer_cast<MyRemindersViewController>(appTopScreen());
  }
  // The add-reminder form pushed from My reminders, editing the item when one is given.
  std::shared_ptr<AddReminderViewController> openForm(
      const vantaline::EditedReminder& editing = std::monostate()) {
    // Without an argument the form opens for a new reminder. A `Reminder` or `UserMedication`
    // passed in opens it for editing that item. A null list is passed on as a null form, its
    // failure having been recorded in `openMyReminders`.
    auto list = openMyReminders();
    if (!list)
      return nullptr;
    auto form = list->openAddReminder(editing);
    settleRunLoop(app(), 1.0);
    return form;
  }
  void choose(AddReminderViewController& form, const ReminderTypeOption& type) {
    // Calls the form's handler directly, without opening the picker of kinds. If the form already
    // holds something, the half second lets the question about unsaved changes come up, and the
    // kind is not yet changed when this returns.
    form.reminderTypeSelected(type);
    settleRunLoop(app(), 0.5);
  }
  template <class Cell>
  std::shared_ptr<Cell> row(AddReminderViewController& form, const std::string& key, int at = 0) {
    // The section number is asked from the view model by key, so a test doesn't repeat the table's
    // layout. In "ReminderTimes" row 0 is the add-time row and row 1 is the first time.
    const IndexPath ip(static_cast<int>(form.viewModel.section(key)), at);
    // The row is brought to the middle and the layout settled before the cell is fetched, so that
    // the cell exists and its controls can be tapped. A cell of another class comes back as null.
    // Fetch the row again after a reload, as an earlier cell may no longer be the one on screen.
    form.addReminderTableView->scrollToRow(ip, platform::ui::TableViewScrollPosition::middle,
                                           false);
    app().settle();
    return std::dynamic_pointer_cast<Cell>(form.addReminderTableView->cellForRow(ip));
  }
  std::shared_ptr<platform::ui::Button> saveButton(AddReminderViewController& form) {
    // The same button adds a new reminder and updates a stored one; only its title differs. The
    // call scrolls the table down to it, so a row fetched earlier may have left the screen.
    auto cell = row<vantaline::AddToMyListButtonTableViewCell>(form, "AddOrUpdateReminderButton");
    return cell ? cell->addToMylistButton : nullptr;
  }
  // A section that doesn't apply to the chosen kind stays in the table with no rows, so section
  // numbers are the same for every kind. Counting the sections that have rows tells what the user
  // sees.
  std::vector<int> shownSections(AddReminderViewController& form) {
    std::vector<int> shown;
    for (int s = 0; s < form.addReminderTableView->numberOfSections(); ++s)
      if (form.addReminderTableView->numberOfRowsInSection(s) > 0)
        shown.push_back(s);
    return shown;
  }
  // Returns the bodies in the order they were received. A request whose body doesn't parse as a
  // JSON object is left out. Tests take the size before an action: a larger size afterwards means
  // something was sent, and the body at the old size is the first new one.
  std::vector<platform::Dictionary> posts(const std::string& path) const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == path && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }
  static std::filesystem::path picture(const std::string& name) {
    // Pictures go to a "gallery" folder beside the fixtures folder. The folder is created when
    // needed, and it is no error if it is there already.
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / ("AddReminder-" + name + ".png");
  }
  // The user's database from now on fails to open: another key for the same file.
  static void makeTheDatabaseUnopenable() {
    // Changes the default configuration, so both the app and the test's own reads fail from here
    // on. Whatever a test wants to know about stored records has to be read before this call.
    auto configuration = platform::db::Configuration::defaultConfiguration();
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5a));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // Proves that opening really fails. Without this check, a test that expects failing writes
    // could not tell a closed database from some other cause.
    ASSERT_FALSE(platform::db::Database::open());
  }

  // Held as an optional because it is built in `launch` rather than in the constructor, with the
  // device that the test names, and can be built again by a later launch.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// --- The form's view model

TEST_F(AddReminderTest, TheFormShowsItsSectionsAndKeepsTenSortedTimes) {
  launch(false);
  AddReminderViewModel model;
  model.buildDataSource();
  // A bare form shows the sections 0, 1, 5, 6, 7 and 10 with one row each. Section 7 has its
  // single row before there is any time, as the add-time row is in it. `showMedicationRows` then
  // fills 3, 4, 8 and 9.
  std::vector<int64_t> rows;
  for (int64_t s = 0; s < 11; ++s)
    rows.push_back(model.numberOfRows(s));
  EXPECT_EQ(rows, (std::vector<int64_t>{1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1}));
  model.showMedicationRows(true);
  for (int64_t s : {3, 4, 8, 9})
    EXPECT_EQ(model.numberOfRows(s), 1) << s;

  // The second argument tells adding (`true`) from changing the time at `reminderIndex` (`false`).
  // The result says whether the list changed. The later time goes in first here, so the next check
  // proves the sorting.
  EXPECT_TRUE(model.addReminderTime(at(9, 30), true));
  EXPECT_TRUE(model.addReminderTime(at(8, 0), true));
  EXPECT_EQ(hoursAndMinutes(model.remindersPerDay), (std::vector<std::string>{"8:0", "9:30"}));
  EXPECT_EQ(model.numberOfRows(7), 3) << "two times and the add-time row";
  EXPECT_FALSE(model.addReminderTime(at(8, 0), true)) << "08:00 is listed";
  EXPECT_EQ(model.remindersPerDay.size(), 2u);

  // Eight more times, 10:00 to 17:00, beside 8:00 and 9:30 bring the list to its limit of ten.
  for (int hour = 10; hour < 18; ++hour)
    ASSERT_TRUE(model.addReminderTime(at(hour, 0), true));
  ASSERT_EQ(model.remindersPerDay.size(), 10u);
  model.reminderIndex = 1;  // 09:30
  EXPECT_TRUE(model.addReminderTime(at(20, 15), true)) << "ten times: the edited one is replaced";
  EXPECT_EQ(model.remindersPerDay.size(), 10u);
  EXPECT_EQ(hoursAndMinutes(model.remindersPerDay).back(), "20:15");
  // With 9:30 replaced by 20:15 and the list sorted again, 10:00 moves up to index 1 and 20:15
  // stands last. The size stays ten.
  EXPECT_EQ(hoursAndMinutes(model.remindersPerDay)[1], "10:0");
  // The index has to be checked against the list before anything is replaced: 42 with ten entries
  // is refused, and the list stays as it was.
  model.reminderIndex = 42;
  EXPECT_FALSE(model.addReminderTime(at(21, 0), false)) << "an index off the list changes nothing";
  EXPECT_EQ(model.remindersPerDay.size(), 10u);
}

TEST_F(AddReminderTest, AFormIsValidWithATimeAKindAndForAMedicationAName) {
  launch(false);
  // Each case starts from a fresh model, so nothing carries over from the one before. The name
  // counts only for a medication, and only after its spaces are trimmed: "   " is refused like a
  // missing name, while " Aspirin " passes.
  struct Case {
    const char* what;
    std::optional<ReminderTypeOption> type;
    std::optional<std::string> name;
    bool withTime;
    bool valid;
  };
  const Case cases[] = {
      {"no time", kBloodPressure, std::nullopt, false, false},
      {"no kind", std::nullopt, std::nullopt, true, false},
      {"blood pressure, no name", kBloodPressure, std::nullopt, true, true},
      {"medication without a name", kMedication, std::nullopt, true, false},
      {"medication named by spaces", kMedication, "   ", true, false},
      {"medication named", kMedication, " Aspirin ", true, true},
  };
  for (const Case& c : cases) {
    AddReminderViewModel model;
    model.selectedReminderTypeValue = c.type;
    model.medicationName = c.name;
    // The result of adding is not checked, since a first time in an empty list can't collide with
    // another.
    if (c.withTime)
      model.addReminderTime(at(8, 0), true);
    EXPECT_EQ(model.isFormValid(), c.valid) << c.what;
  }
}

TEST_F(AddReminderTest, DisplayedEndDatesReadInBothOrders) {
  launch(false);
  // The parts are read back through the current calendar instead of comparing milliseconds, so the
  // test holds in any time zone as long as the parser uses the same calendar.
  const auto& calendar = platform::Calendar::current();
  for (const char* text : {"Jan 05, 2025", "05 Jan, 2025"}) {
    const platform::Date read = AddReminderViewModel::date(text);
    EXPECT_EQ(calendar.component(platform::Calendar::Component::year, read), 2025) << text;
    EXPECT_EQ(calendar.component(platform::Calendar::Component::month, read), 1) << text;
    EXPECT_EQ(calendar.component(platform::Calendar::Component::day, read), 5) << text;
  }
  // An empty text reads as the present moment. The two values can be compared exactly because the
  // virtual clock doesn't move on between the two calls.
  EXPECT_EQ(AddReminderViewModel::date("").milliseconds(), platform::Date::now().milliseconds());
}

TEST_F(AddReminderTest, StoredRecordsLoadForEditing) {
  launch(false);
  // A reminder whose only entry has no time: no times, one a day.
  Reminder untimed = makeReminder("R", "weight", 5, {{-1, -1, {"tuesday"}}});
  AddReminderViewModel model;
  model.userReminder = untimed;
  model.loadUserReminderForEditing();
  EXPECT_TRUE(model.remindersPerDay.empty());
  // An entry with hour -1 stands for "no time set". It adds nothing to the list of times, yet its
  // days are loaded, and the frequency is 1 rather than 0.
  EXPECT_EQ(model.frequencyValue, 1);
  EXPECT_TRUE(model.tuesday.enable);
  ASSERT_TRUE(model.selectedReminderTypeValue);
  EXPECT_EQ(model.selectedReminderTypeValue->id, 103);

  // A medical appointment shows its physician.
  Reminder appointment = makeReminder("A", "medicalAppointment", 6, {{9, 0, {"friday"}}});
  appointment.setPhysician("Dr. Kim");
  AddReminderViewModel visit;
  visit.buildDataSource();
  visit.userReminder = appointment;
  visit.loadUserReminderForEditing();
  EXPECT_TRUE(visit.isShown("PhysicianName"));
  EXPECT_EQ(visit.physicianName, "Dr. Kim");

  // A medication loaded and left as it is has no changes; another time has.
  AddReminderViewModel dose;
  dose.buildDataSource();
  dose.userReminder = medication("Aspirin", {{8, false}, {20, false}});
  dose.loadUserReminderForEditing();
  // `copyFormState` writes the state of `dose` into `loaded`. This snapshot, taken right after
  // loading, is what later edits are compared with.
  AddReminderViewModel loaded;
  dose.copyFormState(loaded);
  // Passes on the answer of `hasChanges`, so `true` means that the form differs from the snapshot
  // and `false` that it is as loaded.
  const auto unchanged = [&] {
    return dose.hasChanges(loaded.selectedReminderTypeValue, loaded.medicationName,
                           loaded.frequencyValue, loaded.remindersPerDay, dose.endDateChanged());
  };
  EXPECT_TRUE(dose.isShown("MedicationName"));
  EXPECT_EQ(dose.frequencyValue, 2);
  EXPECT_FALSE(unchanged());
  // Index 1 is the 20:00 dose. With `false` as second argument it is changed to 21:00 instead of a
  // third time being added, so the number of times stays two and only the times themselves make
  // the difference.
  dose.reminderIndex = 1;
  dose.addReminderTime(at(21, 0), false);
  EXPECT_TRUE(unchanged());
}

TEST_F(AddReminderTest, RecordsSwitchOnNoMoreThanFiveTimes) {
  launch(false);
  // Reads the on/off flags in the order of the entries, because the limit is spent from the first
  // entry on.
  const auto enabledOf = [](const Reminder& reminder) {
    std::vector<bool> on;
    for (const auto& entry : reminder.reminderList())
      on.push_back(entry.enabled());
    return on;
  };
  // Four switched on elsewhere: of three new times the first is switched on.
  AddReminderViewModel three;
  // The limit is five over all reminders. With four already on, one place is left: 7:00 takes it,
  // and 8:00 and 9:00 are stored switched off.
  three.currentKVEnabledNotificationCount = 4;
  three.selectedReminderTypeValue = kBloodPressure;
  three.reminderTime = {ReminderTime(7, 0), ReminderTime(8, 0), ReminderTime(9, 0)};
  EXPECT_EQ(enabledOf(three.makeReminder(std::nullopt)), (std::vector<bool>{true, false, false}));

  // No times: one switched-off entry with the chosen days.
  AddReminderViewModel none;
  none.selectedReminderTypeValue = kWeight;
  // Only Wednesday is switched on here, and the record is expected to hold Monday and Wednesday:
  // Monday is on in a fresh model.
  none.wednesday.enable = true;
  const Reminder empty = none.makeReminder("W");
  // A reminder without times still gets one entry, as the chosen days are kept in the entries and
  // would otherwise be lost. Hour -1 marks it as having no time, the same form that the loading
  // test reads back.
  ASSERT_EQ(empty.reminderList().size(), 1u);
  EXPECT_FALSE(empty.reminderList()[0].enabled());
  EXPECT_EQ(empty.reminderList()[0].hour(), -1);
  EXPECT_EQ(empty.type(), "weight");
  std::vector<std::string> days;
  for (const ReminderDay& day : empty.reminderList()[0].days())
    if (day.enable())
      days.push_back(day.day());
  EXPECT_EQ(days, (std::vector<std::string>{"monday", "wednesday"}));

  // The count at five, a reminder holding two of them updated: its two new times are on again.
  Reminder stored =
      makeReminder("U", "measure", 7, {{7, 0, {"monday"}, true}, {8, 0, {"monday"}, true}});
  storeRecord(stored);
  AddReminderViewModel update;
  // The two entries being replaced are part of the count and are given back first: 5 - 2 = 3
  // places are free, so both new times fit. Without that step an update at the limit would switch
  // the reminder's own times off.
  update.currentKVEnabledNotificationCount = 5;
  update.addReminderTime(at(10, 0), true);
  update.addReminderTime(at(11, 0), true);
  auto updated = update.updateReminder(stored);
  ASSERT_TRUE(updated);
  EXPECT_EQ(enabledOf(*updated), (std::vector<bool>{true, true}));
  // Read from the database, not from the returned object, to show that `updateReminder` stores the
  // record itself.
  EXPECT_EQ(enabledOf(storedReminders().front()), (std::vector<bool>{true, true}));

  // A medication without an id is named by its medicine and start.
  AddReminderViewModel dose;
  dose.medicineID = "abc";
  dose.startDate = 1234567;
  // The id is the medicine's id and the start joined by an underscore, so the same medicine begun
  // at another moment is another record. The new id is also left in the model.
  EXPECT_EQ(dose.makeUserMedication(std::nullopt).id(), "abc_1234567");
  EXPECT_EQ(dose.medicationIDValue, "abc_1234567");
}

TEST_F(AddReminderTest, AWatchDeliversTheSwitchedOnMedicationTimes) {
  launch(false, [] { pairWatch(false); });
  // Clears whatever the start of the app has planned, so that the full list of identifiers can be
  // compared at the end.
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  AddReminderViewModel model;
  std::vector<ReminderTime> times = {ReminderTime(7, 0), ReminderTime(8, 0), ReminderTime(9, 30)};
  // With a watch paired, the switched-on times 7:00 and 8:00 are left to the watch. Only 9:30,
  // which is off, gets a request on the phone.
  times[0].setIsEnabled(true);
  times[1].setIsEnabled(true);
  std::vector<ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, true, ReminderSkipState::none);
  // The end date 0 means no end date. The identifier is built from the medication's id, hour and
  // minute without padding: "reminder_abc_1_9_30".
  model.scheduleMedicationNotifications(times, 1, 0, days, "abc_1");
  settleRunLoop(app(), 1);
  EXPECT_EQ(pendingIdentifiers(), (std::vector<std::string>{"reminder_abc_1_9_30"}));
}

// A medication saved with an end date is filed again with all the others, sharing the phone's
// room: no more requests than it keeps, and tomorrow every time of both medications rings.
TEST_F(AddReminderTest, AMedicationSavedWithAnEndDateSharesTheRoomWithTheOthers) {
  const int64_t nowMs = 1700000000000;  // the harness's clock
  UserMedication other = medication("other", {{9, false}});
  // The stored medication has 30 days to go at one time a day and the new one 60 days at three
  // times a day, so together they have about 30 + 180 = 210 rings ahead, to be fitted under
  // `maximumPendingRequests`.
  other.setEndDate(nowMs + 30LL * 86400000);
  launch(false, [&] { store(other); });
  AddReminderViewModel model;
  const std::vector<ReminderTime> times = {ReminderTime(8, 0), ReminderTime(14, 0),
                                           ReminderTime(20, 0)};
  // Only "abc_1" is passed in, and it is not in the database. The plan therefore has to join the
  // medication handed over with those that are stored.
  model.scheduleMedicationNotifications(times, nowMs - 86400000, nowMs + 60LL * 86400000,
                                        other.reminderDays(), "abc_1");
  settleRunLoop(app(), 1);
  const auto pending = platform::UserNotificationCenter::current().pendingRequests();
  EXPECT_LE(pending.size(), vantaline::WQNotifications::maximumPendingRequests);
  const platform::Calendar calendar = platform::Calendar::current();
  // Midnight of the day after the clock's present day. Tomorrow is the day to check because it is
  // whole: some of today's times may already have passed.
  const platform::Date tomorrow = calendar.startOfDay(
      *calendar.dateByAdding(platform::Calendar::Component::day, 1, platform::Clock::now()));
  for (const auto& [id, hour] : std::vector<std::pair<std::string, int>>{
           {other.id(), 9}, {"abc_1", 8}, {"abc_1", 14}, {"abc_1", 20}}) {
    const platform::Date at = *calendar.dateBySettingHour(hour, 0, 0, tomorrow);
    // The identifier's prefix ties the request to its medication, and `requestRingsAt` checks the
    // moment. An identifier alone would not show that the first days were kept when the later ones
    // had to be left out.
    EXPECT_TRUE(std::any_of(pending.begin(), pending.end(),
                            [&](const auto& request) {
                              return request.identifier.starts_with("reminder_" + id + "_") &&
                                     requestRingsAt(request, at);
                            }))
        << id << " at " << hour;
  }
}

// A reminder's requests are told apart by the start of their identifier: "1_5" is not "11_5".
TEST_F(AddReminderTest, DeletingAReminderRemovesOnlyItsOwnRequests) {
  launch(false);
  // Both have the same start, type, day and time, and differ only in the id, where one id is the
  // beginning of the other.
  Reminder one = makeReminder("1", "measure", 5, {{8, 0, {"monday"}}});
  Reminder eleven = makeReminder("11", "measure", 5, {{8, 0, {"monday"}}});
  storeRecord(one);
  storeRecord(eleven);
  vantaline::ReminderDataManager::replanAllReminderNotifications();
  settleRunLoop(app(), 1);
  // One time on one weekday makes one request for each reminder. Checking this first gives the
  // zero expected after the deletion its meaning.
  ASSERT_EQ(pendingStartingWith("bpNotificationKey_1_5_"), 1u);
  ASSERT_EQ(pendingStartingWith("bpNotificationKey_11_5_"), 1u);
  AddReminderViewModel model;
  // Takes the first stored reminder, which has to be "1" for the checks that follow. The settling
  // after it lets the removal of the requests finish.
  EXPECT_TRUE(model.deleteReminder(storedReminders().front()));
  settleRunLoop(app(), 1);
  EXPECT_EQ(pendingStartingWith("bpNotificationKey_1_5_"), 0u);
  EXPECT_EQ(pendingStartingWith("bpNotificationKey_11_5_"), 1u);
  const auto left = storedReminders();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.front().id(), "11");
}

TEST_F(AddReminderTest, AnUnopenableDatabaseReadsEmptyAndFailsTheWrites) {
  launch(false, [] { store(makeReminder("R", "weight", 5, {{8, 0, {"monday"}}})); });
  // Read while the database still opens, since the later calls need a real record to update and
  // delete.
  const Reminder stored = storedReminders().front();
  makeTheDatabaseUnopenable();
  AddReminderViewModel model;
  // A model made with the database closed starts at a count of zero and reports that no reminder
  // of this kind exists, instead of failing.
  EXPECT_EQ(model.currentKVEnabledNotificationCount, 0);
  EXPECT_FALSE(model.loadExistingReminder(kWeight));
  // Gives the form a time, so the update that follows has something to write and its refusal comes
  // from the database.
  model.addReminderTime(at(9, 0), true);
  EXPECT_FALSE(model.updateReminder(stored));
  EXPECT_FALSE(model.deleteReminder(stored));
}

// --- The time picker

TEST_F(AddReminderTest, TheTimePickerFollowsTheUsersClockAndSetWithoutAMoveGivesNoTime) {
  launch(false, [] { pairWatch(true); });
  // The phone's locale and the watch's setting disagree on purpose, so the text shows which of the
  // two the picker follows.
  platform::Locale::setCurrent(platform::Locale("en_US"));  // a 12-hour phone
  auto picker = vantaline::CustomTimeSelectionView::create();
  picker->setTime(at(15, 5));
  EXPECT_EQ(picker->timePicker->shownText(), "15:05") << "the watch's 24-hour clock";
  // Takes the locale override back, as it is shared by the whole program and would otherwise reach
  // the tests that run later.
  platform::Locale::setCurrent(std::nullopt);

  // Plays both delegate roles of the picker and records what arrives. `hidden` is a list, so it
  // shows how often the picker closed as well as whether the wheel had been moved.
  struct Listener : vantaline::CustomTimeSelectionViewDelegate,
                    vantaline::CustomHideTimeSelectionViewDelegate {
    void timeSelected(platform::Date) override { ++chosen; }
    void hideTimeSelection(bool moved) override { hidden.push_back(moved); }
    void cancelTimeSelection() override { ++cancelled; }
    int chosen = 0, cancelled = 0;
    std::vector<bool> hidden;
  };
  auto listener = std::make_shared<Listener>();
  picker->delegate = listener;
  picker->delegateToHideSelectionView = listener;
  vantaline::SwiftCustomMessage::show(picker, 300.0, nullptr);
  app().settle();
  // Set is tapped with the wheel untouched. No time is reported, and the closing call arrives once
  // with `false`, by which a form can tell that there is nothing to take over.
  ASSERT_TRUE(app().tap(picker->setButton));
  EXPECT_EQ(listener->chosen, 0);
  EXPECT_EQ(listener->hidden, std::vector<bool>{false});
}

// A 12-hour wheel writes its day periods in the app language where that language has a 12-hour
// clock of its own: an Arabic user sees "م" as on the Arabic forms, never "PM"; a language
// without one (German) keeps the English wheel.
TEST_F(AddReminderTest, ATwelveHourWheelSaysItsDayPeriodInTheAppLanguage) {
  launch(false, [] { pairWatch(false); });
  struct Case {
    const char* language;
    std::string period;
  };
  const Case cases[] = {{"en-US", "PM"}, {"ar", "\u0645"}, {"de-DE", "PM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is switched through the stored setting while the app is running, so the wheels
    // have to be created after this line to pick it up. The watch paired above has a 12-hour
    // clock, which makes a day period appear at all.
    platform::UserDefaults::standard()->setObject(platform::Value(std::string(c.language)),
                                                  vantaline::appLanguageDefaultsKey);
    auto reminderWheel = vantaline::CustomTimeSelectionView::create();
    reminderWheel->setTime(at(15, 5));
    // The picker of the measurement entry is checked beside that of the reminders, as the two are
    // separate classes and both have to write the same period.
    auto entryWheel = vantaline::TimeSelectionView::create();
    entryWheel->timePicker->setDate(at(15, 5));
    for (const std::string& shown :
         {reminderWheel->timePicker->shownText(), entryWheel->timePicker->shownText()}) {
      // `rfind` with position 0 looks only at the beginning of the text, so this demands that the
      // text starts with "3:05". The day period is looked for anywhere, as the space before it may
      // differ.
      EXPECT_EQ(shown.rfind("3:05", 0), 0u) << shown;
      EXPECT_NE(shown.find(c.period), std::string::npos) << shown;
      if (std::string(c.language) == "ar") {
        EXPECT_EQ(shown.find("PM"), std::string::npos) << shown;
      }
    }
  }
}

TEST_F(AddReminderTest, WithoutAWatchThePickerFollowsThePhone) {
  launch(false);
  platform::Locale::setCurrent(platform::Locale("en_US"));
  auto picker = vantaline::CustomTimeSelectionView::create();
  picker->setTime(at(15, 5));
  // The character between time and period is U+202F, a narrow no-break space. It looks like an
  // ordinary space in print, but a comparison with one would fail.
  EXPECT_EQ(picker->timePicker->shownText(), "3:05\u202FPM");
  platform::Locale::setCurrent(std::nullopt);
}

TEST_F(AddReminderTest, ThePickersBoundsAreHandedToTheWheelOnlyForTheMaximum) {
  launch(false);
  struct Case {
    const char* name;
    std::optional<platform::Date> maximum, minimum;
    platform::Date turnedTo, shown;
  };
  // All cases run on the same picker in this order, and each writes both bounds. The 12:00 maximum
  // of the second case is taken away by the third, so a wheel that kept an old maximum would be
  // caught.
  const std::vector<Case> cases = {
      {"no bounds", std::nullopt, std::nullopt, at(23, 0), at(23, 0)},
      {"a maximum caps the wheel", at(12, 0), std::nullopt, at(23, 0), at(12, 0)},
      {"a minimum is kept, not applied", std::nullopt, at(12, 0), at(6, 0), at(6, 0)},
      {"a cleared maximum frees the wheel", std::nullopt, std::nullopt, at(23, 0), at(23, 0)},
  };
  auto picker = vantaline::CustomTimeSelectionView::create();
  EXPECT_FALSE(picker->maximumDate());
  EXPECT_FALSE(picker->minimumDate);
  EXPECT_FALSE(picker->isTimeDifference);
  picker->setMaximumDate(at(1, 0));  // then cleared by the last case
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picker->setMaximumDate(c.maximum);
    picker->minimumDate = c.minimum;
    EXPECT_EQ(picker->maximumDate(), c.maximum);
    EXPECT_EQ(picker->timePicker->maximumDate, c.maximum);
    // The picker stores a minimum without handing it to the wheel. Turning to 6:00 with a minimum
    // of 12:00 therefore still gives 6:00, whereas 23:00 with a maximum of 12:00 comes back as
    // 12:00.
    EXPECT_FALSE(picker->timePicker->minimumDate);
    picker->timePicker->userSetDate(c.turnedTo);
    EXPECT_EQ(picker->time(), c.shown);
  }
}

// Cancel and Set are plain titles: each one's words end 16 points from its own edge of the bar,
// so the bar is as wide at both ends.
void expectBarTitlesSixteenFromTheirEdges(vantaline::CustomTimeSelectionView& picker,
                                          bool rightToLeft) {
  const double width = picker.bounds().size.width;
  // Measures the drawn title, not the button, since any padding inside the button would shift the
  // words. The label's frame is relative to its button, so it is converted into the picker's
  // coordinates, after a layout pass that gives it its final place.
  auto wordsOf = [&picker](platform::ui::Button& button) {
    button.layoutIfNeeded();
    return button.convertRectTo(button.titleLabel()->frame(), &picker);
  };
  const auto cancel = wordsOf(*picker.cancelButton);
  const auto set = wordsOf(*picker.setButton);
  // In a right-to-left layout the two swap sides: Cancel is measured from the right edge and Set
  // from the left. Half a point of difference is allowed for rounding.
  EXPECT_NEAR(rightToLeft ? width - cancel.maxX() : cancel.minX(), 16, 0.5) << "Cancel";
  EXPECT_NEAR(rightToLeft ? set.minX() : width - set.maxX(), 16, 0.5) << "Set";
}

TEST_F(AddReminderTest, ThePickersCancelAndSetStandAsFarFromTheirEdges) {
  launch(false);
  auto picker = vantaline::CustomTimeSelectionView::create();
  vantaline::SwiftCustomMessage::show(picker, 300.0, nullptr);
  app().settle();
  expectBarTitlesSixteenFromTheirEdges(*picker, false);
}

TEST_F(AddReminderTest, InRightToLeftThePickersWheelKeepsItsOrder) {
  launch(false, {}, "phone", "ar");
  auto picker = vantaline::CustomTimeSelectionView::create();
  picker->setTime(at(15, 5));
  vantaline::SwiftCustomMessage::show(picker, 300.0, nullptr);
  app().settle();
  EXPECT_EQ(picker->effectiveUserInterfaceLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::rightToLeft);
  // The wheel is kept left to right inside a right-to-left page, because hours, minutes and day
  // period are read in that order. Its subviews are checked too, as each of them could take the
  // page's direction for itself.
  EXPECT_EQ(picker->timePicker->effectiveUserInterfaceLayoutDirection(),
            platform::ui::UserInterfaceLayoutDirection::leftToRight);
  for (const auto& part : picker->timePicker->subviews())
    EXPECT_EQ(part->effectiveUserInterfaceLayoutDirection(),
              platform::ui::UserInterfaceLayoutDirection::leftToRight);
  // A screen reader goes to the wheel first, then to Cancel, then to Set. The list holds weak
  // references, hence the `lock()` before each comparison.
  ASSERT_EQ(picker->accessibilityElements.size(), 3u);
  EXPECT_EQ(picker->accessibilityElements[0].lock(), picker->timePicker);
  EXPECT_EQ(picker->accessibilityElements[1].lock(), picker->cancelButton);
  EXPECT_EQ(picker->accessibilityElements[2].lock(), picker->setButton);
  // The bar above the wheel reads from the right like the page: Cancel 16 points in from the
  // right edge, Set as far in from the left.
  const double width = picker->bounds().size.width;
  EXPECT_DOUBLE_EQ(width - picker->cancelButton->frame().maxX(), 16) << "Cancel at the right";
  EXPECT_DOUBLE_EQ(picker->setButton->frame().minX(), 16) << "Set at the left";
  EXPECT_NE(picker->cancelButton->currentTitle(), "Cancel")
      << "an Arabic page behind an Arabic wheel";
  expectBarTitlesSixteenFromTheirEdges(*picker, true);
  // Hours, minutes and the half of the day, each in a column of its own, from the left.
  std::vector<std::string> chosen;
  // The row with offset 0 is the chosen one in its column, so taking one from each column gives
  // the time as it stands in the wheel. A column in the wrong order or two parts sharing one
  // column would change this list.
  for (const auto& column : picker->timePicker->wheelColumns())
    for (const auto& row : column.rows)
      if (row.offset == 0)
        chosen.push_back(row.text);
  EXPECT_EQ(chosen, (std::vector<std::string>{"3", "05", "\xD9\x85"}));  // م
  EXPECT_TRUE(platform::ui::snapshot(picture("TimePickerArabic")));
}

// --- The form screen

TEST_F(AddReminderTest, TheFormsSectionsFollowTheKind) {
  launch(false);
  auto form = openForm();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->navigationItem().title, localized("add_reminder_label"));
  // The numbers are positions in the table. A medication adds 3, 4, 8 and 9, an appointment adds
  // 2, and going back to blood pressure has to take them away again. No question comes up in
  // between, as no time has been set.
  EXPECT_EQ(shownSections(*form), (std::vector<int>{0, 1, 5, 6, 7, 10}));
  choose(*form, kMedication);
  EXPECT_EQ(shownSections(*form), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  choose(*form, kAppointment);
  EXPECT_EQ(shownSections(*form), (std::vector<int>{0, 1, 2, 5, 6, 7, 10}));
  choose(*form, kBloodPressure);
  EXPECT_EQ(shownSections(*form), (std::vector<int>{0, 1, 5, 6, 7, 10}));
}

TEST_F(AddReminderTest, TheAddTimeRowAddsAMinuteAfterTheLastUpToTen) {
  launch(false);
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kBloodPressure);
  // Written straight into the model and out of order. The first tap has to take 9:30 as the last
  // time, not 8:00, which merely stands at the end of the list, and it leaves the list sorted.
  form->viewModel.remindersPerDay = {ReminderTime(9, 30), ReminderTime(8, 0)};
  form->addReminderTableView->reloadData();
  app().settle();
  for (int tap = 0; tap < 2; ++tap) {
    // Fetched again for each tap, since adding a time reloads the table.
    auto addRow = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes");
    ASSERT_TRUE(addRow && app().tap(addRow->addTimeButton));
    settleRunLoop(app(), 0.5);
  }
  EXPECT_FALSE(platform::ui::MessagePresenter::shared().current()) << "no picker";
  EXPECT_EQ(hoursAndMinutes(form->viewModel.remindersPerDay),
            (std::vector<std::string>{"8:0", "9:30", "9:31", "9:32"}));
  // Row 0 is the add-time row, so row 4 is the fourth time, 9:32. The text is matched only by its
  // beginning, because a 12-hour clock puts a day period after it.
  auto second = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", 4);
  ASSERT_TRUE(second);
  EXPECT_THAT(second->reminderTimeLabel->text(), ::testing::StartsWith("9:32"));
  EXPECT_EQ(second->reminderNameLabel->text(), "Reminder time 4")
      << "a time already set is named, not offered to be added";

  // Six full hours on top of the four times make ten, at which the add button is switched off and
  // dimmed to half.
  for (int hour = 10; hour < 16; ++hour)
    form->viewModel.addReminderTime(at(hour, 0), true);
  form->addReminderTableView->reloadData();
  app().settle();
  auto full = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes");
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->addTimeButton->isEnabled());
  EXPECT_DOUBLE_EQ(full->addTimeButton->alpha(), 0.5);
  // Taking one away leaves nine and has to bring the button back at full strength. The cell is
  // fetched again, as the old one may show the state from before the deletion.
  form->deleteTimeTapped(1);
  settleRunLoop(app(), 0.5);
  full = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes");
  EXPECT_TRUE(full->addTimeButton->isEnabled());
  EXPECT_DOUBLE_EQ(full->addTimeButton->alpha(), 1);
}

TEST_F(AddReminderTest, EachSetTimeHasACrossButtonThatTakesAwayThatTime) {
  launch(false);
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kBloodPressure);
  form->viewModel.remindersPerDay = {ReminderTime(8, 0), ReminderTime(20, 15)};
  form->addReminderTableView->reloadData();
  app().settle();
  auto second = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", 2);
  ASSERT_TRUE(second);
  // The reference stays valid because `second` holds the cell. The picture is compared by its PNG
  // bytes, so a different drawing of the same size is noticed, and the empty title rules out a
  // letter standing in the button.
  auto& cross = *second->reminderDeleteButton;
  // A drawn cross, the app's remove button, not a typed letter.
  const auto shown = cross.imageForState(platform::ui::ControlState::normal);
  const auto expected = platform::ui::imageNamed("RedCross");
  ASSERT_TRUE(shown && expected && shown->pngData() && expected->pngData());
  EXPECT_EQ(*shown->pngData(), *expected->pngData());
  EXPECT_EQ(cross.currentTitle(), "");
  EXPECT_FALSE(cross.isHidden());

  ASSERT_TRUE(app().tap(second->reminderDeleteButton));
  settleRunLoop(app(), 0.5);
  // Only 8:00 is left, which shows that the cross acts on its own row and that the add-time row at
  // 0 is taken into account when a row is turned into an index.
  EXPECT_EQ(hoursAndMinutes(form->viewModel.remindersPerDay), std::vector<std::string>{"8:0"});
}

TEST_F(AddReminderTest, ATimeTappedOpensThePickerAtItAndSetKeepsIt) {
  launch(false);
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kWeight);
  form->viewModel.addReminderTime(at(7, 45), true);
  form->addReminderTableView->reloadData();
  app().settle();
  auto time = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", 1);
  ASSERT_TRUE(time && app().tap(time->setTimeButton));
  settleRunLoop(app(), 0.5);
  auto picker = std::dynamic_pointer_cast<vantaline::CustomTimeSelectionView>(
      vantaline::SwiftCustomMessage::current());
  ASSERT_TRUE(picker);
  // The tag tells the form that the picker was opened to change a listed time. The picker starts
  // at that time, 7:45.
  EXPECT_EQ(picker->tag, AddReminderViewController::changeTimeTag);
  EXPECT_EQ(picker->time().milliseconds(), at(7, 45).milliseconds());
  // The wheel was not moved, so Set reports no time to the form. The list must come through as it
  // was, with 7:45 neither doubled nor removed.
  ASSERT_TRUE(app().tap(picker->setButton));
  settleRunLoop(app(), 0.5);
  EXPECT_EQ(hoursAndMinutes(form->viewModel.remindersPerDay), std::vector<std::string>{"7:45"});
}

TEST_F(AddReminderTest, ChangingTheKindOfAFilledFormAsksFirst) {
  launch(false);
  auto form = openForm();
  ASSERT_TRUE(form);
  // The first choice goes through without a question, as the form is still empty. The time added
  // next is what makes the second choice ask.
  choose(*form, kBloodPressure);
  form->viewModel.addReminderTime(at(8, 0), true);
  choose(*form, kWeight);
  EXPECT_EQ(alertMessage(), localized("reminder_unsaved_changes_title"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_cancel"), 0.5));
  // Cancel has to leave both the kind and the times alone. Continue, tried after it, takes the new
  // kind and empties the list of times, since they were set for the other kind.
  EXPECT_EQ(form->viewModel.selectedReminderTypeValue->id, 101);
  EXPECT_EQ(form->viewModel.remindersPerDay.size(), 1u);
  choose(*form, kWeight);
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_continue"), 0.5));
  EXPECT_EQ(form->viewModel.selectedReminderTypeValue->id, 103);
  EXPECT_TRUE(form->viewModel.remindersPerDay.empty());
}

TEST_F(AddReminderTest, AStoredKindTurnsTheFormIntoItsEditForm) {
  launch(false, [] { store(makeReminder("W", "weight", 5, {{6, 30, {"sunday"}}})); });
  // Opened as a form for a new reminder; the stored weight reminder is found only when its kind is
  // chosen. The form then edits that record instead of making a second one of the same kind,
  // though its title stays that of adding.
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kWeight);
  EXPECT_EQ(form->viewModel.viewType, AddReminderViewType::editReminder);
  EXPECT_EQ(hoursAndMinutes(form->viewModel.remindersPerDay), std::vector<std::string>{"6:30"});
  EXPECT_EQ(form->navigationItem().title, localized("add_reminder_label"));
  auto buttons = row<vantaline::AddToMyListButtonTableViewCell>(*form, "AddOrUpdateReminderButton");
  ASSERT_TRUE(buttons);
  EXPECT_FALSE(buttons->deleteReminderButton->isHidden());
  EXPECT_EQ(buttons->addToMylistButton->currentTitle(), localized("reminders_update_label"));
  // The record just loaded is the state to compare with, so the update button waits for a
  // difference. Wednesday and a time at 7:00 provide it.
  EXPECT_FALSE(buttons->addToMylistButton->isEnabled()) << "nothing changed yet";
  form->weekdayTapped(104);
  form->viewModel.addReminderTime(at(7, 0), true);
  form->addReminderTableView->reloadData();
  EXPECT_TRUE(saveButton(*form)->isEnabled());
}

TEST_F(AddReminderTest, OnATabletTheFormIsACentredColumn) {
  launch(false, {}, "tablet");
  auto form = openForm();
  ASSERT_TRUE(form);
  app().settle();
  const double width = form->view()->bounds().size.width;
  const auto frame = form->addReminderTableView->frame();
  // The column takes 67 percent of the width, so the margin on each side is (1 - 0.67) / 2 = 0.165
  // of it.
  EXPECT_NEAR(frame.size.width, width * 0.67, 1);
  EXPECT_NEAR(frame.origin.x, width * 0.165, 1);
}

// --- Saving and deleting

TEST_F(AddReminderTest, ABloodPressureReminderIsStoredPlannedSentAndAnnounced) {
  launch(true);
  auto form = openForm();
  ASSERT_TRUE(form);
  // Taken while the form is still on the stack. After saving, the form has been popped and could
  // no longer be asked for its navigation controller.
  auto* navigation = form->navigationController();
  choose(*form, kBloodPressure);
  form->weekdayTapped(104);  // Wednesday, beside Monday
  form->viewModel.addReminderTime(at(8, 5), true);
  form->addReminderTableView->reloadData();
  // Counted just before the save, as signing in and starting may already have sent reminders.
  const size_t sentBefore = posts("/v2/sync/reminder").size();
  auto add = saveButton(*form);
  ASSERT_TRUE(add && add->isEnabled());
  ASSERT_TRUE(app().tap(add));
  settleRunLoop(app(), 3);

  const auto stored = storedReminders();
  ASSERT_EQ(stored.size(), 1u);
  const Reminder& saved = stored.front();
  EXPECT_EQ(saved.type(), "measure");
  ASSERT_EQ(saved.reminderList().size(), 1u);
  EXPECT_EQ(saved.reminderList()[0].hour(), 8);
  EXPECT_EQ(saved.reminderList()[0].minute(), 5);
  // The request's identifier joins the reminder's id, its start, the weekday, the hour and the
  // minute. Weekdays count from Sunday as 1, so Monday is 2, and 08:05 ends in "_8_5". Looking for
  // the whole key checks all these parts at once.
  const std::string key =
      "bpNotificationKey_" + saved.id() + "_" + std::to_string(saved.startDate()) + "_2_8_5";
  const auto pending = pendingIdentifiers();
  EXPECT_NE(std::find(pending.begin(), pending.end(), key), pending.end()) << key;
  EXPECT_GT(posts("/v2/sync/reminder").size(), sentBefore);
  EXPECT_NE(navigation->topViewController(), form) << "back on My reminders";
  EXPECT_EQ(alertMessage(), localized("reminder_saved_message"));
}

// Updating a stored reminder: its times replaced, its skips cleared, its requests planned anew.
TEST_F(AddReminderTest, AnUpdatedReminderIsStoredClearedOfSkipsAndPlannedAgain) {
  launch(true, [] {
    Reminder stored = makeReminder("E", "measure", 5, {{8, 0, {"monday"}}});
    // The list and the days are taken out as copies, so both have to be written back, first the
    // days into the entry and then the entries into the reminder. Otherwise the skip mark would
    // never reach the stored record.
    auto times = stored.reminderList();
    auto days = times[0].days();
    days[1].setSkipState(ReminderSkipState::skipByUser);
    times[0].setDays(days);
    stored.setReminderList(times);
    store(stored);
  });
  auto form = openForm(storedReminders().front());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->navigationItem().title,
            localized("menu_reminders_title") + " - " +
                localized("weight_understand_readings_measurements_label"));
  EXPECT_FALSE(saveButton(*form)->isEnabled()) << "nothing changed yet";
  // Adds a second time, which is the change that enables the update. The saved reminder therefore
  // has two entries, and the days of both must be free of skips.
  form->viewModel.addReminderTime(at(9, 0), true);
  form->addReminderTableView->reloadData();
  auto update = saveButton(*form);
  ASSERT_TRUE(update && update->isEnabled());
  ASSERT_TRUE(app().tap(update));
  settleRunLoop(app(), 3);
  EXPECT_EQ(alertMessage(), localized("reminder_saved_message"));
  const Reminder updated = storedReminders().front();
  ASSERT_EQ(updated.reminderList().size(), 2u);
  for (const auto& entry : updated.reminderList())
    for (const ReminderDay& day : entry.days())
      EXPECT_EQ(day.skipState(), ReminderSkipState::none) << day.day();
  // Both times have one request for Monday. The count of exactly 1 for 8:00 also shows that the
  // request planned earlier was replaced and not joined by a second one.
  EXPECT_EQ(pendingStartingWith("bpNotificationKey_E_5_2_8_0"), 1u);
  EXPECT_EQ(pendingStartingWith("bpNotificationKey_E_5_2_9_0"), 1u);
}

TEST_F(AddReminderTest, AFailedWriteKeepsTheFormAndPlansNothing) {
  launch(true);
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kBloodPressure);
  form->viewModel.addReminderTime(at(8, 5), true);
  form->addReminderTableView->reloadData();
  // Empties the plan before the attempt, so that zero at the end means this save planned nothing.
  platform::UserNotificationCenter::current().removeAllPendingNotificationRequests();
  const size_t sentBefore = posts("/v2/sync/reminder").size();
  // The button is fetched while the database still opens, so that only the save itself meets the
  // failure and not the building of the form.
  auto add = saveButton(*form);
  makeTheDatabaseUnopenable();
  ASSERT_TRUE(add && app().tap(add));
  settleRunLoop(app(), 3);
  // The write comes first, and everything else depends on it: when it fails, no request is planned
  // and nothing is sent. The form stays open, so what was entered is not lost.
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_EQ(appTopScreen(), form) << "the form stays";
  EXPECT_EQ(pendingStartingWith("bpNotificationKey"), 0u);
  EXPECT_EQ(posts("/v2/sync/reminder").size(), sentBefore);
}

TEST_F(AddReminderTest, AMedicationNamedLikeAnActiveOneIsRefused) {
  launch(false, [] { store(medication("Aspirin", {{8, false}})); });
  auto form = openForm();
  ASSERT_TRUE(form);
  choose(*form, kMedication);
  auto name = row<vantaline::MedicationNameTableViewCell>(*form, "MedicationName");
  ASSERT_TRUE(name);
  // The field and the model are both given the name, so they agree when the table reloads. The
  // small first letter is the point of the test: "aspirin" has to collide with the stored
  // "Aspirin".
  name->medicationName->setText("aspirin");
  form->viewModel.medicationName = "aspirin";
  form->viewModel.addReminderTime(at(9, 0), true);
  form->addReminderTableView->reloadData();
  app().settle();
  ASSERT_TRUE(app().tap(saveButton(*form)));
  settleRunLoop(app(), 1);
  EXPECT_EQ(alertMessage(), localized("medication_exists_error_message"));
  EXPECT_EQ(UserMedication::activeMedications(true).size(), 1u);
}

TEST_F(AddReminderTest, ACloudMedicationIsDeletedOnlyOnlineAndItsIndicatorEnds) {
  launch(true, [] { store(medication("Aspirin", {{8, false}})); });
  // Read back from the database, so that the form edits the record as stored.
  const UserMedication stored = UserMedication::activeMedications(true).front();
  auto form = openForm(stored);
  ASSERT_TRUE(form);
  setOnline(false);
  form->showDeleteConfirmation();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_confirm"), 1));
  // Offline, the deletion is refused before anything is removed from the phone. The text is looked
  // up by the error's code through the cloud service, the same way the app finds it.
  EXPECT_EQ(alertMessage(), localized(vantaline::MedicationCloudServices::shared()->errorMessageKey(
                                "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
  EXPECT_EQ(UserMedication::activeMedications(true).size(), 1u) << "kept";
  // Clears the refusal, so that the next button tapped belongs to the second question.
  platform::ui::MessagePresenter::shared().hideAll();

  setOnline(true);
  form->showDeleteConfirmation();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_confirm"), 3));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(form->view()))
      << "the answer came before the indicator was due";
}

// --- My reminders, the whole road

TEST_F(AddReminderTest, MyRemindersAddsListsAndDeletesAReminder) {
  launch(true);
  auto list = openMyReminders();
  ASSERT_TRUE(list);
  // With nothing stored, the empty page carries its own add button, and the navigation bar has
  // none. Once a reminder is listed it is the other way round.
  EXPECT_FALSE(list->emptyReminderView->isHidden());
  EXPECT_TRUE(list->remindersListView->isHidden());
  EXPECT_TRUE(list->navigationItem().rightBarButtonItems.empty());
  EXPECT_EQ(list->emptyReminderLabel->text(), localized("reminders_no_reminder_scheduled_label"));

  ASSERT_TRUE(app().tap(list->addReminderButton));
  settleRunLoop(app(), 1);
  auto form = std::dynamic_pointer_cast<AddReminderViewController>(appTopScreen());
  ASSERT_TRUE(form);
  // The weekday row is fetched before the row of the kind, because each fetch scrolls the table
  // and the tap needs the second row in place.
  auto days = row<vantaline::AddMedicationWeekDaySectionTableViewCell>(*form, "SelectRemiderDays");
  auto typeRow = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "SelectRemiderType");
  ASSERT_TRUE(days && typeRow && app().tap(typeRow->dropDownButton));
  // Converted to the window's coordinates, as is the panel below, so that the two can be compared
  // although they belong to different views.
  const double daysBottom = days->convertRectTo(days->bounds(), nullptr).maxY();
  settleRunLoop(app(), 0.5);
  auto typePicker = std::dynamic_pointer_cast<vantaline::ReminderTypeView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(typePicker);
  // The kinds come up from the screen's bottom edge, clear of the weekdays they are chosen for.
  const auto panel =
      typePicker->pickerHolderView->convertRectTo(typePicker->pickerHolderView->bounds(), nullptr);
  EXPECT_GE(panel.maxY(), platform::ui::Screen::main().bounds().size.height);
  EXPECT_GE(panel.minY(), daysBottom);
  // Set without turning the wheel takes the kind it stands on. That is blood pressure, as the
  // saved reminder's requests carry its "bpNotificationKey" prefix.
  ASSERT_TRUE(app().tap(typePicker->setButton));  // the first kind
  settleRunLoop(app(), 0.5);
  auto addTime = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes");
  ASSERT_TRUE(addTime);
  // On failure the tap's result carries the reason why the button could not be reached, and the
  // next line prints it.
  auto tapped = app().tap(addTime->addTimeButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  settleRunLoop(app(), 0.5);
  ASSERT_TRUE(app().tap(saveButton(*form)));
  settleRunLoop(app(), 3);
  EXPECT_EQ(alertMessage(), localized("reminder_saved_message"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok"), 1));
  ASSERT_EQ(appTopScreen(), list);
  EXPECT_TRUE(list->emptyReminderView->isHidden());
  ASSERT_EQ(list->remindersTableView->numberOfRowsInSection(0), 1);
  EXPECT_FALSE(list->navigationItem().rightBarButtonItems.empty()) << "the add button";
  const Reminder saved = storedReminders().front();
  // Read from the saved record before the deletion, as the record is gone when the prefix is
  // needed for the second time.
  const std::string prefix =
      "bpNotificationKey_" + vantaline::ReminderDataManager::notificationKey(saved) + "_";
  EXPECT_GT(pendingStartingWith(prefix), 0u);

  auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(
      list->remindersTableView->cellForRow(IndexPath(0, 0)));
  ASSERT_TRUE(card);
  // Cleared by hand, so the deletion can work only if the card's own button chooses the reminder
  // it belongs to.
  list->selectedReminder = std::monostate();
  card->deleteMedicationTapped();
  app().settle();
  EXPECT_EQ(alertMessage(), localized("reminder_delete_measurement_message"));
  const size_t sentBefore = posts("/v2/sync/reminder").size();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_confirm"), 3));
  EXPECT_FALSE(list->emptyReminderView->isHidden()) << "gone from the list";
  EXPECT_EQ(pendingStartingWith(prefix), 0u);
  // `sentBefore` was taken before the confirmation, so the body at that index is the first one the
  // deletion sent. A deletion travels as the record's id with "deleteFlag" set to "1", not as a
  // list from which the record is missing.
  const auto sent = posts("/v2/sync/reminder");
  ASSERT_GT(sent.size(), sentBefore);
  const platform::Value& reminders = sent[sentBefore].get("reminders");
  ASSERT_TRUE(reminders.isArray() && !reminders.asArray()->empty());
  EXPECT_EQ((*reminders.asArray())[0]["id"].stringOr(""), saved.id());
  EXPECT_EQ((*reminders.asArray())[0]["deleteFlag"].stringOr(""), "1");
}

TEST_F(AddReminderTest, TheOnboardingsSetUpReminderLandsOnMyReminders) {
  launch(true);
  auto root = appTopScreen();
  ASSERT_TRUE(root);
  auto onboarding = platform::ui::Storyboard::named("BloodPressureOnboarding")
                        ->instantiate<vantaline::BloodPressureOnboardingViewController>(
                            "BloodPressureOnboardingViewController");
  ASSERT_TRUE(onboarding);
  // Presented over the app's real top screen, so the button has to close the onboarding and move
  // to the Reminders tab underneath. With no animation the button can be tapped as soon as the
  // layout has settled.
  root->present(onboarding, false);
  app().settle();
  ASSERT_TRUE(app().tap(onboarding->setupReminderButton));
  settleRunLoop(app(), 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<MyRemindersViewController>(appTopScreen()));
}

// On a tablet the congratulation stands whole in the middle of the screen (in Arabic too), its
// close button in the screen's corner, instead of at phone size in the top corner.
TEST_F(AddReminderTest, OnATabletTheOnboardingStandsInTheMiddleOfTheScreen) {
  launch(true, {}, "tablet", "ar");
  auto root = appTopScreen();
  ASSERT_TRUE(root);
  auto onboarding = platform::ui::Storyboard::named("BloodPressureOnboarding")
                        ->instantiate<vantaline::BloodPressureOnboardingViewController>(
                            "BloodPressureOnboardingViewController");
  ASSERT_TRUE(onboarding);
  // Covers the whole screen, so the view's bounds taken below are those of the screen, and the
  // centre can be checked against them.
  onboarding->modalPresentationStyle = platform::ui::ModalPresentationStyle::overFullScreen;
  root->present(onboarding, false);
  app().settle();
  const auto screen = onboarding->view()->bounds();
  // Makes sure that the tablet's width is really in use; on a narrow screen the centring would
  // prove little.
  ASSERT_GT(screen.width(), 700);
  // A view's frame is relative to its superview, and these views lie at different depths.
  // Converting each from its own superview brings them all into the coordinates of the
  // onboarding's view.
  auto inScreen = [&](const std::shared_ptr<platform::ui::View>& view) {
    return view->superview()->convertRectTo(view->frame(), onboarding->view().get());
  };
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           onboarding->congratulationLabel, onboarding->backgroundImageView,
           onboarding->setupReminderButton, onboarding->iWillDoThisLaterButton}) {
    ASSERT_TRUE(view);
    EXPECT_NEAR(inScreen(view).midX(), screen.midX(), 1);
  }
  // Top and bottom room alike: the whole block is centred, the values still on their heart.
  const double top = inScreen(onboarding->congratulationImage).minY();
  // The room below is measured from the last button and the room above from the picture at the
  // top. Each has to be over 150 points, which a block held at the top of the screen would not
  // give.
  const double bottom = screen.maxY() - inScreen(onboarding->iWillDoThisLaterButton).maxY();
  EXPECT_GT(top, 150);
  EXPECT_GT(bottom, 150);
  const auto values = inScreen(onboarding->systolicValueLabel);
  EXPECT_TRUE(inScreen(onboarding->backgroundImageView).contains({values.midX(), values.midY()}));
  std::shared_ptr<platform::ui::View> close;
  // The close button is found by its accessibility identifier among the direct subviews of the
  // screen's view. It stands outside the centred block: within 64 points of the right edge and 32
  // of the top, also in Arabic.
  for (const auto& view : onboarding->view()->subviews())
    if (view->accessibilityIdentifier == "onboardingClose")
      close = view;
  ASSERT_TRUE(close);
  EXPECT_GT(inScreen(close).minX(), screen.maxX() - 64);
  EXPECT_LT(inScreen(close).minY(), 32);
}

// Each card's lines stand one under the other from its name down: a dosage when the medication
// has one, none left empty for a medication without a dosage or for a measurement; every card
// keeps the same room under its last line.
TEST_F(AddReminderTest, ReminderCardsLeaveNoEmptyLineUnderTheName) {
  launch(false, [] {
    auto dosed = medication("Metformin", {{8, false}});
    dosed.setDosage("500 mg");
    store(dosed);
    store(medication("Aspirin", {{8, false}}));
    store(makeReminder("W", "weight", 5, {{6, 30, {"monday", "friday"}}}));
  });
  auto list = openMyReminders();
  ASSERT_TRUE(list);
  auto& table = *list->remindersTableView;
  ASSERT_EQ(table.numberOfRowsInSection(0), 2);
  ASSERT_EQ(table.numberOfRowsInSection(1), 1);
  // Set by the first card; the other cards are then compared with it. The test asks for equal room
  // under the last line without fixing the number itself.
  std::optional<double> roomUnder;
  for (const IndexPath at : {IndexPath(0, 0), IndexPath(0, 1), IndexPath(1, 0)}) {
    auto card = std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow(at));
    ASSERT_TRUE(card) << at.section << "," << at.row;
    SCOPED_TRACE(card->titleLabel->text());
    // Labels get their final frames only in a layout pass, and the checks below read frames.
    card->layoutIfNeeded();
    // The dosage is expected by the card's title and not by its position, so the order of the two
    // medications doesn't matter.
    EXPECT_EQ(card->descriptionLabel->text(),
              card->titleLabel->text() == "Metformin" ? "500 mg" : "");
    // Gathers only the lines that have a text. Metformin comes to five with its dosage, Aspirin
    // and the weight reminder to four. Since neighbours in this list may be at most 6 points
    // apart, an empty dosage line that still took up room would show as a gap.
    std::vector<std::shared_ptr<platform::ui::Label>> lines{card->titleLabel};
    for (const auto& line :
         {card->descriptionLabel, card->frequencyLabel, card->weekdays, card->reminderTimeLabel})
      if (!line->text().empty())
        lines.push_back(line);
    ASSERT_EQ(lines.size(), card->descriptionLabel->text().empty() ? 4u : 5u);
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_LE(lines[i]->frame().minY() - lines[i - 1]->frame().maxY(), 6) << lines[i]->text();
    const double under = card->backGroundView->bounds().height() - lines.back()->frame().maxY();
    if (!roomUnder)
      roomUnder = under;
    EXPECT_DOUBLE_EQ(under, *roomUnder);
  }
}

TEST_F(AddReminderTest, PicturesOfTheFilledFormAndOfBothSections) {
  launch(false, [] {
    store(medication("Aspirin", {{8, false}}));
    store(makeReminder("W", "weight", 5, {{6, 30, {"monday", "friday"}}}));
  });
  auto list = openMyReminders();
  ASSERT_TRUE(list);
  // Medications are in section 0 and the other reminders in section 1, so one of each is needed
  // for both to appear.
  ASSERT_EQ(list->remindersTableView->numberOfSections(), 2);
  EXPECT_EQ(list->remindersTableView->numberOfRowsInSection(0), 1);
  EXPECT_EQ(list->remindersTableView->numberOfRowsInSection(1), 1);
  auto header = std::dynamic_pointer_cast<platform::ui::Label>(
      list->remindersTableView->headerViewForSection(1)->subviews().front());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text(), localized("weight_understand_readings_measurements_label"));
  EXPECT_TRUE(platform::ui::snapshot(picture("MyReminders")));

  auto form = list->openAddReminder(std::monostate());
  settleRunLoop(app(), 1);
  choose(*form, kMedication);
  form->viewModel.medicationName = "Metformin";
  for (int hour : {7, 13, 19})
    form->viewModel.addReminderTime(at(hour, 0), true);
  form->addReminderTableView->reloadData();
  app().settle();
  auto third = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", 3);
  ASSERT_TRUE(third);
  // Row 3 is the third time, 19:00. It reads "7:00" and a day period, as this phone has a 12-hour
  // clock and no watch is paired.
  EXPECT_THAT(third->reminderTimeLabel->text(), ::testing::StartsWith("7:00"));
  // Fetching the third row has scrolled the table, so it is taken back to the top before the
  // picture.
  form->addReminderTableView->scrollToRow(IndexPath(0, 0),
                                          platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  EXPECT_TRUE(platform::ui::snapshot(picture("MedicationForm")));
  // Each set time reads apart from its row's caption, not run on from it.
  for (int k = 1; k <= 3; ++k) {
    auto time = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", k);
    ASSERT_TRUE(time);
    SCOPED_TRACE(time->reminderNameLabel->text());
    // Uses the rectangle of the drawn words, not the label's frame: a label can be wider than its
    // text, and two labels can touch while their words are far apart. At least 24 points have to
    // lie between caption and time.
    const auto caption = time->reminderNameLabel->convertRectTo(
        time->reminderNameLabel->drawnTextRect(), time.get());
    const auto shown = time->reminderTimeLabel->convertRectTo(
        time->reminderTimeLabel->drawnTextRect(), time.get());
    ASSERT_FALSE(caption.isEmpty() || shown.isEmpty());
    EXPECT_FALSE(time->reminderNameLabel->textIsCut());
    EXPECT_GE(shown.minX() - caption.maxX(), 24);
  }
  {
    // The medication's name is typed on a line, as on the add-medicine screen: an entry, not a
    // caption.
    auto name = row<vantaline::MedicationNameTableViewCell>(*form, "MedicationName");
    ASSERT_TRUE(name);
    // The line is looked for in the rendered picture, so it counts only if it can be seen. The
    // field's rectangle is converted to window coordinates to find it there.
    auto image = platform::ui::snapshotImage(1);
    ASSERT_TRUE(image);
    const auto field = name->medicationName->convertRectTo(name->medicationName->bounds(), nullptr);
    EXPECT_TRUE(showsLineUnder(*image, field));
    EXPECT_NEAR(field.maxX(), app().window()->bounds().maxX() - 16, 0.5)
        << "16 points in from the right edge, as from the left";
  }
  {
    // The add-time link starts at the form's edge, as the time rows' names do.
    auto add = row<vantaline::AddMedicationPropertiesTableViewCell>(*form, "ReminderTimes", 0);
    ASSERT_TRUE(add && third);
    // Brings the button's title to its place before its position is compared with that of the
    // third row's caption, both in the coordinates of the form's view.
    add->addTimeButton->layoutIfNeeded();
    const auto title = add->addTimeButton->titleLabel();
    const auto view = form->view();
    EXPECT_NEAR(
        title->convertRectTo(title->bounds(), view.get()).origin.x,
        third->reminderNameLabel->convertRectTo(third->reminderNameLabel->bounds(), view.get())
            .origin.x,
        1.0);
  }
  EXPECT_TRUE(saveButton(*form)->isEnabled());
}

}  // namespace
}  // namespace apptest::addremindertest

namespace apptest::addremindertest {
namespace {

// The edit form of a stored reminder or medication, tried with sequences of changes in which a
// later choice undoes or overrides an earlier one: the update button is enabled exactly when the
// form differs from what is stored, an update stores what the form shows, and Back (which this
// form leaves without a question) stores nothing.
class ReminderEditTableTest : public AddReminderTest {
 protected:
  using Step = std::function<void(AddReminderViewController&)>;
  // `changed` states the outcome of all the steps together, not of one of them: adding a time and
  // removing it again leaves it false. It decides both what `run` expects of the button and
  // whether an update can be made at all.
  struct Sequence {
    const char* name;
    std::vector<Step> steps;
    bool changed = false;
  };
  // A day of the month the virtual clock starts in (November 2023), the calendar opening on it.
  static platform::Date novemberDay(int day) {
    // Built through the current calendar, so it is the start of that day in the phone's own time
    // zone. The clock starts on 14 November 2023, which puts the 20th and the 25th used below in
    // the future.
    platform::DateComponents parts;
    parts.year = 2023;
    parts.month = 11;
    parts.day = day;
    return platform::Calendar::current().date(parts).value_or(platform::Date(0));
  }
  void pickEndDay(AddReminderViewController& form, int day) {
    auto end = row<vantaline::AddMedicationEndDateAndSaveButtonTableViewCell>(
        form, "DoesMedicationHaveEndDate");
    ASSERT_TRUE(end);
    auto tapped = app().tap(end->calendarBtn);
    ASSERT_TRUE(tapped) << tapped.error().description();
    settleRunLoop(app(), 0.5);
    auto calendar = std::dynamic_pointer_cast<vantaline::CalendarView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(calendar) << "the end-date calendar";
    std::shared_ptr<platform::ui::View> shown;
    // The grid can also show days of the neighbouring months, so a cell counts only when it
    // belongs to the shown month and its date is the wanted day.
    for (auto& cell : calendar->calendarCollectionView->visibleCells()) {
      auto state = cell->gridState();
      if (state && state->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth &&
          platform::Calendar::current().isDate(state->date, novemberDay(day)))
        shown = cell;
    }
    // A failed ASSERT in this helper leaves only the helper. `run` therefore checks after the
    // steps whether one of them failed.
    ASSERT_TRUE(shown) << "November " << day;
    ASSERT_TRUE(app().tap(shown));
    settleRunLoop(app(), 0.5);
  }
  void flipEndDateSwitch(AddReminderViewController& form) {
    auto title =
        row<vantaline::AddReminderTitleTableViewCell>(form, "DoesMedicationHaveEndDateTitle");
    ASSERT_TRUE(title);
    ASSERT_TRUE(app().tap(title->endDateSwitch));
    settleRunLoop(app(), 0.5);
  }
  // The add-time row: a minute after the last time.
  void addTime(AddReminderViewController& form) {
    auto add = row<vantaline::AddMedicationPropertiesTableViewCell>(form, "ReminderTimes");
    ASSERT_TRUE(add);
    ASSERT_TRUE(app().tap(add->addTimeButton));
    settleRunLoop(app(), 0.5);
  }
  // The cross of the time row (1 = the first time).
  void removeTime(AddReminderViewController& form, int at) {
    // Row 0 is the add-time row, which makes the row number equal to the time's place counted from
    // 1.
    auto time = row<vantaline::AddMedicationPropertiesTableViewCell>(form, "ReminderTimes", at);
    ASSERT_TRUE(time);
    ASSERT_TRUE(app().tap(time->reminderDeleteButton));
    settleRunLoop(app(), 0.5);
  }
  void tapDay(AddReminderViewController& form, const std::string& name) {
    auto days = row<vantaline::AddMedicationWeekDaySectionTableViewCell>(form, "SelectRemiderDays");
    ASSERT_TRUE(days);
    // Knows two days only: "tuesday" taps Tuesday, and any other name taps Friday.
    ASSERT_TRUE(app().tap(name == "tuesday" ? days->tuesdayButton : days->fridayButton));
    settleRunLoop(app(), 0.5);
  }
  // Opens the form on `edited`, runs the sequence and checks the update button; then updates
  // (`saving`) or goes back, and hands over to `check` on the road's end.
  void run(const vantaline::EditedReminder& edited, const Sequence& sequence, bool saving) {
    // Several runs share one launch, so each first clears pop-ups of the run before and goes back
    // to the dashboard's home. From there `openForm` can take the whole road again.
    platform::ui::MessagePresenter::shared().hideAll();
    vantaline::BaseViewController::returnToDashboardHome();
    settleRunLoop(app(), 1);
    standIn_->clearJournal();
    auto form = openForm(edited);
    ASSERT_TRUE(form);
    // Guards the comparison at the end: if the button were enabled from the start, an enabled
    // button after the steps would say nothing about them.
    ASSERT_FALSE(saveButton(*form)->isEnabled()) << "nothing changed yet";
    // `HasFatalFailure` speaks for the whole test, including earlier runs. Comparing the value
    // before and after the steps finds a failure that happened in this run's steps.
    const bool failedBefore = HasFatalFailure();
    for (const Step& step : sequence.steps)
      step(*form);
    ASSERT_EQ(HasFatalFailure(), failedBefore) << "a step did not reach its control";
    auto update = saveButton(*form);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->isEnabled(), sequence.changed);
    EXPECT_EQ(update->alpha(), sequence.changed ? 1 : 0.5);
    // A sequence that ends where it began has nothing to update, as its button is disabled, so it
    // takes the way back even when `saving` is true.
    if (saving && sequence.changed) {
      ASSERT_TRUE(app().tap(update));
      settleRunLoop(app(), 3);
      EXPECT_NE(appTopScreen(), form) << "the update leaves the form";
      return;
    }
    // The form is left without a question although it may hold changes. The caller then checks
    // that nothing of them was stored.
    ASSERT_TRUE(app().tapBarButton("Back"));
    settleRunLoop(app(), 1);
    EXPECT_FALSE(shownAlert());
    EXPECT_NE(appTopScreen(), form);
  }
};

// A stored blood-pressure reminder at 8:00 and 20:00 on Mondays and Wednesdays.
TEST_F(ReminderEditTableTest, AReminderStoresWhatTheFormShowsAfterEverySequence) {
  const auto storedReminder = [] {
    return makeReminder("E", "measure", 5,
                        {{8, 0, {"monday", "wednesday"}}, {20, 0, {"monday", "wednesday"}}});
  };
  launch(false, [&] { store(storedReminder()); });
  // Each step is a small function on the form, so the cases below can be written as lists of steps
  // and the same step can be used twice in one.
  const Step add = [this](auto& form) { addTime(form); };
  const Step dropFirst = [this](auto& form) { removeTime(form, 1); };
  const Step dropThird = [this](auto& form) { removeTime(form, 3); };
  const Step tuesday = [this](auto& form) { tapDay(form, "tuesday"); };
  struct Case {
    Sequence sequence;
    // The stored times and Tuesday's flag after an update.
    std::vector<std::string> times = {};
    bool tuesdayOn = false;
  };
  // Worked through from 8:00 and 20:00: the add row gives 20:01, a minute after the last. Removing
  // the first leaves 20:00 and 20:01, a change. Removing the third takes 20:01 away again, which
  // is the stored state, so no change.
  const std::vector<Case> cases{
      {{"a time added, then the first removed", {add, dropFirst}, true}, {"20:0", "20:1"}, false},
      {{"a time added, then removed again", {add, dropThird}, false}},
      {{"Tuesday on, then off again", {tuesday, tuesday}, false}},
      {{"Tuesday on, then the first time removed", {tuesday, dropFirst}, true}, {"20:0"}, true},
  };
  for (const Case& c : cases)
    for (const bool saving : {true, false}) {
      SCOPED_TRACE(std::string(c.sequence.name) + (saving ? ", then update" : ", then Back"));
      // Puts the original back under the same id before each run, since an update in the run
      // before may have changed it.
      store(storedReminder());
      run(storedReminders().front(), c.sequence, saving);
      const Reminder now = storedReminders().front();
      std::vector<std::string> times;
      bool tuesdayOn = false;
      // Tuesday counts as on if one entry has it, so a day left on in a single entry would be
      // noticed too. A run that went back, or had nothing to update, must show the original times
      // and no Tuesday.
      for (const auto& entry : now.reminderList()) {
        times.push_back(std::to_string(entry.hour()) + ":" + std::to_string(entry.minute()));
        for (const ReminderDay& day : entry.days())
          if (day.day() == "tuesday")
            tuesdayOn = tuesdayOn || day.enable();
      }
      if (saving && c.sequence.changed) {
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(tuesdayOn, c.tuesdayOn);
      } else {
        EXPECT_EQ(times, (std::vector<std::string>{"8:0", "20:0"})) << "nothing stored";
        EXPECT_FALSE(tuesdayOn);
      }
    }
}

// A stored medication ending on 25 November, opened from My reminders: a day picked and then
// "no end date" chosen is a change, as the end date shown is gone.
TEST_F(ReminderEditTableTest, AMedicationsEndDateCountsAsShownAfterEverySequence) {
  // Builds an equal record at each call, with the same id from name and start. It serves for
  // storing, for opening the form and for the expected values. The end is the last moment of the
  // 25th, not its beginning.
  const auto storedMedication = [this] {
    UserMedication stored = medication("Aspirin", {{8, false}});
    stored.setEndDate(vantaline::endOfDay(novemberDay(25)).milliseconds());
    return stored;
  };
  launch(false, [&] { store(storedMedication()); });
  {
    // The row shows its own line: "Select end date", the stored day at the trailing edge, the
    // whole line opening the calendar; not the medicine editor's box and link.
    auto form = openForm(storedMedication());
    ASSERT_TRUE(form);
    auto end = row<vantaline::AddMedicationEndDateAndSaveButtonTableViewCell>(
        *form, "DoesMedicationHaveEndDate");
    ASSERT_TRUE(end);
    end->layoutIfNeeded();
    EXPECT_EQ(end->selectEndDateTitleLabel->text(), localized("def_select_end_date"));
    EXPECT_EQ(end->selectedEndDateLabel->text(),
              AddReminderViewModel::displayedEndDate(novemberDay(25)));
    for (const auto& part : {end->selectEndDateTitleLabel, end->selectedEndDateLabel})
      EXPECT_TRUE(app().isShowingText(part->text())) << part->text();
    // An empty reason means that the control can be reached by a tap, so nothing covers the
    // calendar button that spans the line.
    EXPECT_FALSE(app().untappableReason(end->calendarBtn));
    EXPECT_TRUE(end->selectionCheckView->isHidden());
    EXPECT_TRUE(end->calendarButton->isHidden());
    EXPECT_TRUE(platform::ui::snapshot(picture("MedicationEndDate")));
    ASSERT_TRUE(app().tapBarButton("Back"));
    settleRunLoop(app(), 1);
  }
  const Step pick20 = [this](auto& form) { pickEndDay(form, 20); };
  const Step pick25 = [this](auto& form) { pickEndDay(form, 25); };
  const Step flip = [this](auto& form) { flipEndDateSwitch(form); };
  struct Case {
    Sequence sequence;
    int64_t endDate = 0;
  };
  // The result depends on the last state shown. Day 20 and then the switch leaves no end date,
  // stored as 0. Day 20 and then 25 is the stored day again. The switch off and on brings the 25th
  // back, so there is nothing to update.
  const std::vector<Case> cases{
      {{"another day, then no end date", {pick20, flip}, true}, 0},
      {{"another day, then the stored one", {pick20, pick25}, false}},
      {{"no end date, then an end date again", {flip, flip}, false}},
      {{"another day", {pick20}, true}, vantaline::endOfDay(novemberDay(20)).milliseconds()},
  };
  for (const Case& c : cases)
    for (const bool saving : {true, false}) {
      SCOPED_TRACE(std::string(c.sequence.name) + (saving ? ", then update" : ", then Back"));
      store(storedMedication());
      run(storedMedication(), c.sequence, saving);
      // Looks the record up by its id instead of taking the first active one, so the check doesn't
      // depend on whether the medication counts as active.
      const auto kept =
          UserMedication::medication(storedMedication().id(), **platform::db::Database::open());
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->endDate(),
                saving && c.sequence.changed ? c.endDate : storedMedication().endDate());
      // An update of the end date has to leave the name, the single time at 8:00 and the frequency
      // as they were.
      EXPECT_EQ(kept->medicineName(), "Aspirin");
      ASSERT_EQ(kept->reminderTime().size(), 1u);
      EXPECT_EQ(kept->reminderTime()[0].hour(), 8);
      EXPECT_EQ(kept->frequencyDay(), 1);
    }
}

// A new medication ending on 25 November, then its stored schedule with one more time, updated:
// in every app language the day the row shows is the day stored, though the row writes it in
// that language ("25 نوفمبر 2023", "25. Nov. 2023").
TEST_F(ReminderEditTableTest, TheEndDayShownIsTheEndDayStoredInEveryLanguage) {
  const int64_t end25 = vantaline::endOfDay(novemberDay(25)).milliseconds();
  for (const std::string language : {"en-US", "ar", "de-DE"}) {
    SCOPED_TRACE(language);
    // Starts the app anew for each language. The test relies on the Aspirin of the round before
    // being gone, since a second active medication of that name would be refused.
    launch(false, {}, "phone", language);
    // Reads the medication by name from a refreshed database, each time it is called. It gives
    // nothing when the database can't be opened or when no active medication has that name.
    const auto stored = [] {
      auto database = refreshedDatabase();
      return database ? UserMedication::activeMedicationNamed("Aspirin", *database) : std::nullopt;
    };
    const auto endDayRow = [this](AddReminderViewController& form) {
      auto end = row<vantaline::AddMedicationEndDateAndSaveButtonTableViewCell>(
          form, "DoesMedicationHaveEndDate");
      // Returns a readable text for a missing row, so a failed comparison says what was wrong
      // instead of crashing on a null cell.
      return end ? end->selectedEndDateLabel->text() : std::string("no end-date row");
    };
    {
      auto form = openForm();
      ASSERT_TRUE(form);
      choose(*form, kMedication);
      auto name = row<vantaline::MedicationNameTableViewCell>(*form, "MedicationName");
      ASSERT_TRUE(name);
      // Typed into the field as a user would do it, so the name reaches the model through the
      // form's own handling and isn't set by the test.
      ASSERT_TRUE(app().type(name->medicationName, "Aspirin"));
      addTime(*form);
      // A new medication starts without an end date, so the switch has to go on first; the row
      // with the calendar is needed for the pick that follows.
      flipEndDateSwitch(*form);
      pickEndDay(*form, 25);
      const std::string shown = endDayRow(*form);
      EXPECT_EQ(shown, AddReminderViewModel::displayedEndDate(novemberDay(25)));
      EXPECT_TRUE(app().isShowingText(shown)) << shown;
      EXPECT_TRUE(platform::ui::snapshot(picture("MedicationEndDay-" + language)));
      ASSERT_TRUE(app().tap(saveButton(*form)));
      settleRunLoop(app(), 3);
      EXPECT_NE(appTopScreen(), form) << "the medication is added";
    }
    auto added = stored();
    ASSERT_TRUE(added) << "stored and still active";
    // Compared in milliseconds with the end of the 25th. An end day read back wrongly from the
    // localized text would show here, whatever the row displays.
    EXPECT_EQ(added->endDate(), end25);
    ASSERT_EQ(added->reminderTime().size(), 1u);
    EXPECT_EQ(alertMessage(), localized("reminder_saved_message"));
    platform::ui::MessagePresenter::shared().hideAll();
    {
      // Opened with the record read from the database, so the row's text now comes from the stored
      // end date and not from the pick made earlier.
      auto form = openForm(*added);
      ASSERT_TRUE(form);
      EXPECT_EQ(endDayRow(*form), AddReminderViewModel::displayedEndDate(novemberDay(25)));
      // Changes something other than the end date, so the update has to carry the end date through
      // untouched. The id stays too, which means the same record was updated and no second one
      // added.
      addTime(*form);
      auto update = saveButton(*form);
      ASSERT_TRUE(update && update->isEnabled());
      ASSERT_TRUE(app().tap(update));
      settleRunLoop(app(), 3);
      EXPECT_NE(appTopScreen(), form) << "the update leaves the form";
    }
    auto updated = stored();
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->id(), added->id());
    EXPECT_EQ(updated->endDate(), end25) << "another time leaves the end day as it was";
    EXPECT_EQ(updated->reminderTime().size(), 2u);
  }
}

}  // namespace
}  // namespace apptest::addremindertest
