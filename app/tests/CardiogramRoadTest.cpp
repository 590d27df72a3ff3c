// The partner cardiogram screen through the whole app as `vantaline` starts it (composition root,
// app delegate, main run loop, web-service stand-in on loopback, virtual clock): the card's record
// button hands the user over to the partner app with a session token, a user without cloud
// storage is asked first, failures are shown, and the screen listens only while it is on screen;
// a finger on the latest cardiogram's card opens its details; a download of partner cardiograms
// refreshes the dashboard on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/NotificationExtensions.h"
#include "dashboard/DashboardViewController.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/CardiogramDetailsViewController.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewController.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/HistoryViewController.h"
#include "platform/charts/LineChartView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

constexpr const char* kInvocation = "https://cardio.partner.example/open";

class CardiogramRoadTest : public ::testing::Test {
 protected:
  static constexpr const char* kEmail = "cora.cardio@example.org";

  void SetUp() override {
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    standIn_ = startStandIn();
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    platform::Log::removeSink(log_);
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::ui::Application::shared().setOpenableSchemes({});
    platform::Bundle::setResourceRoot({});
    standIn_.reset();
    harness_.reset();
  }

  platform::ui::AppHarness& app() { return *harness_; }

  // A signed-in phone started as `vantaline` starts, keeping data in the cloud or not.
  void startSignedIn(bool cloud) {
    signInAtStandIn(*standIn_, kEmail, "Heart#Beat-21");
    markUserSignedIn(kEmail);
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::launchApplication();
    settleRunLoop(app());
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale(std::string("en-US"));
    profile.setCloudOpt(cloud);
    profile.setIsSynced(true);
    storeRecord(profile);
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->cloudUserFromProfile = cloud;
    platform::ui::Application::shared().setOpenableSchemes({"https", "sivaro"});
  }

  // The partner screen from the app's storyboard, pushed on the app's navigation.
  std::shared_ptr<vantaline::CardiogramViewController> openPartnerScreen() {
    auto screen =
        platform::ui::Storyboard::named("Cardiogram")
            ->instantiate<vantaline::CardiogramViewController>("CardiogramViewController");
    EXPECT_TRUE(screen);
    auto navigation = appNavigation();
    EXPECT_TRUE(navigation);
    if (!screen || !navigation)
      return screen;
    navigation->pushViewController(screen, false);
    app().settle();
    return screen;
  }
  // The navigation of the dashboard tab bar's selected tab in the app's own window.
  std::shared_ptr<platform::ui::NavigationController> appNavigation() {
    auto delegate = vantaline::AppDelegate::current();
    if (!delegate || !delegate->window())
      return nullptr;
    if (!std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
            delegate->window()->rootViewController())) {
      vantaline::BaseViewController::showDashboardAsRoot();
      settleRunLoop(app(), 2);
    }
    auto tabs = std::dynamic_pointer_cast<vantaline::DashboardTabBarViewController>(
        delegate->window()->rootViewController());
    return tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                      tabs->selectedViewController())
                : nullptr;
  }
  // The History tab tapped, then its cardiogram tile: the cardiogram history on top.
  std::shared_ptr<vantaline::HistoryCardiogramViewController> openCardiogramHistory() {
    appNavigation();  // the signed-in home as the window's root
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs) << "the signed-in home";
    if (!tabs)
      return nullptr;
    std::optional<size_t> historyTab;
    for (size_t i = 0; i < tabs->viewControllers().size(); ++i)
      if (tabs->viewControllers()[i]->tabBarItem().title ==
          vantaline::localized("menu_history_title"))
        historyTab = i;
    EXPECT_TRUE(historyTab) << "the tab bar shows a History tab";
    if (!historyTab || !app().tap(tabs->tabItemView(*historyTab)))
      return nullptr;
    settleRunLoop(app());
    auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->viewControllers()[*historyTab]);
    auto history = std::dynamic_pointer_cast<vantaline::HistoryViewController>(
        stack ? stack->topViewController() : nullptr);
    EXPECT_TRUE(history) << "the History tab shows its tiles";
    if (!history)
      return nullptr;
    const auto& options = history->historyOptions;
    auto option = std::find_if(options.begin(), options.end(), [](const platform::Dictionary& o) {
      return o.get("key") == platform::Value("cardiogram");
    });
    EXPECT_NE(option, options.end()) << "the tab offers the cardiogram history";
    if (option == options.end())
      return nullptr;
    auto tile = history->historyCollectionView->cellForItem(
        {0, static_cast<int>(option - options.begin())});
    if (!tile || !app().tap(tile))
      return nullptr;
    settleRunLoop(app());
    return std::dynamic_pointer_cast<vantaline::HistoryCardiogramViewController>(
        stack->topViewController());
  }
  static std::shared_ptr<vantaline::CardiogramDashboardView> card(
      const vantaline::CardiogramViewController& screen) {
    return screen.dashboardCardiogramView ? screen.dashboardCardiogramView->dashboardView()
                                          : nullptr;
  }
  void tapRecord(const vantaline::CardiogramViewController& screen) {
    auto shown = card(screen);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(app().tap(shown->recordingBtn));
  }
  static bool indicatorShown(vantaline::CardiogramViewController& screen) {
    return platform::ui::ActivityIndicatorOverlay::overlayOn(screen.view()) != nullptr;
  }
  size_t requests(const std::string& method, const std::string& path) const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.method == method && entry.path == path;
    return count;
  }
  static const std::vector<std::string>& opened() {
    return platform::ui::Application::shared().openedURLs();
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(CardiogramRoadTest, ACloudUsersRecordingOpensThePartnerPageWithTheTokenIntact) {
  const std::string token = "tok&en+1/x=y";
  standIn_->setSivaroSessionToken(token);
  startSignedIn(true);
  auto screen = openPartnerScreen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, vantaline::localized("def_sivaro"));
  const size_t openedBefore = opened().size();

  // The indicator runs while the request is out.
  standIn_->addFault("/new-session/sivaro", sim::WebServiceStandIn::Fault::held());
  tapRecord(*screen);
  standIn_->waitForHeld(1);
  EXPECT_TRUE(indicatorShown(*screen));
  standIn_->releaseHeld();
  settleRunLoop(app(), 10);

  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 1u);
  ASSERT_EQ(opened().size(), openedBefore + 1);
  EXPECT_EQ(opened().back(),
            std::string(kInvocation) + "/?session_token=tok%26en%2B1%2Fx%3Dy&locale=en-US");
  EXPECT_FALSE(indicatorShown(*screen));
  EXPECT_GT(platform::UserDefaults::standard()
                ->objectForKey(vantaline::SivaroManager::fetchStartKey)
                .doubleValue(),
            0);
  EXPECT_FALSE(log_->contains(token));
  EXPECT_FALSE(log_->contains("tok%26en"));
}

TEST_F(CardiogramRoadTest, AUserWithoutCloudIsAskedAndAYesOptsInThenAsksForTheTokenAgain) {
  startSignedIn(false);
  auto screen = openPartnerScreen();
  ASSERT_TRUE(screen);
  const size_t openedBefore = opened().size();

  // "No" stops only the indicator: nothing asked, nothing opened, still no cloud.
  tapRecord(*screen);
  app().settle();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->tag(), vantaline::cloudAccessAlertTag);
  EXPECT_EQ(alertMessage(), vantaline::localized("sivaro_non_cloud_premium_access_description"));
  EXPECT_TRUE(indicatorShown(*screen));
  ASSERT_TRUE(
      tapPopUpButton(app(), vantaline::localized("non_cloud_subscription_dialog_no_button_text")));
  EXPECT_FALSE(indicatorShown(*screen));
  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 0u);

  // A failed opt-in: the indicator stops and the error comes in a "def_ok" pop-up.
  standIn_->addFault("/user",
                     sim::WebServiceStandIn::Fault::withErrorCode("NO_SUCH_CODE_FOR_OPT_IN"));
  tapRecord(*screen);
  app().settle();
  ASSERT_TRUE(
      tapPopUpButton(app(), vantaline::localized("non_cloud_premium_access_button_text"), 10));
  settleRunLoop(app(), 10);
  EXPECT_FALSE(indicatorShown(*screen));
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 0u);

  // "Yes" uploads the profile with "cloudOpt" true, then asks for the token and opens the page.
  tapRecord(*screen);
  app().settle();
  ASSERT_TRUE(
      tapPopUpButton(app(), vantaline::localized("non_cloud_premium_access_button_text"), 10));
  settleRunLoop(app(), 10);
  bool optedIn = false;
  for (const auto& entry : standIn_->journal())
    if (entry.method != "GET" && entry.path == "/user")
      if (auto body = platform::Json::parse(entry.body); body && body->asDictionary())
        optedIn = optedIn || (*body->asDictionary())["cloudOpt"].boolValue();
  EXPECT_TRUE(optedIn);
  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 1u);
  ASSERT_EQ(opened().size(), openedBefore + 1);
  EXPECT_EQ(opened().back().rfind(std::string(kInvocation) + "/?session_token=", 0), 0u);
  EXPECT_FALSE(indicatorShown(*screen));
}

TEST_F(CardiogramRoadTest, FailuresAreShownAndOfflineStillListens) {
  startSignedIn(true);
  // A failed session answer: the error code's localised message.
  standIn_->addFault("/new-session/sivaro",
                     sim::WebServiceStandIn::Fault::withErrorCode("NO_SUCH_CODE_FOR_SIVARO"));
  auto screen = openPartnerScreen();
  ASSERT_TRUE(screen);
  const size_t openedBefore = opened().size();
  tapRecord(*screen);
  settleRunLoop(app(), 10);
  EXPECT_FALSE(indicatorShown(*screen));
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_EQ(opened().size(), openedBefore);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // Offline when the screen appears: the no-connection text, and the observers are there.
  appNavigation()->popViewController(false);
  app().settle();
  setOnline(false);
  auto offline = openPartnerScreen();
  ASSERT_TRUE(offline);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_error_no_internet"));
  EXPECT_TRUE(offline->viewModel.isNotificationAlreadyRegistered);
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));
  // Offline with the partner app installed: the button still posts, and the screen's request
  // answers with the no-connection text.
  tapRecord(*offline);
  settleRunLoop(app(), 5);
  EXPECT_FALSE(indicatorShown(*offline));
  EXPECT_TRUE(alertMessage());
  setOnline(true);
}

TEST_F(CardiogramRoadTest, TheScreenListensOnceWhileShownAndNotWhileHidden) {
  startSignedIn(true);
  auto screen = openPartnerScreen();
  ASSERT_TRUE(screen);
  screen->viewWillAppear(false);  // a second appearance without disappearing
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post(vantaline::notificationname::takeCardiogramReading());
  settleRunLoop(app(), 10);
  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 1u);

  // Hidden under another screen: nothing is asked.
  auto cover = std::make_shared<vantaline::BaseViewController>();
  appNavigation()->pushViewController(cover, false);
  app().settle();
  EXPECT_FALSE(screen->viewModel.isNotificationAlreadyRegistered);
  center.post(vantaline::notificationname::takeCardiogramReading());
  settleRunLoop(app(), 10);
  EXPECT_EQ(requests("POST", "/new-session/sivaro"), 1u);
  screen->removeCardiogramObservers();  // not registered: nothing changes
  EXPECT_FALSE(screen->viewModel.isNotificationAlreadyRegistered);
}

// The card's row of the latest cardiogram opens its details wherever a finger lands on it: on the
// chart, which marks nothing of its own, and on the values under it.
TEST_F(CardiogramRoadTest, AFingerOnTheLatestCardiogramsCardOpensItsDetails) {
  startSignedIn(true);
  const int64_t measured =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000 - 3600000;
  platform::Array envelope;
  for (int i = 0; i < 600; ++i)
    envelope.push_back(platform::Value(std::to_string((i % 25 == 0) ? 1.2 : 0.1 * (i % 3))));
  auto latest = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
      {"measurement",
       platform::Value(platform::Dictionary{{"startTime", platform::Value(measured)},
                                            {"endTime", platform::Value(measured + 30000)},
                                            {"timeZone", platform::Value("0")},
                                            {"measurementId", platform::Value("partner-latest")}})},
      {"graphEnvelope", platform::Value(envelope)}});
  storeRecord(latest);
  auto screen = openPartnerScreen();
  ASSERT_TRUE(screen);
  auto shown = card(*screen);
  ASSERT_TRUE(shown);
  struct Case {
    const char* name;
    std::function<std::shared_ptr<platform::ui::View>(const vantaline::CardiogramDataCell&)> part;
  };
  const std::vector<Case> cases{
      {"the chart", [](auto& cell) { return cell.chart ? cell.chart->chartView : nullptr; }},
      {"the heart rate", [](auto& cell) { return cell.heartRateValueLabel; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::CardiogramDataCell>(
        shown->cardiogramTableView->cellForRow({0, 0}));
    ASSERT_TRUE(cell) << "the card shows the latest cardiogram's row";
    auto part = c.part(*cell);
    ASSERT_TRUE(part);
    ASSERT_TRUE(app().tap(part));
    settleRunLoop(app(), 2);
    auto navigation = appNavigation();
    ASSERT_TRUE(navigation);
    auto details = std::dynamic_pointer_cast<vantaline::CardiogramDetailsViewController>(
        navigation->topViewController());
    ASSERT_TRUE(details) << "the details screen is pushed over the partner screen";
    ASSERT_TRUE(details->cardiogramDetailsViewModel->cardiogram);
    EXPECT_EQ(details->cardiogramDetailsViewModel->cardiogram->measurementId(), "partner-latest");
    navigation->popViewController(false);
    app().settle();
    ASSERT_EQ(navigation->topViewController(), screen);
  }
}

// Back from a cardiogram's details the history is as the user left it: on the all tab the cards
// already scrolled into the list stay listed; on the custom tab the range line stays in the header
// and only the range's cardiograms are listed.
TEST_F(CardiogramRoadTest, BackFromACardiogramsDetailsTheHistoryKeepsItsTabRangeAndCards) {
  startSignedIn(true);
  // 23 cardiograms a day apart, the newest an hour ago.
  const int64_t now = static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000;
  for (int i = 0; i < 23; ++i) {
    const int64_t measured = now - 3600000 - int64_t{i} * 86400000;
    auto recorded = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
        {"measurement", platform::Value(platform::Dictionary{
                            {"startTime", platform::Value(measured)},
                            {"endTime", platform::Value(measured + 30000)},
                            {"timeZone", platform::Value("0")},
                            {"measurementId", platform::Value("h-" + std::to_string(i))}})},
        {"graphEnvelope", platform::Value(platform::Array{platform::Value("0.1")})}});
    storeRecord(recorded);
  }
  auto history = openCardiogramHistory();
  ASSERT_TRUE(history);
  auto& table = *history->cardiogramTableView;
  auto& bar = *history->customDateSelectionView;
  // The dates the cards show, first to last, each row scrolled into sight.
  auto cardDates = [&] {
    std::vector<std::string> dates;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      table.scrollToRow({0, row}, platform::ui::TableViewScrollPosition::middle, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::HistoryCardiogramTableViewCell>(
          table.cellForRow({0, row}));
      dates.push_back(cell ? cell->dateAndTimeLabel->text() : "");
    }
    return dates;
  };
  // A card tapped opens its details; Back returns to the history.
  auto openAndComeBack = [&](int row) {
    table.scrollToRow({0, row}, platform::ui::TableViewScrollPosition::middle, false);
    app().settle();
    auto cell = table.cellForRow({0, row});
    ASSERT_TRUE(cell && app().tap(cell));
    settleRunLoop(app(), 2);
    auto navigation = history->navigationController();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(std::dynamic_pointer_cast<vantaline::CardiogramDetailsViewController>(
        navigation->topViewController()))
        << "the card opens its details";
    navigation->popViewController(false);
    settleRunLoop(app(), 2);
    ASSERT_EQ(navigation->topViewController(), history);
  };

  // The all tab, scrolled once past its end: twenty cards.
  ASSERT_TRUE(app().tap(bar.allButton));
  app().settle();
  table.layoutIfNeeded();
  table.setContentOffset(
      {0, std::max(table.contentSize().height - table.bounds().height(), 0.0) + 20});
  app().settle();
  const auto twenty = cardDates();
  ASSERT_EQ(twenty.size(), 20u);
  openAndComeBack(15);
  EXPECT_EQ(cardDates(), twenty) << "the cards loaded before stay listed";

  // A custom range of five days: its five cardiograms and the range line under the tabs.
  ASSERT_TRUE(app().tap(bar.customButton));
  app().settle();
  ASSERT_FALSE(history->customReadingsDateSelectionView->isHidden());
  const platform::Date today = platform::Clock::now();
  ASSERT_TRUE(enterCustomRange(app(), *history->customReadingsDateSelectionView,
                               platform::Date(today.timeIntervalSince1970 - 7 * 86400),
                               platform::Date(today.timeIntervalSince1970 - 3 * 86400)));
  settleRunLoop(app(), 1);
  const auto five = cardDates();
  ASSERT_EQ(five.size(), 5u);
  const std::string range = bar.customDateRangeLabel->text();
  ASSERT_FALSE(range.empty());
  openAndComeBack(2);
  EXPECT_EQ(bar.dateSelectionType, vantaline::DateSelectionType::custom);
  EXPECT_EQ(cardDates(), five) << "only the range's cardiograms";
  // The range line reads as before, whole inside the header and above the list, and a finger
  // on its calendar opens the range entry.
  ASSERT_FALSE(bar.customDateRangeLabel->isHidden());
  EXPECT_EQ(bar.customDateRangeLabel->text(), range);
  const auto line =
      bar.customDateRangeLabel->convertRectTo(bar.customDateRangeLabel->bounds(), nullptr);
  const auto header = bar.convertRectTo(bar.bounds(), nullptr);
  EXPECT_LE(line.maxY(), header.maxY() + 0.5) << "the range line is inside the header";
  EXPECT_GE(table.convertRectTo(table.bounds(), nullptr).minY(), line.maxY() - 0.5)
      << "the list starts under the range line";
  table.setContentOffset({0, 0});
  app().settle();
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "CardiogramHistory-BackFromDetails.png"));
  EXPECT_TRUE(app().tap(bar.calendarButton));
  app().settle();
  EXPECT_FALSE(history->customReadingsDateSelectionView->isHidden());
}

TEST_F(CardiogramRoadTest, APartnerDownloadRefreshesTheDashboardOnTop) {
  startSignedIn(true);
  // The partner app is gone: only stored cardiograms offer their tile.
  platform::ui::Application::shared().setOpenableSchemes({"https"});
  auto navigation = appNavigation();
  ASSERT_TRUE(navigation);
  auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
      navigation->topViewController());
  ASSERT_TRUE(dashboard && dashboard->dashBoardTilesView);
  auto offersCardiogram = [&] {
    for (const auto& tile : dashboard->dashBoardTilesView->tiles)
      if (tile->tag() == 104)
        return true;
    return false;
  };
  EXPECT_FALSE(offersCardiogram());

  // A cardiogram the download will bring: stored, it shows nothing until the dashboard refreshes.
  const int64_t measured =
      static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970) * 1000 - 600000;
  auto downloaded = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
      {"measurement",
       platform::Value(platform::Dictionary{{"startTime", platform::Value(measured)},
                                            {"endTime", platform::Value(measured + 30000)},
                                            {"timeZone", platform::Value("0")},
                                            {"measurementId", platform::Value("partner-7")}})}});
  storeRecord(downloaded);
  app().settle();
  EXPECT_FALSE(offersCardiogram());
  // Back from the partner app: the activation asks for the partner cardiograms; the end of the
  // download refreshes the dashboard.
  platform::UserDefaults::standard()->setDouble(platform::Clock::now().timeIntervalSince1970,
                                                vantaline::SivaroManager::fetchStartKey);
  vantaline::SivaroManager::shared().checkAndFetchLatestSivaroData();
  settleRunLoop(app(), 2);
  EXPECT_TRUE(offersCardiogram());
}

}  // namespace
}  // namespace apptest
