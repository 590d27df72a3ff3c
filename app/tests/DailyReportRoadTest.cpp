// The daily report in the whole app as `vantaline` starts it: the composition root, the app
// delegate and its window, the web-service stand-in on loopback, the simulated radio with a blood
// pressure monitor and the virtual clock (2023-11-14 22:13 UTC); no app service is installed
// here. The monitor is paired through the app's pairing screens; at the next start its automatic
// transfer brings yesterday's 120/80, and the dashboard's pop-up list presents the daily report.
// Closed, it is not due again that day; asked for over the dashboard it first takes the blood
// pressure card's tutorial overlay away. Screens are drawn to build/app/gallery/DailyReport-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserAppSettings.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingCompleteViewController.h"
#include "devices/pairing/PairingViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "health/AppleHealthActivity.h"
#include "platform/db/Database.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "reports/DailyReportManager.h"
#include "reports/DailyReportViewController.h"
#include "settings/TutorialOverlayView.h"
#include "shell/CompositionRoot.h"
#include "sim/linkdevice/JorvelLinkDevice.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"
#include "sim/radio/MakerAdvertiser.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/ActivityTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardBaseView.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDailyRoadEmail = "daily.report@example.org";
constexpr const char* kDailyRoadModelName = "VBP-144";
constexpr uint16_t kDailyRoadModel = 144;
const platform::Data kDailyRoadSerial{0x56, 0x42, 0x50, 0x31, 0x34, 0x34, 0x00,
                                      0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};

class DailyReportRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace();
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
    pictures_ = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(pictures_);
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    standIn_.reset();
    harness_.reset();
  }

  // The shipped resources with the monitor as a one-user model (no user choice while pairing).
  void useOneUserMonitor() {
    platform::Bundle::setResourceRoot({});
    platform::Array changed;
    bool found = false;
    for (const platform::Value& entry : vantaline::ConnectedDeviceManager::readDeviceModelsList()) {
      platform::Dictionary model =
          entry.asDictionary() ? *entry.asDictionary() : platform::Dictionary();
      if (model.get("identifier") == platform::Value(kDailyRoadModelName)) {
        found = true;
        model.set("noOfUsers", platform::Value(int64_t{1}));
      }
      changed.push_back(platform::Value(model));
    }
    ASSERT_TRUE(found);
    const fs::path folder = shippedResourcesWithRegion(
        "daily-report-road", [](platform::Dictionary&) {}, {"DeviceModels.plist"});
    auto xml = platform::PropertyList::serializeXML(platform::Value(changed));
    ASSERT_TRUE(xml);
    ASSERT_TRUE(platform::files::writeFileAtomically(folder / "DeviceModels.plist", *xml));
    platform::Bundle::setResourceRoot(folder);
  }

  void launchSignedIn() {
    signInAtStandIn(*standIn_, kDailyRoadEmail, "Daily#Road-161");
    markUserSignedIn(kDailyRoadEmail);
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kDailyRoadEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::UserAppSettings settings;
    settings.setEmailAddress(kDailyRoadEmail);
    settings.setIsSynced(true);
    storeRecord(settings);
    vantaline::launchApplication();
    settleRunLoop(*harness_);
    auto& devices = vantaline::ConnectedDeviceManager::shared();
    devices.setCompleteDeviceConfigList(vantaline::ConnectedDeviceManager::readDeviceModelsList());
    devices.setDeviceConfigList(devices.loadDeviceConfigList());
  }
  void relaunch() {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::ui::Application::shared().terminate();
    platform::ui::Application::shared().setDelegate(nullptr);
    harness_->settle();
    vantaline::launchApplication();
    harness_->settle();
  }
  bool runUntil(const std::function<bool()>& done, int seconds) {
    const bool reached = platform::RunLoop::main().runUntil(done, std::chrono::seconds(seconds));
    harness_->settle();
    return reached;
  }

  // The monitor in pairing mode with an old reading of user 1.
  void addMonitor() {
    image_.users[0].dateOfBirth = sim::Clock{1975, 3, 9};
    measure(sim::Clock{2023, 11, 10, 8, 15, 0}, 126, 84, 66);
    monitor_ = addLinkDevice(*radio_, kDailyRoadModelName, 0, kDailyRoadModel, "P4",
                             sim::ProprietaryCommands::bloodPressureMonitorLayout(),
                             kDailyRoadSerial, [this](const platform::Data& productIndex) {
                               image_.productIndex = productIndex;
                               return sim::buildBloodPressureMonitor(image_);
                             });
  }
  void measure(sim::Clock time, int systolic, int diastolic, int pulse) {
    image_.users[0].measure(time, systolic, diastolic, pulse);
    if (!monitor_)
      return;
    auto built = sim::buildBloodPressureMonitor(image_);
    for (const auto& [offset, bytes] :
         monitor_->commands->placements(built.settingIndex, built.records))
      monitor_->device->writeMemory(offset, bytes);
  }
  void announceReadings() {
    monitor_->advertiser.setFlags({});
    monitor_->advertiser.setLatestSequenceNumber(
        1, static_cast<uint16_t>(image_.users[0].lastSequence));
    monitor_->advertiser.apply(*monitor_->device);
  }
  void pairMonitorWithAutomaticTransfer() {
    std::shared_ptr<vantaline::PairDeviceModel> model;
    for (const auto& entry : vantaline::ConnectedDeviceManager::shared().deviceConfigList())
      if (entry && entry->identifier == kDailyRoadModelName)
        model = entry;
    ASSERT_TRUE(model);
    auto navigation = appNavigation();
    ASSERT_TRUE(navigation);
    auto screen =
        platform::ui::Storyboard::named("Pairing")->instantiate<vantaline::PairingViewController>(
            "PairingViewController");
    screen->selectedDeviceModel = model;
    navigation->pushViewController(screen, false);
    harness_->settle();
    ASSERT_TRUE(runUntil(
        [] {
          return std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(
                     appTopScreen()) != nullptr;
        },
        300));
    auto complete =
        std::dynamic_pointer_cast<vantaline::PairingCompleteViewController>(appTopScreen());
    ASSERT_TRUE(complete && complete->connectedDevice);
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    auto stored = vantaline::ConnectedDevice::activeDevice(
        complete->connectedDevice->deviceLocalName(), true, **database);
    ASSERT_TRUE(stored);
    vantaline::ConnectedDevice device(stored->detachedCopy());
    device.setAutoSync(1);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->add(device, platform::db::UpdatePolicy::all); }));
  }
  static bool hasStored(int64_t systolic, int64_t diastolic) {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      return false;
    (*database)->refresh();
    for (const auto& reading : (*database)->objects<vantaline::BloodPressure>()) {
      vantaline::BloodPressure copy(reading);
      if (copy.systolic() == systolic && copy.diastolic() == diastolic)
        return true;
    }
    return false;
  }
  static std::shared_ptr<vantaline::DashboardTabBarViewController> tabs() {
    auto delegate = vantaline::AppDelegate::current();
    return delegate && delegate->window()
               ? std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
                     delegate->window()->rootViewController())
               : nullptr;
  }
  static std::shared_ptr<vantaline::DashboardViewController> dashboard() {
    auto bar = tabs();
    auto navigation = bar ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                                bar->viewControllers().front())
                          : nullptr;
    return navigation && !navigation->viewControllers().empty()
               ? std::dynamic_pointer_cast<vantaline::DashboardViewController>(
                     navigation->viewControllers().front())
               : nullptr;
  }
  // The daily report screen the dashboard or the tab bar presented, inside its navigation or not.
  static std::shared_ptr<vantaline::DailyReportViewController> presentedReport(
      const std::shared_ptr<platform::ui::ViewController>& presenter) {
    auto shown = presenter ? presenter->presentedViewController() : nullptr;
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(shown))
      shown = navigation->topViewController();
    return std::dynamic_pointer_cast<vantaline::DailyReportViewController>(shown);
  }

  // The profile bodies sent to "/user" since the journal was last cleared.
  std::vector<platform::Dictionary> profileUploads() const {
    std::vector<platform::Dictionary> bodies;
    for (const auto& entry : standIn_->journal()) {
      if (entry.method != "POST" || entry.path != "/user")
        continue;
      auto body = platform::Json::parse(entry.body);
      if (body && body->isDictionary())
        bodies.push_back(*body->asDictionary());
    }
    return bodies;
  }
  // Taps Got it and waits for the profile upload and the card's end: how often "overlayEnded"
  // was posted meanwhile. The journal holds what was sent since the tap.
  int gotItUploadingTheProfile(vantaline::DailyReportViewController& report) {
    int overlayEnded = 0;
    auto observer = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::overlayEnded(),
        [&](const platform::Notification&) { ++overlayEnded; });
    standIn_->clearJournal();
    const bool tapped = harness_->tap(report.gotItButton).has_value();
    const bool uploaded = tapped && runUntil([this] { return !profileUploads().empty(); }, 60);
    runUntil([] { return false; }, 5);
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_TRUE(uploaded) << "Got it uploads the profile";
    return overlayEnded;
  }
  // Every character of the first occurrence of the piece is set in Lato-Bold.
  static bool isBold(const platform::graphics::AttributedString& text, const std::string& piece) {
    const size_t at = text.string().find(piece);
    if (at == std::string::npos)
      return false;
    size_t offset = 0;
    for (const auto& run : text.runs()) {
      const size_t end = offset + run.text.size();
      if (end > at && offset < at + piece.size() &&
          !(run.attributes.font && run.attributes.font->name() == "Lato-Bold"))
        return false;
      offset = end;
    }
    return true;
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
  std::optional<SimulatedLinkDevice> monitor_;
  sim::BloodPressureMonitorImage image_;
  fs::path pictures_;
};

TEST_F(DailyReportRoadTest, YesterdaysTransferredReadingBringsTheDailyReport) {
  useOneUserMonitor();
  addMonitor();
  launchSignedIn();
  pairMonitorWithAutomaticTransfer();
  EXPECT_FALSE(vantaline::DailyReportManager::shared().shouldShowDailyReport())
      << "nothing yesterday yet";

  measure(sim::Clock{2023, 11, 13, 8, 15, 0}, 120, 80, 64);
  announceReadings();
  // The phone of a user who has not closed today's report.
  platform::UserDefaults::standard()->removeObjectForKey("dailyReportsDate");
  relaunch();
  ASSERT_TRUE(runUntil([] { return hasStored(120, 80); }, 600));
  // The dashboard offers its pop-ups again when it comes back to the foreground.
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  runUntil([] { return false; }, 5);

  auto& manager = vantaline::DailyReportManager::shared();
  const auto summary = manager.yesterdaySummary();
  EXPECT_EQ(summary.get("systolic").longLongValue(), 120);
  EXPECT_EQ(summary.get("diastolic").longLongValue(), 80);
  ASSERT_TRUE(dashboard());
  auto report = presentedReport(dashboard());
  ASSERT_TRUE(report) << "the pop-up list presents the daily report over the dashboard";
  EXPECT_TRUE(report->dailyReportpopUp.lock()) << "opened by its pop-up";
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DailyReport-OverDashboard.png"));

  // The card reads yesterday: the pressure with its two values in bold, no steps and no sleep.
  ASSERT_TRUE(report->bloodPressureLabel && report->activityLabel && report->sleepLabel);
  const auto pressureLine = report->bloodPressureLabel->attributedText();
  EXPECT_NE(pressureLine.string().find("Sys 120 mmHg"), std::string::npos) << pressureLine.string();
  EXPECT_TRUE(isBold(pressureLine, "Sys 120 mmHg"));
  EXPECT_TRUE(isBold(pressureLine, "Dia 80 mmHg"));
  EXPECT_FALSE(isBold(pressureLine, "Yesterday"));
  EXPECT_EQ(report->activityLabel->attributedText().string(),
            vantaline::localized("daily_report_no_steps_message"));
  EXPECT_EQ(report->sleepLabel->attributedText().string(),
            vantaline::localized("daily_report_no_sleep_message"));
  EXPECT_TRUE(report->appleHealthIndicatorView->isHidden());
  EXPECT_EQ(report->checkBoxButton->tag(), 6);

  // Ticked and closed with got it: today is stored, the choice saved and uploaded, and the
  // dashboard hears that the overlay ended once the card has gone.
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  EXPECT_EQ(report->checkBoxButton->tag(), 9);
  EXPECT_FALSE(report->showDailyReport);
  EXPECT_EQ(gotItUploadingTheProfile(*report), 1) << "the overlay ended once";
  EXPECT_FALSE(presentedReport(dashboard())) << "the card closed";
  EXPECT_TRUE(manager.isStartOfToday(manager.lastDailyReportDate()));
  const auto uploads = profileUploads();
  ASSERT_FALSE(uploads.empty());
  EXPECT_EQ(uploads.front().get("appSettings")["dailyReport"], platform::Value(int64_t{0}));
  const auto settings = vantaline::UserAppSettings::find(kDailyRoadEmail);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->dailyReport());
  EXPECT_FALSE(manager.shouldShowDailyReport());

  // The next start offers no daily report.
  relaunch();
  runUntil([] { return false; }, 10);
  ASSERT_TRUE(dashboard());
  EXPECT_FALSE(presentedReport(dashboard())) << "closed today and switched off";

  // Asked for over the dashboard while the blood-pressure card shows its tutorial overlay.
  markTutorialsUnseen();
  auto board = dashboard();
  board->currentTileIndex = vantaline::DashboardViewController::bloodPressureTile;
  board->showDashboardTutorial(vantaline::TutorialFetchType::help);
  harness_->settle();
  auto card = board->bloodPressureDashboardView
                  ? board->bloodPressureDashboardView->latestReadingView()
                  : nullptr;
  ASSERT_TRUE(card);
  ASSERT_TRUE(card->tutorialOverlayView && card->tutorialOverlayView->superview())
      << "the overlay is on the card";
  tabs()->showDailyReport();
  harness_->settle();
  EXPECT_FALSE(card->tutorialOverlayView && card->tutorialOverlayView->superview())
      << "no overlay stays on the dashboard under the report";
  auto root = vantaline::AppDelegate::current()->window()->rootViewController();
  EXPECT_TRUE(presentedReport(root));
}

// The card over the started app, opened by the daily report from yesterday's records (2023-11-13 in
// GMT): the pressure line, the sleep duration's words and its emphasis.
class DailyReportScreenTest : public DailyReportRoadTest {
 protected:
  static constexpr int64_t kYesterdayMs = 1699833600000;  // 2023-11-13 00:00 UTC
  static constexpr int64_t kHourMs = 3600000;

  void SetUp() override {
    DailyReportRoadTest::SetUp();
    platform::Bundle::setResourceRoot({});
    // A phone set to US English: the step count is grouped with its separators.
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  void TearDown() override {
    DailyReportRoadTest::TearDown();
    platform::Locale::setCurrent(std::nullopt);
  }
  static void write(platform::db::Object record) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->add(record, platform::db::UpdatePolicy::all); }));
  }
  static void removeSleep() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database && *database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& night : (*database)->objects<vantaline::Sleep>())
        (*database)->remove(night);
    }));
  }
  static void pressure(int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(kYesterdayMs + 9 * kHourMs);
    reading.setTimeZone("0");
    reading.setMeasurementLocalDate(vantaline::BloodPressure::localDate(kYesterdayMs, "0"));
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(60);
    write(reading);
  }
  static void storeNight(int64_t minutes) {
    vantaline::Sleep night;
    night.setStartDate(kYesterdayMs + kHourMs);
    night.setEndDate(kYesterdayMs + kHourMs + minutes * 60000);
    night.setTimeZone("0");
    night.setTotalSleepTime(minutes);
    night.updateMeasurementLocalDates();
    write(night);
  }
  // The card the daily report presents over the app's root, today's close forgotten.
  std::shared_ptr<vantaline::DailyReportViewController> openReport() {
    platform::UserDefaults::standard()->removeObjectForKey("dailyReportsDate");
    vantaline::DailyReportManager::shared().showDailyReport();
    harness_->settle();
    return presentedReport(vantaline::AppDelegate::current()->window()->rootViewController());
  }
  void closeWithoutGotIt(const std::shared_ptr<vantaline::DailyReportViewController>& report) {
    report->dismiss(false);
    harness_->settle();
  }
};

// A phone in New York: yesterday is the New York day, so a reading of yesterday evening (today
// already in UTC) brings the card, and Got it stores the start of the New York day.
TEST_F(DailyReportScreenTest, InNewYorkYesterdaysEveningReadingBringsTheCardOverTheDashboard) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // Past the first sign-in's set-up: the app starts on the dashboard.
  platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
  platform::UserDefaults::standard()->setBool(true, "isFirstTimeLoginSetupDone");
  launchSignedIn();
  // 2023-11-14 02:00 UTC: 21:00 on the 13th in New York, the day before the virtual now.
  vantaline::BloodPressure reading;
  reading.setStartDate(1699927200000);
  reading.setTimeZone("-18000");
  reading.setMeasurementLocalDate(vantaline::BloodPressure::localDate(1699927200000, "-18000"));
  reading.setSystolic(131);
  reading.setDiastolic(84);
  reading.setPulse(66);
  write(reading);
  platform::UserDefaults::standard()->removeObjectForKey("dailyReportsDate");
  relaunch();
  platform::ui::Application::shared().enterBackground();
  platform::ui::Application::shared().enterForeground();
  runUntil([] { return false; }, 5);
  ASSERT_TRUE(dashboard());
  auto report = presentedReport(dashboard());
  ASSERT_TRUE(report) << "the dashboard's pop-ups present the card";
  EXPECT_NE(report->bloodPressureLabel->attributedText().string().find("Sys 131 mmHg"),
            std::string::npos);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DailyReport-NewYork.png"));

  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  EXPECT_EQ(gotItUploadingTheProfile(*report), 1) << "the overlay ended once";
  // 2023-11-14 00:00 in New York.
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("dailyReportsDate"),
            platform::Value(int64_t{1699938000000}));
  EXPECT_EQ(profileUploads().front().get("appSettings")["dailyReport"],
            platform::Value(int64_t{0}));
  EXPECT_FALSE(presentedReport(dashboard()));
}

// The sleep line's duration in its words, bold, each number on the line of its unit wherever the
// line wraps; a duration of minutes alone follows the message's one space.
TEST_F(DailyReportScreenTest, SleepDurationsTakeTheirWordsAndTheirEmphasis) {
  launchSignedIn();
  pressure(121, 79);
  using vantaline::localized;
  const std::string tie = "\u00A0";
  struct Case {
    int64_t minutes;
    std::vector<std::string> pieces;  // each number with its unit
  };
  const Case cases[] = {
      {61, {"1" + tie + localized("def_hour"), "1" + tie + localized("def_minute")}},
      {120, {"2" + tie + "hours"}},
      {30, {"30" + tie + localized("def_minutes")}},
      {135, {"2" + tie + "hours", "15" + tie + localized("def_minutes")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes);
    removeSleep();
    storeNight(c.minutes);
    auto report = openReport();
    ASSERT_TRUE(report);
    std::string duration;
    for (const auto& piece : c.pieces)
      duration += (duration.empty() ? "" : " ") + piece;
    const auto line = report->sleepLabel->attributedText();
    EXPECT_EQ(line.string(),
              vantaline::Utilities::formatted(localized("daily_report_sleep_result"), {duration}));
    EXPECT_TRUE(isBold(line, duration));
    // Drawn in the card, a number never stands at a line's end with its unit on the next.
    report->view()->layoutIfNeeded();
    for (const auto& piece : c.pieces) {
      const size_t at = line.string().find(piece);
      ASSERT_NE(at, std::string::npos) << piece;
      EXPECT_EQ(report->sleepLabel->textRangeRects(at, piece.size()).size(), 1u) << piece;
    }
    EXPECT_EQ(report->bloodPressureLabel->attributedText().string(),
              vantaline::Utilities::formatted(localized("daily_report_blood_pressure_message"),
                                              {"121", "79"}));
    closeWithoutGotIt(report);
    EXPECT_FALSE(vantaline::DailyReportManager::shared().isStartOfToday(
        vantaline::DailyReportManager::shared().lastDailyReportDate()))
        << "only got it stores the day";
  }
  removeSleep();
  storeNight(7 * 60 + 1);
  auto report = openReport();
  ASSERT_TRUE(report);
  EXPECT_TRUE(platform::ui::snapshot(pictures_ / "DailyReport-Card.png"));
}

// Steps of the health store are marked only when there are some; the count is grouped and bold.
TEST_F(DailyReportScreenTest, HealthStoreStepsAreMarkedOnlyWhenThereAreSome) {
  launchSignedIn();
  pressure(120, 80);
  const auto healthSteps = [](double steps) {
    vantaline::AppleHealthActivity day;
    day.setStartDate(kYesterdayMs);
    day.setSteps(vantaline::testing::activityMeasure<vantaline::AppleHealthActivitySteps>(
        kYesterdayMs, steps));
    write(day);
  };
  healthSteps(0);
  auto report = openReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->activityLabel->attributedText().string(),
            vantaline::localized("daily_report_no_steps_message"));
  EXPECT_FALSE(report->isFromAppleHealth) << "read only for a positive count";
  EXPECT_TRUE(report->appleHealthIndicatorView->isHidden());
  closeWithoutGotIt(report);

  healthSteps(4321);
  report = openReport();
  ASSERT_TRUE(report);
  const auto line = report->activityLabel->attributedText();
  EXPECT_EQ(line.string(), vantaline::Utilities::formatted(
                               vantaline::localized("daily_report_steps_message"), {"4,321"}));
  EXPECT_TRUE(isBold(line, "4,321"));
  EXPECT_FALSE(report->appleHealthIndicatorView->isHidden());
}

TEST_F(DailyReportScreenTest, AFullOfflineUserSavesTheChoiceLocallyAndTheCardCloses) {
  launchSignedIn();
  vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("DE"));
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  auto profile = vantaline::UserProfile::fetch(kDailyRoadEmail);
  ASSERT_TRUE(profile);
  vantaline::UserProfile offline(profile->detachedCopy());
  offline.setIsFullOffline(true);
  storeRecord(offline);
  ASSERT_TRUE(vantaline::UserProfileManager::isFullOfflineUser());
  pressure(120, 80);
  auto report = openReport();
  ASSERT_TRUE(report);
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  EXPECT_EQ(report->checkBoxButton->tag(), 6) << "twice is back to not ticked";
  EXPECT_TRUE(report->showDailyReport);
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(report->gotItButton));
  runUntil([] { return false; }, 5);
  EXPECT_TRUE(profileUploads().empty()) << "nothing leaves a full-offline phone";
  EXPECT_FALSE(presentedReport(vantaline::AppDelegate::current()->window()->rootViewController()));
  const auto settings = vantaline::UserAppSettings::find(kDailyRoadEmail);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->dailyReport());
  EXPECT_FALSE(settings->isSynced());
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(report->view()));
}

// A user whose app settings were never stored: the ticked box still lands in a record of the
// user's, waiting for upload, and the card closes.
TEST_F(DailyReportScreenTest, ATickedBoxIsKeptWhenTheUserHasNoAppSettingsYet) {
  launchSignedIn();
  pressure(120, 80);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  ASSERT_TRUE((*database)->write([&] {
    for (const auto& settings : (*database)->objects<vantaline::UserAppSettings>())
      (*database)->remove(settings);
  }));
  ASSERT_FALSE(vantaline::UserAppSettings::find(kDailyRoadEmail));
  auto report = openReport();
  ASSERT_TRUE(report);
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  EXPECT_FALSE(report->showDailyReport);
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(report->gotItButton));
  runUntil([] { return false; }, 5);
  EXPECT_FALSE(presentedReport(vantaline::AppDelegate::current()->window()->rootViewController()));
  const auto settings = vantaline::UserAppSettings::find(kDailyRoadEmail);
  ASSERT_TRUE(settings) << "the choice has a record to live in";
  EXPECT_FALSE(settings->dailyReport());
  const auto uploads = profileUploads();
  ASSERT_FALSE(uploads.empty()) << "the choice goes up with the profile";
  EXPECT_EQ(uploads.front().get("appSettings")["dailyReport"], platform::Value(int64_t{0}));
}

// How the card ends after its upload: refused (the error, then closed a second later), an answer
// without a Boolean "success" (the card stays), and no profile to upload (closed, nothing sent).
TEST_F(DailyReportScreenTest, TheUploadsAnswerDecidesWhetherTheCardCloses) {
  launchSignedIn();
  pressure(120, 80);
  auto root = [] { return vantaline::AppDelegate::current()->window()->rootViewController(); };

  auto report = openReport();
  ASSERT_TRUE(report);
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("INVALID_REQUEST"));
  ASSERT_TRUE(harness_->tap(report->gotItButton));
  ASSERT_TRUE(runUntil([] { return alertMessage().has_value(); }, 30));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(report->view()));
  runUntil([] { return false; }, 3);
  EXPECT_FALSE(presentedReport(root())) << "closed a second after the error";
  platform::ui::MessagePresenter::shared().hideAll();
  harness_->settle();

  report = openReport();
  ASSERT_TRUE(report);
  standIn_->addFault("/user", sim::WebServiceStandIn::Fault::withStatus(200, "{}"));
  ASSERT_TRUE(harness_->tap(report->gotItButton));
  runUntil([] { return false; }, 5);
  EXPECT_EQ(presentedReport(root()), report) << "no Boolean success keeps the card";
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(report->view()));
  EXPECT_FALSE(alertMessage());
  closeWithoutGotIt(report);

  // The profile has gone: the choice is saved and the card closes without an upload.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database && *database);
  ASSERT_TRUE((*database)->write([&] {
    for (const auto& profile : (*database)->objects<vantaline::UserProfile>())
      (*database)->remove(profile);
  }));
  report = openReport();
  ASSERT_TRUE(report);
  ASSERT_TRUE(harness_->tap(report->checkBoxButton));
  standIn_->clearJournal();
  ASSERT_TRUE(harness_->tap(report->gotItButton));
  runUntil([] { return false; }, 5);
  EXPECT_TRUE(profileUploads().empty());
  EXPECT_FALSE(presentedReport(root()));
  EXPECT_FALSE(alertMessage()) << "nothing failed: the choice waits for the next upload";
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(report->view()));
  const auto settings = vantaline::UserAppSettings::find(kDailyRoadEmail);
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->dailyReport());
}

}  // namespace
}  // namespace apptest
