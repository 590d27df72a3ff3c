// A watch night through the whole app as `vantaline` starts it: the composition root, the
// web-service stand-in on loopback, the virtual clock in Tokyo and the simulated radio with a
// watch-type monitor (a link device with the KV-592 memory image holding one night). The watch is
// paired for user 1 as the pairing screens pair it and transfers through
// ConnectivityManager::startManualTransfer; the night is stored with the device's texts, the sync
// posts it to "/v2/sync/sleep" (a night edited while its post is out stays pending) and marks it,
// a night downloaded from the cloud is stored, and the dashboard's daily overview shows the latest
// night's total on its card, scrolled wholly above the tab bar (drawn to
// build/app/gallery/SleepOverview.png); a database with the wrong key then stops nothing. No app
// service is installed here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewCards.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/DataManager.h"
#include "data/UserAppSettings.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseViewController.h"
#include "shell/AppClasses.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/SleepNightSupport.h"
#include "ui/Localization.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/dashboard/SleepDetailsExtendedView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/settings/AutoSleepViewController.h"

namespace apptest::sleeptransferroadtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ConnectedDevice;
using vantaline::ConnectivityManager;
using vantaline::ScanData;
using vantaline::Sleep;

constexpr const char* kEmail = "night.owl@example.org";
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

class SleepTransferRoadTest : public ::testing::Test {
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
    signInAtStandIn(*standIn_, kEmail, "Night#Pass-11");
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
  // After the pairing the watch slept with its user from 23:10 to 06:40 (watch clock, Tokyo).
  void sleepWithTheWatch() {
    sim::Watch image = watchImage();
    sim::SleepNight night;
    night.inBed = sim::Clock{2026, 12, 9, 23, 10, 0};
    night.wake = sim::Clock{2026, 12, 10, 6, 40, 0};
    night.totalMinutes = 425;
    night.efficiency = 91;
    night.motionSlot[0] = 30;
    night.motionSlot[1] = 200;
    night.motionLevel[0] = 1;
    night.motionLevel[1] = 2;
    image.sleep.push_back(night);
    image.sleepUnsent = 1;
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

  // A manual transfer from the watch, run to its end.
  void transferFrom(const ConnectedDevice& device) {
    auto manager = ConnectivityManager::create();
    auto driver = std::make_shared<TransferDriver>();
    manager->transferDelegate = driver;
    manager->startManualTransfer(device);
    ASSERT_TRUE(runUntil([&] { return !driver->results.empty(); }, 600));
    EXPECT_EQ(driver->results.front(), "success");
    runUntil([] { return false; }, 60);
  }

  static std::vector<Sleep> nights() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return {};
    (*database)->refresh();
    return (*database)->objects<Sleep>().sorted("startDate", true).toVector();
  }

  size_t logLines(const std::string& fragment) const {
    size_t count = 0;
    for (const auto& line : log_->lines())
      count += line.find(fragment) != std::string::npos;
    return count;
  }
  // The transfers that ended by writing the watch's settings.
  size_t settingsWrites() const {
    return logLines("Connectivity: Received onSetDeviceSetting Callback");
  }
  // The transfers asked of the watch's automatic transfer out of turn (a setting changed); its
  // periodic ones start without the queue.
  size_t askedTransfers() const { return logLines("Regular transfer with type = -1 "); }

  std::vector<Dictionary> userPosts() const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      auto body = platform::Json::parse(entry.body);
      if (entry.method == "POST" && entry.path == "/user" && body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }

  size_t sleepPosts() const {
    size_t count = 0;
    for (const auto& sent : standIn_->journal())
      count += sent.path == "/v2/sync/sleep" && sent.method == "POST";
    return count;
  }

  // A paired watch, last night's 455 minutes from 23:05 to 06:40 (Tokyo) downloaded from the
  // cloud with a body-motion slot for each of its five-minute stretches (the phases add up to the
  // total and the graph spans the night; the watch's own record keeps two motion entries only), a
  // 480-minute goal, and the dashboard's sleep tile tapped: the dashboard.
  std::shared_ptr<vantaline::DashboardViewController> lastNightOnTheSleepTile() {
    addWatch();
    launchSignedIn();
    const ConnectedDevice device = pairWatch();
    EXPECT_FALSE(device.deviceLocalName().empty());
    if (device.deviceLocalName().empty())
      return nullptr;
    platform::Array motion;
    for (const auto& slot : nightSlots(455))
      motion.push_back(Value(platform::Array(slot.begin(), slot.end())));
    vantaline::VitalDataManager::shared().saveDownloadedRecords(
        platform::Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1'796'825'100'000})},
                                         {"measurementDateTo", Value(int64_t{1'796'852'400'000})},
                                         {"sleepDuration", Value("455")},
                                         {"timeZone", Value("32400")},
                                         {"deviceModel", Value("Dusklet")},
                                         {"bodyMotion", Value(std::move(motion))}})},
        vantaline::VitalDataCategory::sleep, false);
    runUntil([] { return !nights().empty(); }, 5);
    EXPECT_EQ(nights().size(), 1u);
    if (!nights().empty()) {
      EXPECT_EQ(nights()[0].bodyMotionSlots().size(), 91u) << "a slot for every five minutes";
    }
    auto goals = platform::db::Object::fromDictionary(
        vantaline::UserGoals::schema(),
        Dictionary{{"emailAddress", Value(kEmail)}, {"sleep", Value(int64_t{480})}});
    storeRecord(goals);
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 10);
    auto dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::sleepTile);
    if (!dashboard)
      return nullptr;
    EXPECT_TRUE(dashboard->sleepDetailsDashboardView);
    return dashboard->sleepDetailsDashboardView ? dashboard : nullptr;
  }

  // The sleep full view of a region whose dashboard shows sleep EXTENDED, on this device: the
  // prefixed total, the rows, the automatic sleep row of the paired watch, the graph and its
  // expansion, and the trend button that opens the extended sleep history.
  void showTheFullSleepView(const std::string& pictureSuffix) {
    const auto folder = shippedResourcesWithRegion("sleep-road", [](Dictionary& region) {
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      display.set("DASHBOARD_FEATURE", Value(Dictionary{{"SLEEP", Value("EXTENDED")}}));
      region.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    auto dashboard = lastNightOnTheSleepTile();
    ASSERT_TRUE(dashboard);
    auto view = std::dynamic_pointer_cast<vantaline::SleepDetailsExtendedView>(
        dashboard->sleepDetailsDashboardView->sleepView);
    ASSERT_TRUE(view) << "the full view of the region";
    const std::string min = vantaline::localized("def_min");
    const std::string total = vantaline::localized("total_sleep_time_value_label") + " 7" +
                              vantaline::localized("def_hrs") + " 35" + min;
    EXPECT_EQ(view->totalSleepTimeValueLabel->text(), total);
    EXPECT_TRUE(app().isShowingText(total));
    EXPECT_TRUE(app().isShowingText(vantaline::localized("todays_sleep_quality_label")));
    // The phases add up to the total: 340 + 75 + 40 minutes.
    const std::string hr = vantaline::localized("def_hr"), hrs = vantaline::localized("def_hrs");
    EXPECT_EQ(view->awakeTimeValueLabel->text(), "5" + hrs + " 40" + min);
    EXPECT_EQ(view->lowMovementsTimeValuelabel->text(), "1" + hr + " 15" + min);
    EXPECT_EQ(view->highMovementsValueLabel->text(), "40" + min);
    EXPECT_FALSE(view->autoSleepSettingView->isHidden()) << "the paired watch's automatic sleep";
    ASSERT_TRUE(view->graphView);
    EXPECT_TRUE(view->graphView->noSleepContentInformationView->isHidden());
    // The graph spans the whole night: 91 five-minute slots between the start and stop marks.
    ASSERT_TRUE(view->sleepDetailsViewModel);
    ASSERT_FALSE(view->sleepDetailsViewModel->sleepDataChartEntries.empty());
    EXPECT_EQ(view->sleepDetailsViewModel->sleepDataChartEntries.back().x, 93);
    EXPECT_FALSE(view->seeYourTrendButton->isHidden());
    EXPECT_EQ(view->seeYourTrendButtonHeightConstraint, 50);
    const auto pictures = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(platform::ui::snapshot(pictures / ("SleepFullView-" + pictureSuffix + ".png")));

    ASSERT_TRUE(app().tap(view->graphExpandButton));
    settleRunLoop(app(), 2);
    EXPECT_TRUE(view->graphExpandButton->isSelected());
    EXPECT_TRUE(dashboard->isGraphInFullScreen()) << "the dashboard shows the graph full size";
    EXPECT_TRUE(
        platform::ui::snapshot(pictures / ("SleepFullView-" + pictureSuffix + "-expanded.png")));
    EXPECT_EQ(overlappingXAxisLabels(*view->graphView->chartView), std::vector<std::string>{})
        << "the night's times stand apart under its full-size graph";
    if (pictureSuffix == "Phone") {
      // The phone's full-screen graph is whole on screen, down to its time axis (it once ran 40
      // points past the bottom, the times below the screen).
      const auto* window = app().window().get();
      const auto graph = view->sleepGraphContainerView->convertRectTo(
          view->sleepGraphContainerView->bounds(), window);
      EXPECT_GE(graph.minY(), 0);
      EXPECT_LE(graph.maxY(), window->bounds().height() - window->safeAreaInsets().bottom + 0.5);
      EXPECT_GT(graph.size.height, window->bounds().height() / 2);

      // Half the night is in view; every time stands under the slot it names, and a drag
      // brings the night's end, the Stop mark, into view with its times.
      auto& chart = view->graphView->chartView;
      auto& formatter = *chart->xAxis()->valueFormatter();
      const auto expectTimesUnderTheirSlots = [&] {
        const auto labels = chart->xAxisLabelFrames();
        ASSERT_GE(labels.size(), 2u);
        for (const auto& label : labels) {
          const double x = chart
                               ->valueForTouchPoint({label.frame.midX(), 0},
                                                    platform::charts::AxisDependency::left)
                               .x;
          EXPECT_NEAR(x, std::round(x), 0.05) << label.text;
          EXPECT_EQ(formatter.stringForValue(std::round(x), *chart->xAxis()), label.text) << x;
        }
      };
      const auto& entries = view->graphView->sleepDataChartEntries;
      ASSERT_FALSE(entries.empty());
      EXPECT_LT(chart->highestVisibleX(), entries.back().x) << "half the night at a time";
      expectTimesUnderTheirSlots();
      const auto content = chart->viewPortHandler()->contentRect();
      for (int i = 0; i < 4 && chart->highestVisibleX() < entries.back().x; ++i)
        ASSERT_TRUE(
            app().drag(chart, {content.midX(), content.midY()}, {-content.size.width * 0.8, 0}, 4));
      app().settle();
      EXPECT_GE(chart->highestVisibleX(), entries.back().x) << "the night's end is reached";
      EXPECT_EQ(entries.back().y, 3) << "the night ends on its Stop mark";
      EXPECT_TRUE(platform::ui::snapshot(pictures / "SleepFullView-Phone-expanded-end.png"));
      SCOPED_TRACE("at the night's end");
      expectTimesUnderTheirSlots();
    }
    if (!view->editGoalButton->isHidden()) {
      // What stays under the expanded graph follows it at once, the goal button first.
      const auto* window = app().window().get();
      const auto graph = view->sleepGraphContainerView->convertRectTo(
          view->sleepGraphContainerView->bounds(), window);
      const auto goal = view->editGoalButton->convertRectTo(view->editGoalButton->bounds(), window);
      EXPECT_NEAR(goal.origin.y, graph.origin.y + graph.size.height, 10);
      if (!view->seeYourTrendButton->isHidden()) {
        const auto trend =
            view->seeYourTrendButton->convertRectTo(view->seeYourTrendButton->bounds(), window);
        EXPECT_NEAR(trend.origin.y, goal.origin.y + goal.size.height, 10);
      }
    }
    ASSERT_TRUE(app().tap(view->graphExpandButton));
    settleRunLoop(app(), 2);
    EXPECT_FALSE(dashboard->isGraphInFullScreen());

    auto& scroll = *view->contentScrollView;
    scroll.setContentOffset(
        {0, std::max(0.0, scroll.contentSize().height - scroll.bounds().height())}, false);
    app().settle();
    const auto trendTap = app().tap(view->seeYourTrendButton);
    ASSERT_TRUE(trendTap) << trendTap.error().description();
    settleRunLoop(app(), 5);
    auto history = std::dynamic_pointer_cast<vantaline::HistorySleepExtendedViewController>(
        appNavigation()->topViewController());
    ASSERT_TRUE(history) << "see your trend opens the extended sleep history";
    EXPECT_TRUE(
        platform::ui::snapshot(pictures / ("SleepHistoryExtended-" + pictureSuffix + ".png")));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> watch_;
  platform::Data productIndex_;
};

TEST_F(SleepTransferRoadTest, AWatchNightIsStoredUploadedMarkedAndShownWithADownloadedOne) {
  addWatch();
  launchSignedIn();
  const ConnectedDevice device = pairWatch();
  ASSERT_FALSE(device.deviceLocalName().empty());
  sleepWithTheWatch();

  transferFrom(device);

  auto stored = nights();
  ASSERT_EQ(stored.size(), 1u) << "the watch's night";
  const Sleep& night = stored[0];
  // 23:10 on 9 December in Tokyo.
  EXPECT_EQ(night.startDate(), 1'796'825'400'000);
  EXPECT_EQ(night.endDate(), 1'796'852'400'000);
  EXPECT_EQ(night.timeZone(), "32400");
  EXPECT_EQ(night.measurementLocalDateFrom(), 1'796'825'400'000 + 32'400'000);
  EXPECT_EQ(night.totalSleepTime(), 425);
  EXPECT_EQ(night.userNumberInDevice(), 1);
  EXPECT_EQ(night.deviceLocalName(), device.deviceLocalName());
  EXPECT_FALSE(night.deviceModel().empty()) << "the device's display name";
  EXPECT_FALSE(night.deviceSerialID().empty());
  EXPECT_EQ(night.motionLevels().size(), 2u) << "both motion slots";

  // The dashboard's synchronisation posts the night; the night is edited on the phone while the
  // post is out, so the accepted answer leaves it waiting for the next upload (the download that
  // follows is held meanwhile).
  standIn_->addFault("/v2/sync/sleep", sim::WebServiceStandIn::Fault::held());
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);
  ASSERT_TRUE(runUntil([&] { return standIn_->heldCount() > 0; }, 120)) << "the night was posted";
  runUntil([] { return false; }, 2);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->refresh();
    auto edited = (*database)->objects<Sleep>().toVector();
    ASSERT_EQ(edited.size(), 1u);
    ASSERT_TRUE((*database)->write([&] { edited[0].markUpdated(false, **database); }));
  }
  standIn_->addFault("/v2/sync/sleep", sim::WebServiceStandIn::Fault::held());
  standIn_->releaseHeld();
  ASSERT_TRUE(runUntil([&] { return standIn_->heldCount() > 0; }, 60)) << "the download";
  EXPECT_EQ(standIn_->records(kEmail, "/v2/sync/sleep").size(), 1u) << "the post was accepted";
  EXPECT_EQ(nights().at(0).syncTimestamp(), 0) << "edited while its post was out: still pending";
  EXPECT_TRUE(vantaline::VitalDataManager::shared().hasPendingRecords(
      vantaline::VitalDataCategory::sleep, false));
  standIn_->releaseHeld();
  std::string body;
  for (const auto& sent : standIn_->journal())
    if (sent.path == "/v2/sync/sleep" && sent.method == "POST")
      body = sent.body;
  EXPECT_NE(body.find("\"measurementDateFrom\":1796825400000"), std::string::npos) << body;
  EXPECT_NE(body.find("\"sleepDuration\":\"425\""), std::string::npos) << body;
  ASSERT_TRUE(runUntil([] { return nights().at(0).syncTimestamp() != 0; }, 60))
      << "the accepted night is marked";
  EXPECT_EQ(standIn_->records(kEmail, "/v2/sync/sleep").size(), 1u);

  // A night the cloud holds from another phone comes down and is stored.
  vantaline::VitalDataManager::shared().saveDownloadedRecords(
      platform::Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1'796'739'000'000})},
                                       {"measurementDateTo", Value(int64_t{1'796'766'000'000})},
                                       {"sleepDuration", Value("390")},
                                       {"timeZone", Value("32400")},
                                       {"deviceModel", Value("Dusklet")}})},
      vantaline::VitalDataCategory::sleep, false);
  runUntil([] { return false; }, 5);
  stored = nights();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].totalSleepTime(), 390);
  EXPECT_EQ(stored[0].deviceModel(), "Dusklet");

  // The dashboard's daily overview shows last night's total.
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
  // The sleep card is the fourth; the table brings it fully into sight.
  ASSERT_TRUE(dashboard->overView);
  auto snapshot =
      std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard->overView->overviewView);
  ASSERT_TRUE(snapshot && snapshot->tableViewSnapshot);
  const std::string total = vantaline::localized("total_sleep_time_value_label") + " 7" +
                            vantaline::localized("def_hrs") + " 5" +
                            vantaline::localized("def_min");
  // The overview scrolls the total into its sight: then it stands wholly above the tab bar (a
  // text that is merely drawn may still be half hidden behind the bar).
  auto& table = *snapshot->tableViewSnapshot;
  const platform::ui::View* window = app().window().get();
  auto* tabs = dashboard->tabBarController();
  ASSERT_TRUE(tabs && tabs->selectedViewController());
  const auto content = tabs->selectedViewController()->view();
  const double barTop =
      content->convertRectTo(content->bounds(), window).origin.y + content->bounds().size.height;
  // The card is the overview's row that holds the total.
  auto card = [&]() -> std::shared_ptr<platform::ui::TableViewCell> {
    for (std::shared_ptr<platform::ui::View> view =
             labelShowing(snapshot->tableViewSnapshot, total);
         view; view = view->superview())
      if (auto cell = std::dynamic_pointer_cast<platform::ui::TableViewCell>(view);
          cell && table.indexPathForCell(*cell))
        return cell;
    return nullptr;
  };
  ASSERT_TRUE(card()) << "425 minutes are 7 h 5 min";
  const auto row = table.indexPathForCell(*card());
  table.scrollToRow(*row, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  ASSERT_TRUE(card());
  const auto frame = card()->convertRectTo(card()->bounds(), window);
  EXPECT_LE(frame.origin.y + frame.size.height, barTop)
      << "the sleep card is not under the tab bar";
  EXPECT_GT(table.contentOffset().y, 0) << "the card lies below the first screenful";
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "SleepOverview.png"));

  // A database that does not open with the key in force stops nothing: the overview reloads, a
  // downloaded night is not stored (the download's cursor waits) and the sync posts nothing.
  platform::db::Configuration keyed = platform::db::Configuration::defaultConfiguration();
  keyed.fileURL = app().sandbox() / "keyed.db";
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  Sleep locked;
  locked.setStartDate(1'796'825'400'000);
  storeRecord(locked);
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  ASSERT_FALSE(platform::db::Database::open());
  const size_t postsBefore = sleepPosts();
  dashboard->overView->reloadView(true);
  settleRunLoop(app(), 5);
  EXPECT_TRUE(app().isShowingText("Sleep")) << "the sleep card stays";
  std::optional<bool> committed;
  vantaline::VitalDataManager::shared().saveDownloadedRecords(
      platform::Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1'796'900'000'000})},
                                       {"sleepDuration", Value("300")}})},
      vantaline::VitalDataCategory::sleep, false, [&](bool answer) { committed = answer; });
  ASSERT_TRUE(runUntil([&] { return committed.has_value(); }, 10));
  EXPECT_FALSE(*committed);
  vantaline::SynchronizationManager::shared().syncVitalData({vantaline::VitalDataCategory::sleep},
                                                            vantaline::HTTPMethod::post);
  runUntil([] { return false; }, 30);
  EXPECT_EQ(sleepPosts(), postsBefore);
}

TEST_F(SleepTransferRoadTest, LastNightOnTheSleepTileAndAutomaticSleepSwitchedOffInTheProfile) {
  // The dashboard's sleep tile: 7 h 35 min of a 480-minute goal, both times, the rows, the graph.
  auto dashboard = lastNightOnTheSleepTile();
  ASSERT_TRUE(dashboard);
  ASSERT_EQ(nights().size(), 1u);
  EXPECT_EQ(nights()[0].totalSleepTime(), 455);
  auto view = std::dynamic_pointer_cast<vantaline::SleepDetailsView>(
      dashboard->sleepDetailsDashboardView->sleepView);
  ASSERT_TRUE(view) << "the compact tile of the region";
  EXPECT_FALSE(view->isHidden() || dashboard->sleepDetailsDashboardView->isHidden());
  EXPECT_EQ(view->delegate.lock().get(),
            static_cast<vantaline::SleepDetailsProtocols*>(dashboard.get()));
  const std::string hrs = vantaline::localized("def_hrs"), min = vantaline::localized("def_min");
  EXPECT_EQ(view->sleepTimeHoursValueLabel->text(), "7" + hrs + " 35" + min + " ");
  EXPECT_EQ(view->goalAchievedValueLabel->text(), "94%");
  EXPECT_EQ(view->sleepStartValueLabel->text(), "11:05 PM");
  EXPECT_EQ(view->sleepStopTimeValueLabel->text(), "6:40 AM");
  for (const auto* row : {view->awakeTimeValueLabel.get(), view->lowMovementsTimeValuelabel.get(),
                          view->highMovementsValueLabel.get()})
    EXPECT_NE(row->text(), "-");
  ASSERT_TRUE(view->graphView);
  EXPECT_TRUE(view->graphView->noSleepContentInformationView->isHidden());
  EXPECT_FALSE(view->graphExpandButton->isHidden());
  EXPECT_TRUE(app().isShowingText("94%"));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "SleepTile.png"));

  // The profile's "Automatic Sleep": switched off, stored, the profile uploaded on leaving and
  // the paired watch given one transfer.
  vantaline::BaseViewController::showProfileTab();
  app().settle();
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
      vantaline::AppDelegate::current()->window()->rootViewController());
  ASSERT_TRUE(tabs);
  auto profileStack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(profileStack && !profileStack->viewControllers().empty());
  auto profile = std::dynamic_pointer_cast<vantaline::ProfileViewController>(
      profileStack->viewControllers().front());
  ASSERT_TRUE(profile);
  const auto& options = profile->viewModel->profileOptions;
  std::optional<platform::ui::IndexPath> option;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i][vantaline::ProfileViewModel::KEY_PROFILE_IDENTIFIER] ==
        Value("AutoSleepSettingsViewController"))
      option = platform::ui::IndexPath(0, static_cast<int64_t>(i));
  ASSERT_TRUE(option) << "the profile offers automatic sleep with a watch paired";
  profile->profileOptionsCollectionView->scrollToItem(*option, false);
  app().settle();
  auto cell = profile->profileOptionsCollectionView->cellForItem(*option);
  ASSERT_TRUE(cell && app().tap(cell));
  settleRunLoop(app(), 1);
  auto settings = std::dynamic_pointer_cast<vantaline::AutoSleepViewController>(
      profileStack->topViewController());
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->viewType, vantaline::AutoSleepViewController::ViewType::settings);
  ASSERT_TRUE(settings->autoSleepSwitch);
  if (!settings->autoSleepSwitch->isOn()) {
    ASSERT_TRUE(app().tap(settings->autoSleepSwitch));
    settleRunLoop(app(), 1);
  }
  ASSERT_TRUE(settings->autoSleepSwitch->isOn());
  // The start hour's picker, over the dimmed screen; a pick is stored at once.
  ASSERT_TRUE(app().tap(settings->startTimeSelectionButton));
  settleRunLoop(app(), 1);
  auto picker = settings->timePickerView.lock();
  ASSERT_TRUE(picker) << "the hour picker is shown";
  EXPECT_TRUE(platform::ui::snapshot(folder / "AutoSleep-picker.png"));
  const bool twelveHour = picker->timePicker->numberOfComponents() == 2;
  {
    // The card names the time its wheel sets, and the wheel's columns stand together in its
    // middle, reading as one time, not one under the screen's "Start" and one under its "End".
    const auto inWindow = [](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), nullptr);
    };
    std::vector<std::shared_ptr<platform::ui::View>> pending{picker};
    std::shared_ptr<platform::ui::Label> heading;
    while (!pending.empty()) {
      auto view = pending.back();
      pending.pop_back();
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
          label && !label->isHidden() && label->text() == vantaline::localized("sleep_start_label"))
        heading = label;
      for (const auto& sub : view->subviews())
        pending.push_back(sub);
    }
    const auto card = inWindow(*picker->backgroundView());
    const auto wheel = inWindow(*picker->timePicker);
    ASSERT_TRUE(heading) << "the card names the start time";
    EXPECT_LE(inWindow(*heading).maxY(), wheel.minY());
    EXPECT_GE(inWindow(*heading).minY(), card.minY());
    const double middle = card.midX();
    EXPECT_NEAR(inWindow(*heading).midX(), middle, 1);
    // Clear of the screen's own times.
    for (const auto* time : {settings->startTimeLabel.get(), settings->endTimeLabel.get(),
                             settings->startTitleLabel.get(), settings->endTitleLabel.get()})
      EXPECT_GT(card.minY(), inWindow(*time).maxY()) << time->text();
    for (int c = 0; c < picker->timePicker->numberOfComponents(); ++c) {
      const double column = wheel.minX() + (c + 0.5) * picker->timePicker->componentWidth(c);
      EXPECT_LT(std::abs(column - middle), 60) << "column " << c;
    }
  }
  ASSERT_TRUE(app().pickRow(picker->timePicker, twelveHour ? 9 : 22, 0));
  if (twelveHour) {
    ASSERT_TRUE(app().pickRow(picker->timePicker, 1, 1));
  }
  settleRunLoop(app(), 1);
  EXPECT_EQ(vantaline::UserWatchSettings::find(kEmail)->sleepStartTime(), 22) << "10 PM";
  picker->backgroundAction();
  settleRunLoop(app(), 1);
  const size_t uploadsBefore = userPosts().size();
  const size_t transfersBefore = settingsWrites();
  const size_t askedBefore = askedTransfers();
  ASSERT_TRUE(app().tap(settings->autoSleepSwitch));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(settings->startTimeSelectionButton->isEnabled());
  auto record = vantaline::UserWatchSettings::find(kEmail);
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->isAutoSleep());
  EXPECT_EQ(userPosts().size(), uploadsBefore) << "nothing is sent before leaving";
  EXPECT_TRUE(platform::ui::snapshot(folder / "AutoSleep.png"));
  profileStack->popViewController(false);
  ASSERT_TRUE(runUntil([&] { return userPosts().size() > uploadsBefore; }, 120));
  const auto posts = userPosts();
  const auto* watch = posts.back().get("watchSettings").asDictionary();
  ASSERT_TRUE(watch) << platform::Json::serialize(Value(posts.back())).value_or("");
  EXPECT_FALSE(watch->get("autoSleep").boolValue());
  EXPECT_TRUE(runUntil([&] { return settingsWrites() > transfersBefore; }, 600))
      << "the watch got its transfer with the new setting";
  // The watch's own periodic transfers run as well; the change asks one transfer of each watch
  // model's newest active watch, here the one. The profile's download before the upload asks one
  // more: it gives the watch's record, kept here without notification switches, the bundle's.
  runUntil([] { return false; }, 300);
  EXPECT_EQ(askedTransfers(), askedBefore + 2);
}

// Half an hour after midnight, before the watch has sent tonight's sleep: the daily overview's
// sleep card shows the newest night, the one that ended yesterday at 07:00 with 425 minutes, and
// the sleep tile reads a 24-hour watch's automatic sleep time as its two hours.
TEST_F(SleepTransferRoadTest, AfterMidnightTheOverviewShowsTheLastNightAndA24HourWatchsSleepTime) {
  // 2026-12-11 00:30 in Tokyo.
  platform::Clock::source().asVirtualClock()->setWallTime(
      platform::Date(kNowSeconds + 12.5 * 3600));
  const auto folder = shippedResourcesWithRegion("sleep-overview", [](Dictionary& region) {
    Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
    Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
    features.set("OVERVIEW", Value("STANDARD"));
    display.set("DASHBOARD_FEATURE", Value(features));
    region.set("DISPLAY_CONFIGURATION", Value(display));
  });
  platform::Bundle::setResourceRoot(folder);
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  launchSignedIn();
  ConnectedDevice watch;
  watch.setDeviceLocalName(ConnectedDevice::lowercasedLocalName("Nodarvix_00000150K1"));
  watch.setUuid("UUID-sleep-overview-watch");
  watch.setApp("TDM");
  watch.setIsActive(1);
  storeRecord(watch);
  vantaline::UserWatchSettings settings;
  settings.setEmailAddress(kEmail);
  settings.setIs24Hour(true);
  settings.setSleepStartTime(21);
  settings.setSleepStopTime(7);
  settings.setIsAutoSleep(true);
  storeRecord(settings);
  // The user turned the day's report off: past midnight the dashboard stays on top.
  vantaline::UserAppSettings appSettings;
  appSettings.setEmailAddress(kEmail);
  appSettings.setNotification(true);
  appSettings.setDailyReport(false);
  storeRecord(appSettings);
  // 23:35 to 07:00 the day before (Tokyo), 425 minutes asleep.
  vantaline::VitalDataManager::shared().saveDownloadedRecords(
      platform::Array{Value(Dictionary{{"measurementDateFrom", Value(int64_t{1'796'826'900'000})},
                                       {"measurementDateTo", Value(int64_t{1'796'853'600'000})},
                                       {"sleepDuration", Value("425")},
                                       {"timeZone", Value("32400")}})},
      vantaline::VitalDataCategory::sleep, false);
  runUntil([] { return !nights().empty(); }, 5);
  ASSERT_EQ(nights().size(), 1u);
  vantaline::BaseViewController::showDashboardAsRoot();
  settleRunLoop(app(), 10);

  auto dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::overviewTile);
  ASSERT_TRUE(dashboard && dashboard->overView);
  auto overview = std::dynamic_pointer_cast<vantaline::Overview>(dashboard->overView->overviewView);
  ASSERT_TRUE(overview) << "the region's card overview";
  std::optional<int> sleepCard;
  for (size_t i = 0; i < overview->overviewData.size(); ++i)
    if (vantaline::VitalsFeatureManager::itemID(overview->overviewData[i]) == 106)
      sleepCard = static_cast<int>(i);
  ASSERT_TRUE(sleepCard) << "the overview offers the sleep card";
  overview->collectionViewOverviewData->scrollToItem({0, *sleepCard}, false);
  app().settle();
  auto card = std::dynamic_pointer_cast<vantaline::OverviewSleepCollectionCell>(
      overview->collectionViewOverviewData->cellForItem({0, *sleepCard}));
  ASSERT_TRUE(card && card->sleepTimeHoursValueLabel);
  const std::string hrs = vantaline::localized("def_hrs"), min = vantaline::localized("def_min");
  EXPECT_EQ(card->sleepTimeHoursValueLabel->text(), "7" + hrs + " 5" + min + " ");
  EXPECT_FALSE(card->sleepTimeHoursValueLabel->textIsCut());
  auto pictures = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(platform::ui::snapshot(pictures / "SleepOverviewAfterMidnight.png"));

  dashboard = tapDashboardTile(app(), vantaline::DashboardViewController::sleepTile);
  ASSERT_TRUE(dashboard && dashboard->sleepDetailsDashboardView);
  auto tile = std::dynamic_pointer_cast<vantaline::SleepDetailsView>(
      dashboard->sleepDetailsDashboardView->sleepView);
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile->autoSleepSettingView->isHidden()) << "the paired watch's automatic sleep";
  EXPECT_EQ(tile->autoSleepValueLabel->text(), "21 - 7");
  // The row brought into sight for the picture.
  for (auto holder = tile->autoSleepSettingView->superview(); holder; holder = holder->superview())
    if (auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(holder)) {
      scroll->scrollRectToVisible(tile->autoSleepSettingView->convertRectTo(
                                      tile->autoSleepSettingView->bounds(), scroll.get()),
                                  false);
      break;
    }
  app().settle();
  EXPECT_TRUE(app().isShowingText("21 - 7"));
  EXPECT_TRUE(platform::ui::snapshot(pictures / "SleepTile24Hour.png"));
}

TEST_F(SleepTransferRoadTest, TheFullSleepViewOfAnExtendedRegionOnAPhone) {
  showTheFullSleepView("Phone");
}

TEST_F(SleepTransferRoadTest, TheFullSleepViewOfAnExtendedRegionOnATablet) {
  startOn("tablet");
  showTheFullSleepView("Tablet");
}

}  // namespace
}  // namespace apptest::sleeptransferroadtest
