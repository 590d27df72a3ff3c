// The history parts every vital shares: the note editor against the web-service stand-in, the
// empty-state, discard-header and daily-readings views, the reading date, the graph tooltips and
// date label, and the History tab with its tiles, segues and share button, on the virtual clock.
// The tab, the editor and both markers over a chart are drawn to build/app/gallery/HistoryParts-*.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "AnalyticsTestSupport.h"
#include "base/AnalyticsEvents.h"
#include "base/NotificationExtensions.h"
#include "data/Weight.h"
#include "devices/connectivity/DiscardedReadingViewController.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/GraphToolTips.h"
#include "history/HistoryAddNotesViewController.h"
#include "history/HistoryClasses.h"
#include "history/HistoryEmptyStateViews.h"
#include "history/HistoryViewController.h"
#include "history/ReadingList.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Configuration.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "region/VitalsFeatureManager.h"
#include "screen/BaseNavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "shell/DeepLinkScreens.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedViewController.h"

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

// Gives the path of a picture in the gallery folder beside the fixtures folder. The folder is made
// on each call, which does nothing when it exists, so a test can hand the path straight to a
// snapshot.
fs::path gallery(const std::string& name) {
  const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  fs::create_directories(folder);
  return folder / ("HistoryParts-" + name + ".png");
}

// Fixture for the shared history parts: Berlin time, the clock at Wednesday noon and a recorder in
// place of the analytics action. The settings it changes are global to the process, so what is set
// here or by a test has to be put back in TearDown.
class HistoryPartsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    // The base sets up first; the zone and the time set after it are then the ones in force while
    // the test runs.
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/Berlin"));
    platform::Clock::virtualClock()->setWallTime(Date(wednesdayNoon));
    savedAction_ = vantaline::analyticsEvents().action;
    // Each action is kept as one text, the action and then the screen, for example
    // "HISTORY_TAP_DEF_EKG @HISTORY_OPTIONS". The lambda holds this fixture's pointer, so it must
    // not outlive the fixture.
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
    // Done before any test builds a history screen or cell from a storyboard or nib.
    vantaline::registerHistoryClasses();
  }
  void TearDown() override {
    // The recorder goes first, while the fixture it points to is still alive. The delegate, the
    // resource root, the zone and the locale follow, since a test may have changed them, and the
    // base class tears down last.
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

// Every readings list pages on one rule: only once pulled past the end (resting exactly at the
// end is not past it), not while a page loads, not when every reading is shown or all fit in a
// page.
TEST(ReadingListPagingTest, ANextPageLoadsOnlyPastTheEndOfALongerList) {
  struct Case {
    double offset;
    bool paging;
    size_t shown;
    size_t total;
    size_t page;
    bool loads;
  };
  // A 1000-point content in a 400-point view rests at its end at offset 600. So 601 is the first
  // whole offset past the end, and 600 must not load.
  platform::ui::ScrollView scroll(platform::ui::Rect(0, 0, 320, 400));
  scroll.setContentSize({320, 1000});
  for (const auto& c :
       {Case{601, false, 50, 120, 50, true}, Case{600, false, 50, 120, 50, false},
        Case{0, false, 50, 120, 50, false}, Case{601, true, 50, 120, 50, false},
        Case{601, false, 120, 120, 50, false}, Case{601, false, 10, 50, 50, false}}) {
    SCOPED_TRACE(c.offset);
    scroll.setContentOffset({0, c.offset});
    EXPECT_EQ(vantaline::shouldLoadNextPage(scroll, c.paging, c.shown, c.total, c.page), c.loads);
  }
  // Three of the page sizes, pinned as numbers: a longer period asks for more readings at a time,
  // while the custom range pages by ten.
  EXPECT_EQ(vantaline::readingListPageSize(vantaline::ReadingFetchType::weekly), 50);
  EXPECT_EQ(vantaline::readingListPageSize(vantaline::ReadingFetchType::yearly), 600);
  EXPECT_EQ(vantaline::readingListPageSize(vantaline::ReadingFetchType::custom), 10);
}

namespace {
// A list of 44-point rows, as many as asked.
class PlainRows : public platform::ui::TableViewDataSource {
 public:
  // The table learns of a new count only through reloadData, so a test that changes it has to
  // reload before it asks for rows.
  int count = 10;
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return count; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override {
    return std::make_shared<platform::ui::TableViewCell>();
  }
};
// The least a reading needs for `rowStartDate`: a `startDate()` in milliseconds. It shows that the
// function works on any type with that method, not only on stored vitals.
struct Started {
  int64_t start;
  int64_t startDate() const { return start; }
};
}  // namespace

// What a list's share report and its graph take from the rows on show: the topmost and the
// bottom-most visible rows (with none visible the first row, or every row when asked), each dated
// by the reading it shows of oldest-first readings listed newest first; the graph follows the top
// row, or the one below once the list has moved by the first row's height with more than one
// reading in the period, held to the last row.
TEST(ReadingListRowsTest, VisibleRowsDateTheirReadingsAndPlaceTheGraph) {
  auto source = std::make_shared<PlainRows>();
  // At 100 points high the table shows two whole rows of 44 and the first 12 points of a third, so
  // rows 0 to 2 count as visible at the top.
  auto table = std::make_shared<platform::ui::TableView>(platform::ui::Rect(0, 0, 320, 100));
  table->setDataSource(source);
  table->reloadData();
  // The top and the bottom visible row as "top-bottom".
  auto span = [&](size_t rows, bool noneVisibleMeansAll) {
    const auto shown = vantaline::visibleRows(*table, rows, noneVisibleMeansAll);
    return std::to_string(shown.top) + "-" + std::to_string(shown.bottom);
  };
  EXPECT_EQ(span(10, true), "0-2");
  EXPECT_EQ(vantaline::rowForGraphPosition(*table, 10, 10, 44), 0u);
  // Scrolled by 50, the window covers 50 to 150. Row 0 ends at 44 and is gone, row 1 is cut by the
  // top edge and row 3, from 132, by the bottom edge; rows in part on show still count.
  table->setContentOffset({0, 50});
  EXPECT_EQ(span(10, false), "1-3");
  struct Case {
    size_t rows;
    size_t total;
    double firstRowHeight;
    std::optional<size_t> graphRow;
  };
  // The top row is 1 and the list has moved by 50. With a first row of 44 that is far enough, so
  // the graph takes row 2; with 51 it is not, and a single reading in the period keeps row 1 too.
  // Two rows hold the answer to the last index, 1, and no rows give no answer.
  for (const auto& c : {Case{10, 10, 44, 2}, Case{10, 1, 44, 1}, Case{10, 10, 51, 1},
                        Case{2, 10, 44, 1}, Case{0, 10, 44, std::nullopt}}) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.total);
    EXPECT_EQ(vantaline::rowForGraphPosition(*table, c.rows, c.total, c.firstRowHeight),
              c.graphRow);
  }

  // No row is visible now, so the answers come from the row count passed in. Five rows give 0 to 4
  // when all are asked for. Zero rows must give 0 to 0, because taking one from an unsigned zero
  // would wrap to a huge index.
  source->count = 0;
  table->reloadData();
  EXPECT_EQ(span(5, false), "0-0");
  EXPECT_EQ(span(5, true), "0-4");
  EXPECT_EQ(span(0, true), "0-0");

  const std::vector<Started> oldestFirst{{1000000}, {2000000}, {3000999}};
  // Row 0 shows the newest reading, the last of the list: index 3 - 1 - 0 = 2. Its 3000999 ms
  // become 3000 whole seconds, the odd milliseconds being dropped. A row before the first or past
  // the last gives no date.
  EXPECT_EQ(vantaline::rowStartDate(oldestFirst, 0), Date(3000));
  EXPECT_EQ(vantaline::rowStartDate(oldestFirst, 2), Date(1000));
  EXPECT_EQ(vantaline::rowStartDate(oldestFirst, 3), std::nullopt);
  EXPECT_EQ(vantaline::rowStartDate(oldestFirst, -1), std::nullopt);
  EXPECT_EQ(vantaline::rowStartDate(std::vector<Started>{}, 0), std::nullopt);
}

TEST_F(HistoryPartsTest, ReadingDatesCompareHashAndShowAtTheirOwnOffset) {
  const Date instant(1700000000);
  EXPECT_FALSE((ReadingDate{instant, 3600} == ReadingDate{instant, 7200}));
  EXPECT_TRUE((ReadingDate{instant, 3600} == ReadingDate{instant, 3600}));
  // The first and the third entry are equal and fall together, while the same instant at another
  // offset stays apart. The hash therefore has to agree with an equality that covers both fields.
  std::unordered_set<ReadingDate> set{{instant, 3600}, {instant, 7200}, {instant, 3600}};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.count(ReadingDate{instant, 7200}));

  struct Case {
    const char* text;
    int64_t offset;
  };
  // The offset is read as the whole number at the start of the text: blanks and a sign may come
  // first, and what follows the digits is ignored. Text without a leading number gives 0, and a
  // number too large stops at the limit of 64 bits instead of wrapping.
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
  // The instant is 22:13 UTC, so minus five hours it reads 17:13. The phone's zone is Tokyo at
  // this point, which shows that the reading's own offset decides and not the phone's.
  const ReadingDate newYork = vantaline::readingDate(1700000000000, "-18000");
  EXPECT_EQ(vantaline::readingDateString(newYork, "en-US", "yyyy-MM-dd HH:mm"), "2023-11-14 17:13");
  // Local milliseconds are the instant plus the offset in milliseconds, -18000 * 1000 here.
  EXPECT_EQ(vantaline::localMilliseconds(newYork), 1700000000000 - 18000000);
  const ReadingDate now = vantaline::currentReadingDate();
  EXPECT_EQ(now.timeZone, 32400);
  // An exact match is possible because the virtual clock stands still between the two calls.
  EXPECT_EQ(now.date, Date::now());
}

// ---- Graph tooltips ----

std::shared_ptr<vantaline::GraphToolTipBase> baseMarker() {
  // The insets count top, left, bottom, right. They add 12 to the text's width and 14 to its
  // height, the sums the size test below relies on.
  return std::make_shared<vantaline::GraphToolTipBase>(
      vantaline::colorFromHexString("#0168B5", 1), vantaline::fontNamed("Lato-Regular", 12),
      vantaline::colorFromHexString("#ffffff", 1), platform::ui::EdgeInsets{4, 6, 10, 6});
}

platform::charts::EntryPtr entry(double y) {
  // The x value is always 0, as the texts under test depend on y alone.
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
  // The base marker writes the value in the locale's way, or cuts it towards zero when decimals
  // are off: 98.6 gives "98", not "99". The whole marker cuts in every case and groups thousands.
  // They differ at -0.5 too, "-0" against "0". A value that is not finite or does not fit 64 bits
  // gives no text; the lowest 64-bit number still fits.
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
      // Whole values are counts, grouped by thousands as every count is written.
      {12000.0, false, "en-US", "12000", "12,000"},
      {-9223372036854775808.0, true, "en-US", "-9223372036854775808", "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.locale);
    // The locale is set before either marker is built, so a marker cannot hold on to the format of
    // the case before. TearDown clears it.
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
  // The side insets are 6 and 6; for the height below they are 4 and 10.
  EXPECT_DOUBLE_EQ(marker->size().width, text.width + 12);
  EXPECT_DOUBLE_EQ(marker->size().height, text.height + 14);
  // The least size is a floor for each side of the marker: a text as short as "1" gets the full 80
  // by 40.
  marker->minimumSize = {80, 40};
  marker->setLabel("1");
  EXPECT_DOUBLE_EQ(marker->size().width, 80);
  EXPECT_DOUBLE_EQ(marker->size().height, 40);
  // Without a text the label has no width, so the text measured before does not linger.
  marker->setLabel(std::nullopt);
  EXPECT_DOUBLE_EQ(marker->labelSize().width, 0);

  auto chart =
      std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 0, 300, 200));
  marker->setChartView(chart);
  marker->setLabel("1");  // 80 by 40
  struct Case {
    platform::graphics::Point point;
    platform::graphics::Point offset;
  };
  // The 80 by 40 marker hangs centred above its point and keeps 8 points from the chart's edges.
  // At x 10 it would start at -30, and 38 brings it to 8. At x 295 it would end at 335, and -43
  // brings it to 292. At y 20 there is no room above, so 48 puts its top at 28, under the point.
  // At y 230, -38 puts its bottom at 192.
  for (const Case& c : std::vector<Case>{{{150, 100}, {0, 0}},     // inside: no move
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
  // Image channels run from 0 to 255 and colours from 0 to 1, hence the scaling. The pixel must be
  // almost opaque as well, so a half-covered edge pixel does not pass for the box.
  auto p = image.pixel(x, y);
  auto c = platform::graphics::Color::fromHex(hex);
  auto near = [](uint8_t v, double want) { return std::abs(v - want * 255) < 6; };
  return p && c && p->alpha > 240 && near(p->red, c->red) && near(p->green, c->green) &&
         near(p->blue, c->blue);
}
bool transparent(const platform::graphics::Image& image, int x, int y) {
  auto p = image.pixel(x, y);
  // A point without a pixel is not counted as transparent, so a coordinate outside the bitmap
  // fails the test instead of passing it.
  return p && p->alpha == 0;
}

TEST_F(HistoryPartsTest, TheBaseTooltipDrawsItsBoxAndArrowFromThePointAlone) {
  auto marker = baseMarker();
  auto empty = platform::graphics::BitmapContext::create({100, 100});
  ASSERT_TRUE(empty);
  // The marker has no label yet, so drawing must leave the bitmap untouched, even where the box
  // would stand.
  marker->draw(**empty, {50, 80});
  EXPECT_TRUE(transparent((*empty)->image(), 50, 60)) << "nothing is drawn without text";

  marker->minimumSize = {60, 30};
  marker->setLabel("7");
  // An offset this large would move the box well away from the pixels read below. They keep their
  // colour only when the position comes from the point alone.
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

// The text stands in the middle of its box, with as much room over it as under it: one line in a
// box its least size makes taller than the line, two lines in a box as tall as they need.
TEST_F(HistoryPartsTest, TheTooltipTextStandsInTheMiddleOfItsBox) {
  for (const char* text : {"8h", "7h\n55min"}) {
    SCOPED_TRACE(text);
    vantaline::GraphToolTipBase marker(
        vantaline::colorFromHexString("#0A1F44", 1), vantaline::fontNamed("Lato-Bold", 8),
        platform::graphics::Color::whiteColor(), vantaline::graphToolTipInsets);
    // The least height of 25 is what makes the box taller than the single line; without spare room
    // the test could not tell a centred text from one stuck to the top.
    marker.minimumSize = {40, 25};
    marker.setLabel(text);
    // Two lines get the box the sleep bars give them: their top room under them too.
    marker.markerSize.height =
        std::max(marker.markerSize.height, marker.labelSize().height +
                                               2 * vantaline::graphToolTipInsets.top +
                                               marker.arrowSize.height);
    // At four pixels to the point, the room over and under the text is measured in quarter points.
    constexpr double scale = 4;
    auto bitmap = platform::graphics::BitmapContext::create({100, 100}, scale);
    ASSERT_TRUE(bitmap);
    const platform::graphics::Point point{50, 90};
    marker.draw(**bitmap, point);
    const auto image = (*bitmap)->image();
    // The bubble's rectangle takes in the arrow. The lower edge of the box proper is therefore
    // `maxY` less the arrow's height, both here and in the sums below.
    const auto box = marker.bubbleFor(point);
    // The scan starts and stops two pixels inside the box, so that its blended edges are not taken
    // for text.
    const int top = static_cast<int>(std::ceil(box.minY() * scale)) + 2;
    const int bottom = static_cast<int>((box.maxY() - marker.arrowSize.height) * scale) - 2;
    int first = -1, last = -1;
    // Finds the first and the last pixel row that hold text. The text is white on a dark box with
    // hardly any red, so a red above 160 marks it. The break leaves only the inner loop: one
    // bright pixel settles a row, and the scan goes on with the next.
    for (int y = top; y < bottom; ++y)
      for (int x = static_cast<int>(box.minX() * scale) + 4;
           x < static_cast<int>(box.maxX() * scale) - 4; ++x)
        if (auto p = image.pixel(x, y); p && p->red > 160) {
          if (first < 0)
            first = y;
          last = y;
          break;
        }
    ASSERT_GE(first, 0) << "the text is drawn in the box";
    const double over = (first - box.minY() * scale) / scale;
    // The last text row ends at its lower side, one pixel further down than its index, hence the 1
    // taken off. Without it the room below would come out a pixel larger than it is.
    const double under = ((box.maxY() - marker.arrowSize.height) * scale - last - 1) / scale;
    EXPECT_NEAR(over, under, 1.5) << "room over the text " << over << ", under it " << under;
  }
}

// A tooltip's two lines as the graphs build them: white on the dark box of a nocturnal reading,
// dark on the white box of any other.
platform::graphics::AttributedString twoLines(const std::string& first,
                                              const std::string& second,
                                              bool nocturnal = false) {
  const auto colour = vantaline::colorFromHexString(nocturnal ? "#ffffff" : "#0A1F44", 1);
  // The first line is 12 points and the second 18. The width test of the compressed marker
  // measures each line with the same font, so a change here has to be made there too.
  platform::graphics::AttributedString text(first + "\n",
                                            {vantaline::fontNamed("Lato-Bold", 12), colour});
  text.append(second, {vantaline::fontNamed("Lato-Bold", 18), colour});
  return text;
}

TEST_F(HistoryPartsTest, TheCompressedMarkerReadsItsPayload) {
  auto marker = vantaline::CompressedGraphToolTipView::instantiate();
  ASSERT_TRUE(marker->markerlabel && marker->backGroundView);
  // Before any content the marker is 145 by 45: it centres on its point by half the width and
  // stands 10 points clear above it, 45 + 10 = 55.
  EXPECT_DOUBLE_EQ(marker->offset().x, -145.0 / 2);
  EXPECT_DOUBLE_EQ(marker->offset().y, -55);
  auto chart =
      std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 0, 400, 300));
  marker->setChartView(chart);

  // No text: 145 by 45.
  marker->offsetForDrawing({200, 150});
  EXPECT_EQ(marker->frame().size, (platform::graphics::Size{145, 45}));

  using List = platform::charts::ChartEntry::DataList;
  // The payload is a list in a fixed order: the styled text, a number and a flag. The flag picks
  // the marker's colour and its side of the point.
  auto e = std::make_shared<platform::charts::ChartEntry>(
      3, 120, List{std::any(twoLines("Jan 08, 2025", "120/80")), std::any(3.0), std::any(true)});
  marker->refreshContent(e, {});
  EXPECT_TRUE(marker->isInitialReadings);
  EXPECT_EQ(marker->backGroundView->backgroundColor(), vantaline::colorFromHexString("#2A2B49", 1));
  // Asking for the offset also fits the frame to the text, so the width has to be read after this
  // call and not before.
  const auto right = marker->offsetForDrawing({200, 150});
  const double width = marker->frame().size.width;
  // The wider of the two lines plus 10 points, each line measured in its own font.
  EXPECT_DOUBLE_EQ(
      width, std::max(vantaline::width("120/80", 45, vantaline::fontNamed("Lato-Bold", 18)),
                      vantaline::width("Jan 08, 2025", 45, vantaline::fontNamed("Lato-Bold", 12))) +
                 10);
  // A flagged marker starts a mere twenty-fifth of its width left of the point, 4 points for a
  // width of 100, and so lies almost wholly to the right.
  EXPECT_DOUBLE_EQ(right.x, -width / 25) << "right of the point";
  EXPECT_DOUBLE_EQ(right.y, -55);

  // The number is an int now and was a double before; the marker takes the list either way, and
  // the cleared flag turns the box white.
  e->data = List{std::any(twoLines("Jan 08, 2025", "120/80")), std::any(9), std::any(false)};
  marker->refreshContent(e, {});
  EXPECT_FALSE(marker->isInitialReadings);
  EXPECT_EQ(marker->backGroundView->backgroundColor(), vantaline::colorFromHexString("#ffffff", 1));
  // The earlier width still holds because the two lines are the same as before.
  EXPECT_DOUBLE_EQ(marker->offsetForDrawing({200, 150}).x, -width / 2) << "centred";

  // A payload that is no list changes nothing.
  e->data = std::string("text");
  marker->refreshContent(e, {});
  EXPECT_EQ(marker->markerlabel->attributedText().string(), "Jan 08, 2025\n120/80");
  EXPECT_FALSE(marker->isInitialReadings);

  // The extended marker works the other way round: it reads a plain string and passes over a list,
  // so its text outlives the list given to it next.
  auto extended = vantaline::ExtendedGraphToolTipView::instantiate();
  e->data = std::string("118/76 mmHg");
  extended->refreshContent(e, {});
  EXPECT_EQ(extended->markerlabel->text(), "118/76 mmHg");
  e->data = List{std::any(1)};
  extended->refreshContent(e, {});
  EXPECT_EQ(extended->markerlabel->text(), "118/76 mmHg");
  // The offset follows the frame's height, again with 10 points between the marker and its point.
  EXPECT_DOUBLE_EQ(extended->offset().y, -(extended->frame().size.height + 10));
}

// The dates of a week of readings under a chart, one a slot.
class WeekDayLabels : public platform::charts::AxisValueFormatter {
 public:
  std::string stringForValue(double value, const platform::charts::AxisBase&) override {
    const double day = std::round(value);
    // Only whole slots from 0 to 6 get a text: 0 gives "Jan 02" and 6 gives "Jan 08". The free
    // slots at -1 and 7 stay blank, and so does a grid step that falls between two days.
    if (std::abs(value - day) > 0.01 || day < 0 || day > 6)
      return "";
    return "Jan 0" + std::to_string(2 + static_cast<int>(day));
  }
};

// Both markers over a line chart of a week's readings, systolic and diastolic lines as the blood
// pressure graph draws them, with dates along the bottom and whole mmHg on the left. Each tooltip
// stands over its own reading, tells that reading's value, and hides none of the other readings.
TEST_F(HistoryPartsTest, BothMarkersDrawOverAChart) {
  auto window = app().window();
  auto chart =
      std::make_shared<platform::charts::LineChartView>(platform::ui::Rect(0, 100, 375, 300));
  const int systolic[] = {118, 124, 121, 129, 126, 134, 127};
  const int diastolic[] = {78, 81, 79, 84, 80, 86, 82};
  std::vector<platform::charts::EntryPtr> entries;
  std::vector<platform::charts::EntryPtr> lower;
  using List = platform::charts::ChartEntry::DataList;
  // Each systolic entry carries the full list the compressed marker reads. Only the sixth reading
  // is flagged, which gives it white text on the dark box.
  for (int i = 0; i < 7; ++i)
    entries.push_back(std::make_shared<platform::charts::ChartEntry>(
        i, systolic[i],
        List{std::any(twoLines("Jan 0" + std::to_string(2 + i) + ", 2025",
                               std::to_string(systolic[i]) + "/" + std::to_string(diastolic[i]),
                               i == 5)),
             std::any(static_cast<double>(i)), std::any(i == 5)}));
  // The diastolic entries carry just their slot number and no text, since the marker is never
  // asked to show them.
  for (int i = 0; i < 7; ++i)
    lower.push_back(std::make_shared<platform::charts::ChartEntry>(
        i, diastolic[i], List{std::any(static_cast<double>(i))}));
  // Set up as the history graphs set theirs: a free slot at either end of the readings, no
  // value texts or crosshair over the line, no legend, dates below and mmHg on the left only.
  auto set = std::make_shared<platform::charts::LineDataSet>(entries, "readings");
  set->drawValuesEnabled = false;
  set->setDrawHighlightIndicators(false);
  auto lowerSet = std::make_shared<platform::charts::LineDataSet>(lower, "diastolic");
  lowerSet->drawValuesEnabled = false;
  lowerSet->setDrawHighlightIndicators(false);
  // The order counts: the systolic line is data set 0, the index that both highlight calls below
  // pass.
  chart->setData(std::make_shared<platform::charts::LineData>(
      std::vector<std::shared_ptr<platform::charts::LineDataSet>>{set, lowerSet}));
  auto& x = *chart->xAxis();
  x.setAxisMinimum(-1);
  // The readings stand at 0 to 6 and the axis runs from -1 to 7, which leaves one free slot on
  // either side.
  x.setAxisMaximum(static_cast<double>(entries.size()));
  x.labelPosition = platform::charts::XAxisLabelPosition::bottom;
  x.setGranularity(1);
  x.granularityEnabled = true;
  x.setValueFormatter(std::make_shared<WeekDayLabels>());
  auto& y = *chart->leftAxis();
  y.setGranularity(5);
  y.granularityEnabled = true;
  y.setAxisMinimum(70);
  // The highest reading is 134, so the axis leaves room above the line for a tooltip.
  y.setAxisMaximum(150);
  chart->rightAxis()->enabled = false;
  chart->legend().enabled = false;
  auto root = std::make_shared<platform::ui::ViewController>();
  app().show(root);
  root->view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(chart);
  // The chart needs its layout before a value can be turned into a pixel; the positions taken
  // below rest on this.
  app().settle();

  const auto at = [&](const platform::charts::EntryPtr& e) {
    return chart->pixelForValues(e->x, e->y, platform::charts::AxisDependency::left);
  };
  auto compressed = vantaline::CompressedGraphToolTipView::instantiate();
  compressed->setChartView(chart);
  chart->setMarker(compressed);
  // Picks the reading in slot 5 of the systolic line, the flagged one with the highest value.
  chart->highlightValue(5, entries[5]->y, 0);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*window, gallery("compressed-marker")));
  // The tooltip's box where it draws for the highlighted reading.
  const auto own = at(entries[5]);
  // Repeats by hand the two steps of drawing a marker, content first and then offset. Its size is
  // read after both, because the offset call is what fits the frame to the text.
  compressed->refreshContent(entries[5], {});
  const auto offset = compressed->offsetForDrawing(own);
  const platform::ui::Rect drawn(own.x + offset.x, own.y + offset.y, compressed->size().width,
                                 compressed->size().height);
  EXPECT_TRUE(drawn.minX() <= own.x && own.x <= drawn.maxX()) << "over its reading";
  EXPECT_LE(drawn.maxY(), own.y) << "above its reading";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i != 5) {
      // Negative insets grow the box by a dot's radius, so a reading whose dot is merely touched
      // counts as hidden as well. The highlighted reading is left out here, but its diastolic
      // partner is checked below like the rest.
      EXPECT_FALSE(drawn.insetBy(-set->circleRadius, -set->circleRadius).contains(at(entries[i])))
          << "reading " << i << " hidden";
    }
    EXPECT_FALSE(drawn.insetBy(-set->circleRadius, -set->circleRadius).contains(at(lower[i])))
        << "diastolic " << i << " hidden";
  }

  auto base = baseMarker();
  base->setChartView(chart);
  chart->setMarker(base);
  chart->highlightValue(3, entries[3]->y, 0);
  app().settle();
  ASSERT_TRUE(platform::ui::snapshot(*window, gallery("base-marker")));
  // The steps are at least 5 apart, so no tick should need a decimal.
  for (const double tick : y.entries())
    EXPECT_EQ(tick, std::round(tick)) << "whole mmHg";
  // The test never sets this label: it came from the chart handing the highlighted entry to the
  // marker as it drew.
  EXPECT_TRUE(base->label.has_value());
  // The first and last readings stand inside the plot, off the axis texts on either side.
  const auto& plot = chart->viewPortHandler()->contentRect();
  EXPECT_GT(at(entries.front()).x - set->circleRadius, plot.minX());
  EXPECT_LT(at(entries.back()).x + set->circleRadius, plot.maxX());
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
  // A range inside one day shows that day, and a longer one shows both ends with the year once.
  // The yearly type writes months: ten days on from 8 January is still January, forty days on is
  // 17 February.
  for (const Case& c : std::vector<Case>{
           {morning, Date(morning.timeIntervalSince1970 + 3600), T::daily, "Jan 08, 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 6 * 86400), T::weekly,
            "Jan 08 - Jan 14, 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 10 * 86400), T::yearly, "Jan 2025"},
           {morning, Date(morning.timeIntervalSince1970 + 40 * 86400), T::yearly,
            "Jan - Feb 2025"}}) {
    SCOPED_TRACE(c.text);
    label.configure({c.start, 0}, {c.end, 0}, c.type);
    EXPECT_EQ(label.text(), c.text);
  }
  // Each end at its own offset: 23:30 UTC is already the next day in Tokyo.
  label.configure({Date(1736379000), 0}, {Date(1736379000), 32400}, T::daily);
  EXPECT_EQ(label.text(), "Jan 08 - Jan 09, 2025");
}

// ---- Views ----

TEST_F(HistoryPartsTest, TheEmptyStateShowsOneContainerAndTheMessageOfTheDay) {
  auto view = vantaline::NoReadingsView::create(platform::ui::Rect(0, 0, 343, 220));
  ASSERT_TRUE(view->welcomeView && view->noReadingsView && view->noReadingsMessageLabel);
  using vantaline::NoReadingViewType;
  EXPECT_EQ(view->type(), NoReadingViewType::welcome);
  // Starts from the welcome state and goes there and back, so each container is seen both to
  // appear and to give way again.
  for (NoReadingViewType type :
       {NoReadingViewType::noReadings, NoReadingViewType::welcome, NoReadingViewType::noReadings}) {
    view->setType(type);
    const bool noReadings = type == NoReadingViewType::noReadings;
    EXPECT_EQ(view->welcomeView->isHidden(), noReadings);
    EXPECT_EQ(view->noReadingsView->isHidden(), !noReadings);
  }
  // The texts stay centred, 16 points in, on a chart of any width.
  for (double width : {375.0, 768.0}) {
    view->setFrame({0, 0, width, 166});
    view->layoutIfNeeded();
    for (const auto& label :
         {view->welcomeTitleLabel, view->welcomeDescriptionLabel, view->noReadingsMessageLabel}) {
      auto frame = label->frame();
      // A label's frame is relative to its container, so the container's own left edge is added to
      // get the position in the whole view.
      frame.origin.x += label->superview()->frame().minX();
      EXPECT_DOUBLE_EQ(frame.minX(), 16) << width;
      EXPECT_DOUBLE_EQ(frame.maxX(), width - 16) << width;
    }
  }
  struct Case {
    std::optional<Date> date;
    const char* key;
  };
  // Only a date on the current day invites the user to take a reading. Yesterday and no date at
  // all share the plain message that there is no data.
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
  // The last tag has no picture of its own. The loop compares with whatever the image lookup gives
  // for each name, so a missing image has to stay missing instead of being replaced by another
  // tag's.
  cell->dailyTags = {"Share", "ClockIcon", "NoSuchTag"};
  tags.reloadData();
  ASSERT_EQ(tags.numberOfItemsInSection(0), 3);
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i) {
    // Asks the cell as its own data source, so each item is built whether or not it would be
    // visible.
    auto item = std::dynamic_pointer_cast<vantaline::DailyReadingsColectionCell>(
        cell->cellForItemAt(tags, {0, i}));
    ASSERT_TRUE(item);
    const auto image = item->dailyReadingImageView->image();
    const auto expected = platform::ui::imageNamed(cell->dailyTags[i]);
    EXPECT_EQ(image.has_value(), expected.has_value());
    if (image && expected) {
      EXPECT_EQ(image->pngData(), expected->pngData()) << "the app's image of the tag's name";
    }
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
  // The screen's labels must be the very objects inside the header, not copies: text set through
  // the screen's fields would otherwise never appear in the header shown.
  EXPECT_EQ(screen->numberOfDiscardedReadingLabel,
            screen->headerView->numberOfDiscardedReadingLabel);
  EXPECT_EQ(screen->discardedReadingSubtitleLabel,
            screen->headerView->discardedReadingSubtitleLabel);
}

// ---- Clearing the custom ranges ----

TEST_F(HistoryPartsTest, ClearingRemovesTheEighteenKeysAndNoOther) {
  const std::vector<std::string> keys{"activityHistoryCustomMonthStartDate",
                                      "activityHistoryCustomMonthEndDate",
                                      "weightHistoryCustomMonthStartDate",
                                      "weightHistoryCustomMonthEndDate",
                                      "sleepHistoryCustomMonthStartDate",
                                      "sleepHistoryCustomMonthEndDate",
                                      "bpHistoryCustomStartDate",
                                      "bpHistoryCustomEndDate",
                                      "ekgHistoryCustomMonthStartDate",
                                      "ekgHistoryCustomMonthEndDate",
                                      "bpHistoryCustomReadingStartDate",
                                      "bpHistoryCustomReadingEndDate",
                                      "weightHistoryCustomReadingStartDate",
                                      "weightHistoryCustomReadingEndDate",
                                      "bpEkgHistoryCustomReadingStartDate",
                                      "bpEkgHistoryCustomReadingEndDate",
                                      "cardiogramHistoryCustomMonthStartDate",
                                      "cardiogramHistoryCustomMonthEndDate"};
  // Close neighbours of the cleared keys. "sleepHistoryCustomStartDate" differs from a cleared key
  // only by the missing "Month", so clearing by a common beginning of the names would be caught
  // here.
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
  // An unknown key gives an empty dictionary, so a mistyped key shows up as a missing field in the
  // test that asked for it.
  return {};
}

TEST_F(HistoryPartsTest, TheShippedOptionsCarryTheSixKeysForNineVitals) {
  auto list = vantaline::VitalsFeatureManager::loadPlistArray("HistoryOptions");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 9u);
  // Five of the keys are checked on every option; the sixth, the extended identifier, is checked
  // by its value for blood pressure.
  for (const auto& item : *list)
    for (const char* key : {"key", "identifier", "name", "image", "backgroundColor"})
      EXPECT_TRUE(item.find(key) && item.find(key)->asString()) << key;
  EXPECT_EQ(*option("bp").find("identifierExtended")->asString(),
            "HistoryBPExtendedViewController");
  // The action is a fixed beginning plus the option's name in capitals, with blanks turned into
  // underscores. An option without a name leaves the beginning alone.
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
  // No one rule fits all vitals. Without a setting, blood pressure and the cardiogram open the
  // extended screen, but activity and oxygen the compact one. COMPRESSED opens the extended screen
  // for blood pressure, temperature and oxygen, yet the compact one for sleep. A change to one
  // vital should therefore be checked against its own rows.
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
    // Builds a set of resources like the shipped one, with only the region's history layouts
    // changed. A case without a setting removes the whole entry, which is not the same as an entry
    // that holds an empty value.
    auto resources = shippedResourcesWithRegion("segues", [&](platform::Dictionary& region) {
      platform::Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      if (c.setting)
        display.set("HISTORY_FEATURE", platform::Dictionary{{*c.setting, c.value}});
      else
        display.erase("HISTORY_FEATURE");
      region.set("DISPLAY_CONFIGURATION", display);
    });
    // The root must point to the changed resources before the region's settings are loaded, or the
    // shipped ones would be read and every case would see the same layouts.
    platform::Bundle::setResourceRoot(resources);
    selectCountry("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    EXPECT_EQ(HistoryViewController::segueIdentifier(option(c.key)), c.segue);
    platform::Bundle::setResourceRoot({});
  }
  // An option that has neither identifier leads nowhere, so the caller has to expect an empty
  // answer.
  EXPECT_FALSE(HistoryViewController::segueIdentifier(platform::Dictionary{{"key", "bp"}}));
  EXPECT_EQ(HistoryViewController::segueIdentifier(
                platform::Dictionary{{"identifier", "HistoryBPViewController"}}),
            "HistoryBPViewController")
      << "no extended identifier: the compact one";
}

// ---- The whole app: the note editor and the tab ----

class HistoryRoadsTest : public HistoryPartsTest {
 protected:
  void SetUp() override {
    HistoryPartsTest::SetUp();
    standIn_ = startStandIn();
  }
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    standIn_.reset();
    HistoryPartsTest::TearDown();
  }
  // The app as it starts, signed in at the stand-in, the user keeping data in the cloud or not.
  std::shared_ptr<vantaline::AppDelegate> launchSignedIn(
      bool cloud,
      const vantaline::ServiceOverrides& overrides = {}) {
    auto delegate = vantaline::launchApplication(overrides);
    selectCountry("US");
    signInAtStandIn(*standIn_, kEmail, "Secret#Pass-42");
    signIn(kEmail, "0a1b-2c3d-4e5f", [cloud](vantaline::UserProfile& profile) {
      profile.setCountry(std::string("US"));
      profile.setCloudOpt(cloud);
      profile.setIsSynced(true);
    });
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    // This function returns a value, and fatal assertions work only in void functions. So it
    // checks softly and guards the use with an if; the editor helper below does the same and
    // returns null.
    EXPECT_TRUE(feature);
    if (feature) {
      // Both flags are set together with the profile's choice, so the app does not see a user who
      // wants the cloud in a region that has none, or the reverse.
      feature->isRegionCloudCapable = cloud;
      feature->cloudUserFromProfile = cloud;
    }
    // The start's own steps (the splash opens the signed-in user's database) run first.
    app().advance(2);
    return delegate;
  }
  // The editor from the storyboard, presented in its navigation screen over a plain root.
  std::shared_ptr<HistoryAddNotesViewController> presentEditor(
      const std::shared_ptr<vantaline::AppDelegate>& delegate,
      const std::function<void(HistoryAddNotesViewController&)>& fill) {
    auto editor =
        platform::ui::Storyboard::named("History")->instantiate<HistoryAddNotesViewController>(
            "HistoryAddNotesViewController");
    EXPECT_TRUE(editor);
    if (!editor)
      return nullptr;
    // The fields are filled before the editor is shown, because its title, counter and save button
    // are set up from the notes it holds at that moment.
    fill(*editor);
    EXPECT_TRUE(delegate);
    // The root is kept in a member so that a test can ask it afterwards whether the editor is
    // still presented.
    root_ = std::make_shared<platform::ui::ViewController>();
    app().show(root_);
    auto navigation = std::make_shared<vantaline::BaseNavigationController>();
    navigation->setViewControllers({editor}, false);
    root_->present(navigation, false);
    app().settle();
    return editor;
  }
  static void typeAtEnd(HistoryAddNotesViewController& editor, const std::string& text) {
    // Goes through the text view's own editing call and not a plain setter, so the editor can
    // check the change, or refuse it, as with typed text.
    editor.textView->replaceCharacters({editor.textView->text().size(), 0}, text);
  }
  static void deleteLast(HistoryAddNotesViewController& editor) {
    const std::string& text = editor.textView->text();
    size_t start = text.size() - 1;
    // Steps back over the trailing bytes of a UTF-8 character, whose top two bits are 10, so a
    // character of several bytes goes whole. It removes one code point, not a whole joined emoji.
    // The text must not be empty, since the start is the size less one.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    editor.textView->replaceCharacters({start, text.size() - start}, "");
  }
  static vantaline::BloodPressure bloodPressure(int64_t start, const std::string& notes) {
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    reading.setTimeZone("3600");
    // Comes after the start and the zone, the two values the local date is made from. A caller
    // that changes the zone later has to call it again.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(128);
    reading.setDiastolic(82);
    reading.setPulse(64);
    reading.setNotes(notes);
    reading.setUpdatedTimestamp(1736000000000);
    return reading;
  }
  std::vector<std::string> posts() const {
    std::vector<std::string> found;
    // Leaves out the user and login requests that signing in makes, so what remains are the
    // uploads a test itself caused.
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path != "/user" &&
          entry.path.find("login") == std::string::npos)
        found.push_back(entry.path);
    return found;
  }
  static std::optional<std::string> storedNotes(int64_t start) {
    // Opens the database anew to read what was really stored. An empty result means either that
    // the database did not open or that it holds no such reading.
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    auto reading = vantaline::BloodPressure::findReading(start, true, **database);
    return reading ? std::optional<std::string>(reading->notes()) : std::nullopt;
  }
  bool saveEnabled(const HistoryAddNotesViewController& editor) const {
    // The editor shows a disabled button at half opacity, so both signs must agree before Save
    // counts as enabled.
    return editor.saveButton->isEnabled() && editor.saveButton->alpha() == 1.0;
  }

  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

// 8 January 2025, 09:53:20 UTC, in milliseconds. The start identifies the stored reading, so the
// editor and the checks on the database have to use the same one.
constexpr int64_t kReadingStart = 1736330000000;

TEST_F(HistoryRoadsTest, TheEditorChecksEveryChangeAgainstTheStoredNotesAndTheLimit) {
  auto delegate = launchSignedIn(false);
  auto editor = presentEditor(delegate, [](HistoryAddNotesViewController& e) {
    e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, ""};
    // The tile index tells the editor which vital it edits. Throughout these tests 101 goes with a
    // blood-pressure reading and 107 with a weight.
    e.currentTileIndex = 101;
  });
  ASSERT_TRUE(editor);
  // Empty stored notes give the title for adding a note; the test with long notes sees the title
  // for editing one.
  EXPECT_EQ(editor->navigationItem().title, localized("bp_add_note_title"));
  EXPECT_EQ(editor->lettersCountLabel->text(), "0/200");
  EXPECT_FALSE(editor->saveButton->isEnabled());
  EXPECT_EQ(editor->saveButton->alpha(), 0.5);
  EXPECT_TRUE(editor->textView->isFirstResponder());
  EXPECT_EQ(editor->saveButton->currentTitle(), localized("def_save"));
  ASSERT_TRUE(editor->navigationItem().rightBarButtonItem());
  EXPECT_EQ(editor->navigationItem().rightBarButtonItem()->title, localized("def_cancel"));
  // The keyboard's frame lifts the save button; its hiding sets 20 again.
  app().settle();
  // The editor takes the focus as it opens, so the keyboard is up and the button stands as far
  // from the bottom as the keyboard is high.
  EXPECT_EQ(editor->bottomButtonConstraints->constant(), platform::ui::keyboardHeight());

  typeAtEnd(*editor, "a");
  EXPECT_TRUE(saveEnabled(*editor));
  EXPECT_EQ(editor->lettersCountLabel->text(), "1/200");
  deleteLast(*editor);
  EXPECT_FALSE(editor->saveButton->isEnabled()) << "the text equals the stored notes again";
  EXPECT_EQ(editor->lettersCountLabel->text(), "0/200");

  // A family emoji (seven code points) counts one.
  typeAtEnd(*editor,
            "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
            "\xE2\x80\x8D\xF0\x9F\x91\xA6");
  EXPECT_EQ(editor->lettersCountLabel->text(), "1/200");
  // A note as a user writes it, a thumb with its skin tone counting one.
  editor->textView->replaceCharacters(
      {0, editor->textView->text().size()},
      "Measured after my morning walk \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD "
      "Felt a little light-headed when I stood up, so I sat "
      "quietly for five minutes first. Took my tablets with "
      "breakfast at 8. Cuff on the left arm, both feet flat, no tea");
  EXPECT_EQ(editor->lettersCountLabel->text(), "199/200");
  // The count would become 201, so the whole insertion is turned down and not cut to fit. Counter
  // and button stay as they were, and the single full stop typed next is still accepted.
  EXPECT_FALSE(editor->textView->replaceCharacters({editor->textView->text().size(), 0}, "yz"))
      << "a paste to 201 is refused";
  EXPECT_EQ(editor->lettersCountLabel->text(), "199/200");
  EXPECT_TRUE(saveEnabled(*editor)) << "the button keeps its state";
  typeAtEnd(*editor, ".");
  EXPECT_EQ(editor->lettersCountLabel->text(), "200/200");
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("editor")));

  // A touch beside the text puts the keyboard away, and the button returns to its usual 20 points
  // from the bottom.
  editor->touchesBegan();
  app().settle();
  EXPECT_EQ(editor->bottomButtonConstraints->constant(), 20);
  ASSERT_TRUE(app().tapBarButton(localized("def_cancel")));
  app().advance(1);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_TRUE(posts().empty());
}

TEST_F(HistoryRoadsTest, LongStoredNotesCanBeShortenedButSavedOnlyAtTheLimit) {
  auto delegate = launchSignedIn(false);
  auto editor = presentEditor(delegate, [](HistoryAddNotesViewController& e) {
    e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, std::string(250, 'n')};
    e.currentTileIndex = 101;
  });
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->navigationItem().title, localized("def_edit_note"));
  EXPECT_EQ(editor->lettersCountLabel->text(), "250/200");
  // Edits that shorten the text are let through although the result is still over the limit;
  // otherwise a note this long could not be changed at all. After 49 deletions 201 letters are
  // left, one too many for Save even though the text differs from the stored one.
  for (int i = 0; i < 49; ++i)
    deleteLast(*editor);
  EXPECT_EQ(editor->lettersCountLabel->text(), "201/200");
  EXPECT_FALSE(editor->saveButton->isEnabled());
  deleteLast(*editor);
  EXPECT_EQ(editor->lettersCountLabel->text(), "200/200");
  EXPECT_TRUE(saveEnabled(*editor));
}

TEST_F(HistoryRoadsTest, ANonCloudSaveDismissesAtOnceWithoutAnUpload) {
  auto delegate = launchSignedIn(false);
  auto stored = bloodPressure(kReadingStart, "old");
  storeRecord(stored);
  ASSERT_EQ(storedNotes(kReadingStart), "old");
  int called = 0;
  auto editor = presentEditor(delegate, [&](HistoryAddNotesViewController& e) {
    // The notes given here must match the stored ones, for the editor compares against them to
    // decide whether anything has changed.
    e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, "old"};
    e.currentTileIndex = 101;
    e.saveNotesActionBlock = [&] { ++called; };
  });
  ASSERT_TRUE(editor);
  // Blanks differ from "old", so Save is enabled, but trimming leaves nothing and the stored notes
  // become empty.
  editor->textView->replaceCharacters({0, 3}, "  \n");
  ASSERT_TRUE(app().tap(editor->saveButton));
  app().advance(1);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(storedNotes(kReadingStart), "") << "blanks saved empty";
  // Gives a late upload the time to show up, as the check for no posts would otherwise pass too
  // early.
  settleRunLoop(app());
  EXPECT_TRUE(posts().empty());
  EXPECT_EQ(actions_.back(), "HISTORY_BP_EDIT_ADD_POPUP_ACTION @HISTORY_BP");
}

TEST_F(HistoryRoadsTest, ACloudSaveUploadsPostsTheChangeAndThenCallsBack) {
  auto delegate = launchSignedIn(true);
  auto stored = bloodPressure(kReadingStart, "");
  storeRecord(stored);
  std::vector<std::string> order;
  // Notes each sync notification in the same list as the callback, so the list shows which of the
  // two came first.
  auto observer = platform::NotificationCenter::defaultCenter().addObserver(
      "", [&](const platform::Notification& n) {
        if (n.name == vantaline::notificationname::bloodPressureSyncCompleted())
          order.push_back(n.name);
      });
  auto editor = presentEditor(delegate, [&](HistoryAddNotesViewController& e) {
    e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, ""};
    e.currentTileIndex = 101;
    e.saveNotesActionBlock = [&] { order.push_back("callback"); };
  });
  ASSERT_TRUE(editor);
  typeAtEnd(*editor, "after a walk");
  ASSERT_TRUE(app().tap(editor->saveButton));
  settleRunLoop(app());
  app().advance(1);
  // The observer refers to local variables of this test and must be gone before they are.
  platform::NotificationCenter::defaultCenter().removeObserver(observer);
  std::vector<std::string> all;
  for (const auto& entry : standIn_->journal())
    all.push_back(entry.method + " " + entry.path);
  // One save makes one upload; on failure every request in the journal is printed.
  EXPECT_EQ(posts().size(), 1u) << ::testing::PrintToString(all);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), "callback");
  EXPECT_GE(order.size(), 2u) << "the data-changed notification comes first";
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(storedNotes(kReadingStart), "after a walk");
}

TEST_F(HistoryRoadsTest, AWeightSaveMarksTheReadingAndAsksForItsUpload) {
  // Stands in for the app's services and keeps the sync calls, so the test can read what was asked
  // for without a request being made.
  auto services = std::make_shared<RecordingServices>();
  auto delegate = launchSignedIn(false, vantaline::ServiceOverrides{services});
  auto makeWeight = [] {
    vantaline::Weight weight;
    weight.setStartDate(kReadingStart);
    weight.setWeightInLbs(157.6);
    // A sync time other than zero, so that the zero expected after saving can only come from the
    // save.
    weight.setSyncTimestamp(1736000000000);
    return weight;
  };
  auto stored = makeWeight();
  storeRecord(stored);
  // A second record with the same values, built apart from the stored one, goes to the editor.
  // What the database holds afterwards must therefore come from the save itself.
  const vantaline::Weight weight = makeWeight();
  int called = 0;
  auto editor = presentEditor(delegate, [&](HistoryAddNotesViewController& e) {
    e.weightReading = weight;
    e.currentTileIndex = 107;
    e.saveWeightNotesActionBlock = [&] { ++called; };
  });
  ASSERT_TRUE(editor);
  typeAtEnd(*editor, " after breakfast ");
  ASSERT_TRUE(app().tap(editor->saveButton));
  app().advance(1);
  EXPECT_EQ(called, 1);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // The weight is looked up by its start date, the key it is stored under.
  auto saved = (*database)->object<vantaline::Weight>(platform::Value(kReadingStart));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->notes(), "after breakfast");
  EXPECT_EQ(saved->syncTimestamp(), 0);
  // The upload is asked for once, for weights alone, even though this user does not keep data in
  // the cloud.
  ASSERT_EQ(services->syncCalls.size(), 1u);
  EXPECT_EQ(services->syncCalls[0].first,
            std::vector<vantaline::VitalDataCategory>{vantaline::VitalDataCategory::weight});
  EXPECT_EQ(services->syncCalls[0].second, "POST");
  EXPECT_EQ(actions_.back(), "HISTORY_WEIGHT_EDIT_ADD_NOTES_ACTION @HISTORY_WEIGHT");
}

// A database that does not open with the key in force: the editor stays with its text, the user
// is told, nothing is uploaded and the presenter is not called.
TEST_F(HistoryRoadsTest, AFailedWriteKeepsTheEditorAndSendsNothing) {
  auto delegate = launchSignedIn(true);
  platform::db::Configuration configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = app().sandbox() / "keyed.db";
  // The file is created under one key and then asked for with another. Both keys have the full
  // length of 64 bytes, so it is the mismatch that makes opening fail and not the key's form.
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto stored = bloodPressure(kReadingStart, "");
  storeRecord(stored);
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  // Makes sure the database really is shut before the editor is tried; without this the test could
  // pass with a save that never met an error.
  ASSERT_FALSE(platform::db::Database::open());
  int called = 0;
  auto editor = presentEditor(delegate, [&](HistoryAddNotesViewController& e) {
    e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, ""};
    e.currentTileIndex = 101;
    e.saveNotesActionBlock = [&] { ++called; };
  });
  ASSERT_TRUE(editor);
  typeAtEnd(*editor, "lost?");
  ASSERT_TRUE(app().tap(editor->saveButton));
  settleRunLoop(app());
  EXPECT_EQ(alertMessage(), localized("def_something_went_wrong"));
  EXPECT_TRUE(root_->presentedViewController());
  EXPECT_EQ(editor->textView->text(), "lost?");
  // The busy overlay has to go after a failure too, or it would cover the editor whose text the
  // user still needs.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(editor->view()));
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(posts().empty());
}

// The notes edited in sequences in which a later edit undoes or overrides an earlier one: Save is
// enabled exactly while the text differs from the stored notes; Save stores the trimmed text and
// leaves the rest of the reading as it was, Cancel stores nothing.
TEST_F(HistoryRoadsTest, SaveFollowsWhatTheNotesShowAfterEverySequence) {
  auto delegate = launchSignedIn(false);
  using Edit = std::function<void(HistoryAddNotesViewController&)>;
  // Makes an edit that types the given text at the end. It keeps only the pointer, which is enough
  // because the texts used here are literals.
  const auto type = [](const char* text) {
    return Edit([text](HistoryAddNotesViewController& e) { typeAtEnd(e, text); });
  };
  const Edit backspace = [](HistoryAddNotesViewController& e) { deleteLast(e); };
  const auto replace = [](const char* text) {
    return Edit([text](HistoryAddNotesViewController& e) {
      e.textView->replaceCharacters({0, e.textView->text().size()}, text);
    });
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    bool changed;
    // What the database should hold after Save; the cases that change nothing leave it at the
    // stored text.
    const char* saved = "old";
  };
  // Save compares texts and does not count edits. "old" without its last letter is "ol", and
  // typing "d" makes it "old" again, so Save is off; a further "!" makes "old!" and turns it on.
  // Emptied notes count as a change and are saved empty.
  const std::vector<Case> cases{
      {"a letter typed, then deleted", {type("s"), backspace}, false},
      {"the notes replaced, then the stored ones typed back",
       {replace("new"), replace("old")},
       false},
      {"a letter deleted, then typed again", {backspace, type("d")}, false},
      {"a letter deleted, another typed, a third", {backspace, type("d"), type("!")}, true, "old!"},
      {"the notes emptied, then a word typed", {replace(""), type("walk")}, true, "walk"},
      {"a word added, then blanks after it", {type(" walk"), type("  \n")}, true, "old walk"},
      {"the notes emptied", {replace("")}, true, ""},
  };
  for (const bool save : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (save ? ", Save" : ", Cancel"));
      // Each round stores the reading afresh under the same start, so notes saved by the round
      // before are back at "old".
      auto reading = bloodPressure(kReadingStart, "old");
      storeRecord(reading);
      int called = 0;
      auto editor = presentEditor(delegate, [&](HistoryAddNotesViewController& e) {
        e.reading = HistoryAddNotesViewController::NotesReading{kReadingStart, "old"};
        e.currentTileIndex = 101;
        e.saveNotesActionBlock = [&] { ++called; };
      });
      ASSERT_TRUE(editor);
      for (const Edit& edit : c.edits)
        edit(*editor);
      EXPECT_EQ(saveEnabled(*editor), c.changed);
      // Counting bytes is enough here, because the texts of these cases hold plain ASCII letters
      // only.
      EXPECT_EQ(editor->lettersCountLabel->text(),
                std::to_string(editor->textView->text().size()) + "/200");
      // With nothing changed the Save button is disabled and could not be tapped, so those cases
      // leave through Cancel in both rounds.
      if (save && c.changed)
        ASSERT_TRUE(app().tap(editor->saveButton));
      else
        ASSERT_TRUE(app().tapBarButton(localized("def_cancel")));
      app().advance(1);
      EXPECT_FALSE(root_->presentedViewController());
      EXPECT_EQ(called, save && c.changed ? 1 : 0);
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      auto stored = vantaline::BloodPressure::findReading(kReadingStart, true, **database);
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->notes(), save && c.changed ? c.saved : "old");
      // The three values come from the helper that built the reading; a save that rewrote the
      // record from the editor's few fields would lose them.
      EXPECT_EQ(stored->systolic(), 128);
      EXPECT_EQ(stored->diastolic(), 82);
      EXPECT_EQ(stored->pulse(), 64);
    }
}

// The tab in the launched app's navigation, its options replaced by `keys` when given.
std::shared_ptr<HistoryViewController> showTab(platform::ui::AppHarness& app,
                                               const std::vector<std::string>& keys = {}) {
  auto tab = platform::ui::Storyboard::named("History")->instantiate<HistoryViewController>(
      "HistoryViewController");
  EXPECT_TRUE(tab);
  if (!tab)
    return nullptr;
  auto navigation = std::make_shared<vantaline::BaseNavigationController>();
  navigation->setViewControllers({tab}, false);
  app.show(navigation);
  app.settle();
  // The options are replaced only after the tab has appeared, because appearing fills them with
  // the offered vitals. The tiles' size depends on their number, so the layout is renewed along
  // with the data.
  if (!keys.empty()) {
    tab->historyOptions.clear();
    for (const auto& key : keys)
      tab->historyOptions.push_back(option(key));
    tab->historyCollectionView->reloadData();
    tab->view()->setNeedsLayout();
    app.settle();
  }
  return tab;
}

TEST_F(HistoryRoadsTest, TheTabShowsTheOfferedVitalsAndOpensTheirHistories) {
  auto delegate = launchSignedIn(false);
  auto tab = showTab(app());
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->navigationItem().title, localized("menu_history_title"));
  auto& features = vantaline::VitalsFeatureManager::shared();
  ASSERT_TRUE(features.filteredHistoryItemList);
  EXPECT_EQ(tab->historyOptions.size(), features.filteredHistoryItemList->size());
  ASSERT_EQ(tab->navigationItem().rightBarButtonItems.size(), 1u);
  EXPECT_EQ(tab->historyCollectionView->numberOfItemsInSection(0),
            static_cast<int>(tab->historyOptions.size()));

  tab = showTab(app(), {"bp", "ekg", "bpAndEKG", "weight"});
  ASSERT_TRUE(tab);
  ASSERT_EQ(tab->historyCollectionView->visibleCells().size(), 4u);
  auto first = std::dynamic_pointer_cast<vantaline::HistoryOptionCollectionCell>(
      tab->historyCollectionView->cellForItem({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->titleLabel->text(), localized("def_blood_pressure"));
  EXPECT_EQ(first->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("tab")));
  // Every vital's tile title reads on its colour.
  tab = showTab(app(), {"bp", "ekg", "bpAndEKG", "cardiogram", "weight", "activity", "sleep",
                        "temperature", "oxygen"});
  ASSERT_TRUE(tab);
  // Other findings of the audit are let pass; only a title too faint on its tile fails here.
  for (const auto& finding : platform::ui::auditViews({tab->historyCollectionView}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::contrast)
        << finding.view << ": " << finding.detail;
  // Nine tiles keep each picture and each name, "Blood pressure + ECG" on two lines, inside their
  // tile, every picture and every name's middle at one height in its tile (a two-line name no
  // lower than its neighbour's one line); the grid scrolls to the last.
  ASSERT_TRUE(platform::ui::snapshot(*app().window(), gallery("tab-nine")));
  auto& grid = *tab->historyCollectionView;
  std::optional<double> pictureTop, nameMiddle;
  bool twoLines = false;
  for (int item = 0; item < 9; ++item) {
    // A tile off the screen has no cell to look at, so the grid scrolls to each one and settles
    // first.
    grid.scrollToItem({0, item}, false);
    app().settle();
    auto tile = std::dynamic_pointer_cast<vantaline::HistoryOptionCollectionCell>(
        grid.cellForItem({0, item}));
    ASSERT_TRUE(tile) << item;
    const auto& title = *tile->titleLabel;
    SCOPED_TRACE(title.text());
    const auto size = tile->bounds().size;
    const auto icon = tile->iconImageView->frame();
    // The drawn text is measured inside its label, so the label's top is added to get the lower
    // end of the name in the tile.
    const auto name = title.frame().minY() + title.drawnTextRect().maxY();
    EXPECT_GE(icon.minY(), 0);
    EXPECT_FALSE(title.textIsCut());
    EXPECT_LE(name, size.height);
    EXPECT_GT(title.frame().minY(), icon.maxY());
    EXPECT_GE(icon.minY(), vantaline::HistoryOptionCollectionCell::kEdge);
    EXPECT_GE(size.height - name, vantaline::HistoryOptionCollectionCell::kEdge);
    // The first tile sets the height and the others are held to it; the same is done for the
    // middle of the name, with half a point allowed there for rounding.
    if (!pictureTop)
      pictureTop = icon.minY();
    EXPECT_EQ(icon.minY(), *pictureTop) << "the picture stands as in the other tiles";
    const double middle = title.frame().minY() + title.drawnTextRect().midY();
    if (!nameMiddle)
      nameMiddle = middle;
    EXPECT_NEAR(middle, *nameMiddle, 0.5) << "the name stands as in the other tiles";
    // More than one and a half line heights can only be a second line. Without such a name the
    // check on equal middles would prove little, hence the expectation after the loop.
    twoLines = twoLines || title.drawnTextRect().height() > 1.5 * title.font().lineHeight();
  }
  EXPECT_TRUE(twoLines) << "one name takes two lines";
  EXPECT_GT(grid.contentSize().height, grid.bounds().size.height);
  // Back to four tiles, so that items 1 and 2 below are the ECG and the combined list.
  tab = showTab(app(), {"bp", "ekg", "bpAndEKG", "weight"});
  ASSERT_TRUE(tab);

  struct Case {
    int item;
    bool ekgOnly;
  };
  for (const Case& c : std::vector<Case>{{1, true}, {2, false}}) {
    SCOPED_TRACE(c.item);
    actions_.clear();
    tab->historyCollectionView->userSelectItem({0, c.item});
    app().advance(1);
    auto ecg =
        std::dynamic_pointer_cast<vantaline::HistoryEKGViewController>(app().topViewController());
    ASSERT_TRUE(ecg);
    // Both tiles open the same screen class, and the view type is all that tells the two histories
    // apart.
    EXPECT_EQ(ecg->viewType,
              c.ekgOnly ? vantaline::EKGViewType::ekg : vantaline::EKGViewType::bpAndEKG);
    EXPECT_EQ(actions_,
              (std::vector<std::string>{c.ekgOnly ? "HISTORY_TAP_DEF_EKG @HISTORY_OPTIONS"
                                                  : "HISTORY_TAP_DEF_BP_EKG @HISTORY_OPTIONS"}));
    // Back on the tab its options follow the offered vitals again.
    tab->navigationController()->popToRootViewController(false);
    app().settle();
    tab->historyOptions = {option("bp"), option("ekg"), option("bpAndEKG"), option("weight")};
  }
  tab->historyCollectionView->userSelectItem({0, 0});
  app().advance(1);
  EXPECT_EQ(app().topViewController()->storyboardIdentifier(), "HistoryBPExtendedViewController")
      << "the shipped North-American region does not ask for the compact blood-pressure history";
  EXPECT_EQ(*tab->selectedHistoryOption->find("key")->asString(), "bp");
}

TEST_F(HistoryRoadsTest, ShareOpensTheReportScreenOfTheUsersData) {
  for (bool cloud : {false, true}) {
    SCOPED_TRACE(cloud ? "cloud" : "not in the cloud");
    auto delegate = launchSignedIn(cloud);
    auto tab = showTab(app());
    ASSERT_TRUE(tab);
    actions_.clear();
    tab->shareAction();
    app().advance(1);
    auto top = app().topViewController();
    ASSERT_TRUE(top);
    // Asked after the tab has run, because the list of share types depends on the region in force.
    // A cloud user gets the options when there are some, or else the information screen.
    const bool offered = !vantaline::VitalsFeatureManager::shared().shareTypeList.empty();
    if (!cloud)
      EXPECT_EQ(top->className(), "ShareReportViewController");
    else
      EXPECT_EQ(top->className(),
                offered ? "ShareReportOptionsViewController" : "PremiumReportInfoViewController");
    // The first action is the tap itself; the screen that opens may add actions of its own after
    // it.
    EXPECT_EQ(actions_.front(), "HISTORY_TAB_SHARE_ACTION @HISTORY_OPTIONS");
  }
}

// A custom range ends at 23:59:59 of its last day also on the nights the clocks change: the
// 25-hour day keeps its last hour, the 23-hour day takes no hour of the next day.
TEST_F(HistoryRoadsTest, ACustomRangeEndsAtItsLastDaysLocalMidnightAcrossTheClockChange) {
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  // Monday 10 November 2025, 12:00 in New York.
  platform::Clock::virtualClock()->setWallTime(Date(1762794000.0));
  auto delegate = launchSignedIn(false);
  struct Reading {
    int64_t seconds;
    const char* zone;
  };
  struct Case {
    const char* night;
    const char* firstDay;  // local noon of the range's days
    const char* lastDay;
    Reading lastEvening;  // 23:30 of the last day
    Reading nextMorning;  // 00:30 of the day after it
    const char* shownEnd;
    const char* zone = "America/New_York";
    double now = 1762794000.0;
  };
  // In autumn the last day has 25 hours, and a day counted as 24 would end an hour early and lose
  // the reading at 23:30. In spring it has 23, and 24 hours would run to 01:00 and take in the
  // reading at 00:30.
  const Case cases[] = {
      {"autumn",
       "2025-10-27 12:00:00",
       "2025-11-02 12:00:00",
       {1762144200, "-18000"},
       {1762147800, "-18000"},
       "2025-11-02 23:59:59"},
      {"spring",
       "2025-03-03 12:00:00",
       "2025-03-09 12:00:00",
       {1741577400, "-14400"},
       {1741581000, "-14400"},
       "2025-03-09 23:59:59"},
      // In Havana the clocks go forward at midnight: 8 March 2026 starts at 01:00 and still ends
      // at 23:59:59. The phone is there on Tuesday 10 March at noon.
      {"spring at midnight",
       "2026-03-02 12:00:00",
       "2026-03-08 12:00:00",
       {1773027000, "-14400"},
       {1773030600, "-14400"},
       "2026-03-08 23:59:59",
       "America/Havana",
       1773158400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.night);
    platform::TimeZone::setDefault(platform::TimeZone::create(c.zone));
    platform::Clock::virtualClock()->setWallTime(Date(c.now));
    app().settle();
    // Made inside the loop, after the zone is set, so that it reads and writes the times of the
    // case's own zone.
    platform::DateFormatter local;
    local.setLocale(platform::Locale("en_US_POSIX"));
    local.setDateFormat("yyyy-MM-dd HH:mm:ss");
    for (const Reading& r : {c.lastEvening, c.nextMorning}) {
      vantaline::BloodPressure reading = bloodPressure(r.seconds * 1000, "");
      // The helper gives each reading an offset of one hour, so the real offset is put in and the
      // local date worked out again before storing.
      reading.setTimeZone(r.zone);
      reading.updateMeasurementLocalDate();
      storeRecord(reading);
    }
    auto tab = showTab(app(), {"bp"});
    ASSERT_TRUE(tab);
    tab->historyCollectionView->userSelectItem({0, 0});
    app().advance(1);
    auto screen = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedViewController>(
        app().topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(app().tap(screen->customDateSelectionView->customButton));
    settleRunLoop(app(), 1);
    ASSERT_FALSE(screen->customReadingsDateSelectionView->isHidden());
    // The days are given as local noon, a time that exists once on any day, whatever the clocks do
    // around midnight.
    ASSERT_TRUE(enterCustomRange(app(), *screen->customReadingsDateSelectionView,
                                 *local.date(c.firstDay), *local.date(c.lastDay)));
    settleRunLoop(app(), 1);
    auto& model = *screen->viewModel;
    ASSERT_EQ(model.fetchType, vantaline::ReadingFetchType::custom);
    EXPECT_EQ(local.string(model.readingEndDate), c.shownEnd);
    // The readings are checked on the list side, so the screen is switched over if it still shows
    // the chart.
    if (!screen->isListSideShown())
      screen->headerDidToggleChartList();
    app().settle();
    std::vector<int64_t> rows;
    for (const auto& day : model.historyReadings)
      for (const auto& item : day)
        if (const auto* shown = std::get_if<vantaline::BloodPressure>(&item))
          rows.push_back(shown->startDate());
    EXPECT_EQ(rows, (std::vector<int64_t>{c.lastEvening.seconds * 1000}))
        << "the last evening is listed, the next morning is not";
    // Returns to the tab, so the history screen of this zone is closed before the next case
    // changes the zone and the clock.
    tab->navigationController()->popToRootViewController(false);
    app().settle();
  }
}

TEST_F(HistoryPartsTest, TilesFillThePhoneAndCentreOnTheTablet) {
  struct Case {
    const char* device;
    platform::ui::InterfaceOrientation orientation;
    int options;
    platform::ui::Size grid;
    platform::ui::Size size;
    platform::ui::EdgeInsets inset;
  };
  using O = platform::ui::InterfaceOrientation;
  // On the phone two columns share the width, (375 - 40 - 10) / 2 = 162.5. The height is split
  // among at least two rows: (600 - 40 - 10) / 2 = 275, and for six tiles (600 - 40 - 20) / 3 =
  // 180. Tablet tiles stay 180 by 260 and the rest goes to the insets: three in a row take 560, so
  // (1024 - 560) / 2 = 232.
  const std::vector<Case> cases{
      {"phone", O::portrait, 3, {375, 600}, {162.5, 275}, {20, 20, 20, 20}},
      {"phone", O::portrait, 1, {375, 600}, {162.5, 275}, {20, 20, 20, 20}},
      {"phone", O::portrait, 6, {375, 600}, {162.5, 180}, {20, 20, 20, 20}},
      {"tablet", O::landscapeLeft, 3, {1024, 700}, {180, 260}, {220, 232, 220, 232}},
      {"tablet", O::portrait, 3, {768, 900}, {180, 260}, {185, 199, 185, 199}},
      {"tablet", O::portrait, 1, {768, 900}, {180, 260}, {320, 294, 320, 294}},
      // Seven tiles in two columns would be taller than the grid: three columns 10 apart, centred.
      {"tablet", O::portrait, 7, {768, 910}, {180, 260}, {55, 104, 55, 104}},
      // Too many for three rows as well: three columns that scroll from the minimum inset.
      {"tablet", O::portrait, 12, {768, 900}, {180, 260}, {20, 104, 20, 104}},
      // Nine are too wide for one row: as many columns as the width holds, centred.
      {"tablet", O::landscapeLeft, 9, {1024, 700}, {180, 260}, {85, 42, 85, 42}},
      {"tablet", O::landscapeLeft, 0, {1024, 700}, {180, 260}, {20, 20, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.options));
    // The device and its orientation come first, because the tile size and the insets are worked
    // out from both.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    app().rotate(c.orientation);
    // The tab is built without its storyboard and gets a bare grid of the case's size, so the sums
    // can be checked apart from any real screen's layout.
    auto tab = std::make_shared<HistoryViewController>();
    tab->historyCollectionView = std::make_shared<platform::ui::CollectionView>(
        platform::ui::Rect(0, 0, c.grid.width, c.grid.height),
        std::make_shared<platform::ui::CollectionViewFlowLayout>());
    // Only the number of options matters for the layout, so one option is repeated.
    for (int i = 0; i < c.options; ++i)
      tab->historyOptions.push_back(option("bp"));
    EXPECT_EQ(tab->sizeForItem(), c.size);
    EXPECT_EQ(tab->insetForSection(), c.inset);
    EXPECT_EQ(tab->shouldAutorotate(), std::string(c.device) == "tablet");
  }
  // The screen is shared by the whole process, so the phone is put back for the tests that follow.
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}
}  // namespace
}  // namespace apptest::historyparts
