// The watch settings through the whole app as `vantaline` starts it: the composition root, the
// web-service stand-in on loopback, the virtual clock and the simulated radio with a watch-type
// monitor (a link device with the KV-592 memory image and its settings block), paired for user 1
// as the pairing screens pair it. The screen is opened from the watch's card on the my-devices
// screen; its save reaches the watch (settings block and notification table) and the cloud. No
// app service is installed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/ConnectedDeviceCollectionViewCell.h"
#include "devices/mydevices/ConnectedDeviceViewController.h"
#include "devices/mydevices/WatchSettingsViewController.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettingsManager.h"
#include "settings/AppSettingsTableCell.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"

namespace apptest::watchsettingsroad {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::AppSettingsTableCell;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::localized;
using vantaline::ScanData;
using vantaline::WatchSettingsViewController;

// The one account key: the sign-in, the stored profile and the lookups of the watch settings all
// use it, so the record a test finds belongs to the user the app was started for.
constexpr const char* kEmail = "watch.settings@example.org";

// Collects the outcome of a pairing for pairWatch, which polls the two optionals from its run-loop
// wait. Scan results and link changes are ignored, since only the end of the pairing matters here.
class DevicePairing : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  // A failure without error details still has to set the optional, or the wait in pairWatch would
  // run to its time limit; it is kept as "nil".
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const Dictionary& info) override { success = info; }
  // Both optionals are empty while the pairing runs, and whichever is set first ends the wait.
  std::optional<std::string> failure;
  std::optional<Dictionary> success;
};

// One entry of the watch's notification table, read back from its values.
struct TableEntry {
  std::string identifier;
  int category = 0;
  bool enabled = false;
};

// Carries the state the tests share. A test calls addWatch, launchSignedIn and pairWatch in this
// order: the pairing needs the watch on the radio and the device models that the launch loads.
// After that, effects are measured as differences: a test notes the length of the log and the
// number of profile uploads, acts, lets the run loop go on, and counts what came after the mark.
class WatchSettingsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    // Transfers are recognised by their log lines, so the level is lowered to Verbose before the
    // sink is added; a higher minimum could drop lines that the counts depend on.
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
  // Returns whether the condition came true within the time, and settles the screens in either
  // case. With a condition that is never true it just lets that much time pass, which the tests
  // use to let work run out or to show that nothing more happens.
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  // The order matters: the account, the country and the profile are in place before
  // launchApplication, so the app starts with a signed-in user. The record classes are registered
  // before the database opens, and the profile can only be stored once it is open.
  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-11");
    markUserSignedIn(kEmail);
    // A country whose region offers the time, distance and date format rows.
    vantaline::RegionSettingsManager::shared().saveCountrySelection("DE");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("DE");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setHeightUnit("cms");
    profile.setWeightUnit("kg");
    profile.setHeight("180.0");
    profile.setWeight("80.0");
    profile.setDateOfBirth("19800502");
    profile.setGender("male");
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    // pairWatch asks this manager for the watch's model by name, so the lists are filled here, the
    // complete one before the configured one is loaded.
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // The watch keeps other settings than the user's: the pairing writes them.
  void addWatch() {
    sim::Watch image;
    image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
    image.timeFormat = 1;
    image.user = sim::WatchUser{};
    image.settings = sim::WatchUserSettings{1, 0, 0, 0, 20, 9};
    // Fills watch_, which pairWatch and settingIndex dereference without a check; a test therefore
    // calls addWatch before either of them.
    watch_ = addPairingWatch(*radio_, image);
  }

  // Pairs the watch for user 1 as the pairing screens do and stores its record.
  void pairWatch() {
    // The model is looked up by the name the watch advertises, in lower case; the stored record
    // gets its name through the same conversion further down.
    auto model = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
        ConnectedDevice::lowercasedLocalName(watch_->advertiser.localName()));
    ASSERT_TRUE(model);
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<DevicePairing>();
    manager->pairDelegateZKM = screen;
    // Marks the log before the scan starts. The pairing itself writes settings to the watch, and
    // that write must count even if it is logged before the success is noticed.
    const size_t before = log_->lines().size();
    manager->startScan(model);
    // Success and failure both end the wait, so a failed pairing is reported with its own text by
    // the next assertion instead of as a timeout.
    ASSERT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    ASSERT_FALSE(screen->failure) << *screen->failure;
    auto scanData = screen->success->get("scanData").objectAs<ScanData>();
    ASSERT_TRUE(scanData);
    // The success info lacks the name and the identifier under the keys the record reads, so both
    // are added from the scan data to a copy.
    Dictionary record = *screen->success;
    record.set("deviceLocalName", scanData->localName);
    record.set("uuid", scanData->bdAdress);
    ConnectedDevice paired;
    paired.update(record);
    // Set after update, which has just taken the name as it was scanned; in the reverse order the
    // lower-case name would be overwritten.
    paired.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(scanData->localName));
    paired.setUserNumberInDevice(1);
    paired.setAutoSync(1);
    paired.setIsActive(1);
    paired.setApp("TDM");
    paired.setName("Sample watch");
    storeRecord(paired);
    // Waits for the settings write of the pairing, then 30 seconds more for whatever follows it,
    // before the advertisement is changed.
    ASSERT_TRUE(runUntil([&] { return settingsWrites(before) > 0; }, 300));
    runUntil([] { return false; }, 30);
    // With the pairing over, the watch's advertisement drops its flags; apply hands the changed
    // advertisement to the simulated device.
    watch_->advertiser.setFlags({});
    watch_->advertiser.apply(*watch_->device);
    // As the end of the pairing screens: the registered devices' automatic transfers restart.
    vantaline::ConnectedDeviceManager::shared().startAutoDataTransfer();
    // Lets the transfers started by the restart run out, so that they fall before the marks a test
    // sets and are not counted as the effect of its own actions.
    runUntil([] { return false; }, 60);
  }

  // A watch transfer ends with the watch's answer to its notification table.
  size_t tablesWritten(size_t from) const {
    return logLinesWith(*log_, "Received onSetNotificationSetting Callback with success", from);
  }
  size_t settingsWrites(size_t from) const {
    return logLinesWith(*log_, "Connectivity: Received onSetDeviceSetting Callback", from);
  }

  // Reads the settings block as it is now. The result does not follow later writes, so a test
  // calls this again after a save.
  platform::Data settingIndex() const { return settingIndexOf(*watch_); }

  std::vector<sim::WebServiceStandIn::JournalEntry> profilePosts() const {
    std::vector<sim::WebServiceStandIn::JournalEntry> out;
    for (const auto& entry : standIn_->journal())
      if (entry.path == "/user" && entry.method == "POST")
        out.push_back(entry);
    return out;
  }

  // Profile → My devices → the watch's card → its settings.
  std::shared_ptr<WatchSettingsViewController> openWatchSettings() {
    auto devices = platform::ui::Storyboard::named("Profile")
                       ->instantiate<vantaline::ConnectedDeviceViewController>(
                           "ConnectedDeviceViewController");
    auto navigation = appNavigation();
    // ASSERT macros cannot be used in a function that returns a value, so a failure is recorded
    // here and a null screen is returned; the tests assert on that result.
    EXPECT_TRUE(devices && navigation);
    if (!devices || !navigation)
      return nullptr;
    navigation->pushViewController(devices, false);
    app().settle();
    // The tests pair a single device, so its card is the first item. The cast gives null if there
    // is no such cell or if it is of another class.
    auto card = std::dynamic_pointer_cast<vantaline::ConnectedDeviceCollectionViewCell>(
        devices->devicesCollectionView->cellForItem({0, 0}));
    EXPECT_TRUE(card) << "the paired watch's card";
    if (!card)
      return nullptr;
    card->settingsButton->tapped();
    app().settle();
    return std::dynamic_pointer_cast<WatchSettingsViewController>(appTopScreen());
  }

  // Finds a row by its shown title, not by a fixed position, because the region's flags decide
  // which format rows exist. Gives null if no title matches. Callers look the row up again after a
  // reload, since a cell may then serve another row.
  static std::shared_ptr<AppSettingsTableCell> row(WatchSettingsViewController& screen,
                                                   const std::string& titleKey) {
    const auto& items = screen.viewModel->appTrackingItems();
    for (size_t r = 0; r < items.size(); ++r)
      if (items[r].title == vantaline::replacingAppNamePlaceholder(localized(titleKey)))
        return std::dynamic_pointer_cast<AppSettingsTableCell>(
            screen.watchSettingsTableView->cellForRow({0, static_cast<int>(r)}));
    return nullptr;
  }
  // Taps the row's option (1 the first, 2 the second) and lets the reload run.
  void choose(WatchSettingsViewController& screen, const std::string& titleKey, int option) {
    auto cell = row(screen, titleKey);
    ASSERT_TRUE(cell) << titleKey;
    // Guards the indexing below: option 2 becomes buttons[1], which exists only if the control has
    // two segments.
    ASSERT_EQ(cell->notificationSegmentControl->buttons.size(), 2u) << titleKey;
    cell->notificationSegmentControl->buttons[static_cast<size_t>(option - 1)]->tapped();
    runUntil([] { return false; }, 1);
  }
  // The Save button the bar shows (the bar makes its buttons from the screen's items).
  static std::shared_ptr<platform::ui::Button> shownSave() {
    // Gives null if there is no navigation or the bar has no right button, so callers can tell a
    // missing button from a disabled one.
    auto navigation = appNavigation();
    if (!navigation || navigation->navigationBar()->rightButtons().empty())
      return nullptr;
    return navigation->navigationBar()->rightButtons().front();
  }
  // Save exists twice, as the screen's item and as the button the bar made from it. Both must
  // agree, and the result is true only if both are enabled, so a change that reaches just the item
  // is noticed.
  static bool saveEnabled(WatchSettingsViewController& screen) {
    auto save = screen.navigationItem().rightBarButtonItem();
    auto shown = shownSave();
    EXPECT_TRUE(save && shown) << "a Save button on the bar";
    if (!save || !shown)
      return false;
    EXPECT_EQ(shown->isEnabled(), save->isEnabled) << "the bar shows the item's state";
    return save->isEnabled && shown->isEnabled();
  }
  // Puts the picture in a folder beside the fixtures and creates that folder when needed:
  // "Changed" becomes gallery/WatchSettings-Changed.png.
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("WatchSettings-" + name + ".png");
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  // Empty until addWatch is called, because the image is chosen there and not in SetUp.
  std::optional<SimulatedLinkDevice> watch_;
};

// Goes through three stages on one screen: the first opening, which stores and sends the defaults;
// changes that are taken back, during which nothing is saved; and four changes that are saved. The
// last stage is then checked in the local record, in the watch's memory, in its notification table
// and in the uploaded profile.
TEST_F(WatchSettingsRoadTest, ASaveReachesThePairedWatchAndTheCloud) {
  addWatch();
  launchSignedIn();
  pairWatch();
  using at = sim::WatchSettingsOffsets;
  EXPECT_FALSE(vantaline::UserWatchSettings::find(kEmail)) << "no watch settings yet";

  // Opened without a record, the screen stores the rows' defaults and sends them to the watch.
  size_t before = log_->lines().size();
  // Taken before the screen opens, because the opening itself causes an upload.
  size_t postsBefore = profilePosts().size();
  auto screen = openWatchSettings();
  ASSERT_TRUE(screen);
  auto stored = vantaline::UserWatchSettings::find(kEmail);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->notificationValues().size(), 6u) << "the six switch rows";
  // The answer to the notification table ends a transfer, so once it is logged the settings write
  // of that transfer has been logged too and can be counted.
  ASSERT_TRUE(runUntil([&] { return tablesWritten(before) > 0; }, 300)) << "a watch transfer";
  EXPECT_EQ(settingsWrites(before), 1u) << "one watch transfer";
  EXPECT_EQ(watch_->device->notificationTable().size(), 10u) << "the rows' table on the watch";
  // Leaves time for the profile upload, and for any surplus one, which the exact count below would
  // then show.
  runUntil([] { return false; }, 60);
  {
    const platform::Data index = settingIndex();
    // The watch was set up with settings other than the user's, so these values show that the
    // transfer wrote the new record to it. The offsets index single bytes of the block.
    EXPECT_EQ(index[at::sleepStart], 21) << "the record's period";
    EXPECT_EQ(index[at::sleepStop], 7);
    EXPECT_EQ(index[at::distanceUnit], 1);
    EXPECT_EQ(index[at::autoSleep], 1);
    EXPECT_EQ(index[at::notifications], 1);
  }
  // Exactly one more, not at least one: opening the screen must not upload the profile repeatedly.
  EXPECT_EQ(profilePosts().size(), postsBefore + 1);
  EXPECT_EQ(screen->navigationItem().title, localized("watch_settings_title"));
  // The rows by the region's flags.
  const auto display = vantaline::RegionAppDisplaySettingsConfiguration::selected();
  // Built in the order of the rows, as the comparison covers order as well as content: six switch
  // rows, then the format rows the region allows, then three fixed rows. With all three flags set
  // this makes 6 + 3 + 3 = 12 titles.
  std::vector<std::string> expected = {
      "All Notifications",         "watch_setting_call_label",
      "watch_setting_gmail_label", "watch_setting_mail_label",
      "watch_setting_sms_label",   "watch_setting_app_name_notification"};
  for (const auto& [key, shown] :
       {std::pair{"Time format", display->watchSettingsTimeFormatEnabled},
        {"Distance", display->watchSettingsDistanceFormatEnabled},
        {"Date format", display->watchSettingsDateFormatEnabled}})
    if (shown)
      expected.push_back(key);
  for (const char* key : {"watch_settings_reminders_label", "watch_settings_auto_sleep_label",
                          "watch_settings_events_label"})
    expected.push_back(key);
  std::vector<std::string> titles;
  for (const auto& item : screen->viewModel->appTrackingItems())
    titles.push_back(item.title);
  std::vector<std::string> expectedTitles;
  for (const auto& key : expected)
    expectedTitles.push_back(vantaline::replacingAppNamePlaceholder(localized(key)));
  EXPECT_EQ(titles, expectedTitles);
  // The choices below use all three format rows. Under a region that hides one they would fail for
  // want of a row, so the test stops here with the reason.
  ASSERT_TRUE(display->watchSettingsTimeFormatEnabled &&
              display->watchSettingsDistanceFormatEnabled &&
              display->watchSettingsDateFormatEnabled)
      << "the road needs the region's three format rows";

  // A control whose tag is no row changes nothing.
  for (int tag : {-1, static_cast<int>(titles.size())}) {
    vantaline::CustomSegmentedControl stray;
    stray.setTag(tag);
    stray.selectedSegmentIndex = 2;
    screen->notificationSegmentControlChanged(stray);
  }
  // Save only while a row differs from the record.
  EXPECT_FALSE(saveEnabled(*screen));
  // Off and on again brings the row back to the stored value. Save must be disabled again, so it
  // depends on comparing values and not on whether a row was ever touched.
  choose(*screen, "watch_setting_gmail_label", 2);
  EXPECT_TRUE(saveEnabled(*screen));
  choose(*screen, "watch_setting_gmail_label", 1);
  EXPECT_FALSE(saveEnabled(*screen)) << "undone";

  // All notifications off disables the five app rows after the reload.
  choose(*screen, "All Notifications", 2);
  // Checks the first and the last of the five app rows. Each is looked up after the reload, so the
  // state seen is the one the table has just given the cell.
  for (const char* key : {"watch_setting_call_label", "watch_setting_app_name_notification"}) {
    auto cell = row(*screen, key);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->notificationSegmentControl->isEnabled()) << key;
    EXPECT_EQ(cell->notificationSegmentControl->alpha(), 0.5) << key;
  }
  // Switching all notifications on again enables the app rows and keeps their own choices: in the
  // table checked after the save, only Gmail is off.
  choose(*screen, "All Notifications", 1);
  EXPECT_TRUE(row(*screen, "watch_setting_call_label")->notificationSegmentControl->isEnabled());

  choose(*screen, "Time format", 2);
  choose(*screen, "Date format", 2);
  choose(*screen, "Distance", 2);
  choose(*screen, "watch_setting_gmail_label", 2);
  EXPECT_TRUE(saveEnabled(*screen));
  // After the reloads every row shows its own choice, in its own size: the table hands the cells
  // round, and none keeps the dates or the small type of the date row it showed before.
  {
    // All three cells are fetched after the last reload and compared side by side; an option text
    // or type size left over from the date row would make the first two differ.
    auto all = row(*screen, "All Notifications");
    auto calls = row(*screen, "watch_setting_call_label");
    auto dates = row(*screen, "Date format");
    ASSERT_TRUE(all && calls && dates);
    EXPECT_EQ(all->notificationSegmentControl->options(),
              calls->notificationSegmentControl->options());
    EXPECT_EQ(all->notificationSegmentControl->font.pointSize(),
              calls->notificationSegmentControl->font.pointSize());
    EXPECT_EQ(dates->notificationSegmentControl->options(), "MM/DD|DD/MM");
    EXPECT_LT(dates->notificationSegmentControl->font.pointSize(),
              calls->notificationSegmentControl->font.pointSize());
  }
  EXPECT_TRUE(platform::ui::snapshot(gallery("Changed")));

  // Both marks are renewed right before the tap. The opening has already caused a transfer and an
  // upload, and those must not count for the save.
  before = log_->lines().size();
  postsBefore = profilePosts().size();
  // Taps the button on the bar and not the screen's item, so the way from the bar to the save is
  // covered too.
  shownSave()->tapped();
  ASSERT_TRUE(runUntil([&] { return tablesWritten(before) > 0; }, 300)) << "a watch transfer";
  EXPECT_EQ(settingsWrites(before), 1u) << "one watch transfer";
  // The test still holds the old screen, so its address cannot be reused and a different pointer
  // really means a different screen.
  EXPECT_NE(appTopScreen(), screen) << "Save closes the screen";

  auto saved = vantaline::UserWatchSettings::find(kEmail);
  ASSERT_TRUE(saved);
  // The option number is not the stored value: option 2 gives true for the time format and 1 for
  // the date format, but 0 for the distance, which was 1 on the watch after the opening.
  EXPECT_TRUE(saved->is24Hour());
  EXPECT_EQ(saved->dateFormat(), 1);
  EXPECT_EQ(saved->distanceUnit(), 0);
  const platform::Data index = settingIndex();
  EXPECT_EQ(index[at::timeFormat], 0) << "\"2000\" \"0\": 24 hours";
  EXPECT_EQ(index[at::dateFormat], 1) << "\"2001\" \"1\"";
  EXPECT_EQ(index[at::distanceUnit], 0) << "\"2004\" \"0\"";
  // The notification table the watch keeps: the five app rows, Gmail off in category 2.
  std::vector<TableEntry> table;
  // The device's table also has entries without an identifier: it had ten entries after the
  // opening, while only five rows name an app. The empty ones are skipped before counting.
  for (const auto& entry : watch_->device->notificationTable())
    if (!entry.identifier.empty())
      table.push_back({entry.identifier, entry.category, entry.enabled});
  ASSERT_EQ(table.size(), 5u) << "the five app rows reach the watch";
  for (const auto& entry : table) {
    // Six switch values are stored but only five entries go to the watch; the setting for all
    // notifications must not appear among them as if it were an app.
    EXPECT_NE(entry.identifier, "deviceNotifications");
    // One comparison covers both cases: for Gmail the right side is false, so the entry must be
    // off, and for the other four it is true.
    EXPECT_EQ(entry.enabled, entry.identifier != "com.google.Gmail") << entry.identifier;
  }
  auto gmail = std::find_if(table.begin(), table.end(),
                            [](const TableEntry& e) { return e.identifier == "com.google.Gmail"; });
  // Must hold before the iterator is used on the next line; an end iterator may not be
  // dereferenced.
  ASSERT_NE(gmail, table.end());
  EXPECT_EQ(gmail->category, 2);

  const auto posts = profilePosts();
  // The exact count also guarantees that the list is not empty, which the call to back() below
  // requires.
  ASSERT_EQ(posts.size(), postsBefore + 1) << "one profile upload";
  auto body = platform::Json::parse(posts.back().body);
  ASSERT_TRUE(body && body->isDictionary());
  const Value section = (*body)["watchSettings"];
  // The upload mixes types: the time format is sent as the integer 1, but the date format and the
  // distance as the strings "1" and "0". The comparison includes the type, so a number in place of
  // a string fails.
  EXPECT_EQ(section["is24Hour"], Value(int64_t{1}));
  EXPECT_EQ(section["dateFormat"], Value("1"));
  EXPECT_EQ(section["distanceUnit"], Value("0"));
}

// The watch keeps its link between transfers; unpairing it from its card ends the link for good.
TEST_F(WatchSettingsRoadTest, UnpairingTheWatchEndsItsKeptLink) {
  addWatch();
  launchSignedIn();
  pairWatch();
  // The first opening of the watch's settings sends them to the watch.
  const size_t before = log_->lines().size();
  ASSERT_TRUE(openWatchSettings());
  ASSERT_TRUE(runUntil([&] { return tablesWritten(before) > 0; }, 300)) << "a watch transfer";
  // Gives the app a minute of idle time after the transfer, so the next line tests a link that is
  // kept and not one that is merely still busy.
  runUntil([] { return false; }, 60);
  ASSERT_TRUE(watch_->device->isConnected()) << "the link is kept between transfers";

  appNavigation()->popViewController(false);
  app().settle();
  auto devices =
      std::dynamic_pointer_cast<vantaline::ConnectedDeviceViewController>(appTopScreen());
  ASSERT_TRUE(devices) << "back on My devices";
  auto card = std::dynamic_pointer_cast<vantaline::ConnectedDeviceCollectionViewCell>(
      devices->devicesCollectionView->cellForItem({0, 0}));
  ASSERT_TRUE(card) << "the paired watch's card";
  // The tap only opens a question; the unpairing goes ahead once the pop-up is answered with yes.
  card->unPairButton->tapped();
  app().settle();
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_yes")));
  ASSERT_TRUE(runUntil([&] { return !watch_->device->isConnected(); }, 60))
      << "the unpaired watch's link ends";
  // Automatic transfers were started at the end of the pairing, so five more minutes pass to show
  // that none of them connects to the unpaired watch again.
  runUntil([] { return false; }, 300);
  EXPECT_FALSE(watch_->device->isConnected()) << "and is not taken up again";
  EXPECT_FALSE(vantaline::UserProfileManager::hasPairedDevice("592", false));
}

// The watch's settings changed in sequences in which a later choice undoes or overrides an
// earlier one: Save is enabled exactly while a row differs from the stored record.
TEST_F(WatchSettingsRoadTest, SaveFollowsWhatTheRowsShowAfterEverySequence) {
  addWatch();
  launchSignedIn();
  pairWatch();
  auto screen = openWatchSettings();
  ASSERT_TRUE(screen);
  runUntil([] { return false; }, 60);
  struct Choice {
    const char* row;
    int option;
  };
  struct Case {
    const char* name;
    std::vector<Choice> choices;
    // The expected state of Save after the last choice of the case, measured against the stored
    // record and not against the start of the case.
    bool changed;
  };
  // The second case leaves the date format at option 2, so Save is enabled; the third sets it back
  // to 1 and takes back its own distance change, so Save is disabled. In the fourth, switching all
  // notifications off and on does not restore the call row, which stays off until the fifth.
  const std::vector<Case> cases{
      {"all notifications off, then on again",
       {{"All Notifications", 2}, {"All Notifications", 1}},
       false},
      {"the time format changed and changed back, the date format changed",
       {{"Time format", 2}, {"Time format", 1}, {"Date format", 2}},
       true},
      {"the date format changed back, the distance changed and changed back",
       {{"Date format", 1}, {"Distance", 2}, {"Distance", 1}},
       false},
      {"a call row off, all notifications off and on again",
       {{"watch_setting_call_label", 2}, {"All Notifications", 2}, {"All Notifications", 1}},
       true},
      {"the call row on again", {{"watch_setting_call_label", 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Choice& choice : c.choices)
      choose(*screen, choice.row, choice.option);
    EXPECT_EQ(saveEnabled(*screen), c.changed);
  }
}

}  // namespace
}  // namespace apptest::watchsettingsroad
