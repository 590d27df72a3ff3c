// The dashboard's ECG view in the launched app: the cell its one row shows for each variant and
// combined-monitor state (with the row heights), every tap's analytics event and delegate call
// (and what is dropped without a delegate), the monitor's included group by region, and the
// scroll back to the top 0.2 s after a refresh. Drawn to build/app/gallery/EKGBaseView*.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/EKGAndBpCell.h"
#include "data/EKGRecord.h"
#include "ecg/BloodPressureEKGDashboardTutorialManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/dashboard/EKGBaseView.h"
#include "ecg/reading/EKGCell.h"
#include "platform/db/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/BPGuideline.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "settings/TutorialOverlayView.h"
#include "shell/AppDelegate.h"
#include "tests/AppTestSupport.h"
#include "tests/DashboardTileSupport.h"
#include "tests/EcgTestSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::ekgbaseviewtest {
namespace {

using vantaline::EKGBaseView;
using vantaline::EKGViewType;
using vantaline::localized;

struct RecordingDelegate : vantaline::BloodPressureWithEKGViewDelegate {
  std::vector<std::string> calls;
  void startEKGRecording() override { calls.push_back("start"); }
  void showAddReading() override { calls.push_back("add"); }
  void showBPGuidelines() override { calls.push_back("guidelines"); }
  void showHowToRecordEKG() override { calls.push_back("howTo"); }
  void showEKGQuickTips() override { calls.push_back("tips"); }
  void showEKGReadingGraph(const std::optional<vantaline::EKGRecord>& record) override {
    calls.push_back(record ? "graph:" + record->uuid() : "graph:none");
  }
};

class EKGBaseViewTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    optIn();
    vantaline::WQAnalytics::shared().configure();
    vantaline::WQAnalytics::shared().applyOptInState();
    now_ = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000 - 3600000;
  }
  // A recording as a finished one is stored: its trace's file and its evaluation.
  void storeRecording(const std::string& uuid, int64_t at, const std::string& type) {
    vantaline::EKGRecord record;
    record.setUuid(uuid);
    record.setOriginalPath(writeSyntheticRecording(app().sandbox() / (uuid + ".jkw")));
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiVersion("1");
    evaluation.setPaiResult("normal");
    evaluation.setAverageHeartRate(72);
    record.setEvaluationResult(evaluation);
    record.setMeasurementDate(at);
    record.setMeasurementLocalDate(at);
    vantaline::EKGDevice device;
    device.setDeviceType(type);
    record.setDevice(device);
    store(record);
  }
  void storeDuetraReading() {
    vantaline::BloodPressure reading;
    reading.setStartDate(now_);
    reading.setTimeZone("0");
    reading.setMeasurementLocalDate(now_);
    reading.setSystolic(128);
    reading.setDiastolic(82);
    reading.setDeviceLocalName(kPairedDuetra337);
    store(reading);
  }
  std::shared_ptr<EKGBaseView> showView(EKGViewType type) {
    // A screen titled as the dashboard, with the view straight under its bar.
    screen_ = std::make_shared<vantaline::BaseViewController>();
    screen_->setTitle(localized("Dashboard"));
    app().show(vantaline::BaseNavigationController::make(screen_));
    app().settle();
    const double top = screen_->view()->safeAreaInsets().top;
    auto view = EKGBaseView::create(platform::ui::Rect(0, top, 375, 480));
    screen_->view()->addSubview(view);
    view->viewType = type;
    view->refresh();
    app().settle();
    return view;
  }
  static std::shared_ptr<platform::ui::TableViewCell> row(EKGBaseView& view) {
    return view.ekgWithBpTableView->cellForRow(platform::ui::IndexPath{0, 0});
  }
  static void snapshot(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / name));
  }
  std::vector<std::pair<std::string, std::string>> actions() {
    std::vector<std::pair<std::string, std::string>> out;
    const auto all = events();
    for (size_t i = seen_; i < all.size(); ++i) {
      const auto& event = all[i];
      const platform::Value* screen = event.properties.find("Screen Name");
      const std::string* text = screen ? screen->asString() : nullptr;
      out.emplace_back(event.name, text ? *text : std::string());
    }
    return out;
  }

  int64_t now_ = 0;
  size_t seen_ = 0;  // events before the ones asked for
  std::shared_ptr<vantaline::BaseViewController> screen_;
};

struct RowCase {
  const char* name;
  EKGViewType type;
  bool paired, bpReading, duetraEkg, otherEkg;
  std::string expect;  // "none:<title>", "combined" or "ekg"
  bool fullHeight;
};

class EKGBaseViewRowTest : public EKGBaseViewTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(EKGBaseViewRowTest, ShowsTheCellOfTheState) {
  const RowCase& c = GetParam();
  if (c.paired)
    pair(kPairedDuetra337);
  if (c.bpReading)
    storeDuetraReading();
  if (c.duetraEkg)
    storeRecording("duetra-ekg", now_ - 60000, vantaline::KVQDeviceTypeTessaroOne);
  if (c.otherEkg)
    storeRecording("other-ekg", now_ - 60000, "KVQDeviceTypeMonitor");
  auto view = showView(c.type);
  auto cell = row(*view);
  ASSERT_TRUE(cell);
  if (c.expect.rfind("none:", 0) == 0) {
    auto none = std::dynamic_pointer_cast<vantaline::EKGNoReadingCell>(cell);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->titleLabel->text(), localized(c.expect.substr(5)));
    EXPECT_EQ(none->descriptionLabel->text(), localized("bp_ekg_begin_taking_first_reading_label"));
  } else if (c.expect == "combined") {
    auto combined = std::dynamic_pointer_cast<vantaline::EKGAndBpCell>(cell);
    ASSERT_TRUE(combined);
    // A recording without its reading: the message that says so, the separator and the
    // recording's heading stand one under another, each clear of the next.
    if (!combined->instructionBPAndEKGLabel->isHidden() &&
        !combined->ekgGraphContainerView->isHidden()) {
      auto inCard = [&](const platform::ui::View& view, const platform::ui::Rect& rect) {
        return view.convertRectTo(rect, combined.get());
      };
      const auto& message = *combined->instructionBPAndEKGLabel;
      const auto& heading = *combined->ekgLabel;
      const auto said = inCard(message, message.drawnTextRect());
      const auto line = inCard(*combined->dashLineView, combined->dashLineView->bounds());
      const auto titled = inCard(heading, heading.drawnTextRect());
      EXPECT_FALSE(combined->dashLineView->isHidden());
      EXPECT_GE(line.minY() - said.maxY(), 4) << "the separator under the message";
      EXPECT_GE(titled.minY() - line.maxY(), 4) << "the heading under the separator";
    }
  } else {
    auto ekg = std::dynamic_pointer_cast<vantaline::EKGCell>(cell);
    ASSERT_TRUE(ekg);
    // The trace of a whole recording is wider than its card: it stays inside the card.
    EXPECT_TRUE(ekg->ekgFileView->clipsToBounds());
    // The paper of the trace reaches the card's frame at its sides and at its bottom: no white
    // band between the strip and the frame.
    ekg->layoutIfNeeded();
    const auto card = ekg->backView->convertRectTo(ekg->backView->bounds(), ekg.get());
    const auto paper = ekg->ekgFileView->convertRectTo(ekg->ekgFileView->bounds(), ekg.get());
    EXPECT_DOUBLE_EQ(paper.minX(), card.minX());
    EXPECT_DOUBLE_EQ(paper.maxX(), card.maxX());
    EXPECT_DOUBLE_EQ(paper.maxY(), card.maxY()) << "the strip stops short of the card's bottom";
    // The card shows the recording the view found, whichever recorder took it: its date, its
    // result and the way to the trend.
    EXPECT_EQ(ekg->readingDateLabel->text().rfind(localized("def_last_reading") + ": ", 0), 0u);
    EXPECT_GT(ekg->readingDateLabel->text().size(), localized("def_last_reading").size() + 2);
    EXPECT_FALSE(ekg->ekgPaiResultLabel->attributedText().string().empty());
    EXPECT_FALSE(ekg->seeYourTrendButton->isHidden());
  }
  if (c.fullHeight)
    EXPECT_DOUBLE_EQ(cell->frame().size.height, 480);
  else
    EXPECT_LT(cell->frame().size.height, 480);
  EXPECT_EQ(view->recordEKGLabel->text(),
            localized(c.type == EKGViewType::bpAndEKG ? "record_blood_pressure_and_ekg_label"
                                                      : "record_new_ekg"));
  EXPECT_EQ(view->recordEKGBtn->accessibilityLabel, view->recordEKGLabel->text());
  // The record area is drawn as a button, and all of it takes the tap.
  EXPECT_GT(view->ekgStartReadingView->backgroundColor()
                .value_or(platform::graphics::Color::clear())
                .alpha,
            0);
  EXPECT_EQ(view->recordEKGBtn->frame().size.width, view->ekgStartReadingView->bounds().size.width);
  EXPECT_EQ(view->recordEKGBtn->frame().size.height,
            view->ekgStartReadingView->bounds().size.height);
  // The card starts right under the screen's bar: no empty band above its first line.
  auto* navigation = screen_->navigationController();
  ASSERT_TRUE(navigation);
  const auto bar = navigation->navigationBar();
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_EQ(bar->convertRectTo(bar->bounds(), nullptr).maxY(),
            cell->convertRectTo(cell->bounds(), nullptr).minY());
  // One picture per case, named by it: two cases of one kind of cell must not share a file.
  snapshot(std::string("EKGBaseView_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    States,
    EKGBaseViewRowTest,
    ::testing::Values(
        RowCase{"pairedNothing", EKGViewType::bpAndEKG, true, false, false, false,
                "none:no_bp_ekg_readings_label", true},
        RowCase{"readingOnly", EKGViewType::bpAndEKG, false, true, false, false, "combined", true},
        RowCase{"pairedWithEcg", EKGViewType::bpAndEKG, true, false, true, false, "combined",
                false},
        RowCase{"noMonitorNothing", EKGViewType::bpAndEKG, false, false, false, false,
                "none:no_ekg_readings_label", true},
        RowCase{"noMonitorOldEcg", EKGViewType::bpAndEKG, false, false, true, false, "ekg", false},
        RowCase{"ecgTileNothing", EKGViewType::ekg, false, false, false, false,
                "none:no_ekg_readings_label", true},
        RowCase{"ecgTileRecorderEcg", EKGViewType::ekg, true, false, false, true, "ekg", false}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(EKGBaseViewTest, MonitorCountsByIncludedGroupOfTheRegion) {
  pair(kPairedDuetra593);
  EXPECT_FALSE(vantaline::isDuetraDeviceAvailable());
  selectCountry("DE");
  EXPECT_TRUE(vantaline::isDuetraDeviceAvailable());
  pair(kPairedDuetra337);
  selectCountry("US");
  EXPECT_TRUE(vantaline::isDuetraDeviceAvailable());
}

TEST_F(EKGBaseViewTest, TapsSendTheirEventAndReachTheDelegate) {
  pair(kPairedDuetra337);
  storeDuetraReading();
  storeRecording("duetra-ekg", now_ - 60000, vantaline::KVQDeviceTypeTessaroOne);
  auto view = showView(EKGViewType::bpAndEKG);
  seen_ = events().size();

  // Without a delegate the record button sends nothing; the label still sends its event.
  view->recordEKGBtn->tapped();
  view->startNewEKGReadingLabelClicked();
  EXPECT_EQ(actions(), (std::vector<std::pair<std::string, std::string>>{
                           {"START_EKG_RECORDING_ACTION", "DASHBOARD_EKG_SCREEN"}}));
  auto combined = std::dynamic_pointer_cast<vantaline::EKGAndBpCell>(row(*view));
  ASSERT_TRUE(combined);
  combined->bpLevelBtnActionBlock();
  EXPECT_EQ(actions().size(), 1u);

  auto delegate = std::make_shared<RecordingDelegate>();
  view->delegate = delegate;
  view->recordEKGBtn->tapped();
  view->startNewEKGReadingLabelClicked();
  combined->bpLevelBtnActionBlock();
  combined->addManualReadingActionBlock();
  combined->howToRecordEKGBtnActionBlock();
  combined->quickTipsButtonActionBlock();
  combined->showFullEKGGraphView();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"start", "start", "guidelines", "add",
                                                       "howTo", "tips", "graph:duetra-ekg"}));
  const std::string bpEkg = "DASHBOARD_BP_EKG_SCREEN";
  EXPECT_EQ(actions(), (std::vector<std::pair<std::string, std::string>>{
                           {"START_EKG_RECORDING_ACTION", "DASHBOARD_EKG_SCREEN"},
                           {"RECORD_NEW_EKG_ACTION", bpEkg},
                           {"START_EKG_RECORDING_ACTION", "DASHBOARD_EKG_SCREEN"},
                           {"SHOW_BP_GUIDELINES_ACTION", bpEkg},
                           {"BP_ADD_MANUAL_READING_ACTION", bpEkg},
                           {"HOW_TO_RECORD_EKG_ACTION", bpEkg},
                           {"DASHBOARD_QUICK_TIPS_ACTION", bpEkg},
                           {"SHOW_FULL_EKG_GRAPH_VIEW_ACTION", bpEkg}}));

  // The ECG tile's cell reports the ECG screen.
  view->viewType = EKGViewType::ekg;
  storeRecording("other-ekg", now_, "KVQDeviceTypeMonitor");
  view->refresh();
  app().settle();
  auto ekgCell = std::dynamic_pointer_cast<vantaline::EKGCell>(row(*view));
  ASSERT_TRUE(ekgCell);
  delegate->calls.clear();
  ekgCell->showFullEKGGraphView();
  view->recordEKGBtn->tapped();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"graph:other-ekg", "start"}));
  ASSERT_FALSE(actions().empty());
  EXPECT_EQ(actions().back(),
            (std::pair<std::string, std::string>{"RECORD_NEW_EKG_ACTION", "DASHBOARD_EKG_SCREEN"}));
}

// The view's own action block and its cells' actions hold it weakly: taken off its screen, the
// view with its rows goes.
TEST_F(EKGBaseViewTest, TheViewIsReleasedWithItsRowsWhenTakenAway) {
  pair(kPairedDuetra337);
  storeDuetraReading();
  storeRecording("duetra-ekg", now_ - 60000, vantaline::KVQDeviceTypeTessaroOne);
  std::weak_ptr<EKGBaseView> gone;
  std::weak_ptr<platform::ui::TableViewCell> cellGone;
  {
    auto view = showView(EKGViewType::bpAndEKG);
    auto cell = row(*view);
    ASSERT_TRUE(cell);
    gone = view;
    cellGone = cell;
    view->removeFromSuperview();
  }
  app().settle();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(cellGone.expired());
}

TEST_F(EKGBaseViewTest, RefreshScrollsBackToTheTopAfterAFifthOfASecond) {
  storeRecording("other-ekg", now_, "KVQDeviceTypeMonitor");
  auto view = showView(EKGViewType::ekg);
  // A list lower than its card, scrolled to the card's end.
  auto& table = *view->ekgWithBpTableView;
  table.setFrame(platform::ui::Rect(0, 0, 375, 120));
  app().settle();
  const double end = table.contentSize().height - 120;
  ASSERT_GT(end, 0);
  table.setContentOffset(platform::ui::Point(0, end));
  view->refresh();
  app().advance(0.1);
  EXPECT_DOUBLE_EQ(view->ekgWithBpTableView->contentOffset().y, end);
  app().advance(0.2);
  EXPECT_DOUBLE_EQ(view->ekgWithBpTableView->contentOffset().y, 0);
}

class EKGBaseViewTutorialTest : public EKGBaseViewTest {
 protected:
  static constexpr const char* kStart = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING";
  static constexpr const char* kEmpty = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_START_RECORDING_EMPTY";
  static constexpr const char* kEkg = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_EKG_READING";
  static constexpr const char* kBp = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_LATEST_BP_READING";
  static constexpr const char* kGuide = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_GUIDELINES_STATUS";

  void SetUp() override {
    EKGBaseViewTest::SetUp();
    // A first use: no step of any tutorial was seen.
    markTutorialsUnseen();
    // The onboarding a first reading opens would lie over the dashboard.
    platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
    // The shipped catalogue's steps of this dashboard.
    auto& manager = vantaline::TutorialOverlayManager::shared();
    manager.tutorialOverlayDetailList.clear();
    manager.loadTutorialOverlayDetails();
    pair(kPairedDuetra337);
  }
  // The dashboard as the app shows it, in its tab under its bar, on its blood pressure and ECG
  // tile, no tutorial step on screen.
  std::shared_ptr<vantaline::DashboardViewController> showDashboardOnItsBloodPressureWithECGTile() {
    auto dashboard = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    if (!dashboard)
      return nullptr;
    showDashboardAsItsTab(app(), dashboard);
    vantaline::TutorialOverlayView::dismissAll();
    dashboard->showBloodPressureWithECGTile();
    app().settle();
    return dashboard;
  }
  // The steps in the order the user sees them, each dismissed in turn.
  static std::vector<std::string> walk(EKGBaseView& view) {
    std::vector<std::string> seen;
    while (view.currentTutorialOverlayItem && seen.size() < 10) {
      seen.push_back(view.currentTutorialOverlayItem->name);
      view.didDismissOverlay();
    }
    return seen;
  }
  static std::vector<std::string> labelTexts(const platform::ui::View& root) {
    std::vector<std::string> out;
    if (auto* label = dynamic_cast<const platform::ui::Label*>(&root))
      out.push_back(label->text());
    for (const auto& child : root.subviews()) {
      auto inner = labelTexts(*child);
      out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
  }
  static bool marked(const char* key) {
    return platform::UserDefaults::standard()->boolForKey(key);
  }
};

TEST_F(EKGBaseViewTutorialTest, StepsFollowTheReadings) {
  {
    auto view = showView(EKGViewType::bpAndEKG);
    view->startTutorial(vantaline::TutorialFetchType::help);
    EXPECT_EQ(walk(*view), (std::vector<std::string>{kEmpty}));
  }
  // A reading newer than an unlinked recording: the reading's steps, no recording step.
  storeRecording("older", now_ - 600000, vantaline::KVQDeviceTypeTessaroOne);
  storeDuetraReading();
  {
    auto view = showView(EKGViewType::bpAndEKG);
    view->startTutorial(vantaline::TutorialFetchType::help);
    EXPECT_EQ(walk(*view), (std::vector<std::string>{kGuide, kBp, kStart}));
    EXPECT_FALSE(marked(kGuide));  // help marks nothing
  }
  // A newer recording: its step only.
  storeRecording("newer", now_ + 60000, vantaline::KVQDeviceTypeTessaroOne);
  {
    auto view = showView(EKGViewType::bpAndEKG);
    view->startTutorial(vantaline::TutorialFetchType::data);
    EXPECT_EQ(walk(*view), (std::vector<std::string>{kEkg, kStart}));
    EXPECT_TRUE(marked(kEkg));
    EXPECT_TRUE(marked(kStart));
    // Seen steps are left out of the next data run.
    view->startTutorial(vantaline::TutorialFetchType::data);
    EXPECT_FALSE(view->currentTutorialOverlayItem);
  }
}

TEST_F(EKGBaseViewTutorialTest, SkipMarksTheWholeListOnlyForData) {
  storeDuetraReading();
  auto view = showView(EKGViewType::bpAndEKG);
  view->startTutorial(vantaline::TutorialFetchType::help);
  ASSERT_TRUE(view->currentTutorialOverlayItem);
  view->didDismissOverlayOnSkipTutorialButton();
  EXPECT_FALSE(view->currentTutorialOverlayItem);
  EXPECT_FALSE(marked(kGuide));
  EXPECT_FALSE(marked(kStart));

  view->startTutorial(vantaline::TutorialFetchType::data);
  ASSERT_TRUE(view->currentTutorialOverlayItem);
  EXPECT_EQ(view->currentTutorialOverlayItem->name, kGuide);
  view->didDismissOverlayOnSkipTutorialButton();
  EXPECT_FALSE(view->currentTutorialOverlayItem);
  for (const char* key : {kGuide, kBp, kStart})
    EXPECT_TRUE(marked(key)) << key;
  EXPECT_FALSE(marked(kEkg));
}

// The steps drawn over the dashboard: the texts (the guideline step's European in an EMEA country),
// the skip button on every step but the last, and the last step drawn again after a rotation.
// Each step fits: its arrow points at its control and crosses none of the screen's texts (the
// guideline badge sits tight between the date and the values), and Skip keeps off the controls.
TEST_F(EKGBaseViewTutorialTest, OverlaysOverTheDashboardOfferSkipButOnTheLastAndFollowARotation) {
  // A German user with the region's own configuration: the badge and the step both name the
  // European guideline.
  selectCountry("DE");
  vantaline::RegionSettingsManager::shared().loadRegionSettings("DE");
  pair(kPairedDuetra593);
  storeDuetraReading();
  auto dashboard = showDashboardOnItsBloodPressureWithECGTile();
  ASSERT_TRUE(dashboard);
  auto view = dashboard->ekgBloodPressureView;
  ASSERT_TRUE(view);
  ASSERT_FALSE(view->isHidden());
  view->startTutorial(vantaline::TutorialFetchType::help);
  app().advance(0.6);

  struct Step {
    const char* key;
    std::string text;
    bool skip;
  };
  auto combined = std::dynamic_pointer_cast<vantaline::EKGAndBpCell>(
      view->ekgWithBpTableView->cellForRow(platform::ui::IndexPath{0, 0}));
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->guidelineDisplayLabel->text(), localized("bp_guideline_eu"));
  const std::vector<Step> steps{
      {kGuide, localized("tutorial_overlay_bp_ekg_guidelines_status_message_eu"), true},
      {kBp, localized("tutorial_overlay_bp_ekg_latest_bp_reading_message"), true},
      {kStart, localized("tutorial_overlay_bp_ekg_start_recording_message"), false}};
  for (const auto& step : steps) {
    ASSERT_TRUE(view->currentTutorialOverlayItem) << step.key;
    EXPECT_EQ(view->currentTutorialOverlayItem->name, step.key);
    auto overlay = view->tutorialOverlayView;
    ASSERT_TRUE(overlay) << step.key;
    EXPECT_EQ(overlay->superview().get(), app().window().get());
    EXPECT_EQ(overlay->alpha(), 1);
    EXPECT_EQ(static_cast<bool>(overlay->skipButton), step.skip) << step.key;
    const auto texts = labelTexts(*overlay);
    EXPECT_NE(std::find(texts.begin(), texts.end(), step.text), texts.end()) << step.key;
    expectTutorialStepFits(*overlay, step.key);
    expectArrowClearOfScreenTexts(*overlay, step.key);
    expectTutorialTextReadable(*overlay, step.key);
    expectSkipClearOfTheScreen(*overlay, step.key);
    if (step.key == kGuide) {
      // The lit frame takes in the category pill whole and its guideline text: the pill's corners
      // show in its own colour, not dimmed round a frame narrower than the pill.
      const auto& pill = *combined->bpLevelBackgroundView;
      const auto box = pill.convertRectTo(pill.bounds(), nullptr);
      const auto words = combined->guidelineDisplayLabel->convertRectTo(
          combined->guidelineDisplayLabel->bounds(), nullptr);
      EXPECT_TRUE(overlay->visibleFrame.contains(words.origin) &&
                  overlay->visibleFrame.contains({words.maxX() - 1, words.maxY() - 1}))
          << "the guideline text is lit with its pill";
      auto drawn = platform::ui::snapshotImage(2);
      ASSERT_TRUE(drawn);
      const auto colour = pill.backgroundColor();
      ASSERT_TRUE(colour);
      for (const auto corner : {box.origin, platform::graphics::Point(box.maxX() - 1, box.minY()),
                                platform::graphics::Point(box.minX(), box.maxY() - 1),
                                platform::graphics::Point(box.maxX() - 1, box.maxY() - 1)}) {
        auto p =
            drawn->pixel(static_cast<int>(2 * corner.x) + 1, static_cast<int>(2 * corner.y) + 1);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->green, colour->green * 255, 12) << corner.x << "," << corner.y;
        EXPECT_NEAR(p->red, colour->red * 255, 12) << corner.x << "," << corner.y;
      }
      // The readings the pill classifies stay in sight beside the tip: neither its letters nor
      // the chip they may stand on lie over the systolic and diastolic names, values and units.
      auto tip = stepLetters(*overlay);
      if (overlay->messageBacking)
        tip = tip.unionWith(overlay->messageBacking->frame());
      for (const auto& reading : {combined->systolicLabel, combined->systolicValueLabel,
                                  combined->systolicUnitLabel, combined->diastolicLabel,
                                  combined->diastolicValueLabel, combined->diastolicUnitLabel}) {
        const auto words = reading->convertRectTo(reading->drawnTextRect(), nullptr);
        ASSERT_FALSE(words.isEmpty()) << reading->text();
        EXPECT_TRUE(tip.intersection(words).isEmpty())
            << "the tip at " << tip.minX() << "," << tip.minY() << " " << tip.width() << "x"
            << tip.height() << " covers \"" << reading->text() << "\"";
      }
      snapshot("EKGBaseView_tutorial.png");
    }
    if (step.key != kStart) {
      view->didDismissOverlay();
      app().advance(0.6);
    }
  }
  // The device turns: the view gets the dashboard's new width and the step is drawn again at the
  // record area's new place.
  auto before = view->tutorialOverlayView;
  const auto oldFrame = before->visibleFrame;
  platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::landscapeLeft);
  app().advance(0.6);
  auto after = view->tutorialOverlayView;
  const auto target = view->ekgStartReadingView->superview()->convertRectTo(
      view->ekgStartReadingView->frame(), app().window().get());
  platform::ui::Screen::main().setOrientation(platform::ui::InterfaceOrientation::portrait);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_FALSE(before->superview());
  EXPECT_EQ(after->visibleFrame.origin.y, target.origin.y);
  EXPECT_EQ(after->visibleFrame.size.width, target.size.width);
  EXPECT_NE(after->visibleFrame.size.width, oldFrame.size.width);
  view->didDismissOverlay();
  EXPECT_FALSE(view->currentTutorialOverlayItem);
}

// A step the user dismisses is not put up again when the card refreshes while it fades out (the
// dashboard reloads its tiles as a transfer ends): a tap moves the tour on to the next step, and
// the last step's tap or Skip leaves no overlay over the card.
TEST_F(EKGBaseViewTutorialTest, ARefreshWhileADismissedStepFadesOutDoesNotBringItBack) {
  storeDuetraReading();
  auto dashboard = showDashboardOnItsBloodPressureWithECGTile();
  ASSERT_TRUE(dashboard);
  auto view = dashboard->ekgBloodPressureView;
  ASSERT_TRUE(view);
  const auto overlaysOnWindow = [&] {
    std::vector<std::shared_ptr<vantaline::TutorialOverlayView>> out;
    for (const auto& subview : app().window()->subviews())
      if (auto overlay = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(subview))
        out.push_back(overlay);
    return out;
  };
  struct Case {
    const char* step;  // the step dismissed, after the ones before it
    bool skip;
    const char* next;  // the step on screen afterwards; none: the tour is over
    const char* nextText;
  };
  for (const Case& c :
       std::vector<Case>{{kGuide, false, kBp, "tutorial_overlay_bp_ekg_latest_bp_reading_message"},
                         {kStart, false, nullptr, nullptr},
                         {kGuide, true, nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(c.step) + (c.skip ? " skipped" : " tapped"));
    // The dashboard's own first run, which marks each step seen as the user leaves it.
    markTutorialsUnseen();
    vantaline::TutorialOverlayView::dismissAll();
    view->startTutorial(vantaline::TutorialFetchType::data);
    app().advance(0.6);
    while (view->currentTutorialOverlayItem && view->currentTutorialOverlayItem->name != c.step) {
      view->didDismissOverlay();
      app().advance(0.6);
    }
    ASSERT_TRUE(view->currentTutorialOverlayItem);
    auto overlay = view->tutorialOverlayView;
    ASSERT_TRUE(overlay);
    if (c.skip)
      overlay->skipTutorialButtonPressed();
    else
      overlay->removeOnTap();
    app().advance(0.2);
    view->refresh();
    app().advance(0.6);
    const auto shown = overlaysOnWindow();
    if (!c.next) {
      EXPECT_TRUE(shown.empty()) << "an overlay stays over the card";
      EXPECT_FALSE(view->currentTutorialOverlayItem);
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), view->tutorialOverlayView);
    ASSERT_TRUE(view->currentTutorialOverlayItem);
    EXPECT_EQ(view->currentTutorialOverlayItem->name, c.next);
    const auto texts = labelTexts(*shown.front());
    EXPECT_NE(std::find(texts.begin(), texts.end(), localized(c.nextText)), texts.end());
  }
}

// The guideline step's text is chosen by the country (EMEA or not), whatever guideline the
// region's configuration names.
TEST_F(EKGBaseViewTutorialTest, GuidelineStepTextFollowsTheEmeaCountryNotTheGuideline) {
  struct Case {
    const char* country;
    const char* configuration;  // a region whose guideline differs from the country's usual one
    const char* message;
  };
  storeDuetraReading();
  auto dashboard = platform::ui::Storyboard::named("Dashboard")
                       ->instantiate<platform::ui::ViewController>("DashboardViewController");
  ASSERT_TRUE(dashboard);
  delegate_->window()->setRootViewController(dashboard);
  app().settle();
  for (const Case& c : {Case{"DE", "US", "tutorial_overlay_bp_ekg_guidelines_status_message_eu"},
                        Case{"US", "FR", "tutorial_overlay_bp_ekg_guidelines_status_message"}}) {
    SCOPED_TRACE(c.country);
    selectCountry(c.country);
    vantaline::RegionSettingsManager::shared().loadRegionSettings(c.configuration);
    ASSERT_EQ(vantaline::usesEuropeanBPGuideline(), std::string(c.country) == "US");
    auto view = EKGBaseView::create(platform::ui::Rect(0, 80, 375, 480));
    dashboard->view()->addSubview(view);
    view->viewType = EKGViewType::bpAndEKG;
    view->refresh();
    app().settle();
    view->startTutorial(vantaline::TutorialFetchType::help);
    app().advance(0.6);
    ASSERT_TRUE(view->currentTutorialOverlayItem);
    EXPECT_EQ(view->currentTutorialOverlayItem->name, kGuide);
    ASSERT_TRUE(view->tutorialOverlayView);
    const auto texts = labelTexts(*view->tutorialOverlayView);
    EXPECT_NE(std::find(texts.begin(), texts.end(), localized(c.message)), texts.end());
    view->didDismissOverlayOnSkipTutorialButton();
    view->tutorialOverlayView->removeFromSuperview();
    view->removeFromSuperview();
  }
}

TEST_F(EKGBaseViewTutorialTest, NoStepWithoutTheCombinedMonitorOrInTheEcgTile) {
  auto view = showView(EKGViewType::ekg);
  view->startTutorial(vantaline::TutorialFetchType::help);
  EXPECT_FALSE(view->currentTutorialOverlayItem);
}

}  // namespace
}  // namespace apptest::ekgbaseviewtest
