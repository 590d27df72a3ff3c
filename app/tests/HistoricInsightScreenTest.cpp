// The historic insights screen in the app as `vantaline` starts it (stand-in on loopback with
// seeded insights, virtual clock in Tokyo, the extended insight and menu layouts of the region):
// the side menu's, the new insight's and the deep link's ways in with their requests and bar
// buttons, the new-insight keys, the tiles above the cards on a week's first day with the no-data
// footer, the analytics of a period change, a refused answer's alert, and an answer that arrives
// after a later period was chosen.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "account/SignInViewController.h"
#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "insights/HistoricInsightCalendarCells.h"
#include "insights/HistoricInsightTableHeaderView.h"
#include "insights/HistoricInsightViewController.h"
#include "insights/InsightsNavigation.h"
#include "insights/InsightsViewModel.h"
#include "insights/UserInsight.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/URLSchemeManager.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/Menu.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomTextView.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::historicinsightscreentest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::HistoricInsightsFrequency;
using vantaline::HistoricInsightViewController;

constexpr const char* kEmail = "hana.insight@example.com";
constexpr double kHour = 3600;
constexpr double kDay = 86400;
// Midnights in Tokyo: Sunday 31 March, Monday 1 April, Sunday 7 April, Wednesday 10 April 2024.
constexpr double kMar31 = 1711810800;
constexpr double kApr1 = 1711897200;
constexpr double kApr7 = 1712415600;
constexpr double kApr10 = 1712674800;
// The same midnights as Tokyo's wall clock in milliseconds: the request's scale.
constexpr int64_t kWall = 32400000;
int64_t wall(double midnight) {
  return static_cast<int64_t>(midnight * 1000) + kWall;
}

// The service writes an insight in the user's language: `title` when given, else the title it
// gives insights of that frequency.
Value insight(int64_t type,
              const std::string& message,
              const std::string& frequency,
              int64_t created,
              const std::string& title = "") {
  const std::string period = frequency == "daily"    ? "Today's"
                             : frequency == "weekly" ? "This week's"
                                                     : "This month's";
  return Value(Dictionary{{"typeCode", Value(type)},
                          {"message", Value(message)},
                          {"title", Value(title.empty() ? period + " insight" : title)},
                          {"messageId", Value("h-" + message)},
                          {"frequency", Value(frequency)},
                          {"createdDate", Value(created)}});
}

struct Sent {
  int64_t from = 0;
  int64_t to = 0;
  std::string frequency;
  std::string app;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << sent.frequency << " " << sent.from << ".." << sent.to << " " << sent.app;
}

class HistoricInsightScreenTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kApr10 + 10 * kHour));
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    delegate_.reset();
    standIn_.reset();
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }

  // The app started on the tab bar for a signed-in US user whose region lays insights and the
  // menu out EXTENDED, the stand-in holding these insights. In Arabic ("ar") the user is one of
  // the European region, whose app speaks Arabic: the phone's language, the profile's locale and
  // the country DE, so that the app starts in Arabic.
  void start(const Array& insights, const std::string& language = "en-US") {
    const bool arabic = language == "ar";
    auto folder = shippedResourcesWithRegion(
        "historic-insights",
        [](Dictionary& configuration) {
          Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          display.set("INSIGHT_FEATURE", Value("EXTENDED"));
          display.set("NAVIGATION_FEATURE", Value("EXTENDED"));
          configuration.set("DISPLAY_CONFIGURATION", display);
        },
        {}, arabic ? "EUDefaultConfiguration.json" : "NADefaultConfiguration.json");
    const std::string country = arabic ? "DE" : "US";
    platform::Locale::setPreferredLanguages(std::vector<std::string>{language});
    platform::Bundle::setResourceRoot(folder);
    signInAtStandIn(*standIn_, kEmail, "Past#Days-88");
    standIn_->setHistoricalInsights(kEmail, insights);
    markUserSignedIn(kEmail);
    // A user who skipped the device choice starts on the dashboard.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    selectCountry(country);
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(country);
    profile.setLocale(language);
    profile.setIsSynced(true);
    store(profile);
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app());
    vantaline::WQAnalytics::configure();
    optIn();
    auto root = vantaline::keyWindowRootViewController();
    ASSERT_TRUE(vantaline::dashboardTabBarRoot())
        << "the app started on the tab bar, not on "
        << (root ? vantaline::topViewController(root)->className() : "nothing");
  }
  // The side menu's INSIGHTS entry chosen; the screen it shows.
  std::shared_ptr<HistoricInsightViewController> openFromMenu() {
    auto tabs = vantaline::dashboardTabBarRoot();
    const auto& items = tabs->tabBarItems();
    auto entry = std::find_if(items.begin(), items.end(),
                              [](const vantaline::Menu& menu) { return menu.id == "INSIGHTS"; });
    EXPECT_NE(entry, items.end()) << "the menu offers the insights";
    if (entry == items.end())
      return nullptr;
    tabs->openMenuItem(*entry);
    settleRunLoop(app());
    auto screen = std::dynamic_pointer_cast<HistoricInsightViewController>(
        vantaline::topViewController(vantaline::keyWindowRootViewController()));
    EXPECT_TRUE(screen) << "the historic insights are on top";
    return screen;
  }
  std::shared_ptr<HistoricInsightViewController> shown() {
    return std::dynamic_pointer_cast<HistoricInsightViewController>(
        vantaline::topViewController(vantaline::keyWindowRootViewController()));
  }
  std::vector<Sent> sent() const {
    std::vector<Sent> found;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "GET" && entry.path == "/historical-insights")
        found.push_back({std::stoll(entry.queryItems["fromDate"].stringOr("0")),
                         std::stoll(entry.queryItems["toDate"].stringOr("0")),
                         entry.queryItems["frequency"].stringOr(""),
                         entry.queryItems["app"].stringOr("")});
    return found;
  }
  Sent lastSent() const {
    const auto all = sent();
    return all.empty() ? Sent{} : all.back();
  }
  // Whether a request for the frequency was sent: a screen opened by a link or a notification
  // asks for the day first, and that answer may come in after the asked-for period's.
  ::testing::AssertionResult askedFor(const std::string& frequency) const {
    const auto all = sent();
    if (std::any_of(all.begin(), all.end(),
                    [&](const Sent& request) { return request.frequency == frequency; }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no " << frequency << " request among " << ::testing::PrintToString(all);
  }
  static std::vector<std::string> messages(const HistoricInsightViewController& screen) {
    std::vector<std::string> texts;
    for (const auto& card : screen.viewModel.cellModels)
      texts.push_back(card.message.value_or(""));
    return texts;
  }
  static std::filesystem::path gallery(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    return folder / name;
  }
  static void storePressure(double seconds, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(static_cast<int64_t>(seconds * 1000));
    reading.setTimeZone("32400");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(60);
    store(reading);
  }

  // The header's line "Based on the previous ..." reads on the table's ground while the rows
  // scroll under the header: the tiles do not show through around it.
  void expectStatusLineOnTheGround(HistoricInsightViewController& screen) {
    auto header = screen.tableHeaderView;
    ASSERT_TRUE(header);
    const auto& line = *header->insightDateStatusLabel;
    ASSERT_FALSE(line.text().empty());
    auto image = platform::ui::snapshotImage();
    ASSERT_TRUE(image);
    const double scale = image->pixelWidth() / app().window()->bounds().width();
    const auto at = line.convertRectTo(line.bounds(), app().window().get());
    const auto ground =
        screen.tableView->backgroundColor().value_or(platform::graphics::Color::whiteColor());
    const std::array<int, 3> wanted{static_cast<int>(std::lround(ground.red * 255)),
                                    static_cast<int>(std::lround(ground.green * 255)),
                                    static_cast<int>(std::lround(ground.blue * 255))};
    for (double x : {at.minX() + 2, at.maxX() - 2}) {
      const auto pixel = image->pixel(int(x * scale), int(at.midY() * scale));
      ASSERT_TRUE(pixel);
      EXPECT_EQ((std::array<int, 3>{pixel->red, pixel->green, pixel->blue}), wanted)
          << "beside the status line at x " << x;
    }
  }

  // The share of the middle of `icon` (the disc inside its frame) drawn in `ink` when `ground`
  // is drawn: a glyph leaves the ground showing between its strokes, a filled disc none; -1 when
  // nothing could be drawn.
  static double inkShareOfIcon(platform::ui::View& ground,
                               const platform::ui::View& icon,
                               platform::graphics::Color ink) {
    constexpr double kScale = 2;
    auto image = platform::ui::snapshotImage(ground, kScale);
    if (!image)
      return -1;
    const auto frame = icon.convertRectTo(icon.bounds(), &ground);
    const double radius = std::min(frame.width(), frame.height()) * 0.4 * kScale;
    const double cx = frame.midX() * kScale, cy = frame.midY() * kScale;
    const auto near = [](uint8_t drawn, double wanted) {
      return std::abs(drawn - wanted * 255) < 48;
    };
    int inside = 0, inked = 0;
    for (int y = static_cast<int>(cy - radius); y <= static_cast<int>(cy + radius); ++y)
      for (int x = static_cast<int>(cx - radius); x <= static_cast<int>(cx + radius); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius)
          continue;
        const auto pixel = image->pixel(x, y);
        if (!pixel)
          continue;
        ++inside;
        if (near(pixel->red, ink.red) && near(pixel->green, ink.green) &&
            near(pixel->blue, ink.blue))
          ++inked;
      }
    return inside ? static_cast<double>(inked) / inside : -1;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

// The same screen on a tablet, which turns.
class HistoricInsightTabletTest : public HistoricInsightScreenTest {
 protected:
  HistoricInsightTabletTest() { deviceProfile = "tablet"; }
};

// Each insight is written at the start of its period about the period before it: the April
// insight, from 1 April, tells of March; the 10 April ones of the 9th.
const Array kSeeded{insight(132, "Pressure steady yesterday", "daily", wall(kApr10) + 10 * 3600000),
                    insight(134, "Slept well", "daily", wall(kApr10) + 11 * 3600000),
                    insight(133, "A stronger week", "weekly", wall(kApr7) + 3600000),
                    insight(135, "Weight held in March", "monthly", wall(kApr1) + 3600000),
                    insight(133, "An older week", "weekly", wall(kMar31) + 7200000)};

TEST_F(HistoricInsightScreenTest, TheMenuOpensTodaysInsightsAndEachFrequencyAsksForItsPeriod) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->isMenuCollectiontem);
  EXPECT_EQ(screen->navigationItem().title, vantaline::localized("menu_insights_title"));
  EXPECT_TRUE(screen->navigationItem().leftBarButtonItem()) << "a back button";
  EXPECT_FALSE(screen->navigationItem().rightBarButtonItem());
  const Sent today{wall(kApr10), wall(kApr10) + 86399000, "daily", "TDM"};
  ASSERT_EQ(sent(), std::vector<Sent>{today});
  EXPECT_EQ(messages(*screen),
            (std::vector<std::string>{"Pressure steady yesterday", "Slept well"}));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  EXPECT_EQ(screen->tableView->numberOfSections(), 1);
  EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 2);
  EXPECT_FALSE(screen->tableView->footerViewForSection(0));

  // Weekly: the week from Sunday 7 April; the daily insights on screen were read first.
  const size_t before = events().size();
  screen->selectFrequency(2);
  settleRunLoop(app());
  const Sent week{wall(kApr7), wall(kApr7) + 7 * 86400000 - 1000, "weekly", "TDM"};
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(lastSent(), week);
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"A stronger week"});
  std::vector<std::string> tracked;
  for (size_t i = before; i < events().size(); ++i)
    tracked.push_back(events()[i].name);
  EXPECT_EQ(tracked, (std::vector<std::string>{"INSIGHT_DAILY_READ",
                                               "HISTORIC_INSIGHT_DAY_SELECTED_ACTION"}));

  // A reload with the same frequency asks nothing again.
  const size_t requests = sent().size();
  screen->tableView->reloadData();
  screen->setupViewModel();
  settleRunLoop(app());
  EXPECT_EQ(sent().size(), requests);
}

TEST_F(HistoricInsightScreenTest, TheDeepLinksPageThreeOpensTheMonth) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  vantaline::URLSchemeManager::shared().viewModel().navigationSchemes = Dictionary{
      {"INSIGHTS",
       Value(Array{Value(Dictionary{{"viewController", Value("HistoricInsightViewController")},
                                    {"id", Value("Insights")},
                                    {"segmentIndex", Value(int64_t{3})}})})}};
  ASSERT_TRUE(delegate_->openURL("tandryapp://messaging/INSIGHTS", {}));
  settleRunLoop(app());
  auto screen = shown();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->viewModel.selectedFrequency, HistoricInsightsFrequency::monthly);
  const Sent april{wall(kApr1), wall(kApr1) + 30 * int64_t{86400000} - 1000, "monthly", "TDM"};
  // The screen's first (daily) request may reach the service after the month's: the month is
  // asked for, and its answer is what the screen shows.
  const auto all = sent();
  EXPECT_NE(std::find(all.begin(), all.end(), april), all.end()) << ::testing::PrintToString(all);
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"Weight held in March"});
}

TEST_F(HistoricInsightScreenTest, TheShippedMonthlyLinkOpensTheMonth) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  ASSERT_TRUE(delegate_->openURL("tandryapp://messaging/INSIGHTS_MONTHLY", {}));
  settleRunLoop(app());
  settleRunLoop(app());
  auto screen = shown();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->viewModel.selectedFrequency, HistoricInsightsFrequency::monthly);
  EXPECT_TRUE(askedFor("monthly"));
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"Weight held in March"});
}

// The header over the cards: its strip follows the frequency, and a tapped day, week or month
// asks for that period.
TEST_F(HistoricInsightScreenTest, TheHeadersStripFollowsTheFrequencyAndATappedPeriodIsAskedFor) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  auto header = std::dynamic_pointer_cast<vantaline::HistoricInsightTableHeaderView>(
      screen->tableView->headerViewForSection(0));
  ASSERT_TRUE(header) << "the insights header stands over the cards";
  EXPECT_EQ(header, screen->tableHeaderView);
  EXPECT_EQ(header->selectedFrequency(), HistoricInsightsFrequency::daily);
  EXPECT_DOUBLE_EQ(header->frame().size.height,
                   vantaline::HistoricInsightTableHeaderView::calendarHeight);
  EXPECT_FALSE(header->calendarView->isHidden());
  EXPECT_TRUE(app().isShowingText("Insights for you"));
  EXPECT_TRUE(app().isShowingText("April 2024"));
  EXPECT_EQ(header->dayLabelStr, "10");
  auto& strip = *header->collectionView;
  const auto tapItem = [&](int item) {
    vantaline::centreItemHorizontally(strip, item, false);
    app().settle();
    auto cell = strip.cellForItem({0, item});
    ASSERT_TRUE(cell) << "item " << item << " is in view";
    ASSERT_TRUE(app().tap(cell)) << "item " << item;
    settleRunLoop(app());
  };
  const auto labelOf = [&](int item) {
    auto day = std::dynamic_pointer_cast<vantaline::HistoricInsightCalendarDateCell>(
        strip.cellForItem({0, item}));
    return day ? day->dateLabel->text() : std::string();
  };
  // Today is the sixth day from the strip's end; yesterday is tapped.
  const int today = strip.numberOfItemsInSection(0) - 5;
  ASSERT_EQ(labelOf(today), "10");
  ASSERT_NO_FATAL_FAILURE(tapItem(today - 1));
  const Sent yesterday{wall(kApr10 - kDay), wall(kApr10) - 1000, "daily", "TDM"};
  EXPECT_EQ(lastSent(), yesterday);
  EXPECT_EQ(screen->viewModel.selectedDate(), platform::Date(kApr10 - kDay));
  EXPECT_EQ(header->dayLabelStr, "9");

  // The header's weekly button: the strip shows weeks and this week is asked for.
  ASSERT_TRUE(app().tap(header->weeklyButton));
  settleRunLoop(app());
  ASSERT_EQ(header, screen->tableView->headerViewForSection(0)) << "the reused header";
  EXPECT_EQ(screen->viewModel.selectedFrequency, HistoricInsightsFrequency::weekly);
  EXPECT_EQ(lastSent(), (Sent{wall(kApr7), wall(kApr7) + 7 * 86400000 - 1000, "weekly", "TDM"}));
  EXPECT_TRUE(app().isShowingText("Week of"));
  EXPECT_TRUE(app().isShowingText("Apr 07, 2024"));
  EXPECT_EQ(header->weekLabelStr, "Apr 07, 2024");
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-Weekly.png")));
  const auto& weeks = header->viewModel.weeklyDateList;
  const auto older = std::find_if(weeks.begin(), weeks.end(), [](const auto& week) {
    return week.startDate == platform::Date(kMar31);
  });
  ASSERT_NE(older, weeks.end()) << "the week of 31 March is in the strip";
  const size_t requests = sent().size();
  ASSERT_NO_FATAL_FAILURE(tapItem(static_cast<int>(older - weeks.begin())));
  EXPECT_EQ(sent().size(), requests + 1);
  EXPECT_EQ(lastSent(), (Sent{wall(kMar31), wall(kMar31) + 7 * 86400000 - 1000, "weekly", "TDM"}));
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"An older week"});

  // The screen's frequency (as a deep link sets it) switches the header to months.
  screen->selectFrequency(3);
  settleRunLoop(app());
  EXPECT_EQ(header->selectedFrequency(), HistoricInsightsFrequency::monthly);
  EXPECT_EQ(header->monthlyButton->backgroundColor(), platform::graphics::Color::whiteColor());
  EXPECT_EQ(lastSent().frequency, "monthly");
  EXPECT_EQ(header->monthLabelStr, "April");
  EXPECT_TRUE(app().isShowingText("2024"));
  EXPECT_TRUE(app().isShowingText("April"));
  EXPECT_TRUE(app().isShowingText("Based on the previous month"));
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"Weight held in March"});
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-Monthly.png")));
}

TEST_F(HistoricInsightScreenTest, ANewInsightsPushOpensItsWeekWithACancelButton) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  // The newest insight: unread, created on Wednesday 3 April (the service's wall clock).
  standIn_->addFault("/insight", sim::WebServiceStandIn::Fault::withStatus(200, R"({
      "success": true, "data": {"readStatus": false, "createdDate": 1712102400000}})")
                                     .repeating(-1));
  platform::NotificationRequest request;
  request.identifier = "insight-push";
  request.userInfo = Value(Dictionary{
      {"Data", Value(Dictionary{{"TYPE", Value("100")}, {"FREQUENCY", Value("weekly")}})}});
  auto& center = platform::UserNotificationCenter::current();
  center.open(center.deliver(request));
  settleRunLoop(app());
  // The new insight's week is asked for when the table lays its header out; then answered.
  settleRunLoop(app());
  auto screen = shown();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->viewType, vantaline::InsightsViewType::present);
  EXPECT_EQ(screen->viewModel.selectedFrequency, HistoricInsightsFrequency::weekly);
  const Sent week{wall(kMar31), wall(kMar31) + 7 * 86400000 - 1000, "weekly", "TDM"};
  EXPECT_EQ(lastSent(), week);
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"An older week"});
  auto defaults = platform::UserDefaults::standard();
  EXPECT_FALSE(defaults->objectForKey("createDateOfNewInsight"));
  EXPECT_FALSE(defaults->objectForKey("frequencyTypeOfNewInsight"));
  EXPECT_FALSE(defaults->boolForKey("showInsightDashboardBanner"));

  auto cancel = screen->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->title, vantaline::localized("def_cancel"));
  ASSERT_TRUE(cancel->action);
  cancel->action(*cancel);
  settleRunLoop(app());
  EXPECT_FALSE(shown()) << "Cancel dismissed the screen";
}

// The push's look for a new insight goes through the shared insight cards: the answer's insights
// are stored, the day of the fetch is kept and the cards are made again from what is stored.
TEST_F(HistoricInsightScreenTest, ANewInsightsPushKeepsTheFetchedInsightsAndReloadsTheCards) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("UserInsightsFetchLastTimeStamp");
  standIn_->addFault("/insight", sim::WebServiceStandIn::Fault::withStatus(200, R"({
      "success": true, "data": {"readStatus": false, "createdDate": 1712102400000,
      "insights": [{"typeCode": 132, "message": "Fresh from the push", "title": "Pressure",
                    "messageId": "push-1", "frequency": "weekly",
                    "createdDate": 1712102400000}]}})")
                                     .repeating(-1));
  platform::NotificationRequest request;
  request.identifier = "insight-push";
  request.userInfo = Value(Dictionary{
      {"Data", Value(Dictionary{{"TYPE", Value("100")}, {"FREQUENCY", Value("weekly")}})}});
  auto& center = platform::UserNotificationCenter::current();
  center.open(center.deliver(request));
  settleRunLoop(app());
  settleRunLoop(app());
  auto screen = shown();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(askedFor("weekly")) << "the new insight's week is shown";

  const auto stored = vantaline::UserInsight::storedInsights();
  ASSERT_TRUE(stored);
  const auto kept = std::find_if(stored->begin(), stored->end(), [](const auto& insight) {
    return insight.message() == "Fresh from the push";
  });
  EXPECT_NE(kept, stored->end()) << "the answer's insight is stored";
  // Local midnight of Wednesday 10 April in Tokyo, in milliseconds.
  EXPECT_EQ(defaults->stringForKey("UserInsightsFetchLastTimeStamp"),
            std::to_string(static_cast<int64_t>(kApr10 * 1000)));
  std::vector<std::string> cards;
  for (const auto& card : vantaline::InsightsViewModel::shared()->cellModels)
    cards.push_back(card.message.value_or(""));
  EXPECT_NE(std::find(cards.begin(), cards.end(), "Fresh from the push"), cards.end())
      << "the cards were made again from the stored insights";
}

TEST_F(HistoricInsightScreenTest, AStoredNewInsightChoosesTheFrequencyAndIsConsumedOnce) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  struct Case {
    const char* name;
    std::optional<std::string> frequency;
    HistoricInsightsFrequency selected;
    double day;
  } cases[] = {
      // The week's start, as the period reported.
      {"weekly", "weekly", HistoricInsightsFrequency::weekly, kApr7},
      {"a text that is no frequency", "fortnightly", HistoricInsightsFrequency::daily,
       kApr7 + 2 * kDay},
      {"no frequency", std::nullopt, HistoricInsightsFrequency::daily, kApr10},
  };
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Tuesday 9 April on the service's wall clock.
    defaults->setObject(Value(platform::Date(static_cast<double>(wall(kApr7 + 2 * kDay)) / 1000)),
                        "createDateOfNewInsight");
    if (c.frequency)
      defaults->setObject(Value(*c.frequency), "frequencyTypeOfNewInsight");
    else
      defaults->removeObjectForKey("frequencyTypeOfNewInsight");
    vantaline::showHistoricInsights();
    settleRunLoop(app());
    auto screen = shown();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->viewModel.selectedFrequency, c.selected);
    EXPECT_EQ(screen->viewModel.selectedDate(), platform::Date(c.day));
    EXPECT_FALSE(defaults->objectForKey("createDateOfNewInsight"));
    EXPECT_FALSE(defaults->objectForKey("frequencyTypeOfNewInsight"));
    screen->cancelButtonAction();
    settleRunLoop(app());
  }
}

// The first user's new insight, never opened, does not choose the day the next user's insights
// open on.
TEST_F(HistoricInsightScreenTest, AnotherUsersUnopenedNewInsightDoesNotChooseTheDay) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(Value(platform::Date(static_cast<double>(wall(kApr7)) / 1000)),
                      "createDateOfNewInsight");
  defaults->setObject(Value("weekly"), "frequencyTypeOfNewInsight");
  ASSERT_NO_FATAL_FAILURE(signOutOnTheProfile(app()));
  const std::string next = "kenji.next@example.com";
  standIn_->addUser(next, "Next#User-52");
  standIn_->setHistoricalInsights(next, kSeeded);
  {
    // The sign-in screen shows the last address: the next user erases it.
    auto top = vantaline::topViewController(vantaline::keyWindowRootViewController());
    auto signIn = std::dynamic_pointer_cast<vantaline::SignInViewController>(top);
    ASSERT_TRUE(signIn) << (top ? top->className() : "none");
    auto cell = signIn->signInCell();
    ASSERT_TRUE(cell && app().tap(cell->emailTextField));
    while (!cell->emailTextField->text().empty())
      ASSERT_TRUE(app().deleteBackward());
  }
  ASSERT_TRUE(signInOnTheSignInScreen(app(), next, "Next#User-52"));
  settleRunLoop(app(), 30);
  // The app asks before it removes the first user's readings.
  auto confirm = shownAlert();
  ASSERT_TRUE(confirm && confirm->positiveButton);
  confirm->positiveButtonAction();
  settleRunLoop(app(), 30);
  ASSERT_EQ(vantaline::UserProfileManager::currentUserEmail(), next);
  vantaline::showHistoricInsights();
  settleRunLoop(app());
  auto screen = shown();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->viewModel.selectedFrequency, HistoricInsightsFrequency::daily);
  EXPECT_EQ(vantaline::startOfDay(screen->viewModel.selectedDate()), platform::Date(kApr10));
}

TEST_F(HistoricInsightScreenTest, AWeeksFirstDayShowsLastWeeksTilesAboveTheCards) {
  // Sunday 7 April opens the week in the United States; the week before holds two readings.
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kApr7 + 9 * kHour));
  ASSERT_NO_FATAL_FAILURE(
      start(Array{insight(132, "A new week starts", "daily", wall(kApr7) + 3600000)}));
  storePressure(kMar31 + 9 * kHour, 126, 82);
  storePressure(kApr1 + 20 * kHour, 134, 86);
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->viewModel.insightsViewType, vantaline::HistoricInsightsViewType::weekly);
  auto& table = *screen->tableView;
  ASSERT_EQ(table.numberOfSections(), 2);
  EXPECT_EQ(table.numberOfRowsInSection(0), 1);
  EXPECT_EQ(table.numberOfRowsInSection(1), 1);
  EXPECT_DOUBLE_EQ(table.rectForRow({0, 0}).size.height, 313);
  auto tiles = std::dynamic_pointer_cast<vantaline::HistoricInsightTilesTableViewCell>(
      table.cellForRow({0, 0}));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->titleMonthNameLabel->text(),
            vantaline::Utilities::formatted(
                vantaline::localized("historical_insights_snapshot_health_title"),
                {vantaline::localized("historical_insights_snapshot_week_title")}));
  tiles->layoutIfNeeded();
  tiles->collectionView->layoutIfNeeded();
  auto tile = std::dynamic_pointer_cast<vantaline::HistoricInsightTilesCollectionCell>(
      tiles->collectionView->cellForItem({0, 0}));
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->valueLabel->text(), "130/84");
  // The icon is the white glyph on the tile's own colour, not a white disc.
  ASSERT_TRUE(tile->titleImage->image());
  const double tileInk =
      inkShareOfIcon(*tile->backView, *tile->titleImage, platform::graphics::Color::whiteColor());
  EXPECT_GT(tileInk, 0.05) << "the glyph is drawn";
  EXPECT_LT(tileInk, 0.95) << "the tile's colour shows between the glyph's strokes";
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-DailyWithTiles.png")));
  table.scrollToRow({1, 0}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto card =
      std::dynamic_pointer_cast<vantaline::HistoricInsightTableViewCell>(table.cellForRow({1, 0}));
  ASSERT_TRUE(card);
  EXPECT_EQ(card->titleLabel->text(), "Today's insight");
  card->layoutIfNeeded();
  std::vector<std::shared_ptr<platform::ui::View>> read;
  for (const auto& element : card->accessibilityElements)
    read.push_back(element.lock());
  EXPECT_EQ(read, (std::vector<std::shared_ptr<platform::ui::View>>{card->titleLabel,
                                                                    card->messageTextView}))
      << "read as the title, then the message";
  // The card's icon: the glyph in the card's colour, the card showing between its strokes.
  ASSERT_TRUE(card->titleImageView->image());
  const double cardInk =
      inkShareOfIcon(*card, *card->titleImageView, vantaline::colorFromHexString("#006FAD", 1));
  EXPECT_GT(cardInk, 0.05) << "the glyph is drawn";
  EXPECT_LT(cardInk, 0.95) << "the card shows between the glyph's strokes";
  EXPECT_DOUBLE_EQ(vantaline::shadowOpacity(*card->backView), 0.6) << "raised below the tiles";
  expectStatusLineOnTheGround(*screen);
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-DailyWithTilesCard.png")));

  // Without insights the footer stands under the cards' section, not under the tiles.
  standIn_->setHistoricalInsights(kEmail, Array{});
  screen->didSelectDateRange({platform::Date(kApr7 + kDay - 1), platform::Date(kApr7)},
                             HistoricInsightsFrequency::daily);
  settleRunLoop(app());
  ASSERT_EQ(table.numberOfSections(), 2);
  EXPECT_EQ(table.numberOfRowsInSection(1), 0);
  EXPECT_FALSE(table.footerViewForSection(0));
  auto footer = std::dynamic_pointer_cast<vantaline::HistoricInsightTableFooterView>(
      table.footerViewForSection(1));
  ASSERT_TRUE(footer);
  EXPECT_EQ(footer->noInsightsData->text(), vantaline::localized("historical_insights_no_data"));
  EXPECT_DOUBLE_EQ(table.delegate()->heightForFooterInSection(table, 1), 80);
}

// An Arabic user's app: the tiles and the insight card read from the right: the tile's icon and
// the card's icon stand at their right edge, the card's "⋮" at its left, each as far in as in
// English.
TEST_F(HistoricInsightScreenTest, InArabicTheTilesAndTheCardReadFromTheRight) {
  // Monday 8 April, the first day of a European week: the tiles of the week before show.
  constexpr double kApr8 = kApr7 + kDay;
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kApr8 + 9 * kHour));
  // "A new week starts" under "Today's insight", as the service writes them for an Arabic user.
  const std::string message =
      "\u064a\u0628\u062f\u0623 \u0623\u0633\u0628\u0648\u0639 \u062c\u062f\u064a\u062f";
  const std::string heading = "\u0631\u0624\u064a\u0629 \u0627\u0644\u064a\u0648\u0645";
  ASSERT_NO_FATAL_FAILURE(
      start(Array{insight(132, message, "daily", wall(kApr8) + 3600000, heading)}, "ar"));
  ASSERT_EQ(vantaline::appLocalizedLanguage(), "ar") << "the app started in Arabic";
  storePressure(kApr1 + 9 * kHour, 126, 82);
  storePressure(kApr1 + kDay + 20 * kHour, 134, 86);
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  auto& table = *screen->tableView;
  ASSERT_EQ(table.numberOfSections(), 2);
  auto tiles = std::dynamic_pointer_cast<vantaline::HistoricInsightTilesTableViewCell>(
      table.cellForRow({0, 0}));
  ASSERT_TRUE(tiles);
  tiles->layoutIfNeeded();
  tiles->collectionView->layoutIfNeeded();
  auto tile = std::dynamic_pointer_cast<vantaline::HistoricInsightTilesCollectionCell>(
      tiles->collectionView->cellForItem({0, 0}));
  ASSERT_TRUE(tile);
  const double tileWidth = tile->contentView()->bounds().size.width;
  EXPECT_DOUBLE_EQ(tileWidth - tile->titleImage->frame().maxX(), 16) << "the tile's icon";
  EXPECT_DOUBLE_EQ(tileWidth - tile->valueLabel->frame().maxX(), 16);
  auto header = screen->tableHeaderView;
  ASSERT_TRUE(header);
  const auto onScreen = [&](const platform::ui::View& view) {
    return view.convertRectTo(view.bounds(), app().window().get());
  };
  // Unscrolled, the snapshot's title and the tile's icon stand below the header, the icon drawn
  // as the white glyph on the tile's blue, as in English.
  const double headerBottom = onScreen(*header).maxY();
  EXPECT_GE(onScreen(*tiles->titleMonthNameLabel).minY(), headerBottom) << "the title shows";
  EXPECT_FALSE(tiles->titleMonthNameLabel->text().empty());
  EXPECT_GE(onScreen(*tile->titleImage).minY(), headerBottom) << "the icon shows";
  const double tileInk =
      inkShareOfIcon(*tile->backView, *tile->titleImage, platform::graphics::Color::whiteColor());
  EXPECT_GT(tileInk, 0.05) << "the glyph is drawn";
  EXPECT_LT(tileInk, 0.95) << "the tile's colour shows between the glyph's strokes";
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-DailyWithTiles-ar.png")));
  // The header reads from the right too: DAILY first at the right, then WEEKLY and MONTHLY; in
  // the day strip the earlier day stands right of the chosen one, the later one left of it.
  EXPECT_GT(onScreen(*header->dailyButton).minX(), onScreen(*header->weeklyButton).maxX());
  EXPECT_GT(onScreen(*header->weeklyButton).minX(), onScreen(*header->monthlyButton).maxX());
  EXPECT_DOUBLE_EQ(header->bounds().size.width - onScreen(*header->dailyButton).maxX() +
                       onScreen(*header).minX(),
                   16);
  std::map<std::string, platform::ui::Rect> days;
  for (const auto& cell : header->collectionView->visibleCells())
    if (auto day = std::dynamic_pointer_cast<vantaline::HistoricInsightCalendarDateCell>(cell))
      days[day->dateLabel->text()] = onScreen(*day->dateLabel);
  ASSERT_TRUE(days.count("7") && days.count("8") && days.count("9"));
  EXPECT_GT(days["7"].minX(), days["8"].maxX()) << "the day before at the right";
  EXPECT_LT(days["9"].maxX(), days["8"].minX()) << "the day after at the left";
  table.scrollToRow({1, 0}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto card =
      std::dynamic_pointer_cast<vantaline::HistoricInsightTableViewCell>(table.cellForRow({1, 0}));
  ASSERT_TRUE(card);
  const double cardWidth = card->backView->bounds().size.width;
  const auto icon = card->titleImageView->frame(), more = card->moreButton->frame();
  const auto title = card->titleLabel->frame();
  EXPECT_GT(icon.minX(), title.maxX()) << "the icon leads at the right";
  EXPECT_LT(more.maxX(), title.minX()) << "the menu stands at the left";
  EXPECT_DOUBLE_EQ(cardWidth - icon.maxX(), more.minX()) << "both as far in";
  // Scrolled to the card, the section's header stays pinned over the top of the tiles row: the
  // title and the tile's icon pass under it, and the tile shows from its "Average" down.
  EXPECT_LT(onScreen(*tile->titleImage).maxY(), onScreen(*header).maxY());
  EXPECT_GT(onScreen(*tile->valueLabel).minY(), onScreen(*header).maxY());
  // The card is headed by the service's title and reads its message under it, each once.
  EXPECT_EQ(card->titleLabel->text(), heading);
  EXPECT_EQ(card->messageTextView->text(), message);
  EXPECT_NE(card->titleLabel->text(), card->messageTextView->text()) << "not one sentence twice";
  expectStatusLineOnTheGround(*screen);
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-DailyWithTilesCard-ar.png")));
}

TEST_F(HistoricInsightScreenTest, AnOrdinaryDayWithoutInsightsShowsTheNoDataFooter) {
  ASSERT_NO_FATAL_FAILURE(start(Array{}));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  auto& table = *screen->tableView;
  ASSERT_EQ(table.numberOfSections(), 1);
  auto footer = std::dynamic_pointer_cast<vantaline::HistoricInsightTableFooterView>(
      table.footerViewForSection(0));
  ASSERT_TRUE(footer);
  EXPECT_EQ(table.backgroundColor(), vantaline::colorFromHexString("F2F2F7", 1));
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-NoDataFooter.png")));
  // Under the day strip the header shows the table's ground down to the footer, no blue band.
  auto header = std::dynamic_pointer_cast<vantaline::HistoricInsightTableHeaderView>(
      table.headerViewForSection(0));
  ASSERT_TRUE(header);
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  const double scale = image->pixelWidth() / app().window()->bounds().width();
  const auto strip =
      header->calendarView->convertRectTo(header->calendarView->bounds(), app().window().get());
  const auto below = header->convertRectTo(header->bounds(), app().window().get());
  ASSERT_GT(below.maxY(), strip.maxY() + 20);
  for (double y : {strip.maxY() + 8, (strip.maxY() + below.maxY()) / 2, below.maxY() - 4}) {
    const auto pixel = image->pixel(int(20 * scale), int(y * scale));
    ASSERT_TRUE(pixel);
    EXPECT_EQ((std::array<int, 3>{pixel->red, pixel->green, pixel->blue}),
              (std::array<int, 3>{0xF2, 0xF2, 0xF7}))
        << "at y " << y;
  }
}

TEST_F(HistoricInsightScreenTest, ARefusedAnswerWithAnUnknownCodeShowsSomethingWentWrongOnce) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  standIn_->addFault("/historical-insights",
                     sim::WebServiceStandIn::Fault::withErrorCode("NOT_IN_THE_TABLE_42"));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  EXPECT_EQ(alertMessage(), vantaline::localized("def_something_went_wrong"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
}

TEST_F(HistoricInsightScreenTest, AnAnswerForAPeriodNoLongerChosenIsDropped) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  // Today's answer is held while the user chooses 7 April.
  standIn_->addFault("/historical-insights", sim::WebServiceStandIn::Fault::held());
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  standIn_->waitForHeld(1);
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  standIn_->setHistoricalInsights(
      kEmail,
      Array{insight(133, "Sunday's walk", "daily", wall(kApr7) + 3600000), kSeeded[0], kSeeded[1]});
  screen->didSelectDateRange({platform::Date(kApr7 + kDay - 1), platform::Date(kApr7)},
                             HistoricInsightsFrequency::daily);
  settleRunLoop(app());
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"Sunday's walk"});
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
  standIn_->releaseHeld();
  settleRunLoop(app());
  EXPECT_EQ(sent().size(), 2u);
  EXPECT_EQ(messages(*screen), std::vector<std::string>{"Sunday's walk"});
}

TEST_F(HistoricInsightScreenTest, AUserOutsideTheCloudIsOfferedTheUploadsOnceThenSeesTheInsights) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto cloud = std::dynamic_pointer_cast<vantaline::CloudUser>(
      vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = false;
  cloud->cloudUserFromProfile = false;
  auto tabs = vantaline::dashboardTabBarRoot();
  const auto& items = tabs->tabBarItems();
  auto entry = std::find_if(items.begin(), items.end(),
                            [](const vantaline::Menu& menu) { return menu.id == "INSIGHTS"; });
  ASSERT_NE(entry, items.end());
  tabs->openMenuItem(*entry);
  settleRunLoop(app());
  auto top = vantaline::topViewController(vantaline::keyWindowRootViewController());
  ASSERT_TRUE(top);
  EXPECT_EQ(top->className(), "AllowCloudUploadsViewController");
  ASSERT_TRUE(top->navigationController());
  top->navigationController()->popViewController(false);
  settleRunLoop(app());
  EXPECT_TRUE(shown()) << "back on the insights, not offered again";
}

TEST_F(HistoricInsightScreenTest, AnotherDayWhoseAnswerFailsNoLongerShowsTheDayBeforesInsights) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  ASSERT_EQ(messages(*screen),
            (std::vector<std::string>{"Pressure steady yesterday", "Slept well"}));
  // 7 April is chosen while the service refuses, then while the phone is offline-like (an answer
  // without the day's insights): neither shows 10 April's cards under 7 April.
  for (auto fault :
       {sim::WebServiceStandIn::Fault::withErrorCode("SERVER_BUSY", 500),
        sim::WebServiceStandIn::Fault::withBody(R"({"success": true, "data": [{}]})")}) {
    screen->didSelectDateRange({platform::Date(kApr10 + kDay - 1), platform::Date(kApr10)},
                               HistoricInsightsFrequency::daily);
    settleRunLoop(app());
    ASSERT_EQ(messages(*screen),
              (std::vector<std::string>{"Pressure steady yesterday", "Slept well"}));
    standIn_->addFault("/historical-insights", fault);
    screen->didSelectDateRange({platform::Date(kApr7 + kDay - 1), platform::Date(kApr7)},
                               HistoricInsightsFrequency::daily);
    settleRunLoop(app());
    EXPECT_EQ(messages(*screen), std::vector<std::string>{});
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->tableView->backgroundColor(), vantaline::colorFromHexString("F2F2F7", 1));
  }
}

// A turn of the tablet keeps the chosen day in the middle of the strip: the strip is centred on
// it again once the turn is over.
TEST_F(HistoricInsightTabletTest, ATurnCentresTheStripOnTheChosenDayAgain) {
  ASSERT_NO_FATAL_FAILURE(start(kSeeded));
  auto screen = openFromMenu();
  ASSERT_TRUE(screen);
  auto header = screen->tableHeaderView;
  ASSERT_TRUE(header);
  auto& strip = *header->collectionView;
  // A day well inside the strip, so that centring it is never held back by the strip's ends.
  const int chosen = strip.numberOfItemsInSection(0) - 25;
  ASSERT_GT(chosen, 20);
  vantaline::centreItemHorizontally(strip, chosen, false);
  app().settle();
  auto cell = strip.cellForItem({0, chosen});
  ASSERT_TRUE(cell);
  ASSERT_TRUE(app().tap(cell));
  settleRunLoop(app());
  const auto offCentre = [&] {
    auto& shownStrip = *screen->tableHeaderView->collectionView;
    const auto at = shownStrip.collectionViewLayout()->layoutAttributesForItem({0, chosen});
    if (!at)
      return 1e9;
    return at->frame.midX() - shownStrip.contentOffset().x - shownStrip.bounds().width() / 2;
  };
  EXPECT_NEAR(offCentre(), 0, 1) << "the tapped day stands in the middle";
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-TabletPortrait.png")));

  ASSERT_TRUE(app().turnDevice(platform::ui::InterfaceOrientation::landscapeLeft));
  settleRunLoop(app());
  EXPECT_DOUBLE_EQ(screen->view()->bounds().width(), 1024);
  // The bar's title stays below the tablet's status bar.
  auto title = screen->navigationController()->navigationBar()->titleLabel();
  EXPECT_GE(title->convertRectTo(title->bounds(), nullptr).minY(), 20);
  EXPECT_NEAR(offCentre(), 0, 1) << "the strip is centred on the chosen day after the turn";
  EXPECT_TRUE(platform::ui::snapshot(gallery("HistoricInsights-TabletLandscape.png")));

  ASSERT_TRUE(app().turnDevice(platform::ui::InterfaceOrientation::portrait));
  settleRunLoop(app());
  EXPECT_NEAR(offCentre(), 0, 1) << "and again after turning back";
}

}  // namespace
}  // namespace apptest::historicinsightscreentest
