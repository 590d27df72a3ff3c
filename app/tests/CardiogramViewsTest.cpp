// The partner cardiogram views on their own: the waveform chart and its labels, the card's states
// and record button, the data, history and overview cells, the details screen, the history view
// models and the history screen's tabs, against the app's default database and shipped resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "analytics/AnalyticsClient.h"
#include "base/NotificationExtensions.h"
#include "data/DataManager.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/cardiogram/CardiogramDashboardView.h"
#include "ecg/cardiogram/CardiogramDetailsViewController.h"
#include "ecg/cardiogram/CardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewController.h"
#include "ecg/cardiogram/HistoryCardiogramViewModel.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "platform/charts/ChartDataSet.h"
#include "platform/charts/LineChartView.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::Cardiogram;

constexpr int64_t kCardiogramNowMs = 1700000000000;  // the virtual clock's start

// A minute of sinus rhythm at 72 beats a minute, as the partner app delivers it.
const std::vector<std::string>& sinusEnvelope() {
  static const std::vector<std::string> envelope = apptest::partnerCardiogramEnvelope(72);
  return envelope;
}

// A cardiogram measured at `startMs`, ending at `endMs`, with the analysis and envelope given.
Cardiogram cardiogram(const std::string& id,
                      int64_t startMs,
                      std::optional<int64_t> endMs = std::nullopt,
                      const std::string& timeZone = "0",
                      std::optional<Dictionary> analysis = std::nullopt,
                      std::vector<std::string> envelope = sinusEnvelope()) {
  platform::Array samples;
  for (auto& s : envelope)
    samples.push_back(Value(s));
  Dictionary d{{"measurement", Value(Dictionary{{"startTime", Value(startMs)},
                                                {"endTime", Value(endMs.value_or(startMs + 30000))},
                                                {"timeZone", Value(timeZone)},
                                                {"measurementId", Value(id)}})},
               {"graphEnvelope", Value(samples)}};
  if (analysis)
    d.set("afibAnalysis", Value(*analysis));
  return Cardiogram::fromDictionary(d);
}

Dictionary analysis(bool afib,
                    const std::string& hr = "72",
                    const std::string& hrv = "41.5",
                    const std::string& respiration = "14") {
  return Dictionary{{"afib", Value(afib ? "true" : "false")},
                    {"hr", Value(hr)},
                    {"hrv", Value(hrv)},
                    {"respirationRate", Value(respiration)}};
}

// One evening of the user's partner-app cardiograms, which the latest-reading card and the history
// are both drawn with, newest first: sinus at 9:13 PM (the card's latest reading), atrial
// fibrillation at 8:13 PM (an irregular trace, stated at the rate of its beats), sinus at 7:13 PM.
constexpr int kAfibOfTheEvening = 1;
void storeTheEveningsCardiograms() {
  for (int i = 0; i < 3; ++i) {
    const bool afib = i == kAfibOfTheEvening;
    auto recorded = cardiogram(
        "s-" + std::to_string(i), kCardiogramNowMs - (i + 1) * 3600000, std::nullopt, "0",
        afib
            ? analysis(true, std::to_string(apptest::partnerCardiogramRate(72, true)), "96.3", "15")
            : analysis(false),
        afib ? apptest::partnerCardiogramEnvelope(72, true) : sinusEnvelope());
    storeRecord(recorded);
  }
}

class CardiogramViewsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    selectCountry("US");
    optIn();
  }
  void TearDown() override {
    platform::ui::Application::shared().setOpenableSchemes({});
    vantaline::SivaroManager::shared().cardioRecordingIsInProgress = false;
    platform::Bundle::setResourceRoot({});
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    AnalyticsAppTest::TearDown();
  }

  // The main screen `width` points wide.
  static void useWidth(double width) {
    auto profile = *platform::ui::DeviceProfile::named("phone");
    profile.size.width = width;
    platform::ui::Screen::main().apply(profile);
  }
  // The shipped resources with the region's display settings changed.
  static void useDisplaySettings(const std::function<void(Dictionary&)>& change) {
    auto folder = shippedResourcesWithRegion("cardiogram-region", [&](Dictionary& region) {
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      change(display);
      region.set("DISPLAY_CONFIGURATION", Value(display));
    });
    platform::Bundle::setResourceRoot(folder);
    selectCountry("US");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  static void store(Cardiogram c) { storeRecord(c); }
  static std::vector<std::string> actions(const std::string& name) {
    std::vector<std::string> screens;
    for (const auto& event : events())
      if (event.name == name)
        screens.push_back(event.properties["Screen Name"].stringOr(""));
    return screens;
  }
  // On the drawn line `second`'s text starts a few points after `first`'s text ends.
  static void expectEachTextRightAfterTheOther(const platform::ui::Label& first,
                                               const platform::ui::Label& second) {
    const double firstEnd =
        first.frame().minX() +
        first.sizeThatFits(platform::ui::Size(1e6, first.frame().height())).width;
    const double gap = second.frame().minX() - firstEnd;
    EXPECT_GE(gap, 2) << first.text() << " | " << second.text();
    EXPECT_LE(gap, 8) << first.text() << " | " << second.text();
  }
  // The chart draws a beating heart: in its eight visible seconds at 72 a minute, nine or ten
  // R waves stand well above the rest of the trace.
  // The beats drawn in the chart's visible seconds read as the rate its card states: nine or ten
  // of them in eight seconds at 72, each interval within a few percent of the rate.
  static void expectHeartbeats(vantaline::CardiogramCustomGraphView& chart, double statedRate) {
    ASSERT_TRUE(chart.chartView && chart.chartView->lineData());
    const auto entries = chart.chartEntries();
    ASSERT_FALSE(entries.empty());
    std::vector<double> visible;
    for (const auto& entry : entries)
      if (entry->x <= chart.visibleSeconds())
        visible.push_back(entry->y);
    const auto beats = sim::ecg::stripBeatSeconds(visible, double(entries.size()) / 60);
    EXPECT_NEAR(double(beats.size()), statedRate * chart.visibleSeconds() / 60, 1.0);
    const auto rates = sim::ecg::stripBeatRates(beats);
    ASSERT_GE(rates.size(), 5u);
    const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
    EXPECT_GE(*slowest, 0.96 * statedRate);
    EXPECT_LE(*fastest, 1.04 * statedRate);
  }
  // build/app/gallery/Cardiogram-<name>.png
  static void drawGallery(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    auto written = platform::ui::snapshot(folder / ("Cardiogram-" + name + ".png"));
    EXPECT_TRUE(written) << written.error().description();
  }
};

// --- The traces the screens are shown with

// Every ECG trace the screens are shown with states the rate its own beats give, counted in its
// samples: the partner app's heart rate over its minute and the recorder's over its ten seconds,
// sinus and atrial fibrillation alike (the irregular beats of which average only about the rate
// they were drawn at), at rates and seeds the screen crawl stores.
TEST(EcgTraceRates, EveryStatedRateIsTheRateOfTheBeatsInTheTrace) {
  struct Case {
    double drawnAt;
    bool afib;
    uint64_t seed;
  };
  const auto measured = [](const std::vector<double>& millivolts, double hz) {
    const auto beats = sim::ecg::stripBeatSeconds(millivolts, hz);
    EXPECT_GE(beats.size(), 8u);
    return beats.size() < 2 ? 0.0
                            : 60.0 * double(beats.size() - 1) / (beats.back() - beats.front());
  };
  for (const Case& c : {Case{65, true, 1}, Case{74, false, 46}, Case{65, true, 91},
                        Case{72, false, 7}, Case{72, true, 7}}) {
    SCOPED_TRACE("partner " + std::to_string(c.seed));
    std::vector<double> millivolts;
    for (const auto& text : apptest::partnerCardiogramEnvelope(c.drawnAt, c.afib, c.seed))
      millivolts.push_back(std::stod(text));
    EXPECT_NEAR(measured(millivolts, 100),
                apptest::partnerCardiogramRate(c.drawnAt, c.afib, c.seed), 0.75);
  }
  for (const Case& c : {Case{63, true, 1}, Case{93, false, 31}, Case{72, false, 1}}) {
    SCOPED_TRACE("recorder " + std::to_string(c.seed));
    EXPECT_NEAR(measured(apptest::syntheticRecording(c.drawnAt, c.afib, c.seed).millivolts, 300),
                apptest::syntheticRecordingRate(c.drawnAt, c.afib, c.seed), 0.75);
  }
}

// --- The chart

TEST_F(CardiogramViewsTest, TheChartSpreadsTheEnvelopeOverSixtySecondsAndReadsOnlyNumbers) {
  vantaline::CardiogramCustomGraphView chart;
  chart.cardiogramDataArray = {"7"};
  auto one = chart.chartEntries();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]->x, 0);
  EXPECT_EQ(chart.visibleSeconds(), 8);

  chart.cardiogramDataArray = {"1e2", "-0.5", " 1", "nan", "", "abc", "2.5x", "+3"};
  auto entries = chart.chartEntries();
  ASSERT_EQ(entries.size(), 8u);
  const std::vector<double> ys{100, -0.5, 0, 0, 0, 0, 0, 3};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_DOUBLE_EQ(entries[i]->y, ys[i]) << chart.cardiogramDataArray[i];
    EXPECT_DOUBLE_EQ(entries[i]->x, i * 7.5);
  }
}

TEST_F(CardiogramViewsTest, VisibleSecondsFollowTheScreenWidth) {
  struct Case {
    double width;
    size_t samples;
    double seconds;
  };
  for (const Case& c : {Case{390, 100, 8}, Case{430, 100, 9}, Case{430, 9, 8}, Case{430, 10, 9},
                        Case{375, 100, 8}}) {
    useWidth(c.width);
    vantaline::CardiogramCustomGraphView chart;
    chart.cardiogramDataArray.assign(c.samples, "0");
    EXPECT_EQ(chart.visibleSeconds(), c.seconds) << c.width << " " << c.samples;
  }
}

TEST_F(CardiogramViewsTest, AConfiguredChartHasThePaperGridAndCannotBeDraggedInCells) {
  auto chart = vantaline::CardiogramCustomGraphView::create(platform::ui::Rect(0, 0, 350, 170));
  ASSERT_TRUE(chart->chartView);
  chart->cardiogramDataArray.assign(600, "0.3");
  chart->configureInteraction();
  chart->configureChart();
  auto& line = *chart->chartView;
  EXPECT_FALSE(line.dragEnabled);
  EXPECT_FALSE(line.scaleXEnabled);
  EXPECT_FALSE(line.scaleYEnabled);
  EXPECT_FALSE(line.pinchZoomEnabled);
  EXPECT_FALSE(line.doubleTapToZoomEnabled);
  EXPECT_EQ(line.maxHighlightDistance, 0);
  EXPECT_FALSE(line.rightAxis()->enabled);
  EXPECT_DOUBLE_EQ(line.xAxis()->axisMaximum(), 60.01);

  const auto& limits = line.xAxis()->limitLines();
  ASSERT_EQ(limits.size(), 181u);
  for (const auto& limit : limits)
    EXPECT_NE(limit->limit, std::floor(limit->limit)) << limit->limit;
  EXPECT_DOUBLE_EQ(limits.front()->limit, 0.25);
  EXPECT_DOUBLE_EQ(limits.back()->limit, 60.25);
  EXPECT_EQ(limits.front()->lineDashLengths, (std::vector<double>{3, 3}));

  auto formatter = line.xAxis()->valueFormatter();
  ASSERT_TRUE(formatter);
  for (auto [value, text] : std::vector<std::pair<double, std::string>>{
           {0, "0s"}, {12.75, "12s"}, {59.9, "59s"}, {1, "1s"}})
    EXPECT_EQ(formatter->stringForValue(value, *line.xAxis()), text);
  EXPECT_EQ(line.leftAxis()->valueFormatter()->stringForValue(3, *line.leftAxis()), "");

  auto set = line.lineData()->dataSets().front();
  auto lineSet = std::dynamic_pointer_cast<platform::charts::LineDataSet>(set);
  ASSERT_TRUE(lineSet);
  EXPECT_EQ(lineSet->mode, platform::charts::LineMode::cubicBezier);
  EXPECT_EQ(lineSet->colors.front(), vantaline::colorFromHexString("#A34D85", 1));

  // On the details screen it can be dragged.
  auto scrolling = vantaline::CardiogramCustomGraphView::create(platform::ui::Rect(0, 0, 370, 250));
  scrolling->cardiogramDataArray.assign(600, "0.3");
  scrolling->enableScrollingOfGraph = true;
  scrolling->configureInteraction();
  EXPECT_TRUE(scrolling->chartView->dragEnabled);
}

// --- The card

TEST_F(CardiogramViewsTest, TheCardShowsTheLatestReadingProcessingOrNothing) {
  auto base = std::make_shared<vantaline::CardiogramDashboardBaseView>();
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app().show(screen);
  base->setFrame(screen->view()->bounds());
  base->awakeFromNib();
  auto card = base->dashboardView();
  ASSERT_TRUE(card);
  screen->view()->addSubview(base);

  struct Case {
    const char* name;
    bool stored;
    bool inProgress;
    const char* cellClass;
    std::string text;
    double height, bottom;
  };
  const std::vector<Case> cases{
      {"no reading", false, false, "CardiogramNoReadingCell",
       vantaline::localized("cardiogram_no_reading_text"), 44, 30},
      {"processing", false, true, "CardiogramNoReadingCell",
       vantaline::localized("sivaro_your_reading_is_being_processed_message"), 0, 0},
      {"latest", true, true, "CardiogramDataCell", "", 44, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored)
      storeTheEveningsCardiograms();
    vantaline::SivaroManager::shared().cardioRecordingIsInProgress = c.inProgress;
    card->refresh();
    app().settle();
    EXPECT_EQ(card->floatingButtonHeightConstraint->constant(), c.height);
    EXPECT_EQ(card->floatingButtonBottomConstraint->constant(), c.bottom);
    EXPECT_EQ(card->bottomView->isHidden(), c.height == 0);
    EXPECT_EQ(card->bottomButtonLabelsHeightConstraints[0]->isActive(), c.height == 0);
    EXPECT_EQ(card->bottomButtonLabelsBottomConstraints[1]->isActive(), c.height != 0);
    EXPECT_EQ(card->recordBtnTitleLabel->text(),
              vantaline::localized("sivaro_take_a_new_cardiogram_recording"));
    auto cell = card->cardiogramTableView->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    if (c.stored) {
      auto data = std::dynamic_pointer_cast<vantaline::CardiogramDataCell>(cell);
      ASSERT_TRUE(data);
      EXPECT_EQ(data->heartRateValueLabel->text(), "72");
      EXPECT_EQ(data->statusLabel->text(), vantaline::localized("cardiogram_no_afib_detected"));
      EXPECT_EQ(data->dateLabel->text(),
                vantaline::localized("def_last_reading") + ": Nov 14, 2023, 9:13 PM");
      expectEachTextRightAfterTheOther(*data->statusTitleLabel, *data->statusLabel);
      expectEachTextRightAfterTheOther(*data->heartRateValueLabel, *data->heartRateUnitLabel);
      expectEachTextRightAfterTheOther(*data->hrvValueLabel, *data->hrvUnitLabel);
      expectEachTextRightAfterTheOther(*data->respirationValueLabel, *data->respirationUnitLabel);
      expectHeartbeats(*data->chart, std::stod(data->heartRateValueLabel->text()));
      drawGallery("card");
    } else {
      auto none = std::dynamic_pointer_cast<vantaline::CardiogramNoReadingCell>(cell);
      ASSERT_TRUE(none);
      EXPECT_EQ(none->noReadingStatusLabel->text(), c.text);
    }
  }
}

TEST_F(CardiogramViewsTest, TheRecordButtonNeedsThePartnerAppAndTheRegion) {
  auto base = std::make_shared<vantaline::CardiogramDashboardBaseView>();
  base->setFrame(platform::ui::Rect(0, 0, 390, 600));
  base->awakeFromNib();
  auto card = base->dashboardView();
  ASSERT_TRUE(card);
  int posted = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::takeCardiogramReading(),
      [&](const platform::Notification&) { ++posted; });
  const std::string action = "SIVARO_TAKE_CARDIOGRAM_RECORDING_ACTION";

  // The partner app is not installed: nothing.
  card->recordBtnAction();
  EXPECT_EQ(posted, 0);
  EXPECT_TRUE(actions(action).empty());
  // Installed and online, from the dashboard: the event and the post.
  platform::ui::Application::shared().setOpenableSchemes({"sivaro"});
  card->recordBtnAction();
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(actions(action), std::vector<std::string>{"DASHBOARD_SIVARO_SCREEN"});
  // Offline, from the menu screen: no event, still posted.
  card->cardiogramDashboardViewModel.isFromSivaroMenuOption = true;
  setOnline(false);
  card->recordBtnAction();
  EXPECT_EQ(posted, 2);
  EXPECT_EQ(actions(action).size(), 1u);
  setOnline(true);
  // A region without cardiograms: the event only.
  useDisplaySettings(
      [](Dictionary& display) { display.set("CARDIOGRAM_AVAILABLE", Value(false)); });
  card->recordBtnAction();
  EXPECT_EQ(posted, 2);
  EXPECT_EQ(actions(action),
            (std::vector<std::string>{"DASHBOARD_SIVARO_SCREEN", "MENU_SIVARO_SCREEN"}));
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CardiogramViewsTest, TheCardIsLoadedAndRefreshedOnlyWhereTheRegionShowsIt) {
  EXPECT_TRUE(vantaline::isCardiogramDashboardEnabled());  // "STANDARD" is no switch
  auto screen = platform::ui::Storyboard::named("Cardiogram")
                    ->instantiate<vantaline::CardiogramViewController>("CardiogramViewController");
  ASSERT_TRUE(screen);
  app().show(screen);
  auto card = screen->dashboardCardiogramView->dashboardView();
  ASSERT_TRUE(card);
  EXPECT_TRUE(card->cardiogramDashboardViewModel.isFromSivaroMenuOption);
  vantaline::SivaroManager::shared().cardioRecordingIsInProgress = true;
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::reloadCardiogramView());
  EXPECT_TRUE(card->bottomView->isHidden());

  useDisplaySettings([](Dictionary& display) {
    Dictionary features = *display.get("DASHBOARD_FEATURE").asDictionary();
    features.set("CARDIOGRAM", Value(false));
    display.set("DASHBOARD_FEATURE", Value(features));
  });
  EXPECT_FALSE(vantaline::isCardiogramDashboardEnabled());
  vantaline::SivaroManager::shared().cardioRecordingIsInProgress = false;
  platform::NotificationCenter::defaultCenter().post(
      vantaline::notificationname::reloadCardiogramView());
  EXPECT_TRUE(card->bottomView->isHidden());  // not refreshed
  auto hidden = std::make_shared<vantaline::CardiogramDashboardBaseView>();
  hidden->awakeFromNib();
  EXPECT_FALSE(hidden->cardiogramView);
}

// --- The cells

TEST_F(CardiogramViewsTest, TheDataCellShowsTheValuesAsDeliveredAndTheReadingTimeTruncated) {
  // Ends at 22:13:59.600 UTC: shown at 22:13, never rounded up to 22:14.
  store(cardiogram("cell-1", kCardiogramNowMs - 30000, kCardiogramNowMs + 39600, "0",
                   analysis(true, "101", "12.30", "16.5")));
  auto cell = vantaline::CardiogramDataCell::create();
  ASSERT_TRUE(cell->chart);
  EXPECT_EQ(cell->chart->frame(), platform::ui::Rect(0, 50, 335, 170));
  EXPECT_EQ(cell->chart->cardiogramDataArray.size(), sinusEnvelope().size());
  EXPECT_EQ(cell->statusTitleLabel->text(), vantaline::localized("def_status") + ":");
  EXPECT_EQ(cell->respirationUnitLabel->text(), "/" + vantaline::localized("def_mins"));

  struct Case {
    const char* name;
    std::optional<Dictionary> analysis;
    std::string timeZone;
    std::string hr, hrv, respiration, verdictKey, date;
  };
  const std::vector<Case> cases{
      {"afib", analysis(true, "101", "12.30", "16.5"), "0", "101", "12.30", "16.5",
       "cardiogram_afib_detected", "Nov 14, 2023, 10:13 PM"},
      {"five hours behind", analysis(false), "-18000", "72", "41.5", "14",
       "cardiogram_no_afib_detected", "Nov 14, 2023, 5:13 PM"},
      {"no analysis, zone not a number", std::nullopt, "UTC", "--", "--", "--",
       "cardiogram_no_afib_detected", "Nov 14, 2023, 10:13 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cell->configure(cardiogram("cell-x", kCardiogramNowMs - 30000, kCardiogramNowMs + 39600,
                               c.timeZone, c.analysis));
    EXPECT_EQ(cell->heartRateValueLabel->text(), c.hr);
    EXPECT_EQ(cell->hrvValueLabel->text(), c.hrv);
    EXPECT_EQ(cell->respirationValueLabel->text(), c.respiration);
    EXPECT_EQ(cell->statusLabel->text(), vantaline::localized(c.verdictKey));
    EXPECT_EQ(cell->dateLabel->text(), vantaline::localized("def_last_reading") + ": " + c.date);
  }
  // None changes nothing; a reused cell keeps the chart it was made with.
  const auto chart = cell->chart;
  cell->configure(std::nullopt);
  EXPECT_EQ(cell->heartRateValueLabel->text(), "--");
  EXPECT_EQ(cell->chart, chart);
}

TEST_F(CardiogramViewsTest, ATapOnTheDataCellPushesDetailsWithTheCellsCardiogram) {
  store(cardiogram("tap-1", kCardiogramNowMs - 3600000, std::nullopt, "0", analysis(false)));
  auto cell = vantaline::CardiogramDataCell::create();
  cell->goToCardiogramDetailAction();  // outside any screen: the event only
  EXPECT_EQ(actions("DASHBOARD_CARDIOGRAM_GRAPH_TAP_ACTION"),
            std::vector<std::string>{"SIVARO_DASHBOARD_SCREEN"});

  auto root = std::make_shared<vantaline::BaseViewController>();
  auto navigation = platform::ui::NavigationController::create(root);
  app().show(navigation);
  root->view()->addSubview(cell);
  cell->goToCardiogramDetailAction();
  app().settle();
  auto details = std::dynamic_pointer_cast<vantaline::CardiogramDetailsViewController>(
      app().topViewController());
  ASSERT_TRUE(details);
  ASSERT_TRUE(details->cardiogramDetailsViewModel->cardiogram);
  EXPECT_EQ(details->cardiogramDetailsViewModel->cardiogram->measurementId(), "tap-1");
  EXPECT_FALSE(details->cardiogramDateLabel->text().empty());
  ASSERT_TRUE(details->chart);
  EXPECT_EQ(details->chart->frame().size.width, 355);
  EXPECT_TRUE(details->chart->chartView->dragEnabled);
  EXPECT_EQ(details->title(), vantaline::localized("def_sivaro"));
  // The date and the text under the chart start on one line down the screen (a text view
  // writes 5 points in from its sides).
  EXPECT_DOUBLE_EQ(details->cardiogramDateLabel->frame().minX(),
                   details->cardiogramDescriptionTextView->frame().minX() + 5);
  EXPECT_EQ(platform::ui::Screen::main().bounds().size.width, 375) << "the phone's width";
  drawGallery("details");
}

// The verdict reads in red when atrial fibrillation was detected and in green when not, each
// at 4.5:1 or more against the slate panel it stands on in the history card.
TEST_F(CardiogramViewsTest, TheHistoryAndOverviewCellsShowTheVerdictInItsColour) {
  const auto red = vantaline::colorFromHexString(vantaline::kAfibDetectedColour, 1);
  const auto green = vantaline::colorFromHexString(vantaline::kNoAfibDetectedColour, 1);
  EXPECT_GT(red.red, 2 * std::max(red.green, red.blue)) << "red";
  EXPECT_GT(green.green, 1.4 * std::max(green.red, green.blue)) << "green";
  const auto readable = [](vantaline::HistoryCardiogramTableViewCell& cell) {
    const auto panel = cell.afibAnalysisView->backgroundColor();
    EXPECT_TRUE(panel);
    return platform::ui::contrastRatio(cell.resultLabel->textColor(),
                                       panel.value_or(platform::graphics::Color::whiteColor()));
  };
  auto history = vantaline::HistoryCardiogramTableViewCell::create();
  history->configure(cardiogram("h-1", kCardiogramNowMs - 60000, std::nullopt, "0",
                                analysis(true, "88", "30", "15")));
  EXPECT_EQ(history->resultLabel->text(), " " + vantaline::localized("cardiogram_afib_detected"));
  EXPECT_EQ(history->resultLabel->textColor(), red);
  EXPECT_GE(readable(*history), 4.5);
  EXPECT_EQ(history->HRLabel->text(),
            "88 " + platform::lowercased(vantaline::localized("def_bpm_title")));
  EXPECT_EQ(history->HRVLabel->text(), "30 " + vantaline::localized("def_ms"));
  EXPECT_EQ(history->respirationLabel->text(),
            "15/" + platform::lowercased(vantaline::localized("def_min")));
  // Reused: one chart, 335 points wide on a 375-point screen.
  history->configure(cardiogram("h-2", kCardiogramNowMs - 60000, std::nullopt, "0", std::nullopt));
  EXPECT_EQ(history->resultLabel->textColor(), green);
  EXPECT_GE(readable(*history), 4.5);
  // Without an analysis each value reads "--" before its unit, never the unit alone.
  EXPECT_EQ(history->HRLabel->text(),
            "-- " + platform::lowercased(vantaline::localized("def_bpm_title")));
  EXPECT_EQ(history->HRVLabel->text(), "-- " + vantaline::localized("def_ms"));
  EXPECT_EQ(history->respirationLabel->text(),
            "--/" + platform::lowercased(vantaline::localized("def_min")));
  size_t charts = 0;
  for (const auto& view : history->cardiogramView->subviews())
    if (auto chart = std::dynamic_pointer_cast<vantaline::CardiogramCustomGraphView>(view)) {
      ++charts;
      EXPECT_EQ(chart->frame().size.width, 335);
    }
  EXPECT_EQ(charts, 1u);
  history->showNoData();
  EXPECT_TRUE(history->graphView->isHidden());
  EXPECT_EQ(history->noDataTextLabel->text(), vantaline::localized("chart_no_data_text"));
  history->configure(std::nullopt);  // leaves the no-data card
  EXPECT_TRUE(history->graphView->isHidden());

  auto empty = vantaline::OverviewCardiogramCollectionCell::create();
  EXPECT_EQ(empty->statusLabel->textColor(), green);
  EXPECT_EQ(empty->hrvValueLabel->text(), "--") << "no cardiogram today";
  EXPECT_EQ(empty->heartRateValueLabel->text(), "--");
  store(cardiogram("o-1", kCardiogramNowMs - 60000, std::nullopt, "0",
                   analysis(true, "90", "20", "12")));
  auto overview = vantaline::OverviewCardiogramCollectionCell::create();
  EXPECT_EQ(overview->statusLabel->text(), vantaline::localized("cardiogram_afib_detected"));
  EXPECT_EQ(overview->statusLabel->textColor(), red);
  EXPECT_EQ(overview->heartRateValueLabel->text(), "90");
  ASSERT_EQ(overview->graphView->subviews().size(), 1u);
  EXPECT_EQ(overview->graphView->subviews().front()->frame(), platform::ui::Rect(0, 0, 325, 151));
}

// The history card's three value titles are one size, the 13 points of the others, in every
// language: a title too long for its column wraps there, whole, and the values stand in one row
// under the lowest title line. Arabic reads from the right.
TEST_F(CardiogramViewsTest, TheHistoryCardsValueTitlesKeepOneSizeAndStandOverTheirValues) {
  // A variability of three digits, as an irregular rhythm has, widens its column's value.
  for (const auto& [language, hrv] :
       {std::pair{"en-US", "39"}, std::pair{"ar", "39"}, std::pair{"ar", "112"}}) {
    SCOPED_TRACE(std::string(language) + ", HRV " + hrv);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    vantaline::RegionSettingsManager::shared().applyLayoutDirection();
    auto history = vantaline::HistoryCardiogramTableViewCell::create();
    history->configure(cardiogram("v-1", kCardiogramNowMs - 60000, std::nullopt, "0",
                                  analysis(false, "65", hrv, "14")));
    history->layoutIfNeeded();
    const auto& data = *history->dataView;
    const auto in = [&](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), &data);
    };
    const std::pair<platform::ui::Label*, platform::ui::Label*> columns[] = {
        {history->HRTitleLabel.get(), history->HRLabel.get()},
        {history->HRVTitleLabel.get(), history->HRVLabel.get()},
        {history->respirationTitleLabel.get(), history->respirationLabel.get()}};
    double lowestTitle = 0;
    for (const auto& [title, value] : columns)
      lowestTitle = std::max(lowestTitle, in(*title).maxY());
    const double valuesTop = columns[0].second->frame().minY();
    for (const auto& [title, value] : columns) {
      SCOPED_TRACE(title->text());
      EXPECT_EQ(title->font().pointSize(), 13);
      EXPECT_EQ(title->fontScaleForWidth(title->bounds().width()), 1) << "drawn at its size";
      EXPECT_FALSE(title->textIsCut());
      // A title wraps between its words, never inside one ("Respiration" in Arabic is one).
      std::istringstream words(title->text());
      for (std::string word; words >> word;) {
        platform::ui::Label probe;
        probe.setFont(title->font());
        probe.setText(word);
        EXPECT_LE(probe.sizeThatFits({1e6, 100}).width, title->bounds().width()) << word;
      }
      EXPECT_DOUBLE_EQ(value->frame().minY(), valuesTop) << value->text();
      EXPECT_GT(in(*value).minY(), lowestTitle) << value->text();
    }
    // Each value starts where its title starts (at the right in Arabic), and the titles and the
    // values of neighbouring columns stand well apart, however long a unit is ("65 beats/minute"
    // in Arabic).
    const bool fromRight = std::string(language) == "ar";
    const auto start = [&](const platform::ui::Label& label) {
      return fromRight ? in(label).maxX() : in(label).minX();
    };
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(columns[i].second->text());
      EXPECT_NEAR(start(*columns[i].second), start(*columns[i].first), 1);
      if (i + 1 < 3)
        for (const bool titles : {true, false}) {
          const auto here = in(titles ? *columns[i].first : *columns[i].second);
          const auto next = in(titles ? *columns[i + 1].first : *columns[i + 1].second);
          EXPECT_GE(fromRight ? here.minX() - next.maxX() : next.minX() - here.maxX(), 16)
              << (titles ? "titles" : "values");
        }
    }
  }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// The history card's grey analysis block fills the bottom of the card: its corners follow the
// card's rounded ones, so below and beside a bottom corner the list's white shows, as above and
// beside a top one, and the block is grey just inside the corner.
TEST_F(CardiogramViewsTest, TheHistoryCardsAnalysisBlockEndsInTheCardsRoundedCorners) {
  const auto grey = vantaline::colorFromHexString("#B2BECB", 1);
  for (const char* device : {"tablet", "phone"}) {
    SCOPED_TRACE(device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    auto history = vantaline::HistoryCardiogramTableViewCell::create();
    history->configure(
        cardiogram("r-1", kCardiogramNowMs - 60000, std::nullopt, "0", analysis(false)));
    history->layoutIfNeeded();
    const double scale = 2;
    const auto image = platform::ui::snapshotImage(*history, scale);
    ASSERT_TRUE(image);
    const auto card =
        history->borderView->convertRectTo(history->borderView->bounds(), history.get());
    const auto isGrey = [&](double x, double y) {
      const auto p = image->pixel(int(x * scale), int(y * scale));
      return p && std::abs(p->red - grey.red * 255) < 10 &&
             std::abs(p->green - grey.green * 255) < 10 && std::abs(p->blue - grey.blue * 255) < 10;
    };
    const double last = 1 / scale;  // the outermost pixel row or column of the card
    for (const auto& [x, y] : {std::pair{card.minX(), card.minY()},
                               {card.maxX() - last, card.minY()},
                               {card.minX(), card.maxY() - last},
                               {card.maxX() - last, card.maxY() - last}})
      EXPECT_FALSE(isGrey(x, y)) << "a square corner at " << x << "," << y;
    EXPECT_TRUE(isGrey(card.minX() + 6, card.maxY() - 6)) << "the analysis block is drawn";
  }
}

// The cards run their chart from border to border: on a tablet (fifteen seconds shown) and on a
// phone, in English and in Arabic, every time label of the history, latest-reading and overview
// cards, the last two-digit one included, ends clear of the card's right border. The tablet's
// history card is drawn to build/app/gallery/Cardiogram-history-card-tablet.png.
TEST_F(CardiogramViewsTest, EveryTimeLabelOfACardEndsClearOfItsBorder) {
  store(cardiogram("t-1", kCardiogramNowMs - 60000, std::nullopt, "0", analysis(false)));
  const auto chartsIn = [](platform::ui::View& card) {
    std::vector<std::shared_ptr<vantaline::CardiogramCustomGraphView>> charts;
    card.collect([&](const std::shared_ptr<platform::ui::View>& v) {
      if (auto chart = std::dynamic_pointer_cast<vantaline::CardiogramCustomGraphView>(v))
        charts.push_back(chart);
    });
    return charts;
  };
  for (const char* language : {"en-US", "ar"})
    for (const char* device : {"tablet", "phone"}) {
      SCOPED_TRACE(std::string(language) + " " + device);
      vantaline::RegionSettingsManager::shared().setAppLanguage(language);
      platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
      auto history = vantaline::HistoryCardiogramTableViewCell::create();
      history->configure(
          cardiogram("t-1", kCardiogramNowMs - 60000, std::nullopt, "0", analysis(false)));
      const std::vector<std::shared_ptr<platform::ui::View>> cards{
          history, vantaline::CardiogramDataCell::create(),
          vantaline::OverviewCardiogramCollectionCell::create()};
      for (const auto& card : cards) {
        card->layoutIfNeeded();
        const auto charts = chartsIn(*card);
        ASSERT_EQ(charts.size(), 1u) << card->className();
        auto& line = *charts.front()->chartView;
        line.layoutIfNeeded();
        const auto labels = line.xAxisLabelFrames();
        ASSERT_FALSE(labels.empty()) << card->className();
        const auto& axis = *line.xAxis();
        EXPECT_EQ(labels.back().text,
                  axis.valueFormatter()->stringForValue(charts.front()->visibleSeconds(), axis))
            << card->className() << ": the last second is labelled";
        for (const auto& label : labels) {
          EXPECT_GE(label.frame.minX(), 0) << card->className() << " " << label.text;
          // Clear of a one-point border by at least one more point.
          EXPECT_LE(label.frame.maxX(), line.bounds().width() - 2)
              << card->className() << " " << label.text;
        }
      }
      if (std::string(language) == "en-US" && std::string(device) == "tablet") {
        writeGalleryPicture(*history, "Cardiogram-history-card-tablet.png");
      }
    }
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// --- The history

TEST_F(CardiogramViewsTest, TheHistoryListsNewestFirstAndPagesByTen) {
  vantaline::HistoryCardiogramViewModel model;
  for (auto [id, local] :
       std::vector<std::pair<const char*, int64_t>>{{"ten", 10}, {"thirty", 30}, {"twenty", 20}})
    store(cardiogram(id, local));
  model.loadAllReadings();
  std::vector<std::string> order;
  for (const auto& row : model.cardiogramReadingsList)
    order.push_back(row->cardiogram->measurementId());
  EXPECT_EQ(order, (std::vector<std::string>{"thirty", "twenty", "ten"}));
  EXPECT_EQ(model.cardiogramReadingsList.front()->measurementLocalDate, 30);

  for (int i = 0; i < 20; ++i)
    store(cardiogram("more-" + std::to_string(i), kCardiogramNowMs - 86400000 - i * 60000));
  model.loadAllReadings();
  model.resetPaging();
  EXPECT_EQ(model.cardiogramReadingsList.size(), 10u);
  model.loadNextPage();
  EXPECT_EQ(model.cardiogramReadingsList.size(), 20u);
  model.loadNextPage();
  EXPECT_EQ(model.cardiogramReadingsList.size(), 23u);
  EXPECT_EQ(model.cardiogramDataList.size(), 23u);
}

TEST_F(CardiogramViewsTest, ARangeListsItsDaysButNeverTheFutureAndAnEndBeforeTheStartIsEmpty) {
  store(cardiogram("today", kCardiogramNowMs - 3600000));
  store(cardiogram("tomorrow", kCardiogramNowMs + 2 * 86400000));
  vantaline::HistoryCardiogramViewModel model;
  model.selectedStartDate = platform::Date((kCardiogramNowMs - 86400000) / 1000.0);
  model.selectedEndDate = platform::Date((kCardiogramNowMs + 3 * 86400000) / 1000.0);
  model.loadReadingsInSelectedRange();
  ASSERT_EQ(model.cardiogramReadingsList.size(), 1u);
  EXPECT_EQ(model.cardiogramReadingsList.front()->cardiogram->measurementId(), "today");
  model.loadAllReadings();
  EXPECT_EQ(model.cardiogramReadingsList.size(), 2u);
  std::swap(model.selectedStartDate, model.selectedEndDate);
  model.loadReadingsInSelectedRange();
  EXPECT_TRUE(model.cardiogramReadingsList.empty());
  model.selectedStartDate.reset();
  model.loadReadingsInSelectedRange();
  EXPECT_TRUE(model.cardiogramReadingsList.empty());

  // A cell view model: whole seconds of the end, the stored zone; without measurement no date.
  vantaline::HistoryCardiogramCellViewModel cell(
      cardiogram("z", kCardiogramNowMs, 1700000000999, "-18000", analysis(true)));
  EXPECT_EQ(cell.date.timeIntervalSince1970, 1700000000);
  EXPECT_EQ(cell.dateText, "Nov 14, 2023, 5:13 PM");
  EXPECT_TRUE(cell.result);
  vantaline::HistoryCardiogramCellViewModel bare(Cardiogram::fromDictionary(Dictionary{}));
  EXPECT_EQ(bare.dateText, "");
  EXPECT_FALSE(bare.result);
  EXPECT_EQ(vantaline::cardiogramTimeZoneOffset(" +3600abc"), 3600);
  EXPECT_EQ(vantaline::cardiogramTimeZoneOffset("x"), 0);
}

TEST_F(CardiogramViewsTest, AnUnopenableDatabaseGivesEmptyListsAndNoLatestReading) {
  store(cardiogram("kept", kCardiogramNowMs - 3600000));
  auto configuration = platform::db::Configuration::defaultConfiguration();
  auto wrong = configuration;
  wrong.encryptionKey = platform::Data::fromString(std::string(64, 'b'));
  platform::db::Configuration::setDefaultConfiguration(wrong);
  vantaline::HistoryCardiogramViewModel model;
  model.loadAllReadings();
  EXPECT_TRUE(model.cardiogramReadingsList.empty());
  EXPECT_FALSE(vantaline::latestStoredCardiogram());
  vantaline::CardiogramDashboardViewModel card;
  EXPECT_FALSE(card.latestReading);
  EXPECT_FALSE(card.todaysCardiogram);
  platform::db::Configuration::setDefaultConfiguration(configuration);
}

TEST_F(CardiogramViewsTest, TheHistoryScreenRestoresItsTabAndAsksForAMissingCustomRange) {
  useWidth(375);  // the window's width, for the picture
  storeTheEveningsCardiograms();
  auto defaults = platform::UserDefaults::standard();
  auto open = [&]() {
    auto screen = platform::ui::Storyboard::named("Cardiogram")
                      ->instantiate<vantaline::HistoryCardiogramViewController>(
                          "HistoryCardiogramViewController");
    auto navigation = platform::ui::NavigationController::create(screen);
    app().show(navigation);
    app().settle();
    return screen;
  };

  // First visit: no tab chosen, all three listed.
  auto first = open();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->numberOfRowsInSection(*first->cardiogramTableView, 0), 3);
  EXPECT_EQ(first->title(), vantaline::localized("sivaro_history_title"));
  drawGallery("history");
  // The chart fills its card from border to border.
  {
    auto& table = *first->cardiogramTableView;
    const auto card = [&](int row) {
      return std::dynamic_pointer_cast<vantaline::HistoryCardiogramTableViewCell>(
          table.cellForRow({0, row}));
    };
    // The newest card is the latest-reading card's recording, with its verdict.
    ASSERT_TRUE(card(0));
    EXPECT_EQ(card(0)->dateAndTimeLabel->text(), "Nov 14, 2023, 9:13 PM");
    EXPECT_EQ(card(0)->resultLabel->text(),
              " " + vantaline::localized("cardiogram_no_afib_detected"));
    auto cell = card(kAfibOfTheEvening);
    ASSERT_TRUE(cell);
    std::shared_ptr<platform::ui::View> chart;
    for (const auto& view : cell->cardiogramView->subviews())
      if (std::dynamic_pointer_cast<vantaline::CardiogramCustomGraphView>(view))
        chart = view;
    ASSERT_TRUE(chart);
    const auto inCard = chart->convertRectTo(chart->bounds(), cell->borderView.get());
    EXPECT_NEAR(inCard.minX(), 0, 0.5);
    EXPECT_NEAR(inCard.maxX(), cell->borderView->bounds().width(), 0.5);
    // The card that reads "atrial fibrillation detected" draws an irregular rhythm: the gaps
    // between its R waves (the envelope's peaks over half its height) differ widely.
    EXPECT_EQ(cell->resultLabel->text(), " " + vantaline::localized("cardiogram_afib_detected"));
    const auto& data =
        std::static_pointer_cast<vantaline::CardiogramCustomGraphView>(chart)->cardiogramDataArray;
    std::vector<double> mv;
    for (const auto& text : data)
      mv.push_back(std::stod(text));
    ASSERT_GT(mv.size(), 500u);
    const double top = *std::max_element(mv.begin(), mv.end());
    std::vector<double> peaks;
    for (size_t i = 1; i + 1 < mv.size(); ++i)
      if (mv[i] > top / 2 && mv[i] >= mv[i - 1] && mv[i] > mv[i + 1] &&
          (peaks.empty() || double(i) - peaks.back() > 25))
        peaks.push_back(double(i));
    ASSERT_GT(peaks.size(), 10u);
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < peaks.size(); ++i) {
      shortest = std::min(shortest, peaks[i] - peaks[i - 1]);
      longest = std::max(longest, peaks[i] - peaks[i - 1]);
    }
    EXPECT_GT(longest, 1.4 * shortest) << "the R-R gaps vary as in atrial fibrillation";
  }

  // Monthly is saved and chosen again, with the month the calendar reports.
  first->didSelectDateSelectionType(vantaline::DateSelectionType::monthly);
  EXPECT_EQ(defaults->integerForKey("cardiogramHistorySelectedGraphChoice"), 3);
  auto monthly = open();
  EXPECT_EQ(monthly->viewModel->selectedDateSelectionType, vantaline::DateSelectionType::monthly);
  EXPECT_TRUE(monthly->viewModel->selectedStartDate);
  EXPECT_EQ(monthly->numberOfRowsInSection(*monthly->cardiogramTableView, 0), 3);

  // Custom with only a start date: the panel opens, the list stays; saved choice 4.
  vantaline::Utilities::saveTimestamp(platform::Date(kCardiogramNowMs / 1000.0 - 86400),
                                      "cardiogramHistoryCustomMonthStartDate");
  monthly->didSelectDateSelectionType(vantaline::DateSelectionType::custom);
  EXPECT_FALSE(monthly->customReadingsDateSelectionView->isHidden());
  EXPECT_EQ(defaults->integerForKey("cardiogramHistorySelectedGraphChoice"), 4);
  // A range applied: saved, listed; an end before the start lists nothing (one no-data row).
  monthly->applyCustomRange(platform::Date(kCardiogramNowMs / 1000.0 - 7200 - 60),
                            platform::Date(kCardiogramNowMs / 1000.0));
  EXPECT_TRUE(monthly->customReadingsDateSelectionView->isHidden());
  EXPECT_EQ(monthly->numberOfRowsInSection(*monthly->cardiogramTableView, 0), 2);
  monthly->applyCustomRange(platform::Date(kCardiogramNowMs / 1000.0),
                            platform::Date(kCardiogramNowMs / 1000.0 - 7200));
  EXPECT_TRUE(monthly->viewModel->cardiogramReadingsList.empty());
  EXPECT_EQ(monthly->numberOfRowsInSection(*monthly->cardiogramTableView, 0), 1);
  monthly->didSelectRowAt(*monthly->cardiogramTableView, {0, 0});  // no-data row: nothing
  app().settle();
  EXPECT_EQ(app().topViewController(), monthly);

  // Scrolling past the end of 23 cards loads 11 to 20, then 21 to 23, then nothing.
  for (int i = 3; i < 23; ++i)
    store(cardiogram("s-" + std::to_string(i), kCardiogramNowMs - (i + 1) * 3600000));
  monthly->didSelectDateSelectionType(vantaline::DateSelectionType::all);
  auto& table = *monthly->cardiogramTableView;
  for (size_t expected : {10u, 20u, 23u, 23u}) {
    EXPECT_EQ(monthly->viewModel->cardiogramReadingsList.size(), expected);
    // The table tells its delegate of the scroll.
    app().settle();
    table.setContentOffset({0, std::max(0.0, table.contentSize().height - 10)});
  }

  // Yearly saves 5 (all).
  monthly->didSelectDateSelectionType(vantaline::DateSelectionType::yearly);
  EXPECT_EQ(defaults->integerForKey("cardiogramHistorySelectedGraphChoice"), 5);
  monthly->didSelectDateSelectionType(vantaline::DateSelectionType::all);
  ASSERT_EQ(monthly->viewModel->cardiogramReadingsList.size(), 10u);
  monthly->didSelectRowAt(*monthly->cardiogramTableView, {0, 1});
  app().settle();
  auto details = std::dynamic_pointer_cast<vantaline::CardiogramDetailsViewController>(
      app().topViewController());
  ASSERT_TRUE(details);
  EXPECT_EQ(details->cardiogramDetailsViewModel->cardiogram->measurementId(), "s-1");
}

// Every count of cardiograms around the history's page of 10, in each tab a user taps (all, the
// week, the month and a custom range typed into the picker): the list scrolled to its end shows
// each cardiogram of the tab's window once, newest first.
class CardiogramHistoryPagingTest : public CardiogramViewsTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(CardiogramHistoryPagingTest, TheListScrolledToItsEndShowsEveryCardiogram) {
  const int count = GetParam();
  // Six hours apart, the newest an hour ago.
  std::vector<std::pair<std::string, int64_t>> stored;
  for (int i = 0; i < count; ++i) {
    const std::string id = "p-" + std::to_string(i);
    const int64_t start = kCardiogramNowMs - 3600000 - int64_t{i} * 6 * 3600000;
    store(cardiogram(id, start, std::nullopt, "0", analysis(false)));
    stored.emplace_back(id, start);
  }
  auto screen = platform::ui::Storyboard::named("Cardiogram")
                    ->instantiate<vantaline::HistoryCardiogramViewController>(
                        "HistoryCardiogramViewController");
  ASSERT_TRUE(screen);
  app().show(platform::ui::NavigationController::create(screen));
  app().settle();
  auto& table = *screen->cardiogramTableView;
  auto& model = *screen->viewModel;
  auto& bar = *screen->customDateSelectionView;
  const platform::Date typedFirst(kCardiogramNowMs / 1000.0 - 30 * 86400);
  const platform::Date typedLast(kCardiogramNowMs / 1000.0 - 2 * 86400);
  const struct {
    const char* name;
    std::shared_ptr<platform::ui::Button> button;
  } tabs[] = {{"opened", nullptr},
              {"week", bar.weeklyButton},
              {"month", bar.monthlyButton},
              {"custom", bar.customButton},
              {"all", bar.allButton}};
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.name);
    if (tab.button) {
      ASSERT_TRUE(app().tap(tab.button));
      app().settle();
    }
    if (tab.button == bar.customButton) {
      ASSERT_FALSE(screen->customReadingsDateSelectionView->isHidden());
      ASSERT_TRUE(
          enterCustomRange(app(), *screen->customReadingsDateSelectionView, typedFirst, typedLast));
      ASSERT_TRUE(screen->customReadingsDateSelectionView->isHidden());
      ASSERT_TRUE(model.selectedStartDate && model.selectedEndDate);
      // The first typed day from its start, the last to its end.
      EXPECT_LE(*model.selectedStartDate, typedFirst);
      EXPECT_GT(model.selectedStartDate->timeIntervalSince1970 + 86400,
                typedFirst.timeIntervalSince1970);
      EXPECT_GE(*model.selectedEndDate, typedLast);
      EXPECT_LT(model.selectedEndDate->timeIntervalSince1970,
                typedLast.timeIntervalSince1970 + 86400);
    }
    std::vector<std::string> expected;
    const bool windowed = tab.button && tab.button != bar.allButton;
    if (windowed) {
      ASSERT_TRUE(model.selectedStartDate && model.selectedEndDate);
      if (tab.button != bar.customButton) {
        EXPECT_LE(model.selectedStartDate->timeIntervalSince1970 * 1000, kCardiogramNowMs);
        EXPECT_GE(model.selectedEndDate->timeIntervalSince1970 * 1000, kCardiogramNowMs);
      }
    }
    for (const auto& [id, start] : stored)
      if (!windowed || (start >= model.selectedStartDate->timeIntervalSince1970 * 1000 &&
                        start <= model.selectedEndDate->timeIntervalSince1970 * 1000))
        expected.push_back(id);
    for (int i = 0;; ++i) {
      ASSERT_LT(i, 1000) << "the list kept growing";
      const size_t before = model.cardiogramReadingsList.size();
      table.layoutIfNeeded();
      table.setContentOffset(
          {0, std::max(table.contentSize().height - table.bounds().height(), 0.0) + 20});
      app().settle();
      if (model.cardiogramReadingsList.size() == before)
        break;
    }
    std::vector<std::string> rows;
    for (const auto& row : model.cardiogramReadingsList)
      if (row && row->cardiogram)
        rows.push_back(row->cardiogram->measurementId());
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0),
              std::max(1, static_cast<int>(expected.size())));
    if (!expected.empty()) {
      const auto visible = table.indexPathsForVisibleRows();
      ASSERT_FALSE(visible.empty());
      EXPECT_EQ(visible.back().row, static_cast<int>(expected.size()) - 1) << "the oldest shows";
    }
    table.setContentOffset({0, 0});
    app().settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Counts,
                         CardiogramHistoryPagingTest,
                         ::testing::Values(0, 1, 9, 10, 11, 21, 101, 2000));

}  // namespace
}  // namespace apptest
