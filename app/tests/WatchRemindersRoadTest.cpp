// The reminders reaching a paired watch-type monitor through the whole app as `vantaline` starts
// it: the composition root, the web-service stand-in on loopback, the virtual clock and the
// simulated radio with a link device of the KV-592 memory image, paired for user 1 as the pairing
// screens pair it. Saving the reminders list from the side menu and the watch reminders list from
// the watch's settings each start a transfer with the watch and reach the cloud. No app service is
// installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserReminder.h"
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/WatchSettingsViewController.h"
#include "medication/ReminderCollectionViewCell.h"
#include "medication/RemindersViewController.h"
#include "medication/UserMedication.h"
#include "medication/WatchRemindersViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/ReminderTestSupport.h"
#include "tests/SideMenuRoadSupport.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"

namespace apptest::watchremindersroad {
namespace {

using platform::ui::IndexPath;
using vantaline::localized;

constexpr const char* kEmail = "watch.reminders@example.org";
// One day in milliseconds, the unit of the reminders' start dates: 1700000000000 - kDay gives
// 1699913600000.
constexpr int64_t kDay = 86400000;

class WatchRemindersRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    // settingsWrites counts lines of this log, so the level is lowered to keep a line from being
    // dropped before it reaches the sink.
    platform::Log::setMinimumLevel(platform::LogLevel::Verbose);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::Log::removeSink(log_);
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  // Returns whether the condition came true within the limit; the answer is taken before the app
  // settles, so settling cannot change it. Given a condition that is always false, it serves as a
  // plain wait of that many seconds, and the result means nothing.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  // A signed-in user who keeps data in the cloud, the app started on the dashboard.
  void launchSignedIn() {
    // Everything up to the stored profile comes before launchApplication, so that the start-up
    // finds a known user, the tutorials seen and a region chosen.
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-14");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    // Classes and records are registered before the database is opened, and the database is open
    // before the profile is stored. The launch comes only after that.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    // The test expects uploads, so the user must have opted in to the cloud; the profile itself is
    // marked as already synced.
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // Fills watch_, which slot and the pairing step dereference without a check, so it has to run
  // before either of them.
  void addWatch() {
    sim::Watch image;
    image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
    image.user = sim::WatchUser{};
    watch_ = addPairingWatch(*radio_, image);
  }

  // Counts the finished setting writes logged from line index "from" onwards. Take the log's size
  // just before an action and pass it here; otherwise writes from the pairing or an earlier
  // transfer would count too.
  size_t settingsWrites(size_t from) const {
    return logLinesWith(*log_, "Connectivity: Received onSetDeviceSetting Callback", from);
  }
  // Returns the bodies in journal order, skipping other methods and paths and bodies that are not
  // JSON objects. The journal is read anew on each call, so a caller can poll the size against an
  // earlier one, and back() is the latest post.
  std::vector<platform::Dictionary> posts(const std::string& path) const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == path && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }
  // Reminder slot n (1 to 5) as the watch keeps it: hour, minute, weekday mask, kind.
  std::vector<int> slot(size_t n) const {
    // The settings are fetched on every call, so the result shows what the watch holds at that
    // moment. An empty watch_ is not handled.
    const platform::Data index = settingIndexOf(*watch_);
    using at = sim::WatchReminderOffsets;
    return {index[at::hour(n)], index[at::minute(n)], index[at::days(n)], index[at::kind(n)]};
  }
  static std::vector<std::string> pending() {
    std::vector<std::string> ids;
    for (const auto& request : platform::UserNotificationCenter::current().pendingRequests())
      ids.push_back(request.identifier);
    return ids;
  }

  // The side menu's "Activity Reminders".
  std::shared_ptr<vantaline::RemindersViewController> openRemindersFromSideMenu() {
    // Gives null when the entry cannot be tapped or when another kind of screen ends up on top;
    // the caller asserts on the result.
    if (!tapSideMenuEntry(app(), localized("Activity Reminders")))
      return nullptr;
    runUntil([] { return false; }, 1);
    return std::dynamic_pointer_cast<vantaline::RemindersViewController>(appTopScreen());
  }

  // My devices → the watch's card → its settings → the reminders row's button.
  std::shared_ptr<vantaline::WatchRemindersViewController> openWatchReminders() {
    // The device screen is made from its storyboard and pushed directly, without the menu. EXPECT
    // with an explicit return is used in this method because GoogleTest's ASSERT macros return
    // nothing and cannot stand in a function with a result.
    auto devices = platform::ui::Storyboard::named("Profile")
                       ->instantiate<vantaline::ConnectedDeviceViewController>(
                           "ConnectedDeviceViewController");
    auto navigation = appNavigation();
    EXPECT_TRUE(devices && navigation);
    if (!devices || !navigation)
      return nullptr;
    navigation->pushViewController(devices, false);
    app().settle();
    // One watch is paired in this test, so its card is the first item.
    auto card = std::dynamic_pointer_cast<vantaline::ConnectedDeviceCollectionViewCell>(
        devices->devicesCollectionView->cellForItem({0, 0}));
    EXPECT_TRUE(card) << "the paired watch's card";
    if (!card)
      return nullptr;
    card->settingsButton->tapped();
    app().settle();
    auto settings =
        std::dynamic_pointer_cast<vantaline::WatchSettingsViewController>(appTopScreen());
    EXPECT_TRUE(settings) << "the watch's settings";
    if (!settings)
      return nullptr;
    // The reminders row's button (tag 509).
    settings->settingButtonClicked(vantaline::WatchSettingsViewModel::remindersTag);
    runUntil([] { return false; }, 1);
    return std::dynamic_pointer_cast<vantaline::WatchRemindersViewController>(appTopScreen());
  }

  // The screen's Save as a tap reaches it: only while it is enabled.
  static bool tapSave(platform::ui::ViewController& screen) {
    // False when there is no button, when it is disabled or has no action, or when its title is
    // not the localized Save. A screen that does not enable Save after a change therefore fails
    // the test instead of being saved anyway.
    auto save = screen.navigationItem().rightBarButtonItem();
    if (!save || !save->isEnabled || !save->action || save->title != localized("def_save"))
      return false;
    save->action(*save);
    return true;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> watch_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// The second half builds on the first: the slots filled by the side menu's Save are the ones that
// the watch list's Save must empty again.
TEST_F(WatchRemindersRoadTest, BothReminderListsTransferToTheWatchAndReachTheCloud) {
  addWatch();
  launchSignedIn();
  pairForUserOne(
      *watch_, "Sample watch", *log_,
      [this](const std::function<bool()>& done, int seconds) { return runUntil(done, seconds); });

  // The user's reminders: a measurement reminder at 08:05 on Monday, Wednesday and Friday and at
  // 20:00 (off), Aspirin daily at 09:00, and the older-style 08:05 reminder, off.
  storeReminder(
      makeReminder("R", "measure", 1700000000000 - kDay,
                   {{8, 5, {"monday", "wednesday", "friday"}, true}, {20, 0, {"monday"}, false}}));
  {
    vantaline::UserMedication aspirin;
    aspirin.setMedicineID("aspirin");
    aspirin.setMedicineName("Aspirin");
    aspirin.setStartDate(1700000000000 - kDay);
    // The identifier joins the medicine's id and its start date, here "aspirin_1699913600000", so
    // both must change together.
    aspirin.setId("aspirin_" + std::to_string(1700000000000 - kDay));
    std::vector<vantaline::ReminderDay> days;
    // All seven days are enabled, which is what slot 1 later shows as the mask 127
    // (1+2+4+8+16+32+64).
    for (const char* day :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    aspirin.setReminderDays(days);
    vantaline::ReminderTime nine(9, 0);
    nine.setIsEnabled(true);
    aspirin.setReminderTime({nine});
    storeRecord(aspirin);
  }
  {
    vantaline::UserReminder older;
    older.setId(1);
    older.setHour(8);
    older.setMinute(5);
    older.setType("measure");
    older.setEnabled(false);
    std::vector<vantaline::ReminderDay> days;
    for (const char* day : {"monday", "wednesday", "friday"})
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    older.setDays(days);
    // With equal sync and update times the record starts out as already synced, before the test
    // switches anything.
    older.setSyncTimestamp(older.updatedTimestamp());
    storeRecord(older);
  }

  auto list = openRemindersFromSideMenu();
  ASSERT_TRUE(list);
  // The cells are laid out first, so that the collection view has one to hand out for the first
  // item.
  list->remindersCollectionView->layoutIfNeeded();
  auto card = std::dynamic_pointer_cast<vantaline::ReminderCollectionViewCell>(
      list->remindersCollectionView->cellForItem(IndexPath(0, 0)));
  ASSERT_TRUE(card);
  // Confirms that the switch tapped next belongs to an 08:05 reminder. The 12-hour text depends on
  // the en-US language set in SetUp.
  EXPECT_EQ(card->timeDisplayLabel->text(), "8:05 AM");
  ASSERT_TRUE(app().tap(card->reminderOnOffSwitch));
  app().settle();
  // Both baselines are taken after the switch and before Save, so only what Save sets off can
  // satisfy the waits below.
  size_t before = log_->lines().size();
  const size_t settingsPosts = posts("/settings").size();
  ASSERT_TRUE(tapSave(*appTopScreen()));
  ASSERT_TRUE(runUntil([&] { return settingsWrites(before) > 0; }, 300)) << "a watch transfer";
  // The result is ignored on purpose: a missing post is reported by the ASSERT_GT further down,
  // with its own message.
  runUntil([&] { return posts("/settings").size() > settingsPosts; }, 60);
  // The wait above ends at the first setting write; these 30 seconds let the remaining writes and
  // posts finish before the slots are read.
  runUntil([] { return false; }, 30);

  const auto sent = posts("/settings");
  ASSERT_GT(sent.size(), settingsPosts) << "the user reminders' upload";
  const std::string body = platform::Json::serialize(platform::Value(sent.back())).value_or("");
  EXPECT_NE(body.find("\"enabled\":true"), std::string::npos) << body;
  for (const std::string& id : pending())
    EXPECT_FALSE(id.starts_with("bpNotificationKey_R_") && id.ends_with("_2_8_5"))
        << id << ": the watch reminds of it";
  // The watch's slots: the medication first (daily), then the measurement reminder on Monday,
  // Wednesday and Friday; the other slots hold no day.
  EXPECT_EQ(slot(1), (std::vector<int>{9, 0, 127, 2}));
  // The mask 42 is 2+8+32, three separate days of the seven. Hour and minute come from the 08:05
  // entry; the 20:00 entry is off and takes no slot.
  EXPECT_EQ(slot(2), (std::vector<int>{8, 5, 42, 1}));
  for (size_t n = 3; n <= sim::kWatchReminderSlots; ++n)
    EXPECT_EQ(slot(n)[2], 0) << "slot " << n;

  // From the watch's settings: every row off.
  auto watchList = openWatchReminders();
  ASSERT_TRUE(watchList);
  auto& table = *watchList->watchRemindersTableView;
  for (int section = 0; section < 2; ++section)
    for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
      // A table view hands out cells only for rows on screen, so each row is scrolled into view
      // before its cell is asked for.
      table.scrollToRow({section, row}, platform::ui::TableViewScrollPosition::middle, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::WatchReminderTableViewCell>(
          table.cellForRow({section, row}));
      ASSERT_TRUE(cell);
      // Rows that are already off are left alone, so no needless change is reported for them.
      if (cell->enableSwitch->isOn()) {
        // The transfer's pop-up lies over the list: the switch as its change reaches the row.
        cell->enableSwitch->setOn(false);
        cell->enableSwitchStatusChanged();
      }
      app().settle();
    }
  // Asks the view model rather than the switches, which proves that each change went past the
  // cell.
  EXPECT_EQ(watchList->viewModel.enabledReminderCount(), 0);
  // A fresh baseline: without it the first transfer's writes would end the next wait at once.
  before = log_->lines().size();
  const size_t reminderPosts = posts("/v2/sync/reminder").size();
  ASSERT_TRUE(tapSave(*appTopScreen()));
  ASSERT_TRUE(runUntil([&] { return settingsWrites(before) > 0; }, 300)) << "a watch transfer";
  runUntil([&] { return posts("/v2/sync/reminder").size() > reminderPosts; }, 60);
  runUntil([] { return false; }, 30);
  const auto uploads = posts("/v2/sync/reminder");
  ASSERT_GT(uploads.size(), reminderPosts) << "the switch reaches the cloud";
  const std::string upload =
      platform::Json::serialize(platform::Value(uploads.back())).value_or("");
  EXPECT_NE(upload.find("\"id\":\"R\""), std::string::npos) << upload;
  // This body is searched for the number 1, whereas the "/settings" body above carries true. No
  // reminder in the whole upload may still be on.
  EXPECT_EQ(upload.find("\"enabled\":1"), std::string::npos) << upload;
  // Starts at slot 1, unlike the earlier loop: slots 1 and 2 held the masks 127 and 42 and must
  // now be 0. Only the mask is compared, so an old hour or minute may remain.
  for (size_t n = 1; n <= sim::kWatchReminderSlots; ++n)
    EXPECT_EQ(slot(n)[2], 0) << "slot " << n << " holds no day once all are off";
}

}  // namespace
}  // namespace apptest::watchremindersroad
