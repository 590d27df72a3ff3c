// The linked-apps screen in the app as `vantaline` starts it (the composition root, the app
// delegate and its window, the web-service stand-in on loopback, the in-memory health store and
// the virtual clock; no app service installed here), reached as the user reaches it: the profile
// tab, its app and watch settings option, the health row's button. Linking with the permission
// sheet, the list of the region's data types with each type's sharing state, unlinking (the
// store's deliveries off, the export's watches stopped, a new reading no longer written), a
// refusal, the error state with its pop-up, the import of the pressure readings of the apps the
// user ticks, and right-to-left. Pictures are drawn to build/app/gallery/LinkedApps-*.png.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/AppAndWatchSettingsViewController.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "health/AppTrackingCells.h"
#include "health/AppleHealthDataTypeCells.h"
#include "health/HealthAppManager.h"
#include "health/LinkedAppsViewController.h"
#include "health/VitalHealthAppManagers.h"
#include "platform/dispatch/OperationQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/CustomSelectionAlertView.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::linkedappsroad {
namespace {

using platform::health::AuthorizationStatus;
using platform::health::HealthStore;
using T = platform::health::SampleTypeIdentifier;
using vantaline::HealthAppManager;
using vantaline::LinkedAppsViewController;
using vantaline::localized;

constexpr const char* kUser = "linked.apps@example.org";

class LinkedAppsRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    HealthAppManager::shared().invalidateObservers();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in US user, the app started on the dashboard.
  void launch() {
    signInAtStandIn(*standIn_, kUser, "Road#Pass-11");
    markUserSignedIn(kUser);
    markTutorialsSeen();
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "deviceSelectionSkipStatus");
    defaults->setBool(true, "isFirstTimeLoginSetupDone");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string(country));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kUser);
    profile.setCountry(country);
    profile.setLocale(language);
    profile.setIsSynced(true);
    storeRecord(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
  }

  static std::shared_ptr<platform::ui::NavigationController> stack() {
    auto delegate = vantaline::AppDelegate::current();
    auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
        delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr);
    return tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                      tabs->selectedViewController())
                : nullptr;
  }
  template <class Screen>
  static std::shared_ptr<Screen> top() {
    auto navigation = stack();
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController())
                      : nullptr;
  }

  // The profile tab, its app and watch settings option (its first rows checked when asked), then
  // the health row's button.
  std::shared_ptr<LinkedAppsViewController> openFromProfile(bool checkSettingsTop = false) {
    if (!tapProfileOption(app(), "AppAndWatchSettingsViewController"))
      return nullptr;
    settleRunLoop(app(), 0.5);
    auto settings = top<vantaline::AppAndWatchSettingsViewController>();
    EXPECT_TRUE(settings) << "the app and watch settings";
    if (!settings)
      return nullptr;
    // The screen as it opens, before the scroll to the last row: that row cannot reach the top,
    // so the scroll would stop mid-row and clip the first row under the heading. Drawn as
    // AppSettings-Phone shows it.
    if (checkSettingsTop) {
      auto table = settings->settingsTableview;
      for (const auto& shown : table->visibleCells())
        EXPECT_GE(shown->frame().origin.y, table->contentOffset().y - 0.5)
            << "a row cut at the table's top";
      EXPECT_TRUE(platform::ui::snapshotImage());
    }
    const platform::ui::IndexPath linkedApps(
        vantaline::AppAndWatchSettingsViewController::linkedApps, 0);
    settings->settingsTableview->scrollToRow(linkedApps, platform::ui::TableViewScrollPosition::top,
                                             false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::AppHealthTrackingTableCell>(
        settings->settingsTableview->cellForRow(linkedApps));
    EXPECT_TRUE(cell && cell->appleHealthButton) << "the linked apps row";
    if (!cell || !cell->appleHealthButton)
      return nullptr;
    EXPECT_EQ(cell->appleHealthButton->currentTitle(), localized("apple_health_button_title"));
    EXPECT_FALSE(cell->appleHealthView->isHidden()) << "the health entry on a phone";
    EXPECT_TRUE(app().tap(cell->appleHealthButton));
    settleRunLoop(app(), 0.5);
    return top<LinkedAppsViewController>();
  }

  bool tapLink(LinkedAppsViewController& screen) {
    const bool tapped = static_cast<bool>(app().tap(screen.linkHealthAppButton));
    settleRunLoop(app(), 1);
    return tapped;
  }

  // The rows the list shows: each section's header, then its rows as "name: status".
  static std::vector<std::string> shownList(LinkedAppsViewController& screen) {
    std::vector<std::string> lines;
    auto& table = *screen.appleHealthDataTypesTableView;
    for (int section = 0; section < table.numberOfSections(); ++section) {
      auto header = std::dynamic_pointer_cast<vantaline::AppleHealthDataHeaderTableCell>(
          screen.viewForHeaderInSection(table, section));
      lines.push_back("# " + (header ? header->lblHeader->text() : std::string("-")));
      for (int row = 0; row < table.numberOfRowsInSection(section); ++row) {
        auto cell = std::dynamic_pointer_cast<vantaline::AppleHealthDataTypesTableCell>(
            screen.cellForRowAt(table, {section, row}));
        lines.push_back(cell ? cell->lblName->text() + ": " + cell->statusLabel->text() : "-");
      }
    }
    return lines;
  }
  static std::string linkTitle(const LinkedAppsViewController& screen) {
    return screen.linkHealthAppButton->titleForState(platform::ui::ControlState::normal)
        .value_or("");
  }

  void picture(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto delegate = vantaline::AppDelegate::current();
    ASSERT_TRUE(delegate && delegate->window());
    EXPECT_TRUE(platform::ui::snapshot(folder / ("LinkedApps-" + name)));
  }

  // A blood-pressure reading measured `minutesAgo` before now, as a transfer stores it.
  static void storePressure(int minutesAgo, int64_t systolic) {
    vantaline::BloodPressure reading;
    const auto at = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970 * 1000) -
                    int64_t{minutesAgo} * 60000;
    reading.setStartDate(at);
    reading.setMeasurementLocalDate(at);
    reading.setSystolic(systolic);
    reading.setDiastolic(80);
    reading.setPulse(66);
    reading.setSequenceNumber(minutesAgo);
    storeRecord(reading);
  }
  // The systolic values of the pressure correlations in the store.
  std::vector<double> systolicInStore() {
    std::atomic<bool> done{false};
    std::vector<double> values;
    HealthStore::create()->samples(
        T::bloodPressureCorrelation, platform::Date(0), platform::Date::now(),
        [&](std::vector<platform::health::QuantitySample> found, std::optional<platform::Error>) {
          for (const auto& correlation : found)
            for (const auto& member : correlation.objects)
              if (member.type == T::bloodPressureSystolic)
                values.push_back(member.value);
          done = true;
        });
    EXPECT_TRUE(
        platform::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(10)));
    return values;
  }

  std::string language = "en-US";
  std::string country = "US";
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

TEST_F(LinkedAppsRoadTest, LinkingListsTheRegionsTypesAndUnlinkingEndsTheExport) {
  // The user allows everything but the body-mass index and body fat in the permission sheet.
  std::map<T, AuthorizationStatus> answer;
  for (auto type : platform::health::allTypes())
    answer[type] = AuthorizationStatus::sharingAuthorized;
  answer[T::bodyMassIndex] = AuthorizationStatus::sharingDenied;
  answer[T::bodyFatPercentage] = AuthorizationStatus::sharingDenied;
  HealthStore::setAuthorizationAnswer(answer);
  launch();
  auto screen = openFromProfile(true);
  ASSERT_TRUE(screen) << "the health row opens the linked apps";
  EXPECT_EQ(screen->navigationItem().title, localized("app_setting_share_data"));

  // Unlinked: no data types, the link button.
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_unlinked"));
  EXPECT_EQ(linkTitle(*screen), "  " + localized("def_link") + "  ");
  EXPECT_EQ(screen->appleHealthDataTypesTableView->numberOfSections(), 0);
  EXPECT_TRUE(screen->syncDataView->isHidden());
  picture("Unlinked.png");

  // Linking: the permission sheet grants, the region's sections with each type's state.
  ASSERT_TRUE(tapLink(*screen));
  EXPECT_TRUE(HealthAppManager::isAuthorised());
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_linked"));
  EXPECT_EQ(linkTitle(*screen), "  " + localized("def_unlink") + "  ");
  const std::string on = "ON", off = "OFF";
  const std::vector<std::string> linkedList{
      "# " + localized("def_blood_pressure"),
      localized("def_systolic") + ": " + on,
      localized("def_diastolic") + ": " + on,
      localized("def_heart_rate") + ": " + on,
      "# " + localized("def_activity"),
      localized("apple_health_data_type_steps") + ": " + on,
      localized("apple_health_data_type_distance") + ": " + on,
      localized("apple_health_data_type_active_energy") + ": " + on,
      "# " + localized("def_weight"),
      localized("def_weight") + ": " + on,
      localized("def_bmi") + ": " + off,
      localized("def_body_fat") + ": " + off,
  };
  std::vector<std::string> shown = shownList(*screen);
  ASSERT_GE(shown.size(), linkedList.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + linkedList.size()), linkedList);
  // A refused type's badge is red, an allowed one blue.
  auto table = screen->appleHealthDataTypesTableView;
  auto allowed = std::dynamic_pointer_cast<vantaline::AppleHealthDataTypesTableCell>(
      screen->cellForRowAt(*table, {2, 0}));
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->statusView->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  auto refused = std::dynamic_pointer_cast<vantaline::AppleHealthDataTypesTableCell>(
      screen->cellForRowAt(*table, {2, 1}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->statusView->backgroundColor(), vantaline::colorFromHexString("#FF2600", 1));
  picture("Linked.png");

  // While linked, a new reading goes to the store.
  storePressure(5, 131);
  settleRunLoop(app(), 5);
  EXPECT_EQ(systolicInStore(), std::vector<double>{131});

  // Unlinking: deliveries off, the export's watches stopped, nothing more written.
  ASSERT_TRUE(vantaline::BPHealthAppManager::shared().isObserving());
  ASSERT_TRUE(tapLink(*screen));
  EXPECT_FALSE(HealthAppManager::isAuthorised());
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_unlinked"));
  EXPECT_EQ(screen->appleHealthDataTypesTableView->numberOfSections(), 0);
  EXPECT_TRUE(HealthStore::backgroundDeliveryTypes().empty());
  EXPECT_FALSE(vantaline::BPHealthAppManager::shared().isObserving());
  storePressure(2, 142);
  settleRunLoop(app(), 5);
  EXPECT_EQ(systolicInStore(), std::vector<double>{131}) << "no reading written once unlinked";
}

TEST_F(LinkedAppsRoadTest, ARefusalLeavesTheAppUnlinkedAndAStoreErrorOpensTheSettingsPopUp) {
  launch();
  auto screen = openFromProfile();
  ASSERT_TRUE(screen);

  // No health data on the system: the sheet answers that nothing was granted.
  HealthStore::setHealthDataAvailable(false);
  ASSERT_TRUE(tapLink(*screen));
  EXPECT_FALSE(HealthAppManager::isAuthorised()) << "a refusal does not link";
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_unlinked"));
  EXPECT_EQ(screen->appleHealthDataTypesTableView->numberOfSections(), 0);
  // Drawn as LinkedApps-Unlinked shows the unlinked screen: a refusal shows no message of its own.
  EXPECT_TRUE(platform::ui::snapshotImage());

  // The store answers with an error: kept, the error state, still unlinked.
  HealthStore::setHealthDataAvailable(true);
  HealthStore::setAuthorizationErrorCode(int64_t{5});
  ASSERT_TRUE(tapLink(*screen));
  EXPECT_FALSE(HealthAppManager::isAuthorised());
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_error"));
  EXPECT_EQ(linkTitle(*screen), "  " + localized("def_link") + "  ");
  picture("Error.png");

  // With errors kept the button opens the settings pop-up and leaves the link as it is.
  platform::ui::Application::shared().setOpenableSchemes({"health"});
  ASSERT_TRUE(tapLink(*screen));
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->tag(), LinkedAppsViewController::healthSettingsAlertTag);
  EXPECT_EQ(alert->titleMessageLabel->text(), localized("apple_health_settings_update_title"));
  const auto message = alertMessage().value_or("");
  EXPECT_NE(message.find("Tandry"), std::string::npos) << message;
  EXPECT_EQ(message.find("{AppName}"), std::string::npos) << message;
  EXPECT_FALSE(HealthAppManager::isAuthorised());
  picture("ErrorAlert.png");

  // Its positive button opens the Health app and forgets the errors; back in the foreground the
  // screen shows the link state again.
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_open"), 1));
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back(),
            HealthAppManager::healthAppURL());
  EXPECT_FALSE(HealthAppManager::storedErrors().has_value());
  platform::NotificationCenter::defaultCenter().post(
      {platform::ui::Application::willEnterForegroundNotification, platform::Value(),
       platform::Value()});
  app().settle();
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_unlinked"));
}

TEST_F(LinkedAppsRoadTest, ClearingTheErrorsShowsTheLinkStateTheButtonActsOn) {
  launch();
  auto screen = openFromProfile();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(tapLink(*screen));
  ASSERT_TRUE(HealthAppManager::isAuthorised());

  // A pressure reading the store refuses to take: the failure is kept, the screen shows it.
  HealthStore::setFailure(HealthStore::Operation::save, T::bloodPressureSystolic,
                          platform::health::healthError(4, "Refused."));
  storePressure(5, 128);
  settleRunLoop(app(), 5);
  ASSERT_TRUE(HealthAppManager::storedErrors().has_value());
  platform::NotificationCenter::defaultCenter().post(
      {platform::ui::Application::willEnterForegroundNotification, platform::Value(),
       platform::Value()});
  app().settle();
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_error"));
  EXPECT_EQ(linkTitle(*screen), "  " + localized("def_link") + "  ");

  // No Health app to open: the pop-up offers OK, which forgets the errors. The screen, still in
  // front, shows the linked state, and its button unlinks as its title says.
  ASSERT_TRUE(tapLink(*screen));
  ASSERT_TRUE(shownAlert());
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_ok"), 1));
  EXPECT_FALSE(HealthAppManager::storedErrors().has_value());
  EXPECT_TRUE(HealthAppManager::isAuthorised());
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_linked"));
  EXPECT_EQ(linkTitle(*screen), "  " + localized("def_unlink") + "  ");
  EXPECT_GT(screen->appleHealthDataTypesTableView->numberOfSections(), 0);
  HealthStore::setFailure(HealthStore::Operation::save, T::bloodPressureSystolic, std::nullopt);
}

// A pressure correlation another app wrote to the store, `minutesAgo` before now.
platform::health::QuantitySample otherAppsPressure(const platform::health::Source& source,
                                                   int minutesAgo,
                                                   double systolic) {
  const auto at = platform::Date(platform::Date::now().timeIntervalSince1970 - minutesAgo * 60.0);
  auto member = [&](T type, double value) {
    platform::health::QuantitySample sample;
    sample.type = type;
    sample.value = value;
    sample.unit = platform::health::Unit::millimeterOfMercury;
    sample.startDate = sample.endDate = at;
    sample.source = source;
    return sample;
  };
  auto correlation = member(T::bloodPressureCorrelation, 0);
  correlation.objects = {member(T::bloodPressureSystolic, systolic),
                         member(T::bloodPressureDiastolic, 79)};
  return correlation;
}

TEST_F(LinkedAppsRoadTest, TheSyncAreaImportsThePressureOfTheAppsTheUserTicksOnly) {
  // Readings of two offered apps of the catalogue and of its disabled one.
  const platform::health::Source diary{"Pressure Diary", "com.example.pressurediary"};
  const platform::health::Source journal{"Heart Journal", "org.example.heartjournal"};
  const platform::health::Source disabled{"Cuff Connect", "net.example.cuffconnect"};
  for (auto type : platform::health::allTypes())
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  platform::UserDefaults::standard()->setBool(true, "authorised");
  HealthStore::addSample(otherAppsPressure(diary, 90, 128));
  HealthStore::addSample(otherAppsPressure(diary, 60, 133));
  HealthStore::addSample(otherAppsPressure(journal, 30, 141));
  HealthStore::addSample(otherAppsPressure(disabled, 20, 150));
  launch();
  auto screen = openFromProfile();
  ASSERT_TRUE(screen);
  int starts = 0, ends = 0;
  auto& center = platform::NotificationCenter::defaultCenter();
  auto started = center.addObserver(vantaline::notificationname::healthAppDataTransferStartAction(),
                                    [&](const auto&) { ++starts; });
  auto ended = center.addObserver(vantaline::notificationname::healthAppDataTransferEndAction(),
                                  [&](const auto&) { ++ends; });

  // The sync area is never shown, so its button's action is sent as the button would send it.
  EXPECT_TRUE(screen->syncDataView->isHidden());
  screen->syncDataAction();
  app().settle();
  auto confirmation = shownAlert();
  ASSERT_TRUE(confirmation) << "the confirmation before the import";
  EXPECT_EQ(alertMessage(), localized("apple_health_before_sync_message"));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_accept_label"), 1));

  // The apps that wrote pressure readings, the disabled one not offered; the first one ticked.
  auto selection = std::dynamic_pointer_cast<vantaline::CustomSelectionAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(selection) << "the choice of apps";
  auto rowName = [&](int row) {
    auto cell = std::dynamic_pointer_cast<vantaline::SelectionAlertTableViewCell>(
        selection->optionsTableView->cellForRow({0, row}));
    return cell ? cell->sourceNameLabel->text() : std::string("-");
  };
  ASSERT_EQ(selection->optionsTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(rowName(0), "Pressure Diary");
  EXPECT_EQ(rowName(1), "Heart Journal");
  auto first = std::dynamic_pointer_cast<vantaline::SelectionAlertTableViewCell>(
      selection->optionsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(first && app().tap(first->checkBoxView));
  ASSERT_TRUE(app().tap(selection->proceedButton));
  settleRunLoop(app(), 5);

  // Only the ticked app's readings are stored, as the store's own (never written back), and this
  // cloud user's are uploaded together; the transfer was announced and has ended.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  const auto stored =
      (*database)->objects<vantaline::BloodPressure>().sorted("startDate", true).toVector();
  std::vector<int64_t> systolic;
  for (const auto& reading : stored) {
    systolic.push_back(reading.systolic());
    EXPECT_TRUE(reading.isHealthAppSynced());
    EXPECT_GT(reading.syncTimestamp(), 0) << "uploaded";
  }
  EXPECT_EQ(systolic, (std::vector<int64_t>{128, 133}));
  std::vector<std::string> uploads;
  for (const auto& entry : standIn_->journal())
    if (entry.method == "POST" && entry.path == "/sync-all-readings")
      uploads.push_back(entry.body);
  ASSERT_EQ(uploads.size(), 1u);
  for (const char* value : {"\"systolic\":\"128\"", "\"systolic\":\"133\""})
    EXPECT_NE(uploads[0].find(value), std::string::npos) << uploads[0];
  EXPECT_EQ(uploads[0].find("\"systolic\":\"141\""), std::string::npos) << uploads[0];
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(HealthAppManager::shared().isSyncing);
  EXPECT_TRUE(screen->syncDataButton->isEnabled()) << "the spin stops with the import";
  center.removeObserver(started);
  center.removeObserver(ended);
}

TEST_F(LinkedAppsRoadTest, RightToLeftShiftsTheLinkTitleAndMirrorsTheLinkArea) {
  language = "ar";
  country = "AE";
  platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  // A user who linked the app and allowed it every kind of reading.
  for (auto type : platform::health::allTypes())
    HealthStore::setAuthorizationStatus(type, AuthorizationStatus::sharingAuthorized);
  platform::UserDefaults::standard()->setBool(true, "authorised");
  launch();
  auto screen = openFromProfile();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->linkHealthAppButton->titleEdgeInsets, (platform::ui::EdgeInsets{0, 0, 0, -10}));
  // The allowed kinds read as on, in blue, as they do in English.
  auto allowed = std::dynamic_pointer_cast<vantaline::AppleHealthDataTypesTableCell>(
      screen->cellForRowAt(*screen->appleHealthDataTypesTableView, {0, 0}));
  ASSERT_TRUE(allowed);
  EXPECT_EQ(allowed->statusView->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  EXPECT_EQ(screen->healthAppStatusLabel->text(), localized("def_status_linked"));
  // The icon stands at the right edge, the link button at the left.
  app().settle();
  const auto icon = screen->healthAppImageView->convertRectTo(screen->healthAppImageView->bounds(),
                                                              screen->view().get());
  const auto button = screen->linkHealthAppButton->convertRectTo(
      screen->linkHealthAppButton->bounds(), screen->view().get());
  EXPECT_GT(icon.origin.x, button.origin.x);
  picture("Linked-ar.png");
}

}  // namespace
}  // namespace apptest::linkedappsroad
