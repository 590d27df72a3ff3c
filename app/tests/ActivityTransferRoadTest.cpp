// A week of watch activity through the whole app as `vantaline` starts it: the composition root,
// the web-service stand-in on loopback, the virtual clock in Tokyo and the simulated radio with a
// watch-type monitor (a link device with the KV-592 memory image holding seven days). The watch
// is paired for user 1 as the pairing screens pair it and the dashboard's automatic transfer
// brings its week; the days are stored with
// their measures and hourly series, the sync posts them to "/v2/sync/activity" and marks them, a
// day the cloud changed replaces the stored one unless that one waits for upload, and the
// dashboard's daily overview shows today's steps (drawn to build/app/gallery/ActivityOverview.png).
// For a user linked with the health store, the signed-in start imports the health store's days
// (another app's) and the watch's transfer is written to the health store slice by slice. The
// region's activity tile (extended or compact) shows the transferred day against the goal.
// No app service is installed here.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "base/ZKMUUIDs.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/DisabledView.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/DataManager.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "health/ActivityHealthAppManager.h"
#include "health/AppleHealthActivity.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "reports/DailyReportManager.h"
#include "reports/ShareReportOptionsViewController.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/VitalDataManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"
#include "ui/ProgressViews.h"
#include "ui/SmallControls.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityDashboardExtendedView.h"
#include "vitals/activity/ActivityDashboardView.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/activity/ActivityHistoryGraphs.h"
#include "vitals/activity/HistoryActivityExtendedViewController.h"
#include "vitals/activity/HistoryActivityViewController.h"

namespace apptest::activitytransferroadtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Activity;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;

constexpr const char* kEmail = "walker@example.org";
constexpr uint16_t kWatchModel = 0x0250;  // group 0, included 592
const platform::Data kWatchSerialPrefix{0x4b, 0x56, 0x35, 0x39, 0x32, 0x00, 0x00,
                                        0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
// 2026-12-10 12:00 in Tokyo.
constexpr double kNowSeconds = 1'796'871'600.0;

class WatchPairing : public vantaline::ZKMConnectivityManagerPairDelegate {
 public:
  void onScanResult(const std::optional<std::vector<std::shared_ptr<ScanData>>>&) override {}
  void onConnectionStateChange(int64_t) override {}
  void onPairingFailure(std::shared_ptr<velmo::ErrorInfo> error) override {
    failure = error ? error->toString() : "nil";
  }
  void onPairingSuccess(const Dictionary& info) override { success = info; }
  std::optional<std::string> failure;
  std::optional<Dictionary> success;
};

class TransferDriver : public vantaline::ConnectivityManagerTransferDelegate {
 public:
  void onTransferSuccess() override { results.push_back("success"); }
  void onTransferFailureWithError(const platform::Error& error) override {
    results.push_back("failure " + std::to_string(error.code()));
  }
  void onTransferFailureForZKMWithError(std::shared_ptr<velmo::ErrorInfo> error) override {
    results.push_back("library " + (error ? error->toString() : std::string("nil")));
  }
  std::vector<std::string> results;
};

class ActivityTransferRoadTest : public ::testing::Test {
 protected:
  void SetUp() override { startOn("phone"); }
  // A fresh phone or tablet (an AppHarness device profile) with the stand-in and the radio.
  void startOn(const std::string& deviceProfile) {
    if (log_)
      platform::Log::removeSink(log_);
    standIn_.reset();
    harness_.reset();
    harness_.emplace(deviceProfile);
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kNowSeconds));
    vantaline::DailyReportManager::shared().saveDailyReportDate();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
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
    platform::TimeZone::setDefault(std::nullopt);
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    app().settle();
    return reached;
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kEmail, "Walk#Pass-11");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection("US");
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    profile.setHeightUnit("cms");
    profile.setStrideUnit("cms");
    profile.setWeightUnit("kg");
    profile.setHeight("170.0");
    profile.setWeight("70.0");
    profile.setStride("77.0");
    profile.setDateOfBirth("19800502");
    profile.setGender("female");
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }

  // The watch as it comes out of the box: its clock set, nothing measured yet.
  void addWatch() {
    watch_ = addLinkDevice(*radio_, "Watch", 0, kWatchModel, "W2",
                           sim::ProprietaryCommands::watchMonitorLayout(), kWatchSerialPrefix,
                           [this](const platform::Data& productIndex) {
                             productIndex_ = productIndex;
                             return sim::buildWatch(watchImage());
                           });
  }
  sim::Watch watchImage() const {
    sim::Watch image;
    image.productIndex = productIndex_;
    image.clock = sim::Clock{2026, 12, 10, 12, 0, 0};
    image.user = sim::WatchUser{};
    return image;
  }
  // After the pairing the watch counted a week of days up to today (watch clock, Tokyo): day i
  // of the week walks 1000 x (i + 1) steps in its first two hours and 500 in the next two.
  void walkWithTheWatch(int extraToday = 0) {
    sim::Watch image = watchImage();
    for (int i = 0; i < 7; ++i) {
      sim::ActivityDay day;
      day.date = sim::Clock{2026, 12, 4 + i, 0, 0, 0};
      day.steps[0] = 1000 * (i + 1) + (i == 6 ? extraToday : 0);
      day.steps[1] = 500;
      day.calories = 40 * (i + 1) + 20;  // about 1 kcal for every 25 steps of the day
      image.activity.push_back(day);
    }
    image.activityUnsent = 7;
    const sim::MemoryImage built = sim::buildWatch(image);
    for (const auto& [offset, bytes] :
         watch_->commands->placements(built.settingIndex, built.records))
      watch_->device->writeMemory(offset, bytes);
  }

  ConnectedDevice pairWatch() {
    auto model = vantaline::ConnectedDeviceManager::shared().pairDeviceModel(
        ConnectedDevice::lowercasedLocalName(watch_->advertiser.localName()));
    EXPECT_TRUE(model);
    if (!model)
      return ConnectedDevice();
    auto manager = ConnectivityManager::create();
    auto screen = std::make_shared<WatchPairing>();
    manager->pairDelegateZKM = screen;
    manager->startScan(model);
    EXPECT_TRUE(runUntil([&] { return screen->success || screen->failure; }, 300));
    EXPECT_FALSE(screen->failure) << screen->failure.value_or("");
    if (!screen->success)
      return ConnectedDevice();
    auto scanData = screen->success->get("scanData").objectAs<ScanData>();
    EXPECT_TRUE(scanData);
    Dictionary record = *screen->success;
    record.set("deviceLocalName", scanData->localName);
    record.set("uuid", scanData->bdAdress);
    ConnectedDevice paired;
    paired.update(record);
    paired.setDeviceLocalName(ConnectedDevice::lowercasedLocalName(scanData->localName));
    paired.setUserNumberInDevice(1);
    paired.setAutoSync(1);
    paired.setIsActive(1);
    paired.setApp("TDM");
    paired.setName("Sample watch");
    storeRecord(paired);
    EXPECT_TRUE(runUntil(
        [&] { return log_->contains("Connectivity: Received onSetDeviceSetting Callback"); }, 300));
    runUntil([] { return false; }, 30);
    watch_->advertiser.setFlags({});
    watch_->advertiser.apply(*watch_->device);
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    (*database)->refresh();
    auto stored = ConnectedDevice::device(paired.deviceLocalName(), true, **database);
    EXPECT_TRUE(stored);
    return stored ? ConnectedDevice(stored->detachedCopy()) : paired;
  }

  static std::vector<Activity> days() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return {};
    (*database)->refresh();
    std::vector<Activity> out;
    for (const auto& day : (*database)->objects<Activity>().sorted("startDate", true).toVector())
      out.emplace_back(day.detachedCopy());
    return out;
  }

  size_t activityPosts() const {
    size_t count = 0;
    for (const auto& sent : standIn_->journal())
      count += sent.path == "/v2/sync/activity" && sent.method == "POST";
    return count;
  }

  void transfer(const ConnectedDevice& device) {
    auto manager = ConnectivityManager::create();
    auto driver = std::make_shared<TransferDriver>();
    manager->transferDelegate = driver;
    manager->startManualTransfer(device);
    ASSERT_TRUE(runUntil([&] { return !driver->results.empty(); }, 600));
    EXPECT_EQ(driver->results.front(), "success");
    runUntil([] { return false; }, 60);
  }

  // The watch paired, a week walked and the dashboard's automatic transfer run until it stored
  // the seven days.
  ConnectedDevice walkAWeekThroughTheDashboard() {
    addWatch();
    launchSignedIn();
    const ConnectedDevice device = pairWatch();
    EXPECT_FALSE(device.deviceLocalName().empty());
    walkWithTheWatch();
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 5);
    EXPECT_TRUE(runUntil([] { return days().size() == 7; }, 900))
        << "the automatic transfer stored " << days().size() << " days";
    runUntil([] { return false; }, 60);
    return device;
  }

  // The region's dashboard form of the activity tile ("EXTENDED" or "STANDARD").
  static void useActivityType(const std::string& type) {
    const auto folder = shippedResourcesWithRegion("activity-road", [&](Dictionary& region) {
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      display.set("DASHBOARD_FEATURE", Value(Dictionary{{"ACTIVITY", Value(type)}}));
      region.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }

  // A finger on the dashboard's activity tile: the dashboard, showing the tile's view.
  std::shared_ptr<vantaline::DashboardViewController> selectActivityTile() {
    auto dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::activityTile);
    if (!dashboard)
      return nullptr;
    EXPECT_TRUE(dashboard->disabledView()->isHidden()) << "no placeholder over the tile";
    EXPECT_FALSE(dashboard->activityDashboardView->isHidden());
    return dashboard;
  }

  // The extended tile's "see your trend", then the week and the all filter of the history it
  // opens (the bar starts on all while the model starts on the week).
  std::shared_ptr<vantaline::HistoryActivityExtendedViewController> seeYourTrend(
      vantaline::ActivityDashboardExtendedView& tile) {
    EXPECT_FALSE(tile.seeYourTrendButton->isHidden());
    auto& scroll = *tile.scrollView;
    scroll.setContentOffset(
        {0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())}, false);
    app().settle();
    if (!app().tap(tile.seeYourTrendButton))
      return nullptr;
    settleRunLoop(app(), 5);
    auto history = std::dynamic_pointer_cast<vantaline::HistoryActivityExtendedViewController>(
        appNavigation()->topViewController());
    if (!history)
      return nullptr;
    for (const auto& filter : {history->customDateSelectionView->weeklyButton,
                               history->customDateSelectionView->allButton}) {
      EXPECT_TRUE(app().tap(filter));
      settleRunLoop(app(), 2);
    }
    return history;
  }

  // The History tab's activity tile, tapped as a user taps them: the compact history.
  std::shared_ptr<vantaline::HistoryActivityViewController> openCompactHistory() {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the signed-in start ends on the main tab bar";
    if (!tabs)
      return nullptr;
    std::optional<size_t> historyTab;
    for (size_t i = 0; i < tabs->viewControllers().size(); ++i)
      if (tabs->viewControllers()[i]->tabBarItem().title ==
          vantaline::localized("menu_history_title"))
        historyTab = i;
    EXPECT_TRUE(historyTab);
    if (!historyTab)
      return nullptr;
    // A finger on the History item of the drawn bar.
    const auto& bar = tabs->tabBarView();
    const size_t shown = std::min(tabs->viewControllers().size(),
                                  platform::ui::TabBarController::maximumVisibleTabs);
    const double width = bar->bounds().size.width / static_cast<double>(shown);
    EXPECT_TRUE(app().tapAt(bar, {width * (static_cast<double>(*historyTab) + 0.5), 20}));
    settleRunLoop(app(), 2);
    EXPECT_EQ(tabs->selectedIndex(), *historyTab);
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->viewControllers()[*historyTab]);
    auto history = stack ? std::dynamic_pointer_cast<vantaline::HistoryViewController>(
                               stack->topViewController())
                         : nullptr;
    EXPECT_TRUE(history);
    if (!history)
      return nullptr;
    const auto& options = history->historyOptions;
    auto activity = std::find_if(options.begin(), options.end(), [](const Dictionary& option) {
      return option.get("key") == Value("activity");
    });
    EXPECT_NE(activity, options.end()) << "the tab offers the activity history";
    if (activity == options.end())
      return nullptr;
    auto tile = history->historyCollectionView->cellForItem(
        {0, static_cast<int>(activity - options.begin())});
    if (!tile || !app().tap(tile))
      return nullptr;
    settleRunLoop(app(), 2);
    return std::dynamic_pointer_cast<vantaline::HistoryActivityViewController>(
        stack->topViewController());
  }

  // The EXTENDED region's tile and its "see your trend": the extended history.
  std::shared_ptr<vantaline::HistoryActivityExtendedViewController> extendedHistoryFromTheTile() {
    auto dashboard = selectActivityTile();
    auto tile = dashboard ? std::dynamic_pointer_cast<vantaline::ActivityDashboardExtendedView>(
                                dashboard->activityDashboardView->activityView)
                          : nullptr;
    EXPECT_TRUE(tile) << "the extended form of the tile";
    return tile ? seeYourTrend(*tile) : nullptr;
  }

  static void gallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / (name + ".png")));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> watch_;
  platform::Data productIndex_;
};

TEST_F(ActivityTransferRoadTest, AWatchWeekIsStoredUploadedOnceAndShownOnTheDashboard) {
  // The dashboard's automatic transfer finds the paired watch and brings its week.
  const ConnectedDevice device = walkAWeekThroughTheDashboard();
  ASSERT_FALSE(device.deviceLocalName().empty());

  auto stored = days();
  ASSERT_EQ(stored.size(), 7u) << "the watch's week";
  // 4 December 00:00 in Tokyo.
  const int64_t firstDay = 1'796'310'000'000;
  for (size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(i);
    const Activity& day = stored[i];
    EXPECT_EQ(day.startDate(), firstDay + static_cast<int64_t>(i) * 86'400'000);
    // Every measure is linked; those the watch sends are keyed by the day.
    ASSERT_TRUE(day.steps() && day.calories() && day.distance() && day.normalSteps() &&
                day.joggingSteps() && day.fastSteps() && day.aerobicSteps());
    EXPECT_EQ(day.steps()->startDate(), day.startDate());
    EXPECT_EQ(day.calories()->startDate(), day.startDate());
    EXPECT_EQ(day.calories()->measurement(), 40.0 * static_cast<double>(i + 1) + 20);
    // The day's steps and their two-hourly series, slot by slot from midnight.
    const double firstHours = 1000.0 * static_cast<double>(i + 1);
    EXPECT_EQ(day.stepsCount(), std::optional<double>(firstHours + 500.0));
    EXPECT_EQ(day.steps()->measurement(), firstHours + 500.0);
    const auto series = day.steps()->dividedData();
    ASSERT_EQ(series.size(), 12u);
    for (size_t k = 0; k < series.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(series[k].startDate(), day.startDate() + static_cast<int64_t>(k) * 7'200'000);
      EXPECT_EQ(series[k].period(), 120);
      EXPECT_EQ(series[k].measurement(), k == 0 ? firstHours : k == 1 ? 500.0 : 0.0);
    }
    EXPECT_EQ(day.steps()->deviceLocalName(), device.deviceLocalName());
    EXPECT_EQ(day.userNumberInDevice(), 1);
    EXPECT_EQ(day.deviceLocalName(), device.deviceLocalName());
    EXPECT_FALSE(day.deviceSerialID().empty());
  }
  const auto todaysSteps = stored.back().stepsCount();
  ASSERT_EQ(todaysSteps, std::optional<double>(7500.0));

  // The transfer's end has the dashboard post the days and mark them.
  ASSERT_TRUE(runUntil([&] { return activityPosts() > 0; }, 120)) << "the days were posted";
  std::string body;
  for (const auto& sent : standIn_->journal())
    if (sent.path == "/v2/sync/activity" && sent.method == "POST")
      body += sent.body;
  for (size_t i = 0; i < stored.size(); ++i)
    EXPECT_NE(body.find("\"measurementDateFrom\":" + std::to_string(stored[i].startDate())),
              std::string::npos)
        << i;
  EXPECT_NE(body.find("\"jogSteps\""), std::string::npos);
  ASSERT_TRUE(runUntil(
      [] {
        for (const auto& day : days())
          if (day.syncTimestamp() == 0)
            return false;
        return true;
      },
      60))
      << "the accepted days are marked";
  EXPECT_EQ(standIn_->records(kEmail, "/v2/sync/activity").size(), 7u);
  EXPECT_TRUE(vantaline::ActivityDataManager::shared().activitiesForUpload(-1, false).empty())
      << "again: nothing new to send";
  EXPECT_FALSE(vantaline::ActivityDataManager::shared().hasUnsyncedActivities());

  // The cloud's copy of yesterday replaces the stored day; a day changed here and waiting for
  // upload keeps its local values.
  const int64_t yesterday = stored[5].startDate();
  const int64_t today = stored[6].startDate();
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] {
    auto waiting = (*database)->object<Activity>(Value(today));
    ASSERT_TRUE(waiting);
    waiting->setUpdatedTimestamp(waiting->syncTimestamp() + 1000);
    waiting->setSyncTimestamp(0);
  }));
  auto cloudDay = [](int64_t start, double steps) {
    return Dictionary{
        {"measurementDateFrom", Value(start)},
        {"timeZone", Value("32400")},
        {"steps", Value(Dictionary{{"startTime", Value(start)}, {"total", Value(steps)}})}};
  };
  standIn_->storeRecords(kEmail, "/v2/sync/activity",
                         {cloudDay(yesterday, 4321), cloudDay(today, 1)});
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);
  EXPECT_TRUE(runUntil([&] { return days().at(5).stepsCount() == 4321.0; }, 300))
      << "the cloud's change came down";
  stored = days();
  ASSERT_EQ(stored.size(), 7u);
  EXPECT_EQ(stored[6].stepsCount(), todaysSteps) << "the waiting day is kept";

  // The dashboard's daily overview shows today's steps.
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->topViewController());
  ASSERT_TRUE(dashboard && dashboard->dashBoardTilesView);
  std::shared_ptr<platform::ui::View> overviewTile;
  for (const auto& tile : dashboard->dashBoardTilesView->tiles)
    if (tile->tag() == 99 || tile->tag() == 100)
      overviewTile = tile;
  ASSERT_TRUE(overviewTile);
  ASSERT_TRUE(app().tap(overviewTile));
  settleRunLoop(app(), 5);
  ASSERT_TRUE(dashboard->overView);
  auto snapshot =
      std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard->overView->overviewView);
  ASSERT_TRUE(snapshot && snapshot->tableViewSnapshot);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "ActivityOverview.png"));
  // The user has no step goal: the card asks for one and claims no steps left to one.
  EXPECT_TRUE(app().isShowingText(vantaline::localized("dashboard_goal_label")));
  EXPECT_FALSE(app().isShowingText("0 " + vantaline::localized("activity_snapshot_steps_away")));
  EXPECT_FALSE(log_->contains("image not found")) << "every card shows its picture";
  snapshot->dashboardActivityViewModel.reloadData();
  EXPECT_EQ(snapshot->dashboardActivityViewModel.stepsCount, todaysSteps);
  EXPECT_EQ(snapshot->dashboardActivityViewModel.calories, 300.0) << "today's calories";
  EXPECT_EQ(snapshot->dashboardActivityViewModel.distance, std::nullopt)
      << "the watch reports no distance";
}

// The region decides the activity tile: an EXTENDED region's dashboard shows the extended form
// with the watch's day (no placeholder) and its trend link asks for the extended history; a
// STANDARD region's shows the ring at the day's share of the goal, and its edit-goal button
// opens the goals screen.
TEST_F(ActivityTransferRoadTest, TheRegionsActivityTileShowsTheWatchsDay) {
  useActivityType("EXTENDED");
  ASSERT_FALSE(walkAWeekThroughTheDashboard().deviceLocalName().empty());
  ASSERT_EQ(days().size(), 7u);
  vantaline::UserGoals goals;
  goals.setEmailAddress(kEmail);
  goals.setSteps(10000);
  storeRecord(goals);
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(kEmail);
  watch.setDistanceUnit(0);
  storeRecord(watch);

  // EXTENDED: the three figures of today (7,500 steps, 300 kcal) and the bar at 75 %.
  {
    auto dashboard = selectActivityTile();
    ASSERT_TRUE(dashboard);
    auto extended = std::dynamic_pointer_cast<vantaline::ActivityDashboardExtendedView>(
        dashboard->activityDashboardView->activityView);
    ASSERT_TRUE(extended) << "the extended form";
    EXPECT_EQ(extended->stepsInSWCLabel->text(), "7,500");
    EXPECT_EQ(extended->caloriesInSWCLabel->text(), "300");
    EXPECT_NEAR(extended->progressView->progress(), 0.75, 1e-4);
    EXPECT_EQ(extended->progressView->headerLabel->text(), "Goal: 10,000 steps");
    // The watch counts steps but reports no distance: the figure is a dash, not 0 km walked.
    EXPECT_EQ(extended->milesInSWCLabel->text(), "--");
    gallery("ActivityDashboardTile-Extended");
    auto history = seeYourTrend(*extended);
    ASSERT_TRUE(history) << "see your trend opens the extended history";
    auto bars = history->historyActivityExtendedGraphView->activityGraphView->barData();
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->dataSetCount(), 1u);
    EXPECT_EQ(bars->dataSet(0)->entryCount(), 7u) << "the watch's week in seven bars";
  }

  // STANDARD: a new dashboard of the region's form; the ring at 75 %.
  useActivityType("STANDARD");
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 5);
  {
    auto dashboard = selectActivityTile();
    ASSERT_TRUE(dashboard);
    auto compact = std::dynamic_pointer_cast<vantaline::ActivityDashboardView>(
        dashboard->activityDashboardView->activityView);
    ASSERT_TRUE(compact) << "the compact form";
    runUntil([] { return false; }, 5);
    EXPECT_EQ(compact->goalLabel->text(), "75%");
    EXPECT_DOUBLE_EQ(compact->activityGraph->value(), 75);
    EXPECT_EQ(compact->stepsInSWCLabel->text(), "7,500");
    EXPECT_EQ(compact->milesInSWCLabel->text(), "--") << "no distance from the watch";
    // The distance figure has its own picture, of the size of the calories' beside it.
    const auto distanceIcon = compact->activityReadingIcon->image();
    const auto caloriesIcon = compact->activityCaloriesIcon->image();
    ASSERT_TRUE(distanceIcon && caloriesIcon);
    EXPECT_EQ(distanceIcon->size().width, caloriesIcon->size().width);
    EXPECT_EQ(distanceIcon->size().height, caloriesIcon->size().height);
    // The form does not scroll: on the phone its last row, the calories and the distance with
    // their headings, stands whole above the tab bar.
    auto* tabs = dashboard->tabBarController();
    ASSERT_TRUE(tabs);
    const auto window = tabs->view()->convertRectTo(tabs->view()->bounds(), nullptr);
    const double barTop = window.maxY() - tabs->tabBarRoom();
    for (const auto& label :
         {compact->caloriesInSWCLabel, compact->milesInSWCLabel, compact->milesHeadingInSWCLabel}) {
      SCOPED_TRACE(label->text());
      EXPECT_LE(label->convertRectTo(label->bounds(), nullptr).maxY(), barTop);
    }
    for (const auto& view : compact->subviews()) {
      auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
      if (label && label->text() == vantaline::localized("overview_calories_burned")) {
        EXPECT_LE(label->convertRectTo(label->bounds(), nullptr).maxY(), barTop)
            << "the calories' heading";
      }
    }
    gallery("ActivityDashboardTile-Compact");
    ASSERT_TRUE(app().tap(compact->goalButton));
    settleRunLoop(app(), 5);
    ASSERT_TRUE(dashboard->navigationController());
    auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        dashboard->navigationController()->presentedViewController());
    ASSERT_TRUE(presented) << "the goals screen";
    EXPECT_EQ(presented->viewControllers().front()->className(), "GoalsViewController");
  }
}

// The watch's week in the histories of the started app: the user taps the History tab and its
// activity tile, and the compact history lists this week's days; the extended history (the
// dashboard tile's "see your trend") with its all filter draws the week's seven bars.
TEST_F(ActivityTransferRoadTest, TheWatchWeekShowsInTheActivityHistories) {
  addWatch();
  launchSignedIn();
  for (const char* step :
       {"TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EDIT_GOAL",
        "TUTORIAL_OVERLAY_CHART", "TUTORIAL_OVERLAY_LIST_BUTTON"})
    platform::UserDefaults::standard()->setBool(true, step);
  const ConnectedDevice device = pairWatch();
  ASSERT_FALSE(device.deviceLocalName().empty());
  walkWithTheWatch();
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 5);
  ASSERT_TRUE(runUntil([] { return days().size() == 7; }, 900));
  runUntil([] { return false; }, 60);

  auto compact = openCompactHistory();
  ASSERT_TRUE(compact) << "the US region's tile opens the compact history";
  // Thursday 10 December: this week holds the watch's days from its first day on.
  const auto& week = compact->dataModel->readingsDataSource;
  ASSERT_GE(week.size(), 4u);
  EXPECT_LE(week.size(), 5u);
  EXPECT_EQ(week.front()->steps(), std::optional<double>(7500.0)) << "today first";
  auto& table = *compact->readingsTableView;
  EXPECT_EQ(compact->numberOfSections(table), 1 + static_cast<int>(week.size()));
  EXPECT_EQ(compact->dataModel->barChartDataEntries->dataSetCount(), 2u) << "the goal chart";
  gallery("ActivityHistory");

  auto extended = platform::ui::Storyboard::named("ActivityHistory")
                      ->instantiate<vantaline::HistoryActivityExtendedViewController>(
                          "HistoryActivityExtendedViewController");
  ASSERT_TRUE(extended);
  compact->navigationController()->pushViewController(extended, false);
  settleRunLoop(app(), 2);
  // The bar starts on its all filter while this region's model starts on the week: the user
  // picks the week, then all.
  for (const auto& filter : {extended->customDateSelectionView->weeklyButton,
                             extended->customDateSelectionView->allButton}) {
    ASSERT_TRUE(app().tap(filter));
    settleRunLoop(app(), 2);
  }
  EXPECT_EQ(extended->viewModel->readingType, vantaline::ReadingFetchType::all);
  auto bars = extended->historyActivityExtendedGraphView->activityGraphView->barData();
  ASSERT_TRUE(bars);
  ASSERT_EQ(bars->dataSetCount(), 1u);
  EXPECT_EQ(bars->dataSet(0)->entryCount(), 7u) << "the week's seven bars";
}

// A cloud user's Share on the extended history (the EXTENDED region's "see your trend") opens the
// report options for the period shown, for the activity report.
TEST_F(ActivityTransferRoadTest, ACloudUsersShareOfTheExtendedHistoryOpensTheReportOptions) {
  useActivityType("EXTENDED");
  ASSERT_FALSE(walkAWeekThroughTheDashboard().deviceLocalName().empty());
  ASSERT_TRUE(vantaline::UserProfileManager::isCloudFeatureEnabled()) << "a cloud user";
  auto history = extendedHistoryFromTheTile();
  ASSERT_TRUE(history);
  ASSERT_TRUE(app().tap(history->customDateSelectionView->weeklyButton));
  settleRunLoop(app(), 2);
  ASSERT_TRUE(history->viewModel->readingStartDate && history->viewModel->readingEndDate);
  ASSERT_TRUE(tapAppBarButton(app(), vantaline::localized("def_menu_share")));
  settleRunLoop(app(), 2);
  auto options =
      std::dynamic_pointer_cast<vantaline::ShareReportOptionsViewController>(appTopScreen());
  ASSERT_TRUE(options) << "the report options, not the share report";
  EXPECT_EQ(options->viewType, vantaline::ShareType::Activity);
  EXPECT_EQ(options->startDate, history->viewModel->readingStartDate);
  EXPECT_EQ(options->endDate, history->viewModel->readingEndDate);
}

// On a tablet both activity histories of the started app lay the watch's week out on the wide
// screen: the compact one from the History tab (the shipped region's), the extended one from an
// EXTENDED region's tile.
TEST_F(ActivityTransferRoadTest, OnATabletBothActivityHistoriesShowTheWeek) {
  startOn("tablet");
  for (const char* step :
       {"TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_DATE_SLIDER", "TUTORIAL_OVERLAY_EDIT_GOAL",
        "TUTORIAL_OVERLAY_CHART", "TUTORIAL_OVERLAY_LIST_BUTTON"})
    platform::UserDefaults::standard()->setBool(true, step);
  ASSERT_FALSE(walkAWeekThroughTheDashboard().deviceLocalName().empty());
  vantaline::UserGoals goals;
  goals.setEmailAddress(kEmail);
  goals.setSteps(10000);
  storeRecord(goals);

  // The compact history: this week's text, its four days as bars under the goal line, and the
  // days' rows a sixth of the width in from each side (the graph spans the screen), their titles
  // in line with the rows' texts.
  auto compact = openCompactHistory();
  ASSERT_TRUE(compact);
  gallery("ActivityHistory-Tablet");
  EXPECT_TRUE(app().isShowingText("Dec 06 - Dec 12, 2026"));
  const auto* window = app().window().get();
  {
    // The pencil stands beside the goal link's title, a few points before it.
    const auto& pencil = compact->editGoalIconButton->imageView();
    const auto& title = compact->editGoalButton->titleLabel();
    ASSERT_TRUE(pencil && title && !title->text().empty());
    const double gap = title->convertRectTo(title->bounds(), window).minX() -
                       pencil->convertRectTo(pencil->bounds(), window).maxX();
    EXPECT_GE(gap, 2) << "the pencil on its title";
    EXPECT_LE(gap, 10) << "the pencil far from its title";
  }
  auto dayHeader = labelShowing(compact->readingsTableView, "Dec 10, 2026");
  ASSERT_TRUE(dayHeader) << "today's row";
  const double width = app().window()->bounds().width();
  EXPECT_NEAR(dayHeader->convertRectTo(dayHeader->bounds(), window).origin.x,
              vantaline::HistoryBaseViewController::graphSideMargin(), 1);
  for (const char* shown : {"7,500", "75%", "4,500", "45%"})
    EXPECT_TRUE(app().isShowingText(shown)) << shown;
  auto goalChart = compact->dataModel->barChartDataEntries;
  ASSERT_TRUE(goalChart && goalChart->dataSetCount() == 2u);
  EXPECT_EQ(goalChart->dataSet(0)->entryCount(), 5u) << "Sunday 6 to Thursday 10 December";
  const auto graph =
      compact->activityGraphView->convertRectTo(compact->activityGraphView->bounds(), window);
  EXPECT_GT(graph.width(), 0.9 * width);

  useActivityType("EXTENDED");
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 5);
  auto extended = extendedHistoryFromTheTile();
  ASSERT_TRUE(extended);
  // The extended chart: the goal text, the newest four of the seven days in sight; the list: all
  // seven days, newest first.
  gallery("ActivityHistoryExtended-Tablet-Chart");
  EXPECT_TRUE(app().isShowingText("Goal 10,000 daily steps"));
  auto& chart = *extended->historyActivityExtendedGraphView->activityGraphView;
  EXPECT_NEAR(chart.visibleXRange(), 4, 0.01);
  EXPECT_GT(chart.lowestVisibleX(), 2) << "the older days lie to the left";
  EXPECT_GE(chart.highestVisibleX(), 6) << "today's bar (the seventh) in sight";
  ASSERT_TRUE(app().tap(extended->activityHeaderView->selectionViewButton));
  settleRunLoop(app(), 2);
  gallery("ActivityHistoryExtended-Tablet-List");
  ASSERT_EQ(extended->viewModel->readingsDataSource.size(), 7u);
  for (const char* shown : {"12/10/2026", "75%", "12/04/2026", "1,500", "15%"})
    EXPECT_TRUE(app().isShowingText(shown)) << shown;
  auto newest = labelShowing(extended->readingTableView, "12/10/2026");
  auto oldest = labelShowing(extended->readingTableView, "12/04/2026");
  ASSERT_TRUE(newest && oldest);
  EXPECT_LT(newest->convertRectTo(newest->bounds(), window).origin.y,
            oldest->convertRectTo(oldest->bounds(), window).origin.y);
}

TEST_F(ActivityTransferRoadTest, TheHealthStoresDaysComeInAndTheWatchsSlicesGoOut) {
  using platform::health::HealthStore;
  using T = platform::health::SampleTypeIdentifier;
  // A user who linked the app, and three days another app wrote (Tokyo afternoons).
  platform::UserDefaults::standard()->setBool(true, "authorised");
  for (auto type : {T::stepCount, T::distanceWalkingRunning, T::activeEnergyBurned})
    HealthStore::setAuthorizationStatus(type,
                                        platform::health::AuthorizationStatus::sharingAuthorized);
  for (int d = 1; d <= 3; ++d) {
    platform::health::Sample steps;
    steps.type = T::stepCount;
    steps.value = 1000.0 * d;
    steps.unit = platform::health::Unit::count;
    steps.startDate = platform::Date(kNowSeconds - d * 86400.0 + 3 * 3600.0);
    steps.endDate = steps.startDate.addingTimeInterval(600);
    steps.source = {"Pedometer", "com.example.pedometer"};
    HealthStore::addSample(steps);
  }
  addWatch();
  launchSignedIn();
  const ConnectedDevice device = pairWatch();
  ASSERT_FALSE(device.deviceLocalName().empty());
  walkWithTheWatch();
  transfer(device);
  ASSERT_EQ(days().size(), 7u);
  auto healthDays = [] {
    auto database = platform::db::Database::open();
    if (!database)
      return std::vector<vantaline::AppleHealthActivity>{};
    (*database)->refresh();
    return vantaline::AppleHealthActivity::all(true, database->get());
  };
  // The dashboard of the signed-in start synchronises once the network is reachable.
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);
  // The other app's days, read with whatever else the store holds for them (this app's own
  // copies of the watch's days among it).
  auto pedometerDays = [&] {
    std::vector<vantaline::AppleHealthActivity> out;
    for (const auto& day : healthDays())
      if (day.dataSource().find("Pedometer") != std::string::npos)
        out.push_back(day);
    return out;
  };
  ASSERT_TRUE(runUntil([&] { return pedometerDays().size() == 3; }, 120))
      << "the start's sync imported " << healthDays().size() << " days";
  for (const auto& day : pedometerDays()) {
    SCOPED_TRACE(day.startDate());
    EXPECT_EQ(day.appData(), "AH");
    ASSERT_TRUE(day.steps());
    EXPECT_GE(day.steps()->measurement(), 1000.0);
  }
  // From now on each transfer's days go to the health store as they are stored.
  EXPECT_TRUE(vantaline::ActivityHealthAppManager::shared().isObservingActivityUpdates());
  auto written = [] {
    std::vector<platform::health::Sample> mine;
    std::atomic<bool> done{false};
    HealthStore::create()->samples(T::stepCount, platform::Date(0), platform::Date(4e9),
                                   [&](std::vector<platform::health::Sample> found, auto) {
                                     for (auto& sample : found)
                                       if (sample.source == HealthStore::appSource())
                                         mine.push_back(std::move(sample));
                                     done = true;
                                   });
    platform::RunLoop::main().runUntil([&] { return done.load(); }, std::chrono::seconds(10));
    return mine;
  };
  // The start's export: each day of the week walked in two slices.
  ASSERT_TRUE(runUntil([&] { return written().size() == 14; }, 300))
      << written().size() << " slices written";
  for (const auto& sample : written()) {
    EXPECT_EQ(sample.endDate.timeIntervalSince1970 - sample.startDate.timeIntervalSince1970, 3599);
    EXPECT_TRUE(sample.metadata.get("Sequence no").isInteger());
    EXPECT_EQ(sample.metadata.get("Manufacturer"), Value(vantaline::sdk::ZKMMakerCompanyName));
    EXPECT_TRUE(sample.metadata.get("Date").isString());
  }
  EXPECT_EQ(written().front().value, 1000.0);
  // Asked again, the export writes nothing twice.
  vantaline::ActivityHealthAppManager::shared().syncToHealthApp();
  runUntil([] { return false; }, 30);
  EXPECT_EQ(written().size(), 14u);
}

}  // namespace
}  // namespace apptest::activitytransferroadtest
