// The history parts every vital shares: the note editor against the web-service stand-in, the
// empty-state, discard-header and daily-readings views, the reading date, the graph tooltips and
// date label, and the History tab with its tiles, segues and share button, on the virtual clock.
// The tab, the editor and both markers over a chart are drawn to build/app/gallery/HistoryParts-*.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "base/AnalyticsEvents.h"
#include "data/Weight.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "history/GraphToolTips.h"
#include "history/HistoryClasses.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryViewController.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/DeepLinkScreens.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "region/RegionSettingsManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::historyparts {
namespace {

namespace fs = std::filesystem;
using platform::Date;
using vantaline::HistoryAddNotesViewController;
using vantaline::HistoryViewController;
using vantaline::localized;
using vantaline::ReadingDate;

// Wednesday 8 January 2025, 12:00 UTC.
constexpr double wednesdayNoon = 1736337600.0;
constexpr const char* kEmail = "pat.jones@example.org";

fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("HistoryParts-" + name + ".png");
}

class HistoryPartsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::virtualClock()->setWallTime(Date(wednesdayNoon));
    savedAction_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
    vantaline::registerHistoryClasses();
  }
  void TearDown() override {
    vantaline::analyticsEvents().action = savedAction_;
    platform::ui::Application::shared().setDelegate(nullptr);
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  std::function<void(const std::string&, const std::string&)> savedAction_;
  std::vector<std::string> actions_;
};

// ---- Reading date ----

TEST_F(HistoryPartsTest, ReadingDatesCompareHashAndShowAtTheirOwnOffset) {
  const Date instant(1700000000);
  EXPECT_FALSE((ReadingDate{instant, 3600} == ReadingDate{instant, 7200}));
  EXPECT_TRUE((ReadingDate{instant, 3600} == ReadingDate{instant, 3600}));
  std::unordered_set<ReadingDate> set{{instant, 3600}, {instant, 7200}, {instant, 3600}};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.count(ReadingDate{instant, 7200}));

  struct Case {
    const char* text;
    int64_t offset;
  };
  for (const Case& c : std::vector<Case>{{"-18000", -18000},
                                         {"  +32400", 32400},
                                         {"x12", 0},
                                         {"12abc", 12},
                                         {"", 0},
                                         {"99999999999999999999", INT64_MAX},
                                         {"-99999999999999999999", INT64_MIN}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vantaline::readingDate(1700000000000, c.text).timeZone, c.offset);
  }

  // Measured at 17:13 UTC five hours behind GMT, read on a phone in Tokyo.
  platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Tokyo"));
  const ReadingDate newYork = vantaline::readingDate(1700000000000, "-18000");
  EXPECT_EQ(vantaline::readingDateString(newYork, "en-US", "yyyy-MM-dd HH:mm"), "2023-11-14 17:13");
  EXPECT_EQ(vantaline::localMilliseconds(newYork), 1700000000000 - 18000000);
  const ReadingDate now = vantaline::currentReadingDate();
  EXPECT_EQ(now.timeZone, 32400);
  EXPECT_EQ(now.date, Date::now());
}

// ---- Graph tooltips ----

std::shared_ptr<vantaline::GraphToolTipBase> baseMarker() {
  return std::make_shared<vantaline::GraphToolTipBase>(
      vantaline::colorFromHexString("#0168B5", 1), vantaline::fontNamed("Lato-Regular", 12),
      vantaline::colorFromHexString("#ffffff", 1), platform::ui::EdgeInsets{4, 6, 10, 6});
}

platform::charts::EntryPtr entry(double y) {
  return std::make_shared<platform::charts::ChartEntry>(0, y);
}

TEST_F(HistoryPartsTest, TooltipTextsFollowTheValueTheDecimalsAndTheLocale) {
  struct Case {
    double value;
    bool decimals;
    const char* locale;
    std::optional<std::string> base;
    std::optional<std::string> whole;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases{
      {120.0, true, "en-US", "120", "120"},
      {36.55, true, "en-US", "36.55", "36"},
      {36.55, true, "de-DE", "36,55", "36"},
      {36.55, false, "en-US", "36", "36"},
      {120.0, false, "en-US", "120", "120"},
      {98.6, false, "en-US", "98", "98"},
      {-0.5, false, "en-US", "-0", "0"},
      {-3.9, true, "en-US", "-3.9", "-3"},
      {72.9, true, "en-US", "72.9", "72"},
      {nan, true, "en-US", std::nullopt, std::nullopt},
      {inf, false, "en-US", std::nullopt, std::nullopt},
      {-inf, true, "en-US", std::nullopt, std::nullopt},
      {1e19, true, "en-US", std::nullopt, std::nullopt},
      {-9223372036854775808.0, true, "en-US", "-9223372036854775808", "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.locale);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    auto base = baseMarker();
    base->showDecimals = c.decimals;
    base->refreshContent(entry(c.value), {});
    EXPECT_EQ(base->label, c.base);
    vantaline::GraphToolTipView whole(vantaline::colorFromHexString("#0168B5", 1),
                                      vantaline::fontNamed("Lato-Regular", 12),
                                      vantaline::colorFromHexString("#ffffff", 1), {});
    whole.refreshContent(entry(c.value), {});
    EXPECT_EQ(whole.label, c.whole);
  }
}

TEST_F(HistoryPartsTest, TheBaseTooltipSizesItselfAndStaysInsideTheChart) {
  auto marker = baseMarker();
  marker->setLabel("120");
  const auto text = marker->labelSize();
  EXPECT_GT(text.width, 0);
  EXPECT_DOUBLE_EQ(marker->size().width, text.width + 12);
  EXPECT_DOUBLE_EQ(marker->size().height, text.height + 14);
  marker->minimumSize = {80, 40};
  marker->setLabel("1");
  EXPECT_DOUBLE_EQ(marker->size().width, 80);
  EXPECT_DOUBLE_EQ(marker->size().height, 40);
  marker->setLabel(std::nullopt);
  EXPECT_DOUBLE_EQ(marker->labelSize().width, 0);

  auto chart = std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 0, 300, 200));
  marker->setChartView(chart);
  marker->setLabel("1");  // 80 by 40
  struct Case {
    platform::graphics::Point point;
    platform::graphics::Point offset;
  };
  for (const Case& c : std::vector<Case>{
           {{150, 100}, {0, 0}},     // inside: no move
           {{10, 100}, {38, 0}},     // left edge: 8 points from it
           {{295, 100}, {-43, 0}},   // right edge
           {{150, 20}, {0, 48}},     // top: below the point
           {{150, 230}, {0, -38}}})  // bottom
  {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    const auto o = marker->offsetForDrawing(c.point);
    EXPECT_DOUBLE_EQ(o.x, c.offset.x);
    EXPECT_DOUBLE_EQ(o.y, c.offset.y);
  }
}

// Whether the pixel at the point (scale 1) has the colour, within a small rounding.
bool pixelIs(const platform::graphics::Image& image, int x, int y, const std::string& hex) {
  auto p = image.pixel(x, y);
  auto c = platform::graphics::Color::fromHex(hex);
  auto near = [](uint8_t v, double want) { return std::abs(v - want * 255) < 6; };
  return p && c && p->alpha > 240 && near(p->red, c->red) && near(p->green, c->green) &&
         near(p->blue, c->blue);
}
bool transparent(const platform::graphics::Image& image, int x, int y) {
  auto p = image.pixel(x, y);
  return p && p->alpha == 0;
}

TEST_F(HistoryPartsTest, TheBaseTooltipDrawsItsBoxAndArrowFromThePointAlone) {
  auto marker = baseMarker();
  auto empty = platform::graphics::BitmapContext::create({100, 100});
  ASSERT_TRUE(empty);
  marker->draw(**empty, {50, 80});
  EXPECT_TRUE(transparent((*empty)->image(), 50, 60)) << "nothing is drawn without text";

  marker->minimumSize = {60, 30};
  marker->setLabel("7");
  marker->markerOffset = {40, 40};  // the draw call does not ask for the offset
  auto bitmap = platform::graphics::BitmapContext::create({100, 100});
  ASSERT_TRUE(bitmap);
  marker->draw(**bitmap, {50, 80});
  const auto image = (*bitmap)->image();
  // Box 60 by 24 at (20, 45), the arrow below it, its tip 5 points above the point.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{22, 47}, {77, 67}, {50, 71}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_TRUE(pixelIs(image, x, y, "#0168B5"));
  }
  EXPECT_TRUE(transparent(image, 50, 77)) << "below the arrow's tip";
  EXPECT_TRUE(transparent(image, 30, 72)) << "beside the arrow";
  EXPECT_TRUE(transparent(image, 50, 42)) << "above the box";
  EXPECT_TRUE(transparent(image, 85, 55)) << "right of the box";
}

platform::graphics::AttributedString twoLines(const std::string& first, const std::string& second) {
  platform::graphics::AttributedString text(first + "\n",
                                            {vantaline::fontNamed("Lato-Bold", 12)});
  text.append(second, {vantaline::fontNamed("Lato-Bold", 18)});
  return text;
}

TEST_F(HistoryPartsTest, TheCompressedMarkerReadsItsPayload) {
  auto marker = vantaline::CompressedGraphToolTipView::instantiate();
  ASSERT_TRUE(marker->markerlabel && marker->backGroundView);
  EXPECT_DOUBLE_EQ(marker->offset().x, -145.0 / 2);
  EXPECT_DOUBLE_EQ(marker->offset().y, -55);
  auto chart = std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 0, 400, 300));
  marker->setChartView(chart);

  // No text: 145 by 45.
  marker->offsetForDrawing({200, 150});
  EXPECT_EQ(marker->frame().size, (platform::graphics::Size{145, 45}));

  using List = platform::charts::ChartEntry::DataList;
  auto e = std::make_shared<platform::charts::ChartEntry>(
      3, 120, List{std::any(twoLines("Jan 08, 2025", "120/80")), std::any(3.0), std::any(true)});
  marker->refreshContent(e, {});
  EXPECT_TRUE(marker->isInitialReadings);
  EXPECT_EQ(marker->backGroundView->backgroundColor(), vantaline::colorFromHexString("#2A2B49", 1));
  const auto right = marker->offsetForDrawing({200, 150});
  const double width = marker->frame().size.width;
  EXPECT_DOUBLE_EQ(width, std::max(vantaline::width("120/80", 45, vantaline::fontNamed("Lato-Bold", 18)),
                                   vantaline::width("Jan 08, 2025", 45,
                                                    vantaline::fontNamed("Lato-Bold", 12))) +
                              10);
  EXPECT_DOUBLE_EQ(right.x, -width / 25) << "right of the point";
  EXPECT_DOUBLE_EQ(right.y, -55);

  e->data = List{std::any(twoLines("Jan 08, 2025", "120/80")), std::any(9), std::any(false)};
  marker->refreshContent(e, {});
  EXPECT_FALSE(marker->isInitialReadings);
  EXPECT_EQ(marker->backGroundView->backgroundColor(), vantaline::colorFromHexString("#ffffff", 1));
  EXPECT_DOUBLE_EQ(marker->offsetForDrawing({200, 150}).x, -width / 2) << "centred";

  // A payload that is no list changes nothing.
  e->data = std::string("text");
  marker->refreshContent(e, {});
  EXPECT_EQ(marker->markerlabel->attributedText().string(), "Jan 08, 2025\n120/80");
  EXPECT_FALSE(marker->isInitialReadings);

  auto extended = vantaline::ExtendedGraphToolTipView::instantiate();
  e->data = std::string("118/76 mmHg");
  extended->refreshContent(e, {});
  EXPECT_EQ(extended->markerlabel->text(), "118/76 mmHg");
  e->data = List{std::any(1)};
  extended->refreshContent(e, {});
  EXPECT_EQ(extended->markerlabel->text(), "118/76 mmHg");
  EXPECT_DOUBLE_EQ(extended->offset().y, -(extended->frame().size.height + 10));
}

// Both markers over a line chart.
TEST_F(HistoryPartsTest, BothMarkersDrawOverAChart) {
  auto window = app().window();
  auto chart = std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 100, 375, 300));
  std::vector<platform::charts::EntryPtr> entries;
  using List = platform::charts::ChartEntry::DataList;
  for (int i = 0; i < 12; ++i)
    entries.push_back(std::make_shared<platform::charts::ChartEntry>(
        i, std::round(1100 + 80 * std::sin(i)) / 10,
        List{std::any(twoLines("Jan 0" + std::to_string(1 + i % 9) + ", 2025",
                               std::to_string(110 + i) + "/80")),
             std::any(static_cast<double>(i)), std::any(i == 7)}));
  auto set = std::make_shared<platform::charts::LineDataSet>(entries, "readings");
  chart->setData(std::make_shared<platform::charts::LineData>(
      std::vector<std::shared_ptr<platform::charts::LineDataSet>>{set}));
  auto root = std::make_shared<platform::ui::ViewController>();
  app().show(root);
  root->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(chart);
  app().settle();

  auto compressed = vantaline::CompressedGraphToolTipView::instantiate();
  compressed->setChartView(chart);
  auto base = baseMarker();
  base->setChartView(chart);
  chart->setMarker(compressed);
  chart->highlightValue(7, entries[7]->y, 0);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*window, gallery("compressed-marker")));
  chart->setMarker(base);
  chart->highlightValue(3, entries[3]->y, 0);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*window, gallery("base-marker")));
  EXPECT_TRUE(base->label.has_value());
}

// ---- Graph date label ----

TEST_F(HistoryPartsTest, TheDateLabelShowsOneDateOrARange) {
  vantaline::GraphDateLabel label;
  const Date morning(1736323200);  // 08:00 UTC, 8 January 2025
  struct Case {
    Date start;
    Date end;
    vantaline::ReadingFetchType type;
    const char* text;
  };
  using T = vantaline::ReadingFetchType;
  for (const Case& c : std::vector<Case>{
           {morning, Date(morning.timeIntervalSince1970 + 3600), T::daily, "Jan 08, 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 6 * 86400), T::weekly,
            "Jan 08, 2025 - Jan 14, 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 10 * 86400), T::yearly, "Jan 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 40 * 86400), T::yearly,
            "Jan 2025 - Feb 2025"}}) {
    SCOPED_TRACE(c.text);
    label.configure({c.start, 0}, {c.end, 0}, c.type);
    EXPECT_EQ(label.text(), c.text);
  }
  // Each end at its own offset: 23:30 UTC is already the next day in Tokyo.
  label.configure({Date(1736379000), 0}, {Date(1736379000), 32400}, T::daily);
  EXPECT_EQ(label.text(), "Jan 08, 2025 - Jan 09, 2025");
}

// ---- Views ----

TEST_F(HistoryPartsTest, TheEmptyStateShowsOneContainerAndTheMessageOfTheDay) {
  auto view = vantaline::NoReadingsView::create(platform::ui::Rect(0, 0, 343, 220));
  ASSERT_TRUE(view->welcomeView && view->noReadingsView && view->noReadingsMessageLabel);
  using vantaline::NoReadingViewType;
  EXPECT_EQ(view->type(), NoReadingViewType::welcome);
  for (NoReadingViewType type : {NoReadingViewType::noReadings, NoReadingViewType::welcome,
                                 NoReadingViewType::noReadings}) {
    view->setType(type);
    const bool noReadings = type == NoReadingViewType::noReadings;
    EXPECT_EQ(view->welcomeView->isHidden(), noReadings);
    EXPECT_EQ(view->noReadingsView->isHidden(), !noReadings);
  }
  struct Case {
    std::optional<Date> date;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{Date::now(), "def_take_readings_message"},
                                         {Date(wednesdayNoon - 86400), "chart_no_data_text"},
                                         {std::nullopt, "chart_no_data_text"}}) {
    SCOPED_TRACE(c.key);
    view->setReadingDate(c.date);
    EXPECT_EQ(view->noReadingsMessageLabel->text(), localized(c.key));
  }
}

TEST_F(HistoryPartsTest, TheDailyCellShowsOneImagePerTagWithTheRegionFallback) {
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryDailyReadingsTableViewCell>(
      platform::ui::Storyboard::nibNamed("HistoryDailyReadingsTableViewCell")
          ->instantiateNib("HistoryDailyReadingsTableViewCell", nullptr));
  ASSERT_TRUE(cell && cell->dailyReadingCollectionView);
  EXPECT_EQ(cell->contentViewSpaceConstraints.size(), 2u);
  auto& tags = *cell->dailyReadingCollectionView;
  tags.reloadData();
  EXPECT_EQ(tags.numberOfItemsInSection(0), 0);
  cell->dailyTags = {"Share", "ClockIcon", "NoSuchTag"};
  tags.reloadData();
  ASSERT_EQ(tags.numberOfItemsInSection(0), 3);
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i) {
    auto item = std::dynamic_pointer_cast<vantaline::DailyReadingsColectionCell>(
        cell->cellForItemAt(tags, {0, i}));
    ASSERT_TRUE(item);
    const auto image = item->dailyReadingImageView->image();
    const auto expected = platform::ui::imageNamed(cell->dailyTags[i]);
    EXPECT_EQ(image.has_value(), expected.has_value());
    if (image && expected)
      EXPECT_EQ(image->pngData(), expected->pngData()) << "the app's image of the tag's name";
  }
}

TEST_F(HistoryPartsTest, TheDiscardedReadingsScreenTakesItsHeaderFromTheNib) {
  auto header = vantaline::DiscardHeaderView::instantiate();
  EXPECT_TRUE(header->numberOfDiscardedReadingLabel && header->discardedReadingTitleLabel &&
              header->discardedReadingSubtitleLabel);
  auto screen = vantaline::DiscardedReadingViewController::create();
  app().show(screen);
  app().settle();
  ASSERT_TRUE(screen->headerView);
  EXPECT_EQ(screen->numberOfDiscardedReadingLabel, screen->headerView->numberOfDiscardedReadingLabel);
  EXPECT_EQ(screen->discardedReadingSubtitleLabel,
            screen->headerView->discardedReadingSubtitleLabel);
}

// ---- Clearing the custom ranges ----

TEST_F(HistoryPartsTest, ClearingRemovesTheEighteenKeysAndNoOther) {
  const std::vector<std::string> keys{
      "activityHistoryCustomMonthStartDate", "activityHistoryCustomMonthEndDate",
      "weightHistoryCustomMonthStartDate",   "weightHistoryCustomMonthEndDate",
      "sleepHistoryCustomMonthStartDate",    "sleepHistoryCustomMonthEndDate",
      "bpHistoryCustomStartDate",            "bpHistoryCustomEndDate",
      "ekgHistoryCustomMonthStartDate",      "ekgHistoryCustomMonthEndDate",
      "bpHistoryCustomReadingStartDate",     "bpHistoryCustomReadingEndDate",
      "weightHistoryCustomReadingStartDate", "weightHistoryCustomReadingEndDate",
      "bpEkgHistoryCustomReadingStartDate",  "bpEkgHistoryCustomReadingEndDate",
      "cardiogramHistoryCustomMonthStartDate", "cardiogramHistoryCustomMonthEndDate"};
  const std::vector<std::string> others{"sleepHistoryCustomStartDate", "bpHistoryViewTypeList",
                                        "bpHistorySelectedGraphChoice"};
  auto defaults = platform::UserDefaults::standard();
  for (const auto& key : keys)
    defaults->setInteger(1736337600000, key);
  for (const auto& key : others)
    defaults->setInteger(1, key);
  HistoryViewController::clearCustomDateRanges();
  for (const auto& key : keys)
    EXPECT_FALSE(defaults->objectForKey(key).isPresent()) << key;
  for (const auto& key : others)
    EXPECT_TRUE(defaults->objectForKey(key).isPresent()) << key;
}

// ---- History tab ----

platform::Dictionary option(const std::string& key) {
  auto list = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
  for (const auto& item : *list)
    if (*item.find("key")->asString() == key)
      return item;
  return {};
}

TEST_F(HistoryPartsTest, TheShippedOptionsCarryTheSixKeysForNineVitals) {
  auto list = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 9u);
  for (const auto& item : *list)
    for (const char* key : {"key", "identifier", "name", "image", "backgroundColor"})
      EXPECT_TRUE(item.find(key) && item.find(key)->asString()) << key;
  EXPECT_EQ(*option("bp").find("identifierExtended")->asString(), "HistoryBPExtendedViewController");
  EXPECT_EQ(HistoryViewController::tapAction(platform::Dictionary{{"name", "bp tile"}}),
            "HISTORY_TAP_BP_TILE");
  EXPECT_EQ(HistoryViewController::tapAction(platform::Dictionary{}), "HISTORY_TAP_");
}

TEST_F(HistoryPartsTest, SeguesFollowTheRegionsHistoryLayouts) {
  struct Case {
    const char* key;
    std::optional<const char*> setting;  // none: the region has no history layouts
    const char* value;
    const char* segue;
  };
  const std::vector<Case> cases{
      {"bp", std::nullopt, "", "HistoryBPExtendedViewController"},
      {"bp", "BLOODPRESSURE", "STANDARD", "HistoryBPViewController"},
      {"bp", "BLOODPRESSURE", "COMPRESSED", "HistoryBPExtendedViewController"},
      {"weight", "WEIGHT", "EXTENDED", "HistoryWeightExtendedViewController"},
      {"cardiogram", std::nullopt, "", "HistoryCardiogramExtendedViewController"},
      {"activity", std::nullopt, "", "HistoryActivityViewController"},
      {"activity", "ACTIVITY", "EXTENDED", "HistoryActivityExtendedViewController"},
      {"sleep", "SLEEP", "COMPRESSED", "HistorySleepViewController"},
      {"temperature", "TEMPERATURE", "EXTENDED", "HistoryTemperatureViewController"},
      {"temperature", "TEMPERATURE", "COMPRESSED", "HistoryTemperatureExtendedViewController"},
      {"oxygen", "OXYGEN", "COMPRESSED", "HistoryBloodOxygenExtendedViewController"},
      {"oxygen", std::nullopt, "", "HistoryBloodOxygenViewController"},
      {"ekg", "EKG", "EXTENDED", "HistoryEKGViewController"},
      {"bpAndEKG", std::nullopt, "", "HistoryEKGViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    auto resources = shippedResourcesWithRegion("segues", [&](platform::Dictionary& region) {
      platform::Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      if (c.setting)
        display.set("HISTORY_FEATURE", platform::Dictionary{{*c.setting, c.value}});
      else
        display.erase("HISTORY_FEATURE");
      region.set("DISPLAY_CONFIGURATION", display);
    });
    platform::Bundle::setResourceRoot(resources);
    selectCountry("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    EXPECT_EQ(HistoryViewController::segueIdentifier(option(c.key)), c.segue);
    platform::Bundle::setResourceRoot({});
  }
  EXPECT_FALSE(HistoryViewController::segueIdentifier(platform::Dictionary{{"key", "bp"}}));
  EXPECT_EQ(HistoryViewController::segueIdentifier(
                platform::Dictionary{{"identifier", "HistoryBPViewController"}}),
            "HistoryBPViewController")
      << "no extended identifier: the compact one";
}
}  // namespace
}  // namespace apptest::historyparts
