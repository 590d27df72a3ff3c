// The full ECG graph in the app as `vantaline` starts it (stand-in on loopback, virtual clock):
// opened from the ECG history's row as the history opens it, its toggles read from and written to
// the stored recording (a voice note stored beside them kept), its texts, the more/less panel, and
// the trace views it draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "base/Milliseconds.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/reading/EKGScrollView.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "tests/EcgRecordingTestSupport.h"
#include "ui/Localization.h"

namespace apptest::ecgreadinggraphtest {
namespace {

using vantaline::EKGReadingGraphViewController;
using vantaline::HistoryEKGViewController;

// Ten seconds of sinus rhythm as a six-lead recorder stores it: the heart of syntheticRecording(),
// steady enough that every interval reads as its rate, with lead I's R waves 0.55 mV tall so that
// at 10 mm/mV no lead climbs into the row of the lead above; lead II half as tall again, as a
// normal heart's axis gives it, and the four leads the recorder derives from them,
// III = II - I, aVR = -(I + II) / 2, aVL = I - II / 2 and aVF = II - I / 2.
sim::ecg::SyntheticEcg sixLeadHeart() {
  sim::ecg::SyntheticEcgSpec rhythm;
  rhythm.durationSeconds = 10;
  rhythm.sampleRateHz = 300;
  rhythm.heartRateBpm = 72;
  rhythm.variability = 0.25;
  rhythm.rAmplitudeMv = 0.55;
  return sim::ecg::synthesizeEcg(rhythm);
}

// What the recorder's analysis says of that recording: the mean rate of its beats.
float sixLeadRate() {
  return float(sixLeadHeart().meanHeartRateBpm());
}

std::string writeSixLeadRecording(const std::filesystem::path& path) {
  const std::vector<int16_t> one = sixLeadHeart().fileUnits();
  std::vector<int16_t> two;
  for (int16_t v : one)
    two.push_back(int16_t(v * 3 / 2));
  const size_t count = std::min(one.size(), two.size());
  std::vector<std::vector<int16_t>> leads(6, std::vector<int16_t>(count));
  for (size_t n = 0; n < count; ++n) {
    const int i = one[n], ii = two[n];
    leads[0][n] = int16_t(i);
    leads[1][n] = int16_t(ii);
    leads[2][n] = int16_t(ii - i);
    leads[3][n] = int16_t(-(i + ii) / 2);
    leads[4][n] = int16_t(i - ii / 2);
    leads[5][n] = int16_t(ii - i / 2);
  }
  ritmova::JKWWriter writer(path.string());
  writer.writeHeader("2026-01-01T10:00:00+0000", path.stem().string(), "", "model", "sw", "hw", "",
                     0, 2, 0);
  for (uint64_t lead = 1; lead <= 6; ++lead)
    writer.writeSamples(
        *ritmova::ECGSignal::createWithJKWSamples(leads[lead - 1].data(), count, 300), lead);
  writer.close();
  return path.string();
}

class EcgReadingGraphTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn(std::nullopt);
    kit_ = platform::Sandbox::documents() / "ecgfiles";
  }

  // A stored recording with both files; filter type none leaves the configuration out.
  EKGRecord recording(const std::string& uuid,
                      std::optional<int64_t> filterType,
                      bool inverted = false,
                      int64_t leads = 1,
                      const std::string& result = "normal",
                      float rate = 71.6f) {
    EKGRecord record;
    record.setUuid(uuid);
    auto write = [leads](const std::filesystem::path& path) {
      return leads == 2 ? writeSixLeadRecording(path) : writeSyntheticRecording(path);
    };
    record.setOriginalPath(write(kit_ / ("ecg-" + uuid + ".jkw")));
    record.setEnhancedPath(write(kit_ / ("ecg-enhanced-" + uuid + ".jkw")));
    if (filterType) {
      vantaline::EKGRecordingConfig config;
      config.setDeviceType("KVQDeviceTypeMobile");
      config.setFilterType(*filterType);
      config.setLeadsConfig(leads);
      record.setConfig(config);
    }
    vantaline::EKGDevice device;
    device.setDeviceType("KVQDeviceTypeMobile");
    record.setDevice(device);
    record.setTimeZone("0");
    const int64_t now = vantaline::currentTimeMilliseconds();
    record.setMeasurementDate(now - 3600000);
    record.setMeasurementLocalDate(now - 3600000);
    record.setDuration(30000);
    record.setSyncTimestamp(now);
    record.setUpdatedTimestamp(now);
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiVersion("1");
    evaluation.setPaiResult(result);
    evaluation.setAverageHeartRate(rate);
    evaluation.setIsInverted(inverted);
    record.setEvaluationResult(evaluation);
    record.set(EKGRecord::kVoiceNotes, platform::Value(std::string("file:///voice-" + uuid)));
    storeRecord(record);
    return record;
  }

  // Opens the graph as the ECG history opens it for its first row.
  std::shared_ptr<EKGReadingGraphViewController> openFromHistory() {
    auto history =
        platform::ui::Storyboard::named("History")->instantiate<HistoryEKGViewController>(
            "HistoryEKGViewController");
    if (!history)
      return nullptr;
    history->viewType = vantaline::EKGViewType::ekg;
    opener_->navigationController()->pushViewController(history, true);
    app().settle();
    EXPECT_FALSE(history->viewModel->ekgAndBpReadingsList.empty());
    if (history->viewModel->ekgAndBpReadingsList.empty())
      return nullptr;
    history->showGraph(history->viewModel->ekgAndBpReadingsList.front());
    app().settle();
    auto* navigation = history->navigationController();
    auto wrapper = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        navigation->presentedViewController());
    EXPECT_TRUE(wrapper);
    if (!wrapper)
      return nullptr;
    return std::dynamic_pointer_cast<EKGReadingGraphViewController>(wrapper->topViewController());
  }

  static std::optional<EKGRecord> stored(const std::string& uuid) {
    for (const auto& record : storedRecordings())
      if (record.uuid() == uuid)
        return record;
    return std::nullopt;
  }

  std::filesystem::path kit_;
};

TEST_F(EcgReadingGraphTest, TogglesOpenAsStoredAndAreSavedOnTheStoredRecording) {
  recording("rec-inv", 2, true);
  auto graph = openFromHistory();
  ASSERT_TRUE(graph);
  // Inverted, standard filter.
  EXPECT_EQ(graph->graphInvertedButton->tag(), 1);
  EXPECT_EQ(graph->graphEnhancedButton->tag(), 0);
  EXPECT_NE(graph->graphInvertedButton->accessibilityLabel.find(" ON"), std::string::npos);
  EXPECT_NE(graph->graphEnhancedButton->accessibilityLabel.find(" OFF"), std::string::npos);
  ASSERT_TRUE(graph->ekgScrollView->mainFileView);
  EXPECT_NE(graph->ekgScrollView->mainFileView->filename().find("ecg-rec-inv"), std::string::npos);
  EXPECT_EQ(graph->ekgScrollView->mainFileView->filename().find("enhanced"), std::string::npos);

  // Two enhance taps: enhanced then standard drawn, each written with syncTimestamp 0.
  graph->enhanceActionButton(*graph->graphEnhancedButton);
  EXPECT_NE(graph->ekgScrollView->mainFileView->filename().find("enhanced"), std::string::npos);
  auto after = stored("rec-inv");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->syncTimestamp(), 0);
  EXPECT_EQ(after->config()->filterType(), 1);
  EXPECT_EQ(after->voiceNotes(), "file:///voice-rec-inv");
  graph->enhanceActionButton(*graph->graphEnhancedButton);
  EXPECT_EQ(graph->ekgScrollView->mainFileView->filename().find("enhanced"), std::string::npos);
  EXPECT_EQ(stored("rec-inv")->config()->filterType(), 2);
  EXPECT_EQ(graph->graphEnhancedButton->tag(), 0);

  // Invert off: flips the drawing, stores the flag, the action named for the state it left.
  const bool drawnInverted = graph->ekgScrollView->mainFileView->inverted();
  graph->invertActionButton(*graph->graphInvertedButton);
  EXPECT_EQ(graph->graphInvertedButton->tag(), 0);
  EXPECT_NE(graph->ekgScrollView->mainFileView->inverted(), drawnInverted);
  after = stored("rec-inv");
  EXPECT_FALSE(after->evaluationResult()->isInverted());
  EXPECT_EQ(after->voiceNotes(), "file:///voice-rec-inv");
  EXPECT_EQ(after->syncTimestamp(), 0);
}

TEST_F(EcgReadingGraphTest, EnhanceOpensOnForFilterOneOrNoConfiguration) {
  for (std::optional<int64_t> filter : {std::optional<int64_t>(1), std::optional<int64_t>()}) {
    auto graph = platform::ui::Storyboard::named("EKGRecording")
                     ->instantiate<EKGReadingGraphViewController>("EKGReadingGraphViewController");
    ASSERT_TRUE(graph);
    graph->ekgGraphViewModel->ekgRecord = recording("rec-f", filter);
    graph->loadViewIfNeeded();
    EXPECT_EQ(graph->graphEnhancedButton->tag(), 1);
    EXPECT_EQ(graph->graphInvertedButton->tag(), 0);
  }
}

TEST_F(EcgReadingGraphTest, AverageRateTexts) {
  struct Case {
    const char* result;
    float rate;
    const char* text;
  } cases[] = {{"too_short", 72, "---"},
               {"unreadable", 80, "---"},
               {"normal", 71.5f, "72 bpm"},
               {"normal", 0, "---"},
               {"normal", 71.4f, "71 bpm"}};
  for (const auto& c : cases) {
    vantaline::EKGReadingGraphViewModel model;
    model.ekgRecord = recording("rec-r", 2, false, 1, c.result, c.rate);
    EXPECT_EQ(model.averageHeartRateText(), c.text) << c.result << " " << c.rate;
  }
  EXPECT_EQ(vantaline::EKGReadingGraphViewModel().averageHeartRateText(), "---");
}

TEST_F(EcgReadingGraphTest, MoreLessPanelTitleWidthsAndCancel) {
  recording("rec-m", 2, false, 2, "normal", sixLeadRate());
  auto graph = openFromHistory();
  ASSERT_TRUE(graph);
  EXPECT_EQ(*graph->moreAndLessButton->titleForState(platform::ui::ControlState::normal), "MORE");
  // A six-lead recording in the six-lead display, scrolling.
  EXPECT_EQ(graph->ekgScrollView->mainFileView->maximumDisplayMode(), 3);
  EXPECT_FALSE(graph->ekgScrollView->mainFileView->scrollingDisabled());
  // Its six rows each have a lead to draw, as the recorder stores them.
  ritmova::ECGFile drawn;
  ASSERT_TRUE(drawn.open(graph->ekgScrollView->mainFileView->filename()));
  ritmova::ECGFrame frame{};
  ASSERT_EQ(drawn.readFrames(&frame, 100, 1), 1);
  for (int16_t sample : frame.leads)
    EXPECT_NE(sample, 32767);
  drawn.close();
  // The rate and its unit fit whole beside the result.
  const auto& rate = *graph->ekgAverageHeartRateLabel;
  EXPECT_NE(rate.text().find(vantaline::localized("def_bpm_title")), std::string::npos)
      << rate.text();
  EXPECT_LE(rate.intrinsicContentSize().width, rate.frame().size.width) << rate.text();
  ASSERT_TRUE(graph->ekgAverageHeartRateWidthConstraint);
  EXPECT_DOUBLE_EQ(graph->topInfoviewWidthConstraint->constant(),
                   graph->ekgPaiResultWidthConstraint->constant() +
                       graph->ekgAverageHeartRateWidthConstraint->constant());
  EXPECT_GT(graph->ekgPaiResultWidthConstraint->constant(), 52);
  // The rate beside the result is the one the beats are drawn at: every interval reads within a
  // few percent of it.
  auto& strip = *graph->ekgScrollView->mainFileView;
  const double stated = std::stod(rate.text());
  const auto rates = drawnBeatRates(strip);
  ASSERT_GE(rates.size(), 8u);
  const auto [slowest, fastest] = std::minmax_element(rates.begin(), rates.end());
  EXPECT_GE(*slowest, 0.96 * stated) << rate.text();
  EXPECT_LE(*fastest, 1.04 * stated) << rate.text();
  // Each lead keeps to its own row: across the strip a millimetre of paper without trace or more
  // parts every lead's trace from the next one's.
  {
    auto image = platform::ui::snapshotImage(strip);
    ASSERT_TRUE(image);
    const double scale = image->scale();
    const double millimetre = strip.majorGridPixelSize() / 5;
    int clearGaps = 0, lastInk = -1;
    for (int y = 0; y < image->pixelHeight(); ++y) {
      bool ink = false;
      for (int x = 0; x < image->pixelWidth() && !ink; ++x) {
        auto p = image->pixel(x, y);
        ink = p && p->red < 100 && p->blue > p->red + 40;
      }
      if (!ink)
        continue;
      if (lastInk >= 0 && (y - lastInk - 1) / scale >= millimetre)
        ++clearGaps;
      lastInk = y;
    }
    EXPECT_EQ(clearGaps, 5) << "six rows of trace, each clear of the next";
  }
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  ASSERT_TRUE(platform::ui::snapshot(gallery / "EcgReadingGraph-Compact.png"));

  // On a tablet's width, and read from the right, the title and its arrow stay a pair in the
  // middle of the bar: the arrow a few points after the title's text.
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    // In Arabic every view is made right to left.
    auto root = graph->view();
    for (platform::ui::View* view :
         {graph->moreAndLessButton->superview().get(),
          static_cast<platform::ui::View*>(graph->moreAndLessButton.get()),
          static_cast<platform::ui::View*>(graph->lessMoreImageView.get())})
      view->setSemanticContentAttribute(
          rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::forceLeftToRight);
    auto frame = root->frame();
    frame.size.width = 768;
    root->setFrame(frame);
    root->setNeedsLayout();
    root->layoutIfNeeded();
    const auto title = graph->moreAndLessButton->frame();
    const auto arrow = graph->lessMoreImageView->frame();
    const double text = graph->moreAndLessButton->intrinsicContentSize().width;
    const double gap =
        rightToLeft ? title.minX() - arrow.maxX() : arrow.minX() - title.minX() - text;
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 8);
    const double pairMiddle =
        (std::min(title.minX(), arrow.minX()) + std::max(title.minX() + text, arrow.maxX())) / 2;
    EXPECT_NEAR(pairMiddle, graph->moreAndLessButton->superview()->bounds().size.width / 2, 2);
  }

  graph->moreViewHeight->setConstant(70);  // neither 50 nor 100: expanded
  graph->moreAndLessActionButton();
  EXPECT_EQ(graph->moreViewHeight->constant(), 50);
  EXPECT_EQ(*graph->moreAndLessButton->titleForState(platform::ui::ControlState::normal),
            vantaline::localized("help_faq_more"));
  graph->moreAndLessActionButton();
  app().advance(0.5);
  EXPECT_EQ(graph->moreViewHeight->constant(), 100);
  EXPECT_EQ(graph->moreAndLessBackgroundButton->accessibilityLabel,
            vantaline::localized("ekg_result_detail_less_label"));

  auto presenter = graph->navigationController()->presentingViewController();
  ASSERT_TRUE(presenter);
  graph->cancelAction();
  app().settle();
  EXPECT_FALSE(presenter->presentedViewController());
}

// The trace takes the whole room between the result row and the more bar, on a phone and on a
// tablet, with the panel collapsed or grown: nothing stands empty under the paper.
void expectTraceDownToTheMoreBar(EKGReadingGraphViewController& graph, const char* picture) {
  for (const double panel : {EKGReadingGraphViewController::kCollapsedHeight,
                             EKGReadingGraphViewController::kExpandedHeight}) {
    SCOPED_TRACE("panel " + std::to_string(int(panel)));
    graph.moreViewHeight->setConstant(panel);
    auto root = graph.view();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    const auto trace = graph.ekgScrollView->frame();
    const auto more = graph.moreView->frame();
    EXPECT_DOUBLE_EQ(more.size.height, panel);
    EXPECT_DOUBLE_EQ(more.maxY(), root->bounds().maxY());
    EXPECT_DOUBLE_EQ(trace.maxY(), more.minY()) << "the paper reaches the more bar";
    EXPECT_GE(trace.minY(), graph.ekgPaiResultView->superview()->frame().maxY());
    EXPECT_DOUBLE_EQ(graph.ekgScrollView->mainFileView->bounds().size.height, trace.size.height)
        << "the grid fills the trace's height";
    if (panel == EKGReadingGraphViewController::kCollapsedHeight) {
      const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(gallery);
      EXPECT_TRUE(platform::ui::snapshot(gallery / picture));
    }
  }
}

// The result row under the bar: the determination starts where "Cancel" does, and the rate and
// its unit stand clear of it.
TEST_F(EcgReadingGraphTest, TheResultLinesUpWithCancelAndTheRateStandsClearOfIt) {
  recording("rec-row", 2, false, 2, "normal", 74.2f);
  auto graph = openFromHistory();
  ASSERT_TRUE(graph);
  auto bar = graph->navigationController()->navigationBar();
  ASSERT_EQ(bar->leftButtons().size(), 1u);
  auto cancel = bar->leftButtons().front()->titleLabel();
  const auto cancelInk = cancel->convertRectTo(cancel->drawnTextRect(), nullptr);
  const auto& pill = *graph->ekgPaiResultView;
  const auto pillFrame = pill.convertRectTo(pill.bounds(), nullptr);
  EXPECT_NEAR(pillFrame.minX(), cancelInk.minX(), 1) << "the result under Cancel";
  const auto& rate = *graph->ekgAverageHeartRateLabel;
  ASSERT_EQ(rate.text(), "74 " + vantaline::localized("def_bpm_title"));
  const auto rateInk = rate.convertRectTo(rate.drawnTextRect(), nullptr);
  EXPECT_GE(rateInk.minX() - pillFrame.maxX(), 11.5) << "the rate beside the result";
}

TEST_F(EcgReadingGraphTest, TheTraceRunsDownToTheMoreBarOnAPhone) {
  recording("rec-t", 2);
  auto graph = openFromHistory();
  ASSERT_TRUE(graph);
  expectTraceDownToTheMoreBar(*graph, "EcgReadingGraph-Phone.png");
}

class EcgReadingGraphTabletTest : public EcgReadingGraphTest {
 protected:
  EcgReadingGraphTabletTest() { deviceProfile = "tablet"; }
};

TEST_F(EcgReadingGraphTabletTest, TheTraceRunsDownToTheMoreBarOnATablet) {
  recording("rec-t", 2);
  auto graph = openFromHistory();
  ASSERT_TRUE(graph);
  EXPECT_GT(graph->view()->bounds().size.height, 900) << "the tablet's full height";
  expectTraceDownToTheMoreBar(*graph, "EcgReadingGraph-Tablet.png");
}

TEST_F(EcgReadingGraphTest, FileViewKeepsOneTraceAndTheStripHasItsFrame) {
  auto first = recording("rec-a", 1);
  auto second = recording("rec-b", 2);
  auto view = vantaline::EKGFileView::create(platform::ui::Rect(0, 0, 320, 140));
  view->configure(first);
  view->configure(second);
  int traces = 0;
  for (const auto& child : view->subviews())
    if (auto trace = std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(child)) {
      ++traces;
      EXPECT_NE(trace->filename().find("ecg-rec-b"), std::string::npos);
      EXPECT_TRUE(trace->scrollingDisabled());
    }
  EXPECT_EQ(traces, 1);
  auto strip = vantaline::EKGFileView::makeStrip(
      second, 150, 100, platform::graphics::Color::black(), platform::ui::Rect(0, 0, 650, 300));
  auto trace = std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(strip->subviews().back());
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->frame().width(), 650);
  EXPECT_EQ(trace->frame().height(), 300);
  EXPECT_EQ(trace->xScale(), 150);
}

}  // namespace
}  // namespace apptest::ecgreadinggraphtest
