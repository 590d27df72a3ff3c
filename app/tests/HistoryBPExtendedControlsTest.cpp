// The extended blood-pressure history screen of the launched app, opened from the history tab:
// the periods of the date bar by view type, the calendar and the custom readings range with its
// AFib count, the goal band on a 300-point container, the goals/average and blood-pressure/pulse
// controls, the full-screen graph on a phone and a pad, and the header's actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "history/CompressedGraphHelpers.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "history/GraphToolTips.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/charts/ChartData.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StackView.h"
#include "region/RegionSettingsManager.h"
#include "tests/AppTestSupport.h"
#include "tests/ChartLabelSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/diary/CustomAccessoryView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureBaseExtendedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureExtendedGraphView.h"

namespace apptest::historybpextendedcontrolstest {
namespace {

using vantaline::HistoryBPExtendedViewController;
using RF = vantaline::ReadingFetchType;

// A legend text has a drawn marker just before it in the reading direction, on its line and
// inside the legend.
void expectMarkerBefore(const platform::ui::Label& text, const platform::ui::View& legend) {
  const auto row = text.superview();
  ASSERT_TRUE(row);
  const platform::ui::ImageView* marker = nullptr;
  for (const auto& sub : row->subviews())
    if (const auto* image = dynamic_cast<const platform::ui::ImageView*>(sub.get());
        image && image->image() && !image->isHidden())
      marker = image;
  ASSERT_TRUE(marker) << "\"" << text.text() << "\" stands without a marker";
  const auto m = marker->convertRectTo(marker->bounds(), &legend);
  const auto t = text.convertRectTo(text.bounds(), &legend);
  EXPECT_GE(m.width(), 8) << text.text();
  EXPECT_LE(m.maxX(), t.minX()) << text.text();
  EXPECT_GE(m.minX(), 0) << text.text();
  EXPECT_LE(m.maxY(), legend.bounds().height()) << text.text();
  EXPECT_NEAR(m.midY(), t.midY(), 1) << text.text();
}

// The goal band runs across the chart's plot, where the grid lines run, and stops at its sides:
// the axis texts beside the plot ("135", "GOAL", "85") stand on the page, not on the band.
void expectBandAcrossThePlot(const HistoryBPExtendedViewController& screen) {
  std::shared_ptr<platform::charts::LineChartView> chart;
  if (auto graph = screen.extendedGraph())
    chart = graph->chartView;
  else if (auto graph = screen.compressedGraph())
    chart = graph->chartView;
  ASSERT_TRUE(chart);
  ASSERT_FALSE(screen.graphBackgroundView->isHidden());
  const auto plot = chart->convertRectTo(chart->viewPortHandler()->contentRect(), nullptr);
  const auto band =
      screen.graphBackgroundView->convertRectTo(screen.graphBackgroundView->bounds(), nullptr);
  ASSERT_GT(plot.width(), 0);
  EXPECT_NEAR(band.minX(), plot.minX(), 1) << "the band runs behind the axis texts";
  EXPECT_NEAR(band.maxX(), plot.maxX(), 1) << "the band runs past the grid lines";
}

// The picture a button shows now is the catalogue's picture of that name.
bool showsPicture(const platform::ui::Button& button, const char* name) {
  const auto shown = button.currentImage();
  const auto wanted = platform::ui::imageNamed(name);
  return shown && wanted && shown->pngData() && wanted->pngData() &&
         *shown->pngData() == *wanted->pngData();
}

class HistoryBPExtendedControlsTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void TearDown() override {
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    HistoryBPExtendedScreenAppTest::TearDown();
  }

  // The region's history type, with or without blood-pressure goals, and optional guideline.
  void useRegionType(const std::string& type, bool goals, const std::string& guideline = "") {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"BLOODPRESSURE", type}}));
      setDisplay(c, "BLOODPRESSURE_GOALS", platform::Value(goals));
      if (!guideline.empty()) {
        const auto* bp = c.get("BP_CONFIGURATION").asDictionary();
        platform::Dictionary section = bp ? *bp : platform::Dictionary{};
        section.set("BP_GUIDELINES", platform::Value(guideline));
        c.set("BP_CONFIGURATION", section);
      }
    });
  }
  static void removeGoals() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserGoals"); }));
  }
  // A person's tap on a segment (numbered from 1), as the control draws it afterwards.
  void choose(vantaline::CustomSegmentedControl& control, int64_t segment) {
    ASSERT_GE(segment, 1);
    ASSERT_LE(segment, static_cast<int64_t>(control.buttons.size()));
    ASSERT_TRUE(app().tap(control.buttons[static_cast<size_t>(segment - 1)]));
    app().advance(0.5);
  }
  using CustomSegmentedControl = vantaline::CustomSegmentedControl;
  // The person taps Custom, keeps the last 30 days in the entry and sets them.
  void setTheLastThirtyDays(HistoryBPExtendedViewController& screen) {
    ASSERT_TRUE(app().tap(screen.customDateSelectionView->customButton));
    app().advance(0.5);
    auto& entry = *screen.customReadingsDateSelectionView;
    ASSERT_FALSE(entry.isHidden());
    entry.setDateRange(platform::Date(static_cast<double>(kNow - 30 * kDay)),
                       platform::Date(static_cast<double>(kNow)));
    ASSERT_TRUE(app().tap(entry.setButton));
  }

  // The readings the compressed graph draws inside its visible window, oldest first, one each.
  static std::vector<vantaline::BloodPressure> readingsDrawnInView(
      vantaline::HistoryBloodPressureCompressedGraphView& graph) {
    std::vector<vantaline::BloodPressure> drawn;
    const auto& chart = *graph.chartView;
    if (!chart.data())
      return drawn;
    for (const auto& set : chart.data()->dataSets())
      for (const auto& entry : set->entries()) {
        if (!entry || entry->x < chart.lowestVisibleX() || entry->x > chart.highestVisibleX())
          continue;
        const auto* reading = vantaline::entryReading<vantaline::BloodPressure>(entry);
        if (reading && std::none_of(drawn.begin(), drawn.end(), [&](const auto& r) {
              return r.startDate() == reading->startDate();
            }))
          drawn.push_back(*reading);
      }
    std::sort(drawn.begin(), drawn.end(),
              [](const auto& a, const auto& b) { return a.startDate() < b.startDate(); });
    return drawn;
  }

  // Above the compressed graph the date label names the days of the first and the last reading
  // drawn in view, and in average mode the average label gives those readings' average.
  static void expectHeaderMatchesDrawnReadings(HistoryBPExtendedViewController& screen) {
    auto graph = screen.compressedGraph();
    ASSERT_TRUE(graph);
    const auto drawn = readingsDrawnInView(*graph);
    ASSERT_FALSE(drawn.empty()) << "no reading drawn in view";
    const auto day = [](const vantaline::BloodPressure& r) {
      return vantaline::ReadingDate{platform::Date(static_cast<double>(r.startDate() / 1000)),
                                    vantaline::integerValue(r.timeZone())};
    };
    vantaline::GraphDateLabel expected;
    expected.configure(day(drawn.front()), day(drawn.back()),
                       graph->historyBloodPressureViewModel->fetchType);
    EXPECT_EQ(graph->dateLabel->text(), expected.text());
    ASSERT_FALSE(graph->averageBPReadingLabel->isHidden()) << "the average is not shown";
    const auto average = vantaline::BloodPressureDataManager::shared().averageOfReadings(drawn);
    EXPECT_NE(graph->averageBPReadingLabel->text().find(
                  std::to_string(static_cast<int64_t>(average.systolic)) + "/" +
                  std::to_string(static_cast<int64_t>(average.diastolic)) + " "),
              std::string::npos)
        << graph->averageBPReadingLabel->text();
  }
};

// --- periods ---

TEST_F(HistoryBPExtendedControlsTest, PeriodsLoadWhenTheirViewTypeSays) {
  storeReadings({{kNow - kHour}, {kNow - 9 * kDay}});
  struct Case {
    const char* type;
    bool list;
    double bar;
  };
  for (const auto& c : std::vector<Case>{
           {"EXTENDED", false, 95}, {"COMPRESSED", false, 50}, {"COMPRESSED", true, 0}}) {
    SCOPED_TRACE(std::string(c.type) + (c.list ? " list" : " chart"));
    useRegionType(c.type, false);
    platform::UserDefaults::standard()->setBool(c.list,
                                                HistoryBPExtendedViewController::viewTypeListKey);
    // Opened on all, so that the week is a change.
    platform::UserDefaults::standard()->setInteger(
        static_cast<int64_t>(RF::all), HistoryBPExtendedViewController::selectedGraphChoiceKey);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto& bar = *screen->customDateSelectionView;
    int before = posts_;
    bar.selectWeekly();
    app().advance(1);
    EXPECT_EQ(screen->viewModel->fetchType, RF::weekly);
    EXPECT_EQ(posts_ - before, 1) << "one load for the week";
    EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), c.bar);
    if (std::string(c.type) == "EXTENDED") {
      // Each period the bar reports is loaded and kept as the last loaded range.
      before = posts_;
      bar.didSelectItemAt(*bar.calendarCollectionView, {0, 0});
      app().advance(1);
      EXPECT_EQ(posts_ - before, 1);
      EXPECT_EQ(
          platform::UserDefaults::standard()->integerForKey("bpHistoryCustomStartDate"),
          static_cast<int64_t>(screen->viewModel->readingStartDate.timeIntervalSince1970) * 1000);
    }
    // The year is asked of the view model in every view type; the plain one only keeps it.
    before = posts_;
    bar.select(vantaline::DateSelectionType::yearly);
    app().advance(1);
    EXPECT_EQ(screen->viewModel->fetchType, RF::yearly);
    EXPECT_EQ(posts_ - before, std::string(c.type) == "EXTENDED" ? 0 : 1);
    navigation_->popViewController(false);
    app().settle();
  }
}

// The strip of weeks or months under the filters marks the period the chart shows, and only that
// one: black and centred, every other shown period in the faded grey. Chosen by its filter, by a
// tap on an earlier period, or opened again on a saved filter (drawn to
// build/app/gallery/BPGraph-ExtendedScreenWeekStrip.png).
TEST_F(HistoryBPExtendedControlsTest, TheStripMarksThePeriodTheChartShows) {
  storeReadings({{kNow - kHour}, {kNow - 9 * kDay}, {kNow - 40 * kDay}});
  useRegionType("EXTENDED", false);
  const auto expectMarksShownPeriod = [&](HistoryBPExtendedViewController& screen) {
    auto& bar = *screen.customDateSelectionView;
    auto& strip = *bar.calendarCollectionView;
    bar.layoutIfNeeded();
    std::vector<std::shared_ptr<vantaline::CustomHistoryDateSelectionCell>> marked;
    for (const auto& visible : strip.visibleCells()) {
      auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(visible);
      ASSERT_TRUE(cell);
      const auto colour = cell->dateLabel->textColor();
      if (colour == platform::graphics::Color::black())
        marked.push_back(cell);
      else
        EXPECT_EQ(colour, vantaline::colorFromHexString("#B2BECB", 1)) << cell->dateLabel->text();
    }
    ASSERT_EQ(marked.size(), 1u) << "one period is marked";
    const auto index = strip.indexPathForCell(*marked.front());
    ASSERT_TRUE(index);
    const auto range = bar.rangeOfItem(index->item());
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first, screen.viewModel->readingStartDate)
        << marked.front()->dateLabel->text();
    EXPECT_EQ(range->second, screen.viewModel->readingEndDate);
    EXPECT_EQ(marked.front()->dateLabel->text(), bar.selectedDateStringInFilter);
    const auto frame = marked.front()->convertRectTo(marked.front()->bounds(), nullptr);
    const auto whole = strip.convertRectTo(strip.bounds(), nullptr);
    EXPECT_NEAR(frame.midX(), whole.midX(), 1) << "centred";
    EXPECT_FALSE(marked.front()->dateLabel->textIsCut());
  };
  struct Case {
    const char* filter;
    RF fetch;
  };
  for (const Case& c :
       {Case{"week", RF::weekly}, Case{"month", RF::monthly}, Case{"six months", RF::halfYearly}}) {
    SCOPED_TRACE(c.filter);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto& bar = *screen->customDateSelectionView;
    const auto button = c.fetch == RF::weekly    ? bar.weeklyButton
                        : c.fetch == RF::monthly ? bar.monthlyButton
                                                 : bar.halfYearlyButton;
    ASSERT_TRUE(app().tap(button));
    app().advance(1);
    ASSERT_EQ(screen->viewModel->fetchType, c.fetch);
    expectMarksShownPeriod(*screen);
    // The period before the marked one, tapped.
    auto& strip = *bar.calendarCollectionView;
    int marked = -1;
    for (int item = 0; item < strip.numberOfItemsInSection(0); ++item)
      if (bar.dateString(item) == bar.selectedDateStringInFilter)
        marked = item;
    ASSERT_GT(marked, 0);
    strip.userSelectItem({0, marked - 1});
    app().advance(1);
    EXPECT_EQ(bar.selectedDateStringInFilter, bar.dateString(marked - 1));
    expectMarksShownPeriod(*screen);
    navigation_->popViewController(false);
    app().settle();
    // Opened again on a saved filter: its current period.
    platform::UserDefaults::standard()->setInteger(
        static_cast<int64_t>(c.fetch), HistoryBPExtendedViewController::selectedGraphChoiceKey);
    screen = openLoaded();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->viewModel->fetchType, c.fetch);
    app().advance(1);
    if (c.fetch == RF::weekly) {
      picture(*navigation_->view(), "ExtendedScreenWeekStrip");
      // The week's one reading: its time and day written under it, the point clear of the
      // plot's edge.
      auto graph = screen->extendedGraph();
      ASSERT_TRUE(graph);
      auto& chart = *graph->chartView;
      ASSERT_EQ(screen->viewModel->readings.size(), 1u);
      const auto& reading = screen->viewModel->readings.front();
      EXPECT_TRUE(chart.xAxis()->enabled);
      ASSERT_TRUE(chart.xAxis()->valueFormatter());
      EXPECT_EQ(chart.xAxis()->valueFormatter()->stringForValue(0, *chart.xAxis()),
                "11:00 AM\nWed 8");
      const auto point =
          chart.pixelForValues(0, reading.systolic(), platform::charts::AxisDependency::left);
      const auto plot = chart.viewPortHandler()->contentRect();
      EXPECT_GT(point.x, plot.minX() + plot.width() / 4) << "not pressed against the left edge";
    }
    expectMarksShownPeriod(*screen);
    navigation_->popViewController(false);
    app().settle();
  }
}

// The date-range bar of the history: the screen reader reads its filters, the custom range and
// the calendar button in this order and is sent back to the bar when a filter is chosen; the row
// of filters is centred where it has room to spare (a tablet) and spans the page between its
// margins where it has not (a phone). As soon as the other filter's readings are drawn, the
// labels above the compressed graph speak of the readings in view.
// The tablet's screen is drawn to build/app/gallery/BPGraph-ExtendedScreenTabletDateBar.png.
TEST_F(HistoryBPExtendedControlsTest, TheDateBarReadsInOrderAndCentresAFilterRowThatFits) {
  storeReadings(daily(12));
  useRegionType("COMPRESSED", false);
  struct Case {
    const char* device;
    bool centred;
  };
  for (const Case& c : {Case{"phone", false}, Case{"tablet", true}}) {
    SCOPED_TRACE(c.device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    app().window()->setFrame(platform::ui::Screen::main().bounds());
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto bar = screen->customDateSelectionView;
    std::vector<platform::ui::View*> order;
    for (const auto& element : bar->accessibilityElements)
      order.push_back(element.lock().get());
    const std::vector<platform::ui::View*> expected = {bar->allButton.get(),
                                                       bar->weeklyButton.get(),
                                                       bar->monthlyButton.get(),
                                                       bar->halfYearlyButton.get(),
                                                       bar->yearlyButton.get(),
                                                       bar->customButton.get(),
                                                       bar->customDateRangeLabel.get(),
                                                       bar->calendarButton.get()};
    EXPECT_EQ(order, expected);

    // Another filter than the one the screen opened with (it keeps the last one chosen).
    platform::ui::Accessibility::postLayoutChanged(nullptr);
    ASSERT_TRUE(app().tap(bar->dateSelectionType == vantaline::DateSelectionType::weekly
                              ? bar->monthlyButton
                              : bar->weeklyButton));
    app().settle();
    EXPECT_EQ(platform::ui::Accessibility::layoutChangedFocus(), bar);
    expectHeaderMatchesDrawnReadings(*screen);

    const auto row =
        bar->dateFilterStackView->convertRectTo(bar->dateFilterStackView->bounds(), nullptr);
    const auto whole = bar->convertRectTo(bar->bounds(), nullptr);
    EXPECT_EQ(bar->centerXConstraint->isActive(), c.centred);
    EXPECT_DOUBLE_EQ(row.midX(), whole.midX());
    if (c.centred) {
      EXPECT_LT(row.size.width, whole.size.width - 32);
      picture(*navigation_->view(), "ExtendedScreenTabletDateBar");
    } else
      EXPECT_DOUBLE_EQ(row.size.width, whole.size.width - 32) << "the page's margins";
    navigation_->popViewController(false);
    app().settle();
  }
}

// The filters of the date bar stand as wide as their titles, equally far apart: on a phone the
// row runs from the page's left margin to its right one, in English, in German (whose long
// "custom" is set smaller, like every title, to fit) and from the right in Arabic; on a tablet it
// is centred. Each language is shown in a country that offers it (North America offers English
// only), and the custom range's dates come in that country's order. Drawn to
// build/app/gallery/BPGraph-ExtendedScreenDateBar-<device>-<language>.png.
TEST_F(HistoryBPExtendedControlsTest, TheDateBarsFiltersStandEvenlyBetweenThePagesMargins) {
  storeReadings({{kNow - kHour}});
  useRegionType("COMPRESSED", false);
  struct Case {
    const char* device;
    const char* language;
    bool rightToLeft;
    bool spans;
    const char* country;
    const char* rangeStart;
  };
  for (const Case& c : {Case{"phone", "en-US", false, true, "US", "12/29/2024"},
                        Case{"phone", "de-DE", false, true, "DE", "29/12/2024"},
                        Case{"phone", "ar", true, true, "AE", "29/12/2024"},
                        Case{"tablet", "de-DE", false, false, "DE", "29/12/2024"}}) {
    SCOPED_TRACE(std::string(c.device) + " " + c.language);
    selectCountry(c.country);
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    vantaline::RegionSettingsManager::shared().setAppLanguage(c.language);
    // As the app sets it for an Arabic user.
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    app().window()->setFrame(platform::ui::Screen::main().bounds());
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto& bar = *screen->customDateSelectionView;
    ASSERT_TRUE(app().tap(bar.customButton));
    app().advance(0.5);
    picture(*navigation_->view(),
            std::string("ExtendedScreenDateBar-") + c.device + "-" + c.language);
    EXPECT_EQ(screen->customReadingsDateSelectionView->startDateTextField->text(), c.rangeStart);
    // The custom range entry under the bar reads from the same side: Cancel, then Set, and each
    // calendar at its field's trailing end.
    {
      auto& entry = *screen->customReadingsDateSelectionView;
      auto at = [](const platform::ui::View& view) {
        return view.convertRectTo(view.bounds(), nullptr);
      };
      const auto cancel = at(*entry.cancelButton), set = at(*entry.setButton);
      const auto field = at(*entry.startDateTextField), calendar = at(*entry.startCalendarButton);
      EXPECT_EQ(cancel.minX() > set.minX(), c.rightToLeft) << "Cancel leads";
      EXPECT_EQ(field.midX() > calendar.midX(), c.rightToLeft) << "the calendar follows its field";
      const double screenWidth = platform::ui::Screen::main().bounds().size.width;
      EXPECT_NEAR(std::min(cancel.minX(), set.minX()),
                  screenWidth - std::max(cancel.maxX(), set.maxX()), 1)
          << "the buttons stay centred";
    }
    // The shown filters in the order they read, and their titles' text on the screen.
    std::vector<platform::ui::Rect> segments, titles;
    for (const auto& button : {bar.allButton, bar.weeklyButton, bar.monthlyButton,
                               bar.halfYearlyButton, bar.yearlyButton, bar.customButton}) {
      if (button->isHidden())
        continue;
      auto label = button->titleLabel();
      EXPECT_FALSE(label->textIsCut()) << label->text();
      const auto text = label->intrinsicContentSize();
      const auto shown = label->convertRectTo(label->bounds(), nullptr);
      titles.push_back({shown.midX() - text.width / 2, shown.minY(), text.width, text.height});
      segments.push_back(button->convertRectTo(button->bounds(), nullptr));
    }
    ASSERT_EQ(segments.size(), 6u);
    const double width = platform::ui::Screen::main().bounds().size.width;
    const auto& first = c.rightToLeft ? segments.back() : segments.front();
    const auto& last = c.rightToLeft ? segments.front() : segments.back();
    if (c.spans) {
      EXPECT_NEAR(first.minX(), 16, 1) << "the page's left margin";
      EXPECT_NEAR(last.maxX(), width - 16, 1) << "the page's right margin";
    } else {
      EXPECT_NEAR(first.minX(), width - last.maxX(), 1) << "centred";
      EXPECT_GT(first.minX(), 16);
    }
    // Every title keeps the same distance to the next, and every segment holds its title.
    std::vector<double> gaps;
    for (size_t i = 0; i + 1 < titles.size(); ++i) {
      const auto& left = c.rightToLeft ? titles[i + 1] : titles[i];
      const auto& right = c.rightToLeft ? titles[i] : titles[i + 1];
      gaps.push_back(right.minX() - left.maxX());
    }
    const auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GE(*narrowest, 12) << "titles stand apart";
    EXPECT_LE(*widest - *narrowest, 2) << "evenly";
    for (size_t i = 0; i < titles.size(); ++i) {
      EXPECT_GE(titles[i].minX(), segments[i].minX() + 5);
      EXPECT_LE(titles[i].maxX(), segments[i].maxX() - 5);
    }
    navigation_->popViewController(false);
    app().settle();
  }
}

// A filter chosen on the bar while a date of the custom range entry is being typed ends the
// typing: the keyboard goes away with the entry. The entry lies under the bar, whose filters stay
// within reach.
TEST_F(HistoryBPExtendedControlsTest, ChoosingAFilterEndsTypingInTheCustomRangeEntry) {
  storeReadings({{kNow - kHour}});
  useRegionType("COMPRESSED", false);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  auto& entry = *screen->customReadingsDateSelectionView;
  struct Case {
    const char* filter;
    std::shared_ptr<platform::ui::Button> button;
  };
  const Case cases[] = {{"all", bar.allButton},
                        {"week", bar.weeklyButton},
                        {"month", bar.monthlyButton},
                        {"six months", bar.halfYearlyButton},
                        {"year", bar.yearlyButton}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    ASSERT_TRUE(app().tap(bar.customButton));
    app().advance(0.5);
    ASSERT_FALSE(entry.isHidden());
    ASSERT_TRUE(app().tap(entry.startDateTextField));
    ASSERT_TRUE(entry.startDateTextField->isFirstResponder());
    if (c.button == bar.allButton) {
      // The entry with its start field taking the typing: drawn as
      // BPGraph-ExtendedScreenDateBar-phone-en-US shows it, the drawing marks no field as typed in.
      EXPECT_TRUE(platform::ui::snapshotImage(*navigation_->view()));
      // Each field's calendar shows whole beside it and tells a screen reader what it is.
      for (const auto& calendar : {entry.startCalendarButton, entry.endCalendarButton}) {
        EXPECT_TRUE(calendar->currentImage());
        EXPECT_FALSE(calendar->titleLabel()->textIsCut()) << calendar->currentTitle();
        EXPECT_EQ(calendar->accessibilityLabel, vantaline::localized("def_calendar"));
      }
    }
    auto tapped = app().tap(c.button);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().advance(0.5);
    EXPECT_FALSE(entry.startDateTextField->isFirstResponder());
    EXPECT_TRUE(entry.isHidden());
  }
}

// A custom range set on the chart side stands on the line of the week's period under the
// filters: the bar is as high with either, so the room from the range's dates down to the links
// row under the bar is the week's, not the range line pinned under the filters and the rest of
// the bar's second row left empty below it (drawn to
// build/app/gallery/BPGraph-ExtendedScreenCustomRangeLine.png).
TEST_F(HistoryBPExtendedControlsTest, TheCustomRangeLineStandsWhereTheWeeksPeriodStands) {
  storeReadings({{kNow - kHour}, {kNow - 3 * kDay}});
  useRegionType("EXTENDED", false);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  auto& bar = *screen->customDateSelectionView;
  const auto window = navigation_->view();
  const auto drawnText = [&](const platform::ui::Label& label) {
    window->layoutIfNeeded();
    return label.convertRectTo(label.drawnTextRect(), window.get());
  };
  const auto& links = *screen->bloodPressureHeaderView->understandReadingButton->titleLabel();

  ASSERT_TRUE(app().tap(bar.weeklyButton));
  app().advance(1);
  window->layoutIfNeeded();
  std::shared_ptr<vantaline::CustomHistoryDateSelectionCell> period;
  for (const auto& visible : bar.calendarCollectionView->visibleCells())
    if (auto cell = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionCell>(visible);
        cell && cell->dateLabel->text() == bar.selectedDateStringInFilter)
      period = cell;
  ASSERT_TRUE(period) << "the week's period in the strip";
  const auto week = drawnText(*period->dateLabel);
  const double weekGap = drawnText(links).minY() - week.maxY();
  const double weekBar = bar.frame().height();

  ASSERT_NO_FATAL_FAILURE(setTheLastThirtyDays(*screen));
  app().advance(1);
  ASSERT_FALSE(bar.customDateRangeView->isHidden());
  ASSERT_FALSE(screen->bloodPressureHeaderView->isHidden());
  EXPECT_EQ(bar.frame().height(), weekBar) << "the bar is as high as with the week";
  const auto range = drawnText(*bar.customDateRangeLabel);
  EXPECT_NEAR(range.midY(), week.midY(), 1) << "on the week's line";
  EXPECT_NEAR(drawnText(links).minY() - range.maxY(), weekGap, 1.5) << "the week's room below";
  const auto calendar =
      bar.calendarButton->convertRectTo(bar.calendarButton->bounds(), window.get());
  EXPECT_NEAR(calendar.midY(), range.midY(), 1) << "the calendar beside the dates";
  picture(*window, "ExtendedScreenCustomRangeLine");
}

// Custom tapped and its range entry cancelled leave the screen as it was: the filter and period
// chosen before stay marked on the bar, and the chart or the list keeps that period's readings
// (drawn to build/app/gallery/BPGraph-ExtendedScreenCustomCancelled.png).
TEST_F(HistoryBPExtendedControlsTest, CancellingTheCustomRangeEntryKeepsThePeriodShownBefore) {
  storeReadings({{kNow - kHour}, {kNow - 9 * kDay}, {kNow - 40 * kDay}});
  useRegionType("EXTENDED", false);
  struct Case {
    const char* name;
    bool earlierWeek;
  };
  for (const Case& c : {Case{"all", false}, Case{"an earlier week", true}}) {
    SCOPED_TRACE(c.name);
    platform::UserDefaults::standard()->setInteger(
        static_cast<int64_t>(RF::all), HistoryBPExtendedViewController::selectedGraphChoiceKey);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto& bar = *screen->customDateSelectionView;
    auto& model = *screen->viewModel;
    if (c.earlierWeek) {
      ASSERT_TRUE(app().tap(bar.weeklyButton));
      app().advance(1);
      auto& strip = *bar.calendarCollectionView;
      int marked = -1;
      for (int item = 0; item < strip.numberOfItemsInSection(0); ++item)
        if (bar.dateString(item) == bar.selectedDateStringInFilter)
          marked = item;
      ASSERT_GT(marked, 0);
      strip.userSelectItem({0, marked - 1});
      app().advance(1);
    }
    const auto shownStarts = [&] {
      std::vector<int64_t> starts;
      for (const auto& r : model.readings)
        starts.push_back(r.startDate());
      return starts;
    };
    const auto filter = bar.dateSelectionType;
    const auto period = bar.selectedDateStringInFilter;
    const auto start = model.readingStartDate, end = model.readingEndDate;
    const auto starts = shownStarts();
    const double height = screen->customDatePickerViewHeightConstraint->constant();
    ASSERT_EQ(starts.size(), c.earlierWeek ? 1u : 3u);

    ASSERT_TRUE(app().tap(bar.customButton));
    app().advance(0.5);
    auto& entry = *screen->customReadingsDateSelectionView;
    ASSERT_FALSE(entry.isHidden());
    ASSERT_TRUE(app().tap(entry.cancelButton));
    app().advance(1);

    EXPECT_TRUE(entry.isHidden());
    EXPECT_EQ(bar.dateSelectionType, filter) << "the filter tapped before Custom stays chosen";
    const auto chosen =
        filter == vantaline::DateSelectionType::all ? bar.allButton : bar.weeklyButton;
    EXPECT_EQ(chosen->backgroundColor(), vantaline::colorFromHexString("#3C4249", 1));
    EXPECT_EQ(bar.customButton->backgroundColor(), platform::graphics::Color::whiteColor());
    EXPECT_EQ(bar.selectedDateStringInFilter, period);
    EXPECT_TRUE(bar.customDateRangeView->isHidden());
    EXPECT_EQ(model.readingStartDate, start);
    EXPECT_EQ(model.readingEndDate, end);
    EXPECT_EQ(shownStarts(), starts);
    EXPECT_NE(model.fetchType, RF::custom);
    EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), height);
    EXPECT_FALSE(screen->bloodPressureHeaderView->isHidden());
    EXPECT_FALSE(screen->graphView->isHidden());
    if (c.earlierWeek)
      picture(*navigation_->view(), "ExtendedScreenCustomCancelled");
    EXPECT_NE(platform::UserDefaults::standard()->integerForKey(
                  HistoryBPExtendedViewController::selectedGraphChoiceKey),
              static_cast<int64_t>(RF::custom))
        << "the screen opens again on the period, not on an unset range";
    // The list side lists the same readings.
    ASSERT_TRUE(app().tap(screen->bloodPressureHeaderView->selectionViewButton));
    app().advance(1);
    ASSERT_FALSE(screen->tableContainterView->isHidden());
    int listed = 0;
    for (int section = 0; section < screen->readingsTableView->numberOfSections(); ++section)
      listed += screen->readingsTableView->numberOfRowsInSection(section);
    EXPECT_EQ(listed, static_cast<int>(starts.size()));
    platform::UserDefaults::standard()->setBool(false,
                                                HistoryBPExtendedViewController::viewTypeListKey);
    navigation_->popViewController(false);
    app().settle();
  }
}

TEST_F(HistoryBPExtendedControlsTest, TheCalendarOpensTheEntryWithCancelAndTheSavedDates) {
  storeReadings({{kNow - kHour}});
  useRegionType("EXTENDED", false);
  const platform::Date start(static_cast<double>(kNow - 20 * kDay));
  const platform::Date end(static_cast<double>(kNow - 10 * kDay));
  vantaline::Utilities::saveTimestamp(start, "bpHistoryCustomReadingStartDate");
  vantaline::Utilities::saveTimestamp(end, "bpHistoryCustomReadingEndDate");
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  actions_.clear();
  screen->headerDidTapCalendar();
  app().advance(1);
  auto& entry = *screen->customReadingsDateSelectionView;
  EXPECT_FALSE(entry.isHidden());
  EXPECT_FALSE(entry.cancelButton->isHidden());
  EXPECT_TRUE(screen->bloodPressureHeaderView->isHidden()) << "the content makes room";
  EXPECT_EQ(screen->viewModel->fetchType, RF::custom);
  ASSERT_TRUE(screen->viewModel->startDate && screen->viewModel->endDate);
  EXPECT_EQ(screen->viewModel->startDate->timeIntervalSince1970, start.timeIntervalSince1970);
  EXPECT_EQ(screen->viewModel->endDate->timeIntervalSince1970, end.timeIntervalSince1970);
  EXPECT_EQ(actions_, (std::vector<std::string>{"HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION",
                                                "HISTORY_BP_CUSTOM_RANGE_TAB_SEGMENT_ACTION",
                                                "HISTORY_BP_CUSTOM_TAB_CALENDAR_ACTION"}));
  entry.didCancelDateSetView();
  EXPECT_TRUE(entry.isHidden());
  EXPECT_FALSE(screen->bloodPressureHeaderView->isHidden());
}

TEST_F(HistoryBPExtendedControlsTest, ACompressedCustomRangeCountsPulseWaveAfibAndResets) {
  useRegionType("COMPRESSED", false);
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int i = 0; i < 5; ++i) {
        vantaline::BloodPressure reading;
        reading.setStartDate((kNow - (i + 1) * kDay) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(130);
        reading.setDiastolic(85);
        reading.setPulse(70);
        reading.setDeviceSeries(i < 4 ? "ppw" : "bpm");
        reading.setAtrialFibrillationDetection(1);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  platform::UserDefaults::standard()->setInteger(
      2, HistoryBPExtendedViewController::selectedGraphChoiceKey);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(setTheLastThirtyDays(*screen));
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return screen->numberOfAfibReadings == 4; },
                                                 std::chrono::seconds(30)));
  app().advance(1);
  EXPECT_TRUE(screen->showAfibBannerView);
  EXPECT_EQ(screen->afibDetectionViewHeight->constant(), 40);
  EXPECT_NE(screen->afibDetectionLabel->text().find('4'), std::string::npos);
  // The range line's calendar button is its picture, not a word cut to fit.
  auto& calendar = *screen->customDateSelectionView->calendarButton;
  EXPECT_TRUE(calendar.currentTitle().empty());
  ASSERT_TRUE(calendar.imageView()->image());
  EXPECT_EQ(calendar.accessibilityLabel, vantaline::localized("def_calendar"));
  picture(*navigation_->view(), "ExtendedScreenCompressedAfibBanner");
  // The chart draws the readings of the range: its axis holds 85 ... 130, and its title names
  // days inside the range (the readings once fell outside an axis of 0 ... 80: nothing drawn).
  {
    auto graph = screen->compressedGraph();
    ASSERT_TRUE(graph);
    const auto& axis = *graph->chartView->leftAxis();
    EXPECT_LE(axis.axisMinimum(), 85);
    EXPECT_GE(axis.axisMaximum(), 130);
    EXPECT_EQ(graph->dateLabel->text(), "Jan 03 - Jan 07, 2025");
    EXPECT_EQ(screen->customDateSelectionView->calendarCollectionView->numberOfItemsInSection(0), 0)
        << "no week or month to choose beside a custom range";
  }
  screen->bloodPressureHeaderView->actionChangeSelectionView(nullptr);
  app().advance(1);
  EXPECT_EQ(screen->headerViewHeight, 170);
  EXPECT_FALSE(screen->headerView->customDateRangeView->isHidden());
  EXPECT_EQ(screen->afibDetectionViewHeight->constant(), 0);
  screen->readingsTableView->setContentOffset({0, 0});
  picture(*navigation_->view(), "ExtendedScreenListRangeHeader");
  // The list's column titles stand over the values they name.
  {
    std::shared_ptr<vantaline::HistoryBPExtendedReadingTableViewCell> row;
    for (const auto& cell : screen->readingsTableView->visibleCells())
      if ((row = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(cell)))
        break;
    ASSERT_TRUE(row);
    const auto left = [](const platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr).minX();
    };
    EXPECT_NEAR(left(*screen->headerView->systolicDiastolicLabel),
                left(*row->systolicDiastolicValueLabel), 1);
    EXPECT_NEAR(left(*screen->headerView->pulseLabel), left(*row->pulseValueLabel), 1);
  }
  screen->bloodPressureHeaderView->actionChangeSelectionView(nullptr);
  app().advance(1);

  // The header's reset goes back to the saved filter; the custom dates stay.
  screen->headerView->resetButtonActionBlock();
  app().advance(1);
  EXPECT_EQ(screen->viewModel->fetchType, RF::weekly);
  EXPECT_FALSE(screen->showAfibBannerView);
  EXPECT_EQ(screen->afibDetectionViewHeight->constant(), 0);
  EXPECT_TRUE(screen->customReadingStartDate.has_value());
  // Without a saved filter: all.
  platform::UserDefaults::standard()->removeObjectForKey(
      HistoryBPExtendedViewController::selectedGraphChoiceKey);
  screen->headerView->resetButtonActionBlock();
  EXPECT_EQ(screen->viewModel->fetchType, RF::all);
}

// Under the extended graph's points each reading tells its time, and each day in view is named
// once under its first reading's time: a day's later readings leave their day to the first one,
// and take it up when that one has scrolled out on the left (drawn to
// build/app/gallery/BPGraph-ExtendedScreenOneDayOnce.png).
TEST_F(HistoryBPExtendedControlsTest,
       UnderTheExtendedGraphEachReadingTellsItsTimeAndEachDayIsNamedOnce) {
  // Tuesday 11:00, then Wednesday 9:00, 10:00 and 11:00: positions 0 to 3, oldest first.
  storeReadings({{kNow - 3 * kHour, 118, 76},
                 {kNow - 2 * kHour, 126, 81},
                 {kNow - kHour, 132, 84},
                 {kNow - kDay - kHour, 121, 78}});
  useRegionType("EXTENDED", false);
  platform::UserDefaults::standard()->setInteger(
      static_cast<int64_t>(RF::all), HistoryBPExtendedViewController::selectedGraphChoiceKey);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  auto graph = screen->extendedGraph();
  ASSERT_TRUE(graph);
  auto& chart = *graph->chartView;
  ASSERT_EQ(screen->viewModel->readings.size(), 4u);
  // The texts drawn under the points in view, with their positions.
  const auto drawnDays = [&] {
    platform::graphics::RecordingContext ink(chart.bounds().size);
    chart.draw(ink, chart.bounds());
    std::vector<std::pair<double, std::string>> days;
    const auto& axis = *chart.xAxis();
    for (size_t i = 0; i < axis.entryCount(); ++i) {
      const double x = axis.entries()[i];
      if (!axis.label(i).empty() && x >= chart.lowestVisibleX() - 1e-9 &&
          x <= chart.highestVisibleX() + 1e-9)
        days.emplace_back(x, axis.label(i));
    }
    return days;
  };
  using Days = std::vector<std::pair<double, std::string>>;
  const struct {
    const char* name;
    double from;  // the lowest x in view
    Days days;
  } cases[] = {
      {"the oldest two", -0.5, {{0, "11:00 AM\nTue 7"}, {1, "9:00 AM\nWed 8"}}},
      {"Wednesday's three", 0.8, {{1, "9:00 AM\nWed 8"}, {2, "10:00 AM"}, {3, "11:00 AM"}}},
      {"Wednesday's last two, its first out of view",
       1.2,
       {{2, "10:00 AM\nWed 8"}, {3, "11:00 AM"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    chart.moveViewToX(c.from);
    app().settle();
    ASSERT_NEAR(chart.lowestVisibleX(), c.from, 0.01);
    EXPECT_EQ(drawnDays(), c.days);
    // Each text stands whole inside the chart, the newest at the right edge too.
    for (const auto& label : chart.xAxisLabelFrames()) {
      if (label.text.empty())
        continue;
      EXPECT_GE(label.frame.minX(), 0) << label.text;
      EXPECT_LE(label.frame.maxX(), chart.bounds().width()) << label.text;
    }
    if (c.from > 0 && c.from < 1)
      picture(*navigation_->view(), "ExtendedScreenOneDayOnce");
  }
}

// --- the goal band and the graph controls ---

TEST_F(HistoryBPExtendedControlsTest, TheGoalBandOnA300PointContainer) {
  // Averages 128/82; lowest 74, highest 150.
  storeReadings({{kNow - kHour, 150, 90}, {kNow - 2 * kHour, 106, 74}});
  struct Case {
    const char* name;
    const char* type;
    std::optional<std::pair<int64_t, int64_t>> goals;
    bool pulse;
    double maxOffset;  // COMPRESSED top margin
    bool shown;
    double top;
    double bottom;
  };
  // EXTENDED: margins 35, offsets 12 and 33, nothing taken off: scale 300 / (185 - 39).
  const double s = 300.0 / 146;
  // COMPRESSED, all: the graph's top margin (20 here), bottom 5, offsets 55 and 70, 80 taken off;
  // the lowest and highest values are the compressed view model's (NAN below: worked out then).
  const std::vector<Case> cases{
      {"goals", "EXTENDED", std::pair{135, 85}, false, 20, true, s * (185 - 135) + 12,
       s * (85 - 39) + 33},
      {"averages without goals", "EXTENDED", std::nullopt, false, 20, true, s * (185 - 128) + 12,
       s * (82 - 39) + 33},
      {"pulse", "EXTENDED", std::pair{135, 85}, true, 20, false, s * (185 - 135) + 12,
       s * (85 - 39) + 33},
      {"oversize (inverted goals)", "EXTENDED", std::pair{60, 140}, false, 20, false, 80, 70},
      {"compressed goals", "COMPRESSED", std::pair{135, 85}, false, 20, true, NAN, NAN},
      // Goals 230/40 outside every reading turn both margins; a top margin of 185 leaves no
      // scale at all.
      {"zero divisor", "COMPRESSED", std::pair{230, 40}, false, 185, false, 80, 70},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    useRegionType(k.type, true);
    if (k.goals)
      storeGoals(k.goals->first, k.goals->second);
    else
      removeGoals();
    // Every reading in the graph (the cases' scales are worked out on all of them).
    platform::UserDefaults::standard()->setInteger(
        static_cast<int64_t>(RF::all), HistoryBPExtendedViewController::selectedGraphChoiceKey);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    actions_.clear();
    choose(*screen->goalsAndAverageSegment, 1);
    EXPECT_EQ(actions_.front(), "HISTORY_BP_AVERAGE_SEGMENT_ACTION") << "recorded crosswise";
    if (k.pulse)
      choose(*screen->graphTypeSegmentedControl, 2);
    auto& container = *screen->historyBloodPressureExtendedGraphView;
    container.setFrame(platform::ui::Rect(0, container.frame().minY(), 375, 300));
    if (auto graph = screen->compressedGraph())
      graph->maxOffset = k.maxOffset;
    double top = k.top;
    double bottom = k.bottom;
    if (std::isnan(top)) {
      const double lo = screen->viewModel->minimumValue(false);
      const double hi = screen->viewModel->maximumValue(false);
      const double c = 220.0 / ((hi + 20) - (lo - 5));
      top = c * (hi + 20 - 135) + 55;
      bottom = c * (85 - (lo - 5)) + 70;
    }
    screen->updateGoalBand();
    EXPECT_EQ(!screen->graphBackgroundView->isHidden(), k.shown);
    EXPECT_NEAR(screen->graphBackgroundViewTopConstraint->constant(), top, 0.01);
    EXPECT_NEAR(screen->graphBackgroundViewBottomConstraint->constant(), bottom, 0.01);
    if (k.shown) {
      app().settle();
      screen->updateGoalBand();
      app().settle();
      expectBandAcrossThePlot(*screen);
    }
    if (k.shown && k.goals) {
      // As drawn: the band runs from the chart's systolic goal line down to its diastolic one
      // (it once ended between them, at the caption).
      // Drawn once, so that the chart's scale is the one on screen.
      picture(*navigation_->view(), std::string(k.name) == "goals"
                                        ? "ExtendedScreenGoalBand"
                                        : "ExtendedScreenCompressedGoalBand");
      // Still so once drawn: the axis texts the chart draws take their room beside the plot.
      expectBandAcrossThePlot(*screen);
      std::shared_ptr<platform::charts::LineChartView> chart;
      if (auto graph = screen->extendedGraph())
        chart = graph->chartView;
      else if (auto graph = screen->compressedGraph())
        chart = graph->chartView;
      ASSERT_TRUE(chart);
      const auto goalY = [&](double value) {
        const double y = chart->pixelForValues(0, value, platform::charts::AxisDependency::left).y;
        return chart->convertPointTo(platform::ui::Point(0, y), nullptr).y;
      };
      const auto band = screen->graphBackgroundView->convertRectTo(
          screen->graphBackgroundView->bounds(), nullptr);
      EXPECT_NEAR(band.minY(), goalY(static_cast<double>(k.goals->first)), 1);
      EXPECT_NEAR(band.maxY(), goalY(static_cast<double>(k.goals->second)), 1);
    }
    navigation_->popViewController(false);
    app().settle();
  }
}

TEST_F(HistoryBPExtendedControlsTest, AverageHidesTheBandAndNoReadingsShowNone) {
  useRegionType("EXTENDED", true);
  storeGoals(135, 85);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  choose(*screen->goalsAndAverageSegment, 1);
  screen->updateGoalBand();
  EXPECT_TRUE(screen->graphBackgroundView->isHidden()) << "no readings";
  actions_.clear();
  choose(*screen->goalsAndAverageSegment, 2);
  EXPECT_EQ(actions_, std::vector<std::string>{"HISTORY_BP_GOAL_SEGMENT_ACTION"});
  EXPECT_TRUE(screen->graphBackgroundView->isHidden());
  EXPECT_TRUE(screen->editGoalView->isHidden());
}

TEST_F(HistoryBPExtendedControlsTest, CompressedGoalControlsFollowPulseAndTheRegion) {
  storeReadings({{kNow - kHour, 140, 90}, {kNow - kDay, 120, 80}});
  {
    // A nocturnal reading brings the legend and the header's nocturnal row on all readings.
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      vantaline::BloodPressure reading;
      reading.setStartDate((kNow - 2 * kDay) * 1000);
      reading.setTimeZone("0");
      reading.updateMeasurementLocalDate();
      reading.setSystolic(118);
      reading.setDiastolic(76);
      reading.setPulse(58);
      reading.setMeasurementMode(2);
      (*database)->add(reading, platform::db::UpdatePolicy::all);
    }));
  }
  useRegionType("COMPRESSED", true);
  // A region with goals gives every signed-in user a goals record.
  storeGoals(135, 85);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->legendsStackView->isHidden());
  // Both legend entries read as names, each with a capital.
  EXPECT_EQ(screen->nocturnalReadingLabel->text(), "Nocturnal reading");
  EXPECT_EQ(screen->regularReadingLabel->text(), "Regular reading");
  EXPECT_EQ(screen->bloodPressureHeaderViewHeightConstraint->constant(), 100);
  EXPECT_FALSE(screen->goalsAndAverageSegment->isHidden()) << "the region has goals";
  EXPECT_EQ(screen->heightGoalSegmentConstraint->constant(), 30);
  choose(*screen->goalsAndAverageSegment, 1);
  EXPECT_FALSE(screen->editGoalView->isHidden()) << "goals with blood pressure";
  {
    const auto& segments = screen->goalsAndAverageSegment->buttons;
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NE(segments[1]->titleColorForState(platform::ui::ControlState::normal),
              segments[0]->titleColorForState(platform::ui::ControlState::normal))
        << "\"Average\", not chosen, reads beside the chosen \"Goal\"";
  }
  picture(*navigation_->view(), "ExtendedScreenCompressedGoals");
  {
    // The axis reads in mmHg: both goals and the grid carry numbers, "GOAL" stands once between.
    const auto texts =
        apptest::labelTexts(apptest::drawnLeftAxisLabels(*screen->compressedGraph()->chartView));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "GOAL"), 1);
    for (const char* goal : {"85", "135"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), goal), texts.end()) << goal;
    EXPECT_GE(texts.size(), 4u) << "a grid value beyond the goals";
  }
  // Each legend entry shows the graph's marker of such readings before its text.
  for (const auto* text : {screen->nocturnalReadingLabel.get(), screen->regularReadingLabel.get()})
    expectMarkerBefore(*text, *screen->legendsStackView);
  // The newest reading, 140 near the top of the plot, keeps its circle whole: its tooltip has
  // no room above it and stands below it, clear of the diastolic reading too.
  apptest::expectTooltipHidesNoReading(*screen->compressedGraph()->chartView);
  actions_.clear();
  choose(*screen->graphTypeSegmentedControl, 2);
  EXPECT_EQ(actions_, std::vector<std::string>{"HISTORY_BP_PULSE_TAB_SEGMENT_ACTION"});
  EXPECT_TRUE(screen->goalsAndAverageSegment->isHidden());
  EXPECT_EQ(screen->heightGoalSegmentConstraint->constant(), 0);
  EXPECT_TRUE(screen->editGoalView->isHidden());
  EXPECT_TRUE(screen->graphBackgroundView->isHidden());
  choose(*screen->graphTypeSegmentedControl, 1);
  EXPECT_EQ(actions_.back(), "HISTORY_BP_BLOOD_PRESURE_TAB_SEGMENT_ACTION");
  EXPECT_FALSE(screen->goalsAndAverageSegment->isHidden());
  // The edit button opens the goal pop-up over the screen.
  screen->pressEditBtn();
  app().settle();
  auto goalPopUp = app().topViewController();
  ASSERT_NE(goalPopUp, screen);
  EXPECT_EQ(goalPopUp->className(), "EditBPGoalPopUpViewController");
  goalPopUp->dismiss(false);
  app().settle();
  EXPECT_EQ(app().topViewController(), screen);
  navigation_->popViewController(false);
  app().settle();

  // A region without goals leaves the control as laid out.
  useRegionType("COMPRESSED", false);
  screen = openLoaded();
  ASSERT_TRUE(screen);
  const bool hidden = screen->goalsAndAverageSegment->isHidden();
  screen->setGoalControlsHidden(!hidden);
  EXPECT_EQ(screen->goalsAndAverageSegment->isHidden(), hidden);
}

// --- full screen ---

TEST_F(HistoryBPExtendedControlsTest, APhoneTurnedOnTheChartSideExpandsTheGraph) {
  storeReadings({{kNow - kHour, 140, 90}, {kNow - kDay, 120, 80}});
  useRegionType("EXTENDED", true);
  storeGoals(135, 85);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  choose(*screen->goalsAndAverageSegment, 1);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_TRUE(screen->historyBloodPressureExtendedGraphView->isExpand());
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(screen->bloodPressureHeaderView->isHidden());
  EXPECT_EQ(screen->bloodPressureHeaderViewHeightConstraint->constant(), 0);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 0);
  EXPECT_EQ(screen->graphTypeSegmentControlBottomConstraint->constant(), 0);
  // The band follows 0.2 s later, on the turned layout.
  screen->graphBackgroundViewTopConstraint->setConstant(-1);
  app().advance(0.1);
  EXPECT_EQ(screen->graphBackgroundViewTopConstraint->constant(), -1);
  app().advance(0.2);
  EXPECT_NE(screen->graphBackgroundViewTopConstraint->constant(), -1);
  picture(*navigation_->view(), "ExtendedScreenExpanded");
  expectBandAcrossThePlot(*screen);
  {
    // Turned, the goal row spans the wider screen: the pencil stands at its end, beside no gap.
    const auto row = screen->editGoalView->convertRectTo(screen->editGoalView->bounds(), nullptr);
    const auto pencil = screen->editGoalBtn->convertRectTo(screen->editGoalBtn->bounds(), nullptr);
    EXPECT_NEAR(row.width(), navigation_->view()->bounds().width(), 0.5);
    EXPECT_NEAR(row.maxX() - pencil.maxX(), 24, 0.5) << "the pencil keeps to the row's end";
    const auto caption =
        screen->editGoalLabel->convertRectTo(screen->editGoalLabel->bounds(), nullptr);
    EXPECT_LE(caption.maxX(), pencil.minX());
    EXPECT_GT(caption.width(), 375 - 80) << "the caption widens with the row";
    // The expanded graph's own button offers the way back.
    const auto& button = *screen->extendedGraph()->expandButton;
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(showsPicture(button, "HistoryCollapse"));
  }
  {
    // The two rows of pills stand apart by a phone's gap: the chosen "Blood pressure" and "Goal"
    // read as two pills, not one block.
    const auto& upper = *screen->graphTypeSegmentedControl;
    const auto& lower = *screen->goalsAndAverageSegment;
    ASSERT_FALSE(lower.isHidden());
    const auto top = upper.convertRectTo(upper.bounds(), navigation_->view().get());
    const auto bottom = lower.convertRectTo(lower.bounds(), navigation_->view().get());
    EXPECT_GT(bottom.height(), 0);
    EXPECT_GE(bottom.minY() - top.maxY(), 20);
  }
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  EXPECT_FALSE(screen->isGraphFullScreen);
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_EQ(screen->bloodPressureHeaderViewHeightConstraint->constant(), 60);

  // The list side refuses to turn: its layout stays.
  screen->headerDidToggleChartList();
  app().settle();
  EXPECT_EQ(screen->supportedInterfaceOrientations(),
            platform::ui::InterfaceOrientationMask::portrait);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_FALSE(screen->isGraphFullScreen);
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
}

// Back from the full-screen graph, the screen is the one the person left: the period buttons and
// the period strip stand again under the navigation bar, above the header, by either way back
// (the graph's own collapse button or turning the phone upright), with readings or without
// (drawn to build/app/gallery/BPGraph-ExtendedScreenBackFromFullScreen.png).
TEST_F(HistoryBPExtendedControlsTest, BackFromTheFullScreenGraphThePeriodsStandAgain) {
  useRegionType("EXTENDED", true);
  struct Case {
    const char* name;
    bool readings;
    bool turn;  // expand and collapse by turning the phone, else by the two buttons
  };
  for (const Case c :
       {Case{"buttons, no readings", false, false}, Case{"buttons, readings", true, false},
        Case{"turning, readings", true, true}}) {
    SCOPED_TRACE(c.name);
    if (c.readings)
      storeReadings({{kNow - kHour}, {kNow - kDay}});
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    const auto window = navigation_->view();
    auto& bar = *screen->customDateSelectionView;
    // Where the person sees a view: every view up to the window shown, its frame on the screen.
    const auto shownAt = [&](const platform::ui::View& view) -> std::optional<platform::ui::Rect> {
      for (const platform::ui::View* v = &view; v && v != window.get(); v = v->superview().get())
        if (v->isHidden() || v->alpha() == 0)
          return std::nullopt;
      window->layoutIfNeeded();
      return view.convertRectTo(view.bounds(), window.get());
    };
    const auto week = shownAt(*bar.weeklyButton);
    ASSERT_TRUE(week) << "the periods before the graph is expanded";
    const double header = shownAt(*screen->bloodPressureHeaderView)->minY();

    if (c.turn) {
      app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
      app().settle();
    } else {
      ASSERT_TRUE(app().tap(screen->bloodPressureHeaderView->expandButton));
      app().settle();
    }
    ASSERT_TRUE(screen->isGraphFullScreen);
    EXPECT_FALSE(shownAt(*bar.weeklyButton)) << "the full-screen graph has no periods";
    if (c.turn) {
      app().rotate(platform::ui::InterfaceOrientation::portrait);
      app().settle();
    } else {
      ASSERT_TRUE(app().tap(screen->extendedGraph()->expandButton));
      app().settle();
    }
    ASSERT_FALSE(screen->isGraphFullScreen);

    const auto weekAgain = shownAt(*bar.weeklyButton);
    ASSERT_TRUE(weekAgain) << "the periods are gone after the full-screen graph";
    EXPECT_NEAR(weekAgain->minY(), week->minY(), 0.5);
    EXPECT_GT(weekAgain->height(), 0);
    const auto strip = shownAt(*bar.calendarCollectionView);
    ASSERT_TRUE(strip) << "the period strip is gone after the full-screen graph";
    EXPECT_GT(strip->height(), 0);
    EXPECT_NEAR(shownAt(*screen->bloodPressureHeaderView)->minY(), header, 0.5)
        << "the header stands under the periods again";
    if (!c.readings)
      picture(*window, "ExtendedScreenBackFromFullScreen");
    navigation_->popViewController(false);
    app().settle();
  }
}

// On a pad the header's button expands the graph: the graph's own shows only once it is
// expanded, to collapse it again, so the screen never shows two expand buttons.
TEST_F(HistoryBPExtendedControlsTest, APadShowsOneExpandButtonAtATime) {
  storeReadings({{kNow - kHour}, {kNow - kDay}});
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  for (const std::string type : {"EXTENDED", "COMPRESSED"}) {
    SCOPED_TRACE(type);
    useRegionType(type, true);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    auto graphButton = type == "EXTENDED" ? screen->extendedGraph()->expandButton
                                          : screen->compressedGraph()->expandButton;
    auto& headerButton = *screen->bloodPressureHeaderView->expandButton;
    app().settle();
    EXPECT_FALSE(headerButton.isHidden());
    EXPECT_TRUE(graphButton->isHidden());
    ASSERT_TRUE(app().tap(screen->bloodPressureHeaderView->expandButton));
    app().settle();
    EXPECT_TRUE(screen->isGraphFullScreen);
    EXPECT_FALSE(graphButton->isHidden()) << "it collapses the expanded graph";
    EXPECT_TRUE(showsPicture(*graphButton, "HistoryCollapse")) << "and shows so";
    ASSERT_TRUE(app().tap(graphButton));
    app().settle();
    EXPECT_FALSE(screen->isGraphFullScreen);
    EXPECT_TRUE(graphButton->isHidden());
    EXPECT_FALSE(headerButton.isHidden());
    navigation_->popViewController(false);
    app().settle();
  }
}

TEST_F(HistoryBPExtendedControlsTest, ExpandNotificationsAndThePadsTurns) {
  storeReadings({{kNow - kHour}, {kNow - kDay}});
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
  useRegionType("COMPRESSED", false);
  platform::UserDefaults::standard()->setInteger(
      2, HistoryBPExtendedViewController::selectedGraphChoiceKey);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto name = vantaline::notificationname::bloodPressureGraphExpand();
  actions_.clear();
  center.post(name, platform::Value(std::string("yes")));
  app().settle();
  EXPECT_FALSE(screen->isGraphFullScreen) << "not a Bool: ignored";
  EXPECT_TRUE(actions_.empty());
  center.post(name, platform::Value(true));
  app().settle();
  EXPECT_EQ(actions_, std::vector<std::string>{"HISTORY_BP_EXPAND_GRAPH_ACTION"});
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 40)
      << "COMPRESSED week keeps its bar";
  auto& bar = *screen->customDateSelectionView;
  const auto filterRow = [&](bool shown) {
    EXPECT_EQ(bar.dateFilterStackView->isHidden(), !shown);
    EXPECT_EQ(bar.dateFilterStackViewHeightConstraint->constant(), shown ? 40 : 0);
    bar.layoutIfNeeded();
    EXPECT_EQ(bar.dateFilterStackView->frame().height(), shown ? 40 : 0);
    EXPECT_EQ(bar.calendarCollectionView->frame().minY(), shown ? 40 : 0)
        << "the strip moves up under a collapsed filter row";
  };
  filterRow(false);
  EXPECT_EQ(screen->graphTypeSegmentControlBottomConstraint->constant(), 30) << "pad";
  picture(*navigation_->view(), "CompressedScreenExpandedWeek");
  // A pad's turn applies the current state again.
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_TRUE(screen->isGraphFullScreen);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 40);
  center.post(name, platform::Value(false));
  app().settle();
  EXPECT_EQ(actions_.back(), "HISTORY_BP_COLLAPSE_GRAPH_ACTION");
  EXPECT_FALSE(screen->isGraphFullScreen);
  filterRow(true);
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();
  EXPECT_FALSE(screen->isGraphFullScreen);
  EXPECT_EQ(screen->customDatePickerViewHeightConstraint->constant(), 50);
}

// --- header ---

TEST_F(HistoryBPExtendedControlsTest, TheGuidelinePicksTheExplanationOfReadings) {
  for (const auto& [guideline, expected] : std::vector<std::pair<std::string, std::string>>{
           {"JSH", "UnderstandJSHBPReadingsViewController"},
           {"ESH", "UnderstandESHBPReadingsViewController"},
           {"XYZ", "UnderstandAHABPReadingsViewController"}}) {
    SCOPED_TRACE(guideline);
    useRegionType("EXTENDED", false, guideline);
    auto screen = openLoaded();
    ASSERT_TRUE(screen);
    screen->headerDidTapUnderstandReading();
    app().advance(1);
    EXPECT_FALSE(screen->shouldAutorotate());
    auto shown = app().topViewController();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->storyboardIdentifier(), expected);
    navigation_->popToRootViewController(false);
    app().settle();
  }
}

TEST_F(HistoryBPExtendedControlsTest,
       ChartToListTurnsUprightAndTheNocturnalToggleIsCompressedOnly) {
  storeReadings({{kNow - kHour}, {kNow - kDay}});
  useRegionType("EXTENDED", false);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  actions_.clear();
  screen->headerDidToggleChartList();
  app().advance(1);
  EXPECT_EQ(platform::ui::Screen::main().orientation(),
            platform::ui::InterfaceOrientation::portrait);
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(
      HistoryBPExtendedViewController::viewTypeListKey));
  EXPECT_FALSE(screen->bloodPressureHeaderView->calenderButton->isHidden());
  EXPECT_EQ(actions_.front(), "HISTORY_BP_LIST_TAP_ACTION");
  // The nocturnal toggle changes nothing with the plain view model.
  const int before = posts_;
  screen->bloodPressureHeaderView->nocturnalReadingButton->setSelected(true);
  screen->headerDidToggleNocturnalReadings();
  app().advance(1);
  EXPECT_EQ(posts_, before);
  screen->headerDidToggleChartList();
  app().advance(1);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(
      HistoryBPExtendedViewController::viewTypeListKey));
  EXPECT_TRUE(screen->bloodPressureHeaderView->calenderButton->isHidden());
  navigation_->popViewController(false);
  app().settle();

  useRegionType("COMPRESSED", false);
  screen = openLoaded();
  ASSERT_TRUE(screen);
  auto model = screen->compressedModel();
  ASSERT_TRUE(model);
  screen->bloodPressureHeaderView->nocturnalReadingButton->setSelected(true);
  const int again = posts_;
  screen->headerDidToggleNocturnalReadings();
  EXPECT_TRUE(model->showOnlyNocturnalReadings);
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return posts_ > again; }, std::chrono::seconds(30)))
      << "all: the whole range is fetched again";
}

}  // namespace
}  // namespace apptest::historybpextendedcontrolstest

namespace apptest::historybpextendedcontrolstest {
namespace {

// A confirmed deletion on the compressed chart: the chart learns first that the view stays where
// it is (the reading lay inside it), and the goal controls follow the remaining readings at once,
// before the upload of the deletion answers.
TEST_F(HistoryBPExtendedControlsTest, ADeletionKeepsTheChartInPlaceAndRederivesTheControlsAtOnce) {
  storeReadings({{kNow - kHour, 140, 90}, {kNow - 2 * kHour, 120, 80}});
  useRegionType("COMPRESSED", true);
  auto screen = openLoaded();
  ASSERT_TRUE(screen);
  auto model = screen->compressedModel();
  ASSERT_TRUE(model && screen->compressedGraph());
  ASSERT_FALSE(screen->goalsAndAverageSegment->isHidden());
  auto confirmDeletion = [&](const vantaline::BloodPressure& reading) {
    platform::NotificationCenter::defaultCenter().post(
        vantaline::notificationname::deleteReadingAction(), platform::Value(),
        platform::Value(platform::Dictionary{
            {"selectedItem", platform::Value(std::static_pointer_cast<platform::Object>(
                                 std::make_shared<vantaline::BloodPressureItem>(reading)))}}));
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert && alert->delegate);
    alert->delegate->positiveButtonActionInView(*alert);
    platform::ui::MessagePresenter::shared().hideAll();
  };

  ASSERT_EQ(model->bpReadingsList.size(), 2u);
  confirmDeletion(model->bpReadingsList.front());
  EXPECT_TRUE(model->updateXValueAfterDeletion) << "the newest reading lay inside the view";
  EXPECT_FALSE(screen->goalsAndAverageSegment->isHidden()) << "one reading is left";
  settleRunLoop(app());

  ASSERT_EQ(model->bpReadingsList.size(), 1u);
  confirmDeletion(model->bpReadingsList.front());
  EXPECT_TRUE(screen->goalsAndAverageSegment->isHidden()) << "no reading is left";
  EXPECT_TRUE(screen->editGoalBtn->isHidden());
  EXPECT_EQ(screen->heightGoalSegmentConstraint->constant(), 0);
  settleRunLoop(app());
  EXPECT_TRUE(screen->goalsAndAverageSegment->isHidden());
}

}  // namespace
}  // namespace apptest::historybpextendedcontrolstest
