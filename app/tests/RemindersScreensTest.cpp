// The reminders list, its edit screen and the watch reminders list in the app as `vantaline`
// starts it (the composition root, the web-service stand-in on loopback, the virtual clock), for
// a signed-in cloud user: the list opened from the side menu's "Activity Reminders", its default
// reminders, cards, switches and weekdays, the edit screen's Done and Cancel, Save's upload, and
// the watch reminders list with its limit of five. No app service is installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "medication/ReminderCollectionViewCell.h"
#include "medication/RemindersEditViewController.h"
#include "medication/RemindersViewController.h"
#include "medication/UserMedication.h"
#include "medication/WatchRemindersViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sync/SynchronizationManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReminderTestSupport.h"
#include "tests/SideMenuRoadSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/TimeSelectionView.h"
#include "user/UserProfileManager.h"

namespace apptest::remindersscreenstest {
namespace {

using platform::ui::IndexPath;
using vantaline::localized;
using vantaline::ReminderCollectionViewCell;
using vantaline::ReminderDay;
using vantaline::RemindersEditViewController;
using vantaline::ReminderSkipState;
using vantaline::RemindersViewController;
using vantaline::UserReminder;
using vantaline::WatchRemindersViewController;

constexpr const char* kUser = "reminders.screens@example.org";

// Puts the arguments in the order the tests read best and hands them to makeUserReminder, which
// takes the type before the enabled flag. Left out, the type is "measure", the kind whose card
// reads "Blood Pressure Measurement".
UserReminder userReminder(int64_t id,
                          int hour,
                          int minute,
                          bool enabled,
                          const std::vector<std::string>& onDays,
                          const std::string& type = "measure") {
  return makeUserReminder(id, hour, minute, type, enabled, onDays);
}

// Builds a medicine with a single dose on the full hour. All seven weekdays are on, so `on`, which
// goes to the dose time and not to the days, is the only thing that decides whether the medicine
// counts as switched on.
vantaline::UserMedication medication(const std::string& name, int hour, bool on) {
  vantaline::UserMedication m;
  m.setMedicineID(name);
  m.setMedicineName(name);
  // One day before 1700000000000 ms, that is 1699913600000. The id is put together from the name
  // and this start, so "Metformin" becomes "Metformin_1699913600000"; two medicines of the same
  // name would get the same id.
  const int64_t start = 1700000000000 - 86400000;
  m.setStartDate(start);
  m.setId(name + "_" + std::to_string(start));
  std::vector<ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, true, ReminderSkipState::none);
  m.setReminderDays(days);
  vantaline::ReminderTime time(hour, 0);
  time.setIsEnabled(on);
  m.setReminderTime({time});
  return m;
}

class RemindersScreensTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  // Dereferences the optional without a check, so it may be called only after launch() has filled
  // harness_.
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in cloud user of the country; `before` stores records before the app starts.
  void launch(const std::string& device,
              const std::function<void()>& before = {},
              const std::string& country = "US") {
    // The harness comes first, because the steps below already work with the app's surroundings.
    // The language is set explicitly since tests compare literal texts such as "8:00 AM".
    harness_.emplace(device);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    signInAtStandIn(*standIn_, kUser, "Road#Pass-13");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
    // Classes and records are registered and the database is opened before the first storeRecord
    // below. The profile and whatever `before` stores are therefore in place when
    // launchApplication runs, and the app finds them as if left by an earlier run.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // The profile carries the same address and country as the sign-in and the region choice above.
    // Cloud use is switched on, which the upload and download tests rely on.
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry(country);
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    if (before)
      before();
    // The returned delegate is kept in the fixture so that it lives for the whole test. The
    // settling after it lets the work queued by the start finish before a test looks at the
    // screen.
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }

  // Takes the reminder by value so that a test can pass a temporary, while storeRecord still gets
  // a named object.
  static void storeUser(UserReminder reminder) { storeRecord(reminder); }
  // An active watch in the store is what makes the edit screen offer the general kind and the
  // disclaimer. Call it from `before`, so that the watch is known when the app starts.
  static void pairWatchRecord() {
    vantaline::ConnectedDevice watch;
    watch.setDeviceLocalName("nodarvix_00000250w2");
    watch.setUuid("00000000-0000-0000-0000-0000000000c3");
    watch.setIsActive(1);
    watch.setApp("TDM");
    storeRecord(watch);
  }
  // Refreshes the database before reading, so that the result reflects what the app has written
  // meanwhile. The ECG reminder is included, although the list on screen leaves it out. A failed
  // read yields an empty list and looks the same as an empty store, so tests check the size before
  // they index.
  static std::vector<UserReminder> stored() {
    if (auto database = platform::db::Database::open())
      (*database)->refresh();
    return UserReminder::allReminders(true).value_or(std::vector<UserReminder>{});
  }

  // The side menu's "Activity Reminders".
  std::shared_ptr<vantaline::RemindersViewController> openFromSideMenu() {
    // Gives null both when the menu entry cannot be tapped and when another kind of screen ends up
    // on top; callers assert on the result before using it.
    if (!tapSideMenuEntry(app(), localized("Activity Reminders")))
      return nullptr;
    settleRunLoop(app(), 1.0);
    return std::dynamic_pointer_cast<vantaline::RemindersViewController>(appTopScreen());
  }

  // A collection view holds cells only for the rows in view, so the row is scrolled to without
  // animation and laid out before its cell is asked for. A change may reload the list and leave an
  // earlier pointer behind; tests therefore call this again after each change instead of keeping
  // the cell.
  std::shared_ptr<ReminderCollectionViewCell> card(RemindersViewController& screen, int row) {
    screen.remindersCollectionView->scrollToItem(IndexPath(0, row), false);
    app().settle();
    return std::dynamic_pointer_cast<ReminderCollectionViewCell>(
        screen.remindersCollectionView->cellForItem(IndexPath(0, row)));
  }
  // The table's counterpart of card(), with the same scrolling before the lookup. Section 0 holds
  // the medicines and section 1 the measurement reminders.
  std::shared_ptr<vantaline::WatchReminderTableViewCell> watchRow(
      WatchRemindersViewController& screen,
      IndexPath ip) {
    screen.watchRemindersTableView->scrollToRow(ip, platform::ui::TableViewScrollPosition::middle,
                                                false);
    app().settle();
    return std::dynamic_pointer_cast<vantaline::WatchReminderTableViewCell>(
        screen.watchRemindersTableView->cellForRow(ip));
  }
  // Save as the bar shows it while the screen is on top, else as the screen's item holds it.
  static bool saveEnabled(platform::ui::ViewController& screen) {
    // For the edit screen the same right-hand button is its Done, so saveEnabled(*edit) tells
    // whether Done is on. A bar without right buttons counts as disabled.
    auto* navigation = screen.navigationController();
    if (navigation && navigation->topViewController().get() == &screen) {
      const auto& shown = navigation->navigationBar()->rightButtons();
      return !shown.empty() && shown.front()->isEnabled();
    }
    return saveItemEnabled(screen);
  }
  // Reads the model behind the bar, so it also works for a screen that is covered by another. A
  // screen without a right item counts as disabled.
  static bool saveItemEnabled(platform::ui::ViewController& screen) {
    auto save = screen.navigationItem().rightBarButtonItem();
    return save && save->isEnabled;
  }
  // The result says whether the tap landed, not which way the switch ended up: in the watch list
  // test a flip succeeds and the switch is off again afterwards. A null control gives false, and
  // the half second is run in either case so that handlers and reloads finish.
  bool flip(const std::shared_ptr<platform::ui::Switch>& control) {
    const bool tapped = control && app().tap(control).has_value();
    settleRunLoop(app(), 0.5);
    return tapped;
  }
  // The edit screen is not pushed but presented by the list's navigation controller, inside a
  // navigation controller of its own; hence the two steps from the presenter to the wrapper and on
  // to its top screen. The result is null if nothing was presented, as for a card whose edit
  // button is disabled.
  std::shared_ptr<RemindersEditViewController> openEdit(RemindersViewController& screen, int row) {
    auto shown = card(screen, row);
    EXPECT_TRUE(shown && app().tap(shown->editReminderButton));
    settleRunLoop(app(), 1.0);
    auto* own = screen.navigationController();
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        own ? own->presentedViewController() : nullptr);
    return wrapper ? std::dynamic_pointer_cast<RemindersEditViewController>(
                         wrapper->topViewController())
                   : nullptr;
  }
  std::vector<platform::Dictionary> posts(const std::string& path) const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == path && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }
  // The pictures go to a "gallery" folder beside the fixtures folder, created when needed:
  // "Collapsed" becomes gallery/Reminders-Collapsed.png.
  static std::filesystem::path picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / ("Reminders-" + name + ".png");
  }

  // A person's tap on the bar's Save: refused while it is disabled.
  bool tapSave() {
    // The failure is recorded with the harness's own reason, which a bare false would lose. It
    // does not end the test by itself, so callers wrap the call in ASSERT_TRUE.
    auto tapped = app().tapBarButton(localized("def_save"));
    if (!tapped)
      ADD_FAILURE() << tapped.error().description();
    return tapped.has_value();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// A reminder card reads in the screen's direction: in Arabic the time at the right, its switch
// at the left, and the weekdays from Sunday at the right.
TEST_F(RemindersScreensTest, TheCardReadsFromTheLeadingSide) {
  // Needs no running app: the card is made and laid out on its own. The direction is a default for
  // views in general, so it has to be set before the card is made.
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto card = ReminderCollectionViewCell::make();
    ASSERT_TRUE(card);
    // 355 is the width a card has on the 375-wide phone, 20 less than the screen. With a margin of
    // 15 the time starts at x = 15 from left to right, and ends at 355 - 15 = 340 from right to
    // left.
    card->setFrame({0, 0, 355, 186});
    card->layoutIfNeeded();
    const auto time = card->timeDisplayLabel->frame();
    const auto toggle = card->reminderOnOffSwitch->frame();
    // The buttons are kept from Sunday to Saturday in both directions; only their frames are
    // mirrored. Index 1 is therefore Monday in all the tests below. The half point in the
    // comparisons allows for rounding.
    const auto sunday = card->days.buttons.front()->frame();
    const auto saturday = card->days.buttons.back()->frame();
    if (rightToLeft) {
      EXPECT_DOUBLE_EQ(time.maxX(), 355 - 15);
      EXPECT_LT(toggle.maxX(), time.minX());
      EXPECT_GT(sunday.minX(), saturday.maxX() - 0.5);
    } else {
      EXPECT_DOUBLE_EQ(time.minX(), 15);
      EXPECT_GT(toggle.minX(), time.maxX());
      EXPECT_LT(sunday.maxX(), saturday.minX() + 0.5);
    }
  }
  // The default outlives this test, so it is put back; otherwise cards in later tests would be
  // laid out from right to left.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// The ECG reminder counts as a stored one, which keeps the defaults from being added, yet it gets
// no card: one record in the store, none in the list. With nothing changed, Save stays off.
TEST_F(RemindersScreensTest, OnlyTheEcgReminderStoredMakesNoDefaults) {
  launch("phone", [] { storeUser(userReminder(UserReminder::ecgReminderId, 9, 0, true, {})); });
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->remindersCollectionView->numberOfItemsInSection(0), 0);
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_FALSE(saveEnabled(*screen));
}

// An empty store gets the bundle's defaults, waiting for upload; switched off they show as
// collapsed cards whose collapse and edit buttons do nothing.
TEST_F(RemindersScreensTest, AnEmptyStoreGetsTheDefaultsAsCollapsedCards) {
  launch("phone");
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, localized("reminders_title"));
  const auto defaults = stored();
  ASSERT_FALSE(defaults.empty()) << "\"DefaultReminders\"";
  // A sync timestamp of 0 marks a reminder that has not been uploaded yet.
  for (const UserReminder& reminder : defaults)
    EXPECT_EQ(reminder.syncTimestamp(), 0) << reminder.id() << " waits for upload";
  ASSERT_EQ(screen->remindersCollectionView->numberOfItemsInSection(0),
            static_cast<int>(defaults.size()));
  ASSERT_TRUE(screen->tabBarController());
  // The list reaches behind the tab bar, so its bottom inset has to equal the bar's height for the
  // last card to scroll clear of it.
  const double bar = platform::ui::TabBarController::tabBarHeight;
  EXPECT_EQ(screen->remindersCollectionView->contentInset.bottom, bar);
  EXPECT_EQ(screen->remindersCollectionView->scrollIndicatorInsets.bottom, bar)
      << "the indicator keeps clear of the tab bar too";
  auto first = card(*screen, 0);
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(first->frame().size.height, RemindersViewController::collapsedHeight);
  EXPECT_DOUBLE_EQ(first->frame().size.width, 375 - 20);
  EXPECT_TRUE(first->dayView->isHidden());
  EXPECT_FALSE(first->editReminderButton->isEnabled());
  EXPECT_EQ(first->timeDisplayLabel->text(), "8:00 AM");
  // Calls the action directly instead of tapping, which checks that the action itself refuses to
  // expand a card whose reminder is off.
  first->collapseButtonAction();
  EXPECT_TRUE(first->isCollapse) << "a reminder that is off does not expand";
  EXPECT_TRUE(platform::ui::snapshot(picture("Collapsed")));
}

// Switching and weekdays work on copies: undone by hand Save goes off again; Cancel on the edit
// screen keeps the other changes, Done replaces only the opened card; Save stores every reminder
// and closes the list.
TEST_F(RemindersScreensTest, CardsChangeCopiesUntilSaveStoresEveryReminder) {
  // One reminder off and one on, so that the list starts with a collapsed card in row 0 and an
  // expanded one in row 1.
  launch("phone", [] {
    storeUser(userReminder(1, 8, 5, false, {"monday", "wednesday", "friday"}));
    storeUser(userReminder(2, 20, 0, true, {"sunday"}));
  });
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->navigationItem().leftBarButtonItem()) << "the tab's root has no back arrow";
  auto second = card(*screen, 1);
  ASSERT_TRUE(second);
  EXPECT_DOUBLE_EQ(second->frame().size.height, RemindersViewController::expandedHeight);
  EXPECT_EQ(second->reminderTypeLabel->text(), localized("Blood Pressure Measurement"));
  // Monday on and off again.
  ASSERT_TRUE(app().tap(second->days.buttons[1]));
  app().settle();
  EXPECT_TRUE(saveEnabled(*screen));
  second = card(*screen, 1);
  EXPECT_TRUE(second->days.buttons[1]->isSelected());
  EXPECT_FALSE(second->days.underlines[1]->isHidden());
  ASSERT_TRUE(app().tap(second->days.buttons[1]));
  app().settle();
  EXPECT_FALSE(saveEnabled(*screen)) << "undone by hand";

  // The first on and off again, then on: its card expands.
  ASSERT_TRUE(flip(card(*screen, 0)->reminderOnOffSwitch));
  ASSERT_TRUE(flip(card(*screen, 0)->reminderOnOffSwitch));
  EXPECT_FALSE(saveEnabled(*screen));
  EXPECT_DOUBLE_EQ(card(*screen, 0)->frame().size.height, RemindersViewController::collapsedHeight);
  ASSERT_TRUE(flip(card(*screen, 0)->reminderOnOffSwitch));
  EXPECT_TRUE(saveEnabled(*screen));
  auto first = card(*screen, 0);
  EXPECT_DOUBLE_EQ(first->frame().size.height, RemindersViewController::expandedHeight);
  EXPECT_TRUE(first->editReminderButton->isEnabled());
  EXPECT_TRUE(platform::ui::snapshot(picture("Expanded")));

  // Cancel keeps the first card's change.
  auto edit = openEdit(*screen, 1);
  ASSERT_TRUE(edit);
  EXPECT_FALSE(saveEnabled(*edit)) << "Done, with nothing changed";
  EXPECT_TRUE(edit->optionViews[2]->isHidden()) << "no watch: no general row";
  EXPECT_EQ(edit->kvDisclaimerTextLabel->text(), "");
  edit->cancelButtonAction();
  settleRunLoop(app(), 1.0);
  EXPECT_TRUE(card(*screen, 0)->reminderOnOffSwitch->isOn());
  EXPECT_TRUE(saveEnabled(*screen));

  // Done hands back the second with a new kind.
  edit = openEdit(*screen, 1);
  ASSERT_TRUE(edit);
  // Options are numbered in the order of the rows: 1 is medication, 2 general and 3 weight. The
  // numbers stay the same when the general row is hidden for want of a watch.
  edit->optionViewClick(3);  // weight
  EXPECT_TRUE(saveEnabled(*edit));
  edit->doneButtonAction();
  settleRunLoop(app(), 1.0);
  EXPECT_EQ(card(*screen, 1)->reminderTypeLabel->text(), localized("Weight"));
  EXPECT_TRUE(card(*screen, 0)->reminderOnOffSwitch->isOn()) << "the other card's change stays";

  // Uploads made before Save are counted first; otherwise one of them could pass for Save's own.
  const size_t before = posts("/settings").size();
  ASSERT_TRUE(tapSave());
  settleRunLoop(app(), 5.0);
  // Opened from the side menu the list is its tab's root: the user stays on the saved list.
  EXPECT_EQ(appTopScreen(), screen);
  EXPECT_FALSE(saveEnabled(*screen)) << "nothing left to save";
  EXPECT_TRUE(card(*screen, 0)->reminderOnOffSwitch->isOn());
  EXPECT_EQ(card(*screen, 1)->reminderTypeLabel->text(), localized("Weight"));
  const auto saved = stored();
  ASSERT_EQ(saved.size(), 2u);
  // The order is that of the cards: saved[0] was switched on in the list, saved[1] got its new
  // kind on the edit screen. Together they show that one Save stores both ways of changing a
  // reminder.
  EXPECT_TRUE(saved[0].enabled());
  EXPECT_EQ(saved[1].type(), "weight");
  EXPECT_EQ(saved[1].hour(), 20) << "the time is kept";
  const auto sent = posts("/settings");
  ASSERT_GT(sent.size(), before) << "the reminders' upload";
  const std::string body = platform::Json::serialize(platform::Value(sent.back())).value_or("");
  EXPECT_NE(body.find("\"enabled\":true"), std::string::npos) << body;
}

// The cloud's form of a user reminder, as a phone uploads it: its fields, the days as a list.
platform::Dictionary remindersScreensCloudForm(const UserReminder& reminder) {
  // The dictionary of the reminder is the base; "days" is set afterwards, so that the list of day
  // dictionaries is what stands under that key.
  platform::Dictionary values = reminder.toDictionary();
  platform::Array days;
  for (const ReminderDay& day : reminder.days())
    days.push_back(platform::Value(day.toDictionary()));
  values.set("days", std::move(days));
  return values;
}

// Another phone changes the first reminder while the list is open here; its change comes down.
// Save then stores the change made on this screen to the second reminder and keeps the other
// phone's: on this phone, in what goes up and in the list shown.
TEST_F(RemindersScreensTest, SaveKeepsAReminderThatCameDownWhileTheListWasOpen) {
  launch("phone", [] {
    storeUser(userReminder(1, 8, 5, false, {"monday", "wednesday", "friday"}));
    storeUser(userReminder(2, 20, 0, true, {"sunday"}));
  });
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);

  // Differs from the local copy in every field the test checks: 6:30 instead of 8:05, on instead
  // of off, Tuesday only, and weight. The second reminder is sent unchanged, so a later difference
  // in it can only come from this screen.
  UserReminder theirs = userReminder(1, 6, 30, true, {"tuesday"}, "weight");
  platform::Array list{
      platform::Value(remindersScreensCloudForm(theirs)),
      platform::Value(remindersScreensCloudForm(userReminder(2, 20, 0, true, {"sunday"})))};
  standIn_->storeRecords(kUser, "/settings?type=reminder",
                         {platform::Dictionary{{"measurementDateFrom", int64_t{1700000000000}},
                                               {"reminderList", std::move(list)}}});
  vantaline::SynchronizationManager::shared().syncReminderSettings();
  settleRunLoop(app(), 5.0);
  // The rest of the test means something only if the download has reached the store while the
  // list, opened earlier, is still on screen; hence an assertion and not a mere expectation.
  ASSERT_EQ(stored().at(0).hour(), 6) << "the other phone's change came down";

  // Monday on the second card, then Save.
  auto second = card(*screen, 1);
  ASSERT_TRUE(second);
  ASSERT_TRUE(app().tap(second->days.buttons[1]));
  app().settle();
  // Cleared right before Save, so that posts() below returns nothing from the sync above.
  standIn_->clearJournal();
  ASSERT_TRUE(tapSave());
  settleRunLoop(app(), 5.0);

  // A day that is not in the reminder's list counts as off, the same as one that is listed but
  // disabled.
  auto dayOn = [](const UserReminder& reminder, const std::string& name) {
    for (const ReminderDay& day : reminder.days())
      if (day.day() == name)
        return day.enable();
    return false;
  };
  const auto saved = stored();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].hour(), 6) << "the other phone's change is kept";
  EXPECT_EQ(saved[0].minute(), 30);
  EXPECT_EQ(saved[0].type(), "weight");
  EXPECT_TRUE(saved[0].enabled());
  EXPECT_TRUE(dayOn(saved[0], "tuesday"));
  EXPECT_FALSE(dayOn(saved[0], "monday"));
  EXPECT_TRUE(dayOn(saved[1], "monday")) << "this screen's change is stored";
  EXPECT_TRUE(dayOn(saved[1], "sunday"));
  EXPECT_EQ(saved[1].hour(), 20);

  const auto sent = posts("/settings");
  ASSERT_FALSE(sent.empty()) << "the reminders' upload";
  // The upload wraps the reminders: the first entry of "measurements" holds them as an array under
  // "reminder". Each level is checked before the next is read.
  const platform::Value document = sent.back()["measurements"][0];
  ASSERT_TRUE(document.isDictionary());
  const platform::Array* entries = document["reminder"].asArray();
  ASSERT_TRUE(entries) << "the uploaded list";
  // Without this flag the loop would pass silently if reminder 1 were left out of the upload
  // altogether.
  bool uploadedFirst = false;
  for (const platform::Value& reminder : *entries)
    if (reminder["id"] == platform::Value(int64_t{1})) {
      uploadedFirst = true;
      EXPECT_EQ(reminder["hour"], platform::Value(int64_t{6})) << "not undone in the cloud";
      EXPECT_EQ(reminder["type"], platform::Value("weight"));
    }
  EXPECT_TRUE(uploadedFirst);

  // The list shows the reminder as it now is.
  auto first = card(*screen, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->reminderTypeLabel->text(), localized("Weight"));
  EXPECT_NE(first->timeDisplayLabel->text().find("6:30"), std::string::npos)
      << first->timeDisplayLabel->text();
  EXPECT_TRUE(platform::ui::snapshot(picture("KeptDownload")));
}

// A Canadian user's first start after an update (no app version stored, the ECG warning shown
// long ago): once the dashboard shows, while the reminder settings' answer is still to come, the
// measurement reminders and the user's own reminder are planned to ring.
TEST_F(RemindersScreensTest, ACanadiansFirstStartAfterAnUpdateKeepsTheRemindersRinging) {
  launch(
      "phone",
      [this] {
        // 30 days of 86400 seconds back, so the warning counts as shown long ago, whatever day the
        // test runs on.
        const int64_t monthAgo =
            platform::Date::now().addingTimeInterval(-30 * 86400).milliseconds();
        platform::UserDefaults::standard()->setObject(platform::Value(monthAgo),
                                                      "dateOfShowingDisableEKGWarning");
        storeReminder(makeReminder("R", "measure", 1234, {{8, 5, {"monday"}}}));
        storeReminder(makeReminder("W", "weight", 5678, {{19, 30, {"friday"}}}));
        storeUser(userReminder(1, 10, 0, true, {"monday"}));
        // The reminder settings' answer is slow to come.
        standIn_->addFault("/settings", sim::WebServiceStandIn::Fault::held());
      },
      "CA");
  ASSERT_TRUE(vantaline::dashboardTabBarRoot()) << "the dashboard shows";
  ASSERT_TRUE(vantaline::UserProfileManager::hasAppVersion()) << "the update was noted";
  std::vector<std::string> pending;
  // Read while the settings' answer is still held back, so the requests found here were planned
  // from the stored records alone.
  for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
    pending.push_back(request.identifier);
  // Sorting only makes the printed list easier to read when an expectation fails; std::find does
  // not need it. The names end in weekday, hour and minute, with Sunday as 1: Monday 8:05 gives
  // "_2_8_5", Friday 19:30 gives "_6_19_30". The user's own reminder on Monday at 10:00 is
  // "bp_2_10_0".
  std::sort(pending.begin(), pending.end());
  for (const char* wanted :
       {"bpNotificationKey_R_1234_2_8_5", "weightNotificationKey_W_5678_6_19_30", "bp_2_10_0"})
    EXPECT_NE(std::find(pending.begin(), pending.end(), wanted), pending.end())
        << wanted << " among " << ::testing::PrintToString(pending);
  standIn_->releaseHeld();
}

// The edit screen: the stored time picked again leaves Done off; a 24-hour user sees "HH:mm";
// with a paired watch the general kind and the watch's disclaimer are offered.
TEST_F(RemindersScreensTest, TheEditScreensDoneFollowsTheTimeAndTheKind) {
  // The 24-hour choice is stored in the watch settings under the same address as the signed-in
  // user, while the phone's language stays US English. A time shown as "07:05" therefore comes
  // from the watch's setting.
  launch("phone", [] {
    storeUser(userReminder(1, 7, 5, true, {"monday"}, "normal"));
    pairWatchRecord();
    vantaline::UserWatchSettings watch;
    watch.setEmailAddress(kUser);
    watch.setIs24Hour(true);
    storeRecord(watch);
  });
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  auto edit = openEdit(*screen, 0);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->selectedType, "normal");
  EXPECT_TRUE(edit->radioButtons[2]->isSelect) << "its kind's button";
  EXPECT_FALSE(edit->optionViews[2]->isHidden()) << "a watch: the general row";
  EXPECT_EQ(edit->kvDisclaimerTextLabel->text(), localized("reminder_disclaimer_message"));
  EXPECT_EQ(edit->timeTextField->text(), "07:05");
  const auto& calendar = platform::Calendar::current();
  // Picked times are built from the start of today: 7 * 3600 + 5 * 60 = 25500 seconds for 7:05 and
  // 34200 for 9:30. Done goes by the difference from the stored time, so picking 7:05 again turns
  // it off even after 9:30 was chosen.
  const platform::Date today = calendar.startOfDay(platform::Date::now());
  edit->timeSelected(today.addingTimeInterval(7 * 3600 + 5 * 60));
  EXPECT_FALSE(edit->isDoneEnabled()) << "the stored time";
  edit->timeSelected(today.addingTimeInterval(9 * 3600 + 30 * 60));
  EXPECT_TRUE(edit->isDoneEnabled());
  edit->timeSelected(today.addingTimeInterval(7 * 3600 + 5 * 60));
  EXPECT_FALSE(edit->isDoneEnabled()) << "back to the stored time";
  // A tapped radio button chooses its kind; the selected one stays selected when tapped again.
  for (int twice = 0; twice < 2; ++twice) {
    auto tapped = app().tap(edit->radioButtons[1]);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
    EXPECT_EQ(edit->selectedType, "medication");
    EXPECT_TRUE(edit->radioButtons[1]->isSelect);
    EXPECT_FALSE(edit->radioButtons[2]->isSelect);
    EXPECT_TRUE(edit->isDoneEnabled());
  }
  edit->timeSelectionAction();
  app().settle();
  // The time wheel is no screen of its own but the child view of the shared message overlay, so it
  // is looked up there. Either step may give null, which the assertion after the cast catches.
  auto overlay = vantaline::CustomMessageOverlay::shared().viewController;
  auto wheel = std::dynamic_pointer_cast<vantaline::TimeSelectionView>(overlay ? overlay->childView
                                                                               : nullptr);
  ASSERT_TRUE(wheel);
  ASSERT_TRUE(wheel->timePicker->locale);
  // A French locale makes the picker count to 24. The search for 'M' then makes sure that neither
  // AM nor PM is shown.
  EXPECT_EQ(wheel->timePicker->locale->identifier(), "fr_FR") << "the watch's 24-hour choice";
  EXPECT_EQ(wheel->timePicker->shownText().find('M'), std::string::npos)
      << wheel->timePicker->shownText();
  // The wheel turns the hours and the minutes in columns of their own, no half of the day.
  std::vector<std::string> chosen;
  // The row at offset 0 is the one chosen in its column. One entry per column is collected, so a
  // column for AM and PM would add a third and break the comparison with "07" and "05".
  for (const auto& column : wheel->timePicker->wheelColumns())
    for (const auto& row : column.rows)
      if (row.offset == 0)
        chosen.push_back(row.text);
  EXPECT_EQ(chosen, (std::vector<std::string>{"07", "05"}));
  EXPECT_TRUE(platform::ui::snapshot(picture("EditTime-24Hour")));
}

// Hiding the general row must not leave a gap: row 3 has to begin exactly where row 1 ends. The
// rows keep their places in optionViews, so the indexes are the same with and without a watch.
TEST_F(RemindersScreensTest, WithoutAWatchTheKindsCloseUpOverTheHiddenGeneralRow) {
  launch("phone", [] { storeUser(userReminder(1, 7, 5, true, {"monday"}, "medication")); });
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  auto edit = openEdit(*screen, 0);
  ASSERT_TRUE(edit);
  const auto& rows = edit->optionViews;
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[2]->isHidden()) << "no watch: no general row";
  EXPECT_DOUBLE_EQ(rows[3]->frame().origin.y,
                   rows[1]->frame().origin.y + rows[1]->frame().size.height)
      << "the weight row stands right under the medication row";
  // The last row may be hidden too, so the disclaimer is measured against the lowest row that
  // shows.
  const auto& last = rows[4]->isHidden() ? rows[3] : rows[4];
  EXPECT_GE(edit->kvDisclaimerTextLabel->frame().origin.y,
            last->frame().origin.y + last->frame().size.height);
}

TEST_F(RemindersScreensTest, ATabletInLandscapeShowsThreeCardsARow) {
  launch("tablet", [] {
    // Ids 1 to 4 at 8:00, 9:00, 10:00 and 11:00, with the even ones on. Cards 0 and 2 are
    // therefore off and cards 1 and 3 on, which gives both states side by side in the first row.
    for (int id = 1; id <= 4; ++id)
      storeUser(userReminder(id, 7 + id, 0, id % 2 == 0, {"monday"}));
  });
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  auto screen = openFromSideMenu();
  ASSERT_TRUE(screen);
  const auto size = screen->view()->bounds().size;
  auto first = card(*screen, 0);
  auto second = card(*screen, 1);
  ASSERT_TRUE(first && second);
  // 40 points of the width go to margins and gaps and the rest is shared by three cards; a view
  // 1024 wide would give (1024 - 40) / 3 = 328 each.
  EXPECT_DOUBLE_EQ(first->frame().size.width, (size.width - 40) / 3);
  EXPECT_DOUBLE_EQ(first->frame().size.height, size.height * 0.25);
  EXPECT_DOUBLE_EQ(first->frame().origin.y, second->frame().origin.y) << "one row";
  EXPECT_TRUE(first->collapseButton->isHidden()) << "never collapsed on a tablet";
  EXPECT_TRUE(first->dayView->isHidden()) << "switched off";
  EXPECT_FALSE(second->dayView->isHidden());
  // The card, a quarter of the screen high, still holds its whole edit link under the weekdays.
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    auto shown = card(*screen, row);
    ASSERT_TRUE(shown);
    const auto edit = shown->editReminderButton->frame();
    EXPECT_LE(edit.maxY(), shown->bounds().height()) << "the edit link inside its card";
    EXPECT_GE(edit.minY(), shown->dayView->frame().maxY()) << "under the weekdays";
    EXPECT_GE(shown->dayView->frame().height(), 24) << "room for the weekday letters";
  }
  // The fourth card starts the second row under the first column.
  auto fourth = card(*screen, 3);
  ASSERT_TRUE(fourth);
  EXPECT_DOUBLE_EQ(fourth->frame().origin.x, first->frame().origin.x);
  EXPECT_GT(fourth->frame().origin.y, first->frame().maxY());
  EXPECT_TRUE(platform::ui::snapshot(picture("TabletLandscape")));
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  // Rotation lays the list out again, so the card is fetched anew. In portrait there is one card a
  // row, 20 narrower than the view. It has the expanded height although reminder 1 is off, since
  // cards do not collapse on a tablet.
  first = card(*screen, 0);
  EXPECT_DOUBLE_EQ(first->frame().size.width, screen->view()->bounds().size.width - 20);
  EXPECT_DOUBLE_EQ(first->frame().size.height, RemindersViewController::expandedHeight);
}

// The watch reminders list: a sixth switch is refused with the maximum-count alert and turned
// back off; with more than five stored on, switching off still works.
TEST_F(RemindersScreensTest, TheWatchListKeepsAtMostFiveOn) {
  // Fills the limit exactly: five medicines on, at 8:00 to 12:00, and one measurement reminder
  // whose time is off. Switching that one on would make six.
  launch("phone", [] {
    pairWatchRecord();
    const char* names[] = {"Metformin", "Lisinopril", "Amlodipine", "Atorvastatin", "Omeprazole"};
    for (int i = 0; i < 5; ++i) {
      auto scheduled = medication(names[i], 8 + i, true);
      storeRecord(scheduled);
    }
    storeReminder(makeReminder("R", "measure", 1700000000000 - 86400000,
                               {{8, 5, {"monday", "wednesday", "friday"}, false}}));
  });
  // The screen is made from its storyboard and pushed on the app's current navigation, without
  // going through the menus. Having a navigation bar, it can be checked with saveEnabled().
  auto screen = platform::ui::Storyboard::named("MyReminder")
                    ->instantiate<WatchRemindersViewController>("WatchRemindersViewController");
  ASSERT_TRUE(screen);
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  navigation->pushViewController(screen, false);
  settleRunLoop(app(), 0.5);
  EXPECT_TRUE(screen->emptyReminderView->isHidden());
  ASSERT_EQ(screen->watchRemindersTableView->numberOfRowsInSection(0), 5);
  ASSERT_EQ(screen->watchRemindersTableView->numberOfRowsInSection(1), 1);
  EXPECT_FALSE(saveEnabled(*screen));
  auto row = watchRow(*screen, IndexPath(1, 0));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->timeLabel->text(), "8:05 AM");
  EXPECT_TRUE(row->days.buttons[1]->isSelected());
  EXPECT_FALSE(row->days.buttons[2]->isSelected());
  EXPECT_TRUE(platform::ui::snapshot(picture("WatchReminders")));
  // The tap itself succeeds; the list then counts, shows the alert and turns the switch back. As
  // nothing has changed in the end, Save stays off.
  ASSERT_TRUE(flip(row->enableSwitch));
  EXPECT_FALSE(row->enableSwitch->isOn()) << "turned back off";
  EXPECT_EQ(alertMessage(), std::optional<std::string>(localized("reminder_exceeded_max_message")));
  EXPECT_FALSE(saveEnabled(*screen));
  // The alert has to go before the next tap, which is meant for a switch in the list underneath
  // it.
  platform::ui::MessagePresenter::shared().hideAll();
  app().settle();
  auto medicationRow = watchRow(*screen, IndexPath(0, 0));
  ASSERT_TRUE(medicationRow);
  EXPECT_EQ(medicationRow->nameLabel->text(), "Metformin");
  // At the limit, switching off is still accepted: no sixth is involved, and the change turns Save
  // on.
  ASSERT_TRUE(flip(medicationRow->enableSwitch));
  EXPECT_TRUE(saveEnabled(*screen));
}

}  // namespace
}  // namespace apptest::remindersscreenstest
