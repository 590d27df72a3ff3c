// The screen audit on the app as `vantaline` starts it, along roads the crawl takes (its starts:
// a signed-in cloud user with paired devices and a year of readings, ...): the app's shared
// controls are targets a finger hits (the audit's touch-target check) whatever size they are
// drawn at, and what a menu covers on purpose is not reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ecg/cardiogram/CardiogramCustomGraphView.h"
#include "ecg/history/EKGFiltersSelectionView.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "platform/charts/LineChartView.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "settings/TutorialOverlayView.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/ScreenCrawl.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"

namespace {

using platform::ui::AuditKind;
using platform::ui::auditKindName;

screencrawl::Start startNamed(const std::string& name) {
  if (auto start = screencrawl::startNamed(name))
    return *start;
  ADD_FAILURE() << "no start " << name;
  return {};
}

struct Road {
  const char* start;
  std::vector<std::string> taps;
  const char* screen;
  // The views looked at (the controls of a component), as the audit names them.
  std::vector<std::string> views;
};

// (On the phone the dashboard's weight card shows its buttons below the fold: the pad's roads.)
const std::vector<std::string> kToHistoryWeight{
    "CustomTileButton \"Daily overview\" in DashboardViewController",
    "row 3.0 \"Weight\" in DashboardViewController",
    "CustomImageTextColorThemeButton \"  See your trend\" in DashboardViewController"};
const std::vector<std::string> kToUnderstandWeight{
    "CustomTileButton \"Daily overview\" in DashboardViewController",
    "row 4.0 \"Muscle & fat\" in DashboardViewController",
    "Button \"Understanding your readings\" in DashboardViewController"};

// Fails on each finding of the kind on the road's screen that names one of the road's views; a
// road that no longer reaches its screen fails.
void expectNone(const Road& road, AuditKind kind) {
  SCOPED_TRACE(road.screen);
  auto visit = screencrawl::visit(startNamed(road.start), road.taps);
  ASSERT_EQ(visit.screen, road.screen)
      << "taps left out: " << ::testing::PrintToString(visit.leftOut);
  for (const auto& finding : visit.findings)
    for (const auto& view : road.views)
      if (finding.kind == kind && finding.view.find(view) != std::string::npos)
        ADD_FAILURE() << finding.view << ": " << finding.detail;
}

void expectTargets(const Road& road) {
  expectNone(road, AuditKind::touchTarget);
}

const std::vector<std::string> kToHistoryBP{"tab 3 \"History\"",
                                            "item 0.0 \"Blood pressure\" in HistoryViewController"};

// Segmented controls are drawn 30 to 40 pt high by the screens that hold them; their segments
// take touches 44 pt high.
TEST(ScreenTargetsTest, SegmentedControlsAreTargetsAFingerHits) {
  for (const auto& road :
       {Road{"cloud-phone-en",
             {},
             "DashboardViewController",
             {"CustomSegmentedControl", "Button \"Last reading\"", "Button \"Symptoms\""}},
        Road{"cloud-phone-en",
             kToHistoryBP,
             "HistoryBPExtendedViewController",
             {"CustomSegmentedControl", "Button \"Blood pressure\"", "Button \"Pulse\"",
              "Button \"Goal\"", "Button \"Average\""}},
        Road{"cloud-tablet-en",
             kToHistoryWeight,
             "HistoryWeightExtendedViewController",
             {"CustomSegmentedControl", "Button \"Weight\"", "Button \"Muscle & fat\""}},
        Road{"cloud-tablet-en",
             kToUnderstandWeight,
             "UnderstandWeightReadingsViewController",
             {"CustomSegmentedControl", "Button \" Measurements \"",
              "Button \" Measuring your weight \""}}})
    expectTargets(road);
}

// The blood-pressure card's category band (32 pt, at the card's top when no morning and evening
// window shows) takes touches over its guideline line too, which opens the same guidelines; the
// pen of the morning and evening windows (28 pt) takes them 44 pt square.
TEST(ScreenTargetsTest, TheBloodPressureCardsCategoryAndPenAreTargetsAFingerHits) {
  for (const auto& road :
       {Road{"cloud-phone-en", {}, "DashboardViewController", {"in BPDashboardReadingView"}},
        Road{"cloud-phone-ar", {}, "DashboardViewController", {"in BPDashboardReadingView"}}})
    expectTargets(road);
}

// The pencil-and-text buttons ("Add", "Edit", "Learn more ...") are drawn as small as their
// picture or line; they take touches 44 x 44 pt.
TEST(ScreenTargetsTest, AddOrEditButtonsAreTargetsAFingerHits) {
  for (const auto& road : {Road{"cloud-phone-en",
                                {"Button \"More\" in DashboardTabBarViewController",
                                 "item 1.2 \"AFib Report\" in MenuViewController"},
                                "AfibReportViewController",
                                {"CustomAddOrEditButton"}},
                           Road{"cloud-tablet-en",
                                kToHistoryWeight,
                                "HistoryWeightExtendedViewController",
                                {"CustomAddOrEditButton"}}})
    expectTargets(road);
}

// Text links drawn in a text colour of the theme ("Need help finding the pairing button?")
// take touches 44 pt high however high their line is laid out.
TEST(ScreenTargetsTest, TextLinkButtonsAreTargetsAFingerHits) {
  expectTargets(Road{"local-phone-en",
                     {"row 0.0 \"All other blood pressure monitors\" in "
                      "PairingDeviceSelectionViewController",
                      "Button \"Next: pairing\" in PairingDeviceSelectionViewController"},
                     "OtherDevicesPairingInstructionViewController",
                     {"DayBlackNightWhiteTextColorButton"}});
}

// The extended histories' header ("Understanding your readings", "List", the expand and calendar
// pictures) is laid out in rows 30 pt high, and the graphs' expand picture is 24 pt square: each
// takes touches 44 x 44 pt.
TEST(ScreenTargetsTest, HistoryHeaderAndGraphButtonsAreTargetsAFingerHits) {
  const std::vector<std::string> header{"Button \"Understanding your readings\"", "Button \"List\"",
                                        "Button \"Expand\"", "in HistoryExtendedHeaderView",
                                        "GraphView"};
  for (const auto& road :
       {Road{"cloud-phone-en", kToHistoryBP, "HistoryBPExtendedViewController", header},
        Road{"cloud-tablet-en", kToHistoryWeight, "HistoryWeightExtendedViewController", header},
        Road{"cloud-phone-en",
             {"CustomTileButton \"Daily overview\" in DashboardViewController",
              "row 5.0 \"\" in DashboardViewController", "Button \"\" in DashboardViewController",
              "Button \"  See your trend\" in DashboardViewController"},
             "HistoryTemperatureViewController",
             header}})
    expectTargets(road);
}

// The ECG screens' links and small buttons take touches 44 pt high: "Buy an ECG device" and "How
// to record an ECG" (28 pt lines), the combined monitor's two links (24 pt lines, one above the
// other), the history's filter bar (a 32 pt box in its 44 pt row) and the
// cross of the sheet for a symptom not in the list (32 pt).
TEST(ScreenTargetsTest, TheEcgScreensLinksAndCrossesAreTargetsAFingerHits) {
  const std::vector<std::string> toRecording{
      "CustomTileButton \"ECG\" in DashboardViewController",
      "Label \"Record a new ECG\" in DashboardViewController",
      "Button \"\" in BaseNavigationController#1",
      "Button \"Change ECG device\" in AlertController"};
  const std::vector<std::string> toHistory{
      "CustomTileButton \"ECG\" in DashboardViewController",
      "CustomImageTextColorThemeButton \"  See your trend\" in DashboardViewController"};
  auto then = [](std::vector<std::string> road, const std::vector<std::string>& taps) {
    road.insert(road.end(), taps.begin(), taps.end());
    return road;
  };
  for (const auto& road :
       {Road{"cloud-phone-en",
             toRecording,
             "DashboardViewController > EKGReadingViewController",
             {"Button \"Buy an ECG device"}},
        Road{"cloud-phone-en",
             then(toRecording,
                  {"row 0.0 \"Single-lead ECG recorder, button\" in EKGReadingViewController",
                   "Button \"Proceed  \" in EKGReadingViewController"}),
             "DashboardViewController > PulsorMobileViewController",
             {"Button \"How to record an ECG"}},
        // The combined monitor's introduction: its two links one above the other.
        Road{
            "cloud-phone-en",
            then(toRecording,
                 {"row 0.0 \"Single-lead ECG recorder, button\" in EKGReadingViewController",
                  "row 0.2 \"Blood pressure monitor with ECG, button\" in EKGReadingViewController",
                  "Button \"Proceed  \" in EKGReadingViewController"}),
            "DashboardViewController > EKGVelmoDuetraIntroViewController",
            {"Button \"How to record an ECG", "Button \"Do's and don'ts"}},
        Road{"cloud-phone-en", toHistory, "HistoryEKGViewController", {"EKGFiltersSelectionView"}},
        Road{"cloud-phone-en",
             then(toHistory,
                  {"Button \"Favorite\" in HistoryEKGViewController",
                   "Button \"\" in HistoryEKGViewController#1",
                   "Button \"Symptoms (0)\" in HistoryEKGViewController",
                   "CustomImageTextColorThemeButton \" Add a symptom not in the list\" in "
                   "EKGSymptomsAndOtherOptionsViewController"}),
             "HistoryEKGViewController > EKGSymptomsAndOtherOptionsViewController + "
             "ManualSymptomView",
             {"Button \"\u2715\""}}})
    expectTargets(road);
}

// A screen whose only control is the back button of its navigation bar (the ECG videos shown
// over the recording tips) has a way back: it is not a screen that offers nothing to tap; nor is
// the goals screen that "Edit goal" presents, with its Cancel button.
TEST(ScreenTargetsTest, ABackButtonIsAWayBack) {
  struct Case {
    std::vector<std::string> taps;
    const char* screen;
    bool nothingToTap;
  };
  for (const auto& c : std::vector<Case>{
           {{"CustomTileButton \"ECG\" in DashboardViewController",
             "Label \"Record a new ECG\" in DashboardViewController",
             "Button \"\" in BaseNavigationController#1",
             "Button \"Change ECG device\" in AlertController",
             "row 0.0 \"Single-lead ECG recorder, button\" in EKGReadingViewController",
             "Button \"Proceed  \" in EKGReadingViewController",
             "Button \"How to record an ECG  \" in PulsorMobileViewController"},
            // The video service is out of reach from a start: the list offers to try again.
            "DashboardViewController > VideoPlayListViewController + CustomAlertView",
            false},
           {{"CustomTileButton \"Daily overview\" in DashboardViewController",
             "row 3.0 \"\" in DashboardViewController",
             "CustomImageTextColorThemeButton \"Edit goal\" in DashboardViewController"},
            "DashboardViewController > GoalsViewController",
            false}}) {
    SCOPED_TRACE(c.screen);
    auto visit = screencrawl::visit(startNamed("cloud-phone-en"), c.taps);
    ASSERT_EQ(visit.screen, c.screen)
        << "taps left out: " << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.nothingToTap, c.nothingToTap);
  }
}

// The device choice before a sync draws its close cross 36 pt square; it takes touches 44 pt.
TEST(ScreenTargetsTest, TheDeviceChoicesCloseCrossIsATargetAFingerHits) {
  expectTargets(Road{"cloud-phone-en",
                     {"CustomBarButton \"Sync\" in BaseNavigationController"},
                     "DashboardViewController + CustomDeviceSelectionView",
                     {"Button in CustomDeviceSelectionView"}});
}

// The full ECG graph: its information button and the invert and enhance toggles take touches
// 44 pt high (they were 36 and 40), and the "MORE" title lies under the panel's tap area, which
// takes the finger for it (no dead title, no small target).
TEST(ScreenTargetsTest, TheFullEcgGraphsButtonsAreTargetsAFingerHits) {
  for (const char* start : {"cloud-phone-en", "cloud-tablet-en"}) {
    SCOPED_TRACE(start);
    auto visit = screencrawl::visit(startNamed(start),
                                    {"CustomTileButton \"ECG\" in DashboardViewController",
                                     "EKGFileView \"Chart\" in DashboardViewController"});
    ASSERT_EQ(visit.screen, "DashboardViewController > EKGReadingGraphViewController")
        << "taps left out: " << ::testing::PrintToString(visit.leftOut);
    for (const auto& finding : visit.findings)
      if (finding.kind == AuditKind::touchTarget || finding.kind == AuditKind::deadControl)
        ADD_FAILURE() << auditKindName(finding.kind) << " " << finding.view << ": "
                      << finding.detail;
  }
}

// The histories' date arrows (30 and 36 pt pictures at their row's ends), their goal links (a row
// 32 pt high), the weight history's link at the screen's foot and the extended header's controls
// at its top and foot rows take touches 44 x 44 pt; so do the dashboard's month arrows, its
// graph's expand picture at the graph's top corner and its tag link (a 33 pt line in a view as
// high), the daily report's tick box at its card's edge and the ECG result's information mark
// (24 pt in a 42 pt header) and invert link.
TEST(ScreenTargetsTest, SmallArrowsLinksAndMarksAtTheirRowsEdgesAreTargetsAFingerHits) {
  const auto history = [](const char* item) {
    return std::vector<std::string>{"item " + std::string(item) + " in HistoryViewController"};
  };
  const std::vector<std::string> arrowsAndGoal{"Button \"Next\"", "Button \"Previous\"",
                                               "Button #sleepHistory", "CustomAddOrEditButton",
                                               "Button \"Understand your reading\""};
  for (const auto& road :
       {Road{"history-standard-phone-en", history("0.0 \"Blood pressure\""),
             "HistoryBPViewController", arrowsAndGoal},
        Road{"history-standard-phone-en", history("0.4 \"Activity\""),
             "HistoryActivityViewController", arrowsAndGoal},
        Road{"history-standard-phone-en", history("0.5 \"Sleep\""), "HistorySleepViewController",
             arrowsAndGoal},
        Road{"history-standard-phone-en", history("0.6 \"Weight\""), "HistoryWeightViewController",
             arrowsAndGoal},
        Road{"history-extended-phone-en",
             history("0.4 \"Activity\""),
             "HistoryActivityExtendedViewController",
             {"in RowsGround", "in SelectionControl", "CustomAddOrEditButton"}},
        Road{"day-tags-phone-en",
             {},
             "DashboardViewController",
             {"Button \"Tag your day\"", "Button \"\u2039\"", "Button \"\u203a\"",
              "in BloodPressureGraphView"}},
        Road{"daily-report-phone-en",
             {},
             "DashboardViewController > DailyReportViewController",
             {"#dailyReportDoNotShow"}},
        Road{"ecg-recorded-phone-en",
             {"Button \"Yes, it was me\" in CustomMessageOverlayViewController"},
             "DashboardViewController > EKGResultsViewController",
             {"in ZQEcgRecordingResultView", "SizeableButton", "Button \"Learn more>\""}}})
    expectTargets(road);
}

// The ECG device list's "Proceed" is kept from touches and drawn faded until a device is chosen:
// it reads as inactive, and no contrast is asked of its title.
TEST(ScreenContrastAuditTest, AProceedWaitingForAChoiceNeedsNoContrast) {
  expectNone(Road{"cloud-phone-en",
                  {"CustomTileButton \"ECG\" in DashboardViewController",
                   "Label \"Record a new ECG\" in DashboardViewController",
                   "Button \"\" in BaseNavigationController#1",
                   "Button \"Change ECG device\" in AlertController"},
                  "DashboardViewController > EKGReadingViewController",
                  {"Label \"Proceed"}},
             AuditKind::contrast);
}

// The full ECG graph writes its determination in the app's dark text on the determination's
// colour (white on the kit's pale green read 2.2:1).
TEST(ScreenContrastAuditTest, TheFullEcgGraphsDeterminationReads) {
  expectNone(Road{"cloud-phone-en",
                  {"CustomTileButton \"ECG\" in DashboardViewController",
                   "EKGFileView \"Chart\" in DashboardViewController"},
                  "DashboardViewController > EKGReadingGraphViewController",
                  {"Label \"Normal\""}},
             AuditKind::contrast);
}

// The side menu opens over the dashboard and dims it: the dashboard's values under the menu's
// panel are covered on purpose, not hidden text.
TEST(ScreenMenuAuditTest, TheDashboardUnderTheSideMenuIsNotHiddenText) {
  expectNone(Road{"cloud-phone-en",
                  {"Button \"More\" in DashboardTabBarViewController"},
                  "DashboardViewController > MenuViewController",
                  {"Label \"Systolic\"", "Label \"Diastolic\"", "Label \"Pulse\"", "Label \"mmHg\"",
                   "Label \"bpm\"", "Label \"Classified by"}},
             AuditKind::hiddenText);
}

// The goal pop-up and the side menu take every touch outside their card or panel: the filter
// row, the bar's buttons and the dashboard's category pill under them are not judged as targets
// there (they are on the screens themselves).
TEST(ScreenMenuAuditTest, ControlsUnderAPopUpOrTheSideMenuAreNotJudgedAsTargets) {
  for (const auto& road : {Road{"local-phone-en",
                                {"row 0.0 \"All other blood pressure monitors\" in "
                                 "PairingDeviceSelectionViewController",
                                 "Button \"Next: pairing\" in PairingDeviceSelectionViewController",
                                 "Button \"Skip\" in BaseNavigationController", "tab 2 \"History\"",
                                 "item 0.0 \"Blood pressure\" in HistoryViewController",
                                 "Button \"Goal\" in HistoryBPExtendedViewController",
                                 "Button \"Edit\" in HistoryBPExtendedViewController"},
                                "HistoryBPExtendedViewController > EditBPGoalPopUpViewController",
                                {"Button \"All\"", "Button \"Week\"", "Button \"Custom\"",
                                 "Button \"Edit\"", "CustomBarButton"}},
                           Road{"cloud-phone-en",
                                {"Button \"More\" in DashboardTabBarViewController"},
                                "DashboardViewController > MenuViewController",
                                {"Button \"Normal\"", "CustomBarButton"}}})
    expectTargets(road);
}

// The dashboard's row of vital tiles scrolls sideways; the tile half in sight at its edge is
// brought into sight by scrolling, and its title is not clipped text.
TEST(ScreenScrollAuditTest, TheDashboardsTileHalfInSightIsNotClippedText) {
  expectNone(Road{"cloud-phone-en", {}, "DashboardViewController", {"Label \"Muscle & fat\""}},
             AuditKind::clippedText);
}

// Arabic titles longer than the English ones their places are made for show whole: the
// dashboard's tile titles and the history's entries wrap onto their second line, which is drawn
// (a label is measured as tall as its Arabic lines are laid out); the ECG history's row titles
// shrink to their widths, as do the cardiogram history's value titles.
TEST(ScreenClippedTextAuditTest, ArabicTitlesShowWhole) {
  const std::vector<std::string> toPairingIntro{
      "row 0.0 \"\u062c\u0645\u064a\u0639 \u0623\u062c\u0647\u0632\u0629 "
      "\u0642\u064a\u0627\u0633 \u0636\u063a\u0637 \u0627\u0644\" in "
      "PairingDeviceSelectionViewController",
      "row 0.1 \"VBP-200 Upper Arm Monitor\" in PairingDeviceSelectionViewController",
      "Button \"\u0627\u0644\u062a\u0627\u0644\u064a: \u0627\u0644\u0625\u0642\u0631\u0627\u0646\" "
      "in PairingDeviceSelectionViewController"};
  std::vector<std::string> toPairing = toPairingIntro;
  toPairing.push_back(
      "Button \"  \u0627\u0628\u062f\u0623 \u0627\u0644\u0625\u0642\u0631\u0627\u0646  "
      "\" in PairingIntroViewController");
  const std::string overview =
      "CustomTileButton \"\u0627\u0644\u0645\u0644\u062e\u0635 "
      "\u0627\u0644\u064a\u0648\u0645\u064a\" in DashboardViewController";
  for (const auto& road :
       {Road{"cloud-phone-ar", {}, "DashboardViewController", {"Label"}},
        Road{"cloud-phone-ar",
             {"tab 3 \"\u0627\u0644\u0633\u062c\u0644\""},
             "HistoryViewController",
             {"Label"}},
        Road{"cloud-phone-ar",
             {overview,
              "row 1.0 \"\u062a\u062e\u0637\u064a\u0637 \u0627\u0644\u0642\u0644\u0628\" in "
              "DashboardViewController",
              "CustomImageTextColorThemeButton \"  \u0627\u0639\u0631\u0636 "
              "\u0627\u062a\u062c\u0627\u0647\u0643\" in DashboardViewController"},
             "HistoryEKGViewController",
             {"Label"}},
        Road{"cloud-phone-ar",
             {"tab 3 \"\u0627\u0644\u0633\u062c\u0644\"",
              "item 0.3 \"\u0643\u0627\u0631\u062f\u064a\u0648\u063a\u0631\u0627\u0645\" in "
              "HistoryViewController"},
             "HistoryCardiogramViewController",
             {"Label"}},
        // A title of three lines (the model's long name) moves what is under it down.
        Road{"local-phone-ar", toPairingIntro, "PairingIntroViewController", {"Label"}},
        Road{"local-phone-ar", toPairing, "PairingViewController", {"Label"}}})
    expectNone(road, AuditKind::clippedText);
}

// In Arabic the navigation bar is the mirror image of the English one: the back button at the
// right edge, the screen's own buttons (Share, Help) at the left, and the tour's Skip in the
// leading corner over the back button, clear of Share. The picture is
// build/app/gallery/Mirroring-HistoryBP-ar.png.
TEST(ScreenMirroringTest, AnArabicNavigationBarIsTheMirrorImage) {
  const std::vector<std::string> toHistoryBP{
      "tab 3 \"\u0627\u0644\u0633\u062c\u0644\"",
      "item 0.0 \"\u0636\u063a\u0637 \u0627\u0644\u062f\u0645\" in HistoryViewController"};
  bool looked = false;
  auto visit = screencrawl::visit(startNamed("cloud-phone-ar"), toHistoryBP, [&](auto&) {
    looked = true;
    std::shared_ptr<platform::ui::NavigationBar> bar;
    for (const auto& window : platform::ui::Application::shared().windows())
      window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
        if (auto b = std::dynamic_pointer_cast<platform::ui::NavigationBar>(v);
            b && !bar && !b->isHidden() && b->window() &&
            (b->backButton() || !b->leftButtons().empty()))
          bar = b;
      });
    ASSERT_TRUE(bar) << "a bar with a back button";
    const double width = bar->bounds().width();
    // The screen's own back button is the bar's leading item.
    const auto backButton = bar->backButton() ? bar->backButton() : bar->leftButtons().front();
    const auto back = backButton->convertRectTo(backButton->bounds(), nullptr);
    EXPECT_GT(back.minX(), width / 2) << "the back button at the right edge";
    ASSERT_FALSE(bar->rightButtons().empty());
    for (const auto& button : bar->rightButtons()) {
      const auto at = button->convertRectTo(button->bounds(), nullptr);
      EXPECT_LT(at.maxX(), width / 2) << button->currentTitle() << " at the left";
    }
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    const auto file = folder / "Mirroring-HistoryBP-ar.png";
    ASSERT_TRUE(platform::ui::snapshot(file));
    // The back arrow, the button drawn alone (the tour's dim lies over the bar in the picture),
    // points right, the way back: the tip of its chevron, the ink of its middle rows, lies right
    // of the ink of its top rows.
    auto arrow = platform::ui::snapshotImage(*backButton, 2);
    ASSERT_TRUE(arrow);
    struct Ink {
      int x, y;
    };
    std::vector<Ink> ink;
    for (int y = 0; y < arrow->pixelHeight(); ++y)
      for (int x = 0; x < arrow->pixelWidth(); ++x)
        if (arrow->pixel(x, y)->alpha > 128)
          ink.push_back({x, y});
    ASSERT_GT(ink.size(), 20u) << "the back arrow is drawn";
    const auto [top, bottom] = std::minmax_element(
        ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.y < b.y; });
    const double rows = bottom->y - top->y + 1;
    double topX = 0, middleX = 0;
    int topCount = 0, middleCount = 0;
    for (const auto& i : ink) {
      const double at = (i.y - top->y) / rows;
      if (at < 0.25) {
        topX += i.x;
        ++topCount;
      } else if (at > 0.4 && at < 0.6) {
        middleX += i.x;
        ++middleCount;
      }
    }
    ASSERT_TRUE(topCount > 0 && middleCount > 0);
    EXPECT_GT(middleX / middleCount, topX / topCount) << "the back arrow points left";
  });
  EXPECT_TRUE(looked);
  EXPECT_EQ(visit.screen, "HistoryBPExtendedViewController");
  for (const auto& finding : visit.findings)
    EXPECT_NE(finding.kind, AuditKind::overlappingText) << finding.view << ": " << finding.detail;
}

// In Arabic the tab bar is the mirror image of the English one: the dashboard's tab at the right
// edge and the last slot, under the more-menu button, at the left, so that the button covers no
// tab; opening the side menu leaves the dashboard's tab in sight.
TEST(ScreenMirroringTest, AnArabicTabBarStartsAtTheRightAndItsMoreButtonCoversNoTab) {
  bool looked = false;
  auto visit = screencrawl::visit(
      startNamed("cloud-phone-ar"),
      {"Button \"\u0627\u0644\u0645\u0632\u064a\u062f\" in "
       "DashboardTabBarViewController"},
      [&](auto&) {
        looked = true;
        auto tabs = vantaline::dashboardTabBarRoot();
        ASSERT_TRUE(tabs && tabs->moreMenuButtonView);
        const auto inWindow = [](const std::shared_ptr<platform::ui::View>& v) {
          return v->convertRectTo(v->bounds(), nullptr);
        };
        const size_t shown = std::min(tabs->viewControllers().size(),
                                      platform::ui::TabBarController::maximumVisibleTabs);
        ASSERT_GE(shown, 3u);
        const auto more = inWindow(tabs->moreMenuButtonView);
        for (size_t i = 0; i + 1 < shown; ++i) {
          const auto item = inWindow(tabs->tabItemView(i));
          if (i > 0) {
            EXPECT_LT(item.maxX(), inWindow(tabs->tabItemView(i - 1)).minX() + 1)
                << "tab " << i << " stands left of tab " << i - 1;
          }
          const double covered = std::max(
              0.0, std::min(item.maxX(), more.maxX()) - std::max(item.minX(), more.minX()));
          EXPECT_LT(covered, item.width() / 4) << "the more-menu button over tab " << i;
        }
        EXPECT_GT(inWindow(tabs->tabItemView(0)).midX(), more.maxX());
      });
  EXPECT_TRUE(looked);
  EXPECT_EQ(visit.leftOut, std::vector<std::string>{}) << "the side menu was opened";
  EXPECT_EQ(visit.screen, "DashboardViewController > MenuViewController");
}

// In Arabic a cardiogram's card reads from the right: heart rate, then heart-rate variability,
// then respiration, each title clear of the next. The picture is
// build/app/gallery/Mirroring-HistoryCardiogram-ar.png.
TEST(ScreenMirroringTest, AnArabicCardiogramCardsValuesReadFromTheRight) {
  bool looked = false;
  auto visit = screencrawl::visit(
      startNamed("cloud-phone-ar"),
      {"tab 3 \"\u0627\u0644\u0633\u062c\u0644\"",
       "item 0.3 \"\u0643\u0627\u0631\u062f\u064a\u0648\u063a\u0631\u0627\u0645\" in "
       "HistoryViewController"},
      [&](auto&) {
        looked = true;
        // The first card's titles, in window coordinates, by their texts.
        std::map<std::string, platform::ui::Rect> titles;
        std::map<std::string, std::shared_ptr<platform::ui::Label>> labels;
        for (const auto& window : platform::ui::Application::shared().windows())
          window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
            auto label = std::dynamic_pointer_cast<platform::ui::Label>(v);
            if (label && !label->isHidden() && label->window() && !titles.count(label->text())) {
              titles[label->text()] = label->convertRectTo(label->drawnTextRect(), nullptr);
              labels[label->text()] = label;
            }
          });
        const auto heartRate = titles.find(vantaline::localized("def_heart_rate"));
        const auto hrv = titles.find(vantaline::localized("def_hrv"));
        const auto respiration = titles.find(vantaline::localized("def_respiration"));
        ASSERT_TRUE(heartRate != titles.end() && hrv != titles.end() && respiration != titles.end())
            << "the card's value titles are shown";
        // Each title is Arabic, as its neighbours are, and whole in its column.
        for (const auto* title : {&heartRate->first, &hrv->first, &respiration->first}) {
          EXPECT_FALSE(std::any_of(title->begin(), title->end(), [](unsigned char c) {
            return std::isalpha(c);
          })) << *title;
          EXPECT_FALSE(labels.at(*title)->textIsCut()) << *title;
        }
        EXPECT_GT(hrv->second.minX(), respiration->second.maxX());
        EXPECT_GT(heartRate->second.minX(), hrv->second.maxX());
        // Units in Arabic, one blank after their value; the time axis counts Arabic seconds.
        const std::string units[] = {vantaline::localized("def_ms"),
                                     platform::lowercased(vantaline::localized("def_bpm_title"))};
        size_t valuesWithUnits = 0;
        for (const auto& [text, where] : titles) {
          EXPECT_EQ(text.find("ms"), std::string::npos) << text;
          for (const auto& unit : units)
            if (const auto at = text.find(unit); at != std::string::npos && at > 0) {
              ++valuesWithUnits;
              EXPECT_EQ(text[at - 1], ' ') << text;
            }
        }
        EXPECT_GE(valuesWithUnits, 2u) << "the heart rate and its variability with their units";
        std::shared_ptr<vantaline::CardiogramCustomGraphView> chart;
        for (const auto& window : platform::ui::Application::shared().windows())
          window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
            if (!chart)
              chart = std::dynamic_pointer_cast<vantaline::CardiogramCustomGraphView>(v);
          });
        ASSERT_TRUE(chart && chart->chartView) << "the card's chart is shown";
        const auto& axis = *chart->chartView->xAxis();
        EXPECT_EQ(axis.valueFormatter()->stringForValue(8, axis), "8\u062b");
        const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::ui::snapshot(folder / "Mirroring-HistoryCardiogram-ar.png"));
      });
  EXPECT_TRUE(looked);
  EXPECT_EQ(visit.screen, "HistoryCardiogramViewController");
  for (const auto& finding : visit.findings)
    EXPECT_NE(finding.kind, AuditKind::overlappingText) << finding.view << ": " << finding.detail;
}

// In Arabic the ECG history's filter bar reads from the right: the "Filter by" caption at the
// leading (right) side, the box after it with its text at its right and its down arrow at its
// trailing (left) end. The picture is build/app/gallery/Mirroring-HistoryEKGFilter-ar.png.
TEST(ScreenMirroringTest, AnArabicEcgFilterBarReadsFromTheRight) {
  bool looked = false;
  auto visit = screencrawl::visit(
      startNamed("cloud-phone-ar"),
      {"CustomTileButton \"\u0627\u0644\u0645\u0644\u062e\u0635 "
       "\u0627\u0644\u064a\u0648\u0645\u064a\" in DashboardViewController",
       "row 1.0 \"\u062a\u062e\u0637\u064a\u0637 \u0627\u0644\u0642\u0644\u0628\" in "
       "DashboardViewController",
       "CustomImageTextColorThemeButton \"  \u0627\u0639\u0631\u0636 "
       "\u0627\u062a\u062c\u0627\u0647\u0643\" in DashboardViewController"},
      [&](auto&) {
        looked = true;
        std::shared_ptr<vantaline::EKGFiltersSelectionView> bar;
        for (const auto& window : platform::ui::Application::shared().windows())
          window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
            if (auto b = std::dynamic_pointer_cast<vantaline::EKGFiltersSelectionView>(v);
                b && !bar && !b->isHidden() && b->window())
              bar = b;
          });
        ASSERT_TRUE(bar && bar->filterByLabel && bar->filterLabel &&
                    bar->filterBackgroundImageView && bar->filterArrowImageView &&
                    bar->filterButton)
            << "the filter bar is shown";
        const auto inWindow = [](const platform::ui::View& v) {
          return v.convertRectTo(v.bounds(), nullptr);
        };
        const auto barFrame = inWindow(*bar);
        const auto caption =
            bar->filterByLabel->convertRectTo(bar->filterByLabel->drawnTextRect(), nullptr);
        const auto box = inWindow(*bar->filterBackgroundImageView);
        const auto arrow = inWindow(*bar->filterArrowImageView);
        const auto value =
            bar->filterLabel->convertRectTo(bar->filterLabel->drawnTextRect(), nullptr);
        const auto button = inWindow(*bar->filterButton);
        EXPECT_GT(caption.midX(), barFrame.midX()) << "the caption at the right";
        EXPECT_GE(caption.minX(), box.maxX()) << "the box after the caption, to its left";
        EXPECT_GE(arrow.minX(), box.minX());
        EXPECT_LT(arrow.maxX(), box.minX() + box.width() / 4) << "the arrow at the box's left end";
        EXPECT_GE(value.minX(), arrow.maxX()) << "the box's text clear of its arrow";
        EXPECT_LE(value.maxX(), box.maxX());
        EXPECT_GT(value.maxX(), box.maxX() - 20) << "the box's text at its right";
        EXPECT_EQ(button.minX(), box.minX()) << "the box is what is tapped";
        EXPECT_EQ(button.maxX(), box.maxX());
        const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
        std::filesystem::create_directories(folder);
        // The history's swipe tip lies over the first card's trace: it stands on its dark chip,
        // so the trace does not run through its words.
        std::shared_ptr<vantaline::TutorialOverlayView> tip;
        for (const auto& window : platform::ui::Application::shared().windows())
          window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
            if (auto o = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(v);
                o && !tip && o->window() && o->messageBlock)
              tip = o;
          });
        ASSERT_TRUE(tip) << "the history's tutorial tip is shown";
        ASSERT_TRUE(tip->messageBacking) << "the tip's words stand on a chip";
        const auto chip = inWindow(*tip->messageBacking);
        const auto words = inWindow(*tip->messageBlock);
        EXPECT_FALSE(chip.intersection(words).isEmpty());
        // Its arrow points at the tabs' names, which in Arabic stand at the strip's right with its
        // left end empty.
        std::shared_ptr<vantaline::CustomHistoryDateSelectionView> strip;
        for (const auto& window : platform::ui::Application::shared().windows())
          window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
            if (auto s = std::dynamic_pointer_cast<vantaline::CustomHistoryDateSelectionView>(v);
                s && !strip && s->window() && !s->isHidden())
              strip = s;
          });
        ASSERT_TRUE(strip) << "the date strip is shown";
        std::optional<platform::graphics::Rect> names;
        for (const auto& tab : {strip->allButton, strip->weeklyButton, strip->monthlyButton,
                                strip->halfYearlyButton, strip->yearlyButton, strip->customButton})
          if (tab && !tab->isHidden() && tab->window()) {
            const auto& title = tab->titleLabel();
            const auto name = title->convertRectTo(title->drawnTextRect(), nullptr);
            names = names ? names->unionWith(name) : name;
          }
        ASSERT_TRUE(names) << "the strip shows its tabs";
        EXPECT_GT(inWindow(*strip).width() - names->width(), 40) << "the strip has an empty end";
        const auto point = tip->convertPointTo(tip->arrowTip(), nullptr);
        EXPECT_GE(point.x, names->minX()) << "the arrow points past the tabs, at the strip's end";
        EXPECT_LE(point.x, names->maxX()) << "the arrow points past the tabs, at the strip's end";
        EXPECT_GE(point.y, inWindow(*strip).maxY()) << "the arrow stands below the strip";
        EXPECT_TRUE(platform::ui::snapshot(folder / "Mirroring-HistoryEKGFilter-ar.png"));
      });
  EXPECT_TRUE(looked);
  EXPECT_EQ(visit.screen, "HistoryEKGViewController");
}

// In Japanese the screens are drawn in Japanese letters: the dashboard of a signed-in user in
// Japan shows its titles, tabs and cards in kana and kanji, none of them as missing-glyph boxes
// (the app's fonts have no Japanese; the text falls back to the installed Gothic face). The
// picture is build/app/gallery/Dashboard-ja.png.
TEST(ScreenLettersTest, AJapaneseDashboardIsDrawnInJapaneseLetters) {
  screencrawl::Start japan{"cloud-phone-ja", screencrawl::User::cloudUser, "phone", "ja", "JP"};
  bool looked = false;
  auto visit = screencrawl::visit(japan, {}, [&](auto&) {
    looked = true;
    int japanese = 0;
    for (const auto& window : platform::ui::Application::shared().windows())
      window->collect([&](const std::shared_ptr<platform::ui::View>& v) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(v);
        if (!label || label->isHidden() || !label->window())
          return;
        // Kana, CJK punctuation and kanji are three-byte letters led by 0xE3 to 0xE9.
        const std::string& text = label->text();
        if (std::none_of(text.begin(), text.end(), [](char c) {
              const auto b = static_cast<unsigned char>(c);
              return b >= 0xE3 && b <= 0xE9;
            }))
          return;
        ++japanese;
        EXPECT_EQ(label->attributedText().missingGlyphCount(), 0) << text;
      });
    EXPECT_GE(japanese, 8) << "the dashboard's titles, tabs and cards read Japanese";
    // Japan's tab bar holds more tabs than it shows: its last slot is "More", in Japanese.
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(tabs->hasMoreTab());
    std::vector<std::string> slotTexts;
    tabs->tabItemView(platform::ui::TabBarController::maximumVisibleTabs - 1)
        ->collect([&](const std::shared_ptr<platform::ui::View>& v) {
          if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(v))
            slotTexts.push_back(label->text());
        });
    EXPECT_NE(std::find(slotTexts.begin(), slotTexts.end(), vantaline::localized("help_faq_more")),
              slotTexts.end())
        << ::testing::PrintToString(slotTexts);
    EXPECT_EQ(std::find(slotTexts.begin(), slotTexts.end(), "More"), slotTexts.end());
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / "Dashboard-ja.png"));
  });
  EXPECT_TRUE(looked);
  EXPECT_EQ(visit.screen, "DashboardViewController");
  for (const auto& finding : visit.findings)
    EXPECT_EQ(finding.detail.find("missing-glyph"), std::string::npos)
        << finding.view << ": " << finding.detail;
}

// The body-fat bands' gender titles are turned a quarter beside the rows; each is laid out along
// its half of the strip, so that "Male" and "Female" show whole (they were laid out 28 pt long).
TEST(ScreenClippedTextAuditTest, TheBodyFatBandsShowTheirGenderTitlesWhole) {
  expectNone(Road{"cloud-tablet-en",
                  kToUnderstandWeight,
                  "UnderstandWeightReadingsViewController",
                  {"Label \"Male\"", "Label \"Female\""}},
             AuditKind::clippedText);
}

// On the pad the device choice before a sync is a card of two thirds of the screen's width: its
// title and the devices' names fit (the phone's card took the pad's screen margins off its own
// 335 pt and kept 121 pt).
TEST(ScreenClippedTextAuditTest, ThePadsDeviceChoiceShowsItsTitleWhole) {
  expectNone(Road{"cloud-tablet-en",
                  {"CustomTileButton \"Daily overview\" in DashboardViewController",
                   "CustomTileButton \"Blood pressure\" in DashboardViewController",
                   "CustomTileButton \"Weight\" in DashboardViewController",
                   "CustomTileButton \"Muscle & fat\" in DashboardViewController",
                   "CustomTileButton \"Temperature\" in DashboardViewController",
                   "CustomTileButton \"Blood oxygen\" in DashboardViewController",
                   "CustomBarButton \"Sync\" in BaseNavigationController"},
                  "DashboardViewController + CustomDeviceSelectionView",
                  {"Label"}},
             AuditKind::clippedText);
}

// The recording screen is presented over the dashboard and covers the whole of it: the
// dashboard's card under it (its pulse picture, its titles) was audited on the dashboard and is
// not reported again under the recording screen.
TEST(ScreenMenuAuditTest, TheDashboardUnderTheRecordingScreenIsNotAuditedAgain) {
  auto visit = screencrawl::visit(startNamed("cloud-phone-en"),
                                  {"CustomTileButton \"ECG\" in DashboardViewController",
                                   "Label \"Record a new ECG\" in DashboardViewController"});
  ASSERT_EQ(visit.screen, "DashboardViewController > EKGBaseKVQEcgMonitorViewController")
      << "taps left out: " << ::testing::PrintToString(visit.leftOut);
  for (const auto& finding : visit.findings)
    if (finding.view.find("EKGCell") != std::string::npos ||
        finding.view.find("Label \"Dashboard\"") != std::string::npos)
      ADD_FAILURE() << auditKindName(finding.kind) << " " << finding.view << ": " << finding.detail;
}

// The cloud user's paired monitors are of the catalogue: the connected devices and the device
// choice before a sync show each one's picture.
TEST(ScreenPicturesAuditTest, TheCloudUsersDevicesShowTheirPictures) {
  for (const auto& road : {Road{"cloud-phone-en",
                                {"Button \"More\" in DashboardTabBarViewController",
                                 "item 2.0 \"Profile\" in MenuViewController",
                                 "item 0.6 \"Connected Devices\" in ProfileViewController"},
                                "ConnectedDeviceViewController",
                                {"ImageView"}},
                           Road{"cloud-phone-en",
                                {"CustomBarButton \"Sync\" in BaseNavigationController"},
                                "DashboardViewController + CustomDeviceSelectionView",
                                {"ImageView"}}})
    expectNone(road, AuditKind::emptyImage);
}

// The blood-pressure history opens with its tour: the step's text lies over the dimmed header
// ("Understanding your readings") and reads above it, not into it.
TEST(ScreenOverlapAuditTest, ATourStepsTextOverTheDimmedPageIsNotOverlappingText) {
  expectNone(Road{"cloud-phone-en",
                  kToHistoryBP,
                  "HistoryBPExtendedViewController",
                  {"Label \"Understanding your readings\"", "Label \"Tap here"}},
             AuditKind::overlappingText);
}

// The pairing search shows its Bluetooth picture 180 pt high from a bitmap of that size (it was
// drawn up from 80 pt, blurred).
TEST(ScreenPicturesAuditTest, ThePairingSearchsPictureIsSharp) {
  expectNone(Road{"local-phone-en",
                  {"row 0.0 \"All other blood pressure monitors\" in "
                   "PairingDeviceSelectionViewController",
                   "Button \"Next: pairing\" in PairingDeviceSelectionViewController",
                   "Button \"Begin pairing\" in OtherDevicesPairingInstructionViewController"},
                  "PairingScanViewController",
                  {"ImageView"}},
             AuditKind::blurredImage);
}

// Account settings run on under the tab bar; the analytics choice at the foot of the screen is
// scrolled out from under it and is not hidden text.
TEST(ScreenScrollAuditTest, AccountSettingsUnderTheTabBarScrollIntoSight) {
  expectNone(Road{"cloud-phone-en",
                  {"Button \"More\" in DashboardTabBarViewController",
                   "item 2.0 \"Profile\" in MenuViewController",
                   "item 0.0 \"Account Settings\" in ProfileViewController"},
                  "AccountSettingsViewController",
                  {"Label"}},
             AuditKind::hiddenText);
}

// With the keyboard up, the sign-in and sign-up forms scroll out from under it: the field being
// typed in is scrolled into sight above the keyboard, and the links and buttons below it can be
// scrolled up into sight.
TEST(ScreenScrollAuditTest, TheSignInAndSignUpFormsScrollOutFromUnderTheKeyboard) {
  for (const auto& road :
       {Road{"welcomed-phone-en",
             {"form in SignInViewController",
              "DayGreenNightBlueButton \"  Sign in  \" in SignInViewController",
              "Button \"Password\" in SignInViewController",
              "Button \"  Create a new account  \" in SignInViewController"},
             "SignUpViewController",
             {""}},
        Road{"older-app-privacy-phone-en",
             {"Button \"Sign out\" in BaseNavigationController", "Button \"Continue\" in window"},
             "SignInViewController",
             {""}}})
    expectNone(road, AuditKind::underBar);
}

// A tap that changes nothing a person sees is a fault of the control, unless the control is not
// one a person takes for something to tap, or the tap chose again what was chosen. Each road ends
// with a tap on its screen that the crawl must not report as changing nothing.
// A finger on the radio circle of a gender option chooses the option, as one on its title does
// (the circle took the touch and did nothing): on the personal details of the profile and of a
// body-composition scale's pairing.
TEST(ScreenTapJudgementTest, AGenderOptionsRadioCircleChoosesIt) {
  struct Case {
    const char* start;
    std::vector<std::string> taps;
    const char* screen;
  };
  for (const auto& c :
       std::vector<Case>{{"cloud-phone-en",
                          {"Button \"More\" in DashboardTabBarViewController",
                           "item 2.0 \"Profile\" in MenuViewController",
                           "item 0.1 \"Personal Details\" in ProfileViewController"},
                          "PersonalDetailsViewController"},
                         {"local-phone-en",
                          {"row 0.0 \"All other blood pressure monitors\" in "
                           "PairingDeviceSelectionViewController",
                           "row 0.3 \"Weight scale\" in PairingDeviceSelectionViewController",
                           "Button \"Next: pairing\" in PairingDeviceSelectionViewController",
                           "row 0.0 \"VSC-400 Body Composition Scale\" in "
                           "WeightScalePairingSelectionViewController"},
                          "PersonalDetailsForBodyCompositionViewController"}}) {
    SCOPED_TRACE(c.screen);
    int chosen = 0;
    auto visit =
        screencrawl::visit(startNamed(c.start), c.taps, [&](platform::ui::AppHarness& app) {
          std::vector<std::shared_ptr<vantaline::CustomRadioButton>> radios;
          std::function<void(const std::shared_ptr<platform::ui::View>&)> find =
              [&](const std::shared_ptr<platform::ui::View>& view) {
                if (auto radio = std::dynamic_pointer_cast<vantaline::CustomRadioButton>(view))
                  radios.push_back(radio);
                for (const auto& child : view->subviews())
                  find(child);
              };
          find(app.window());
          for (const auto& window : platform::ui::Application::shared().windows())
            find(window);
          for (const auto& radio : radios) {
            if (radio->isSelect || radio->isHidden() || !radio->window())
              continue;
            auto tapped = app.tap(radio);
            ASSERT_TRUE(tapped) << tapped.error().description();
            EXPECT_TRUE(radio->isSelect);
            ++chosen;
          }
        });
    ASSERT_EQ(visit.screen, c.screen) << ::testing::PrintToString(visit.leftOut);
    EXPECT_GE(chosen, 1) << "an option not chosen yet was tapped on its circle";
  }
}

// The crawl's phone has a browser: the sign-up's privacy notice opens its page there.
TEST(ScreenTapJudgementTest, ALinkToAWebPageOpensIt) {
  std::vector<std::string> opened;
  auto visit = screencrawl::visit(
      startNamed("welcomed-phone-en"),
      {"Button \"Password\" in SignInViewController",
       "Button \"  Create a new account  \" in SignInViewController",
       "Label \"Notice at collection: how we collect and\" in SignUpViewController"},
      [&](platform::ui::AppHarness&) {
        opened = platform::ui::Application::shared().openedURLs();
      });
  EXPECT_EQ(visit.screen, "SignUpViewController");
  EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
  EXPECT_EQ(visit.unchanged, std::vector<std::string>{});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened.front().find("ccpa-notice"), std::string::npos) << opened.front();
}

// A row listed before its cell was laid out has no label; listed again once it shows one, it is
// the same row (tapped twice, the second tap chose again the week the first had chosen, and was
// taken for a tap that changed nothing). Rows with two labels, and controls, are told apart.
TEST(ScreenTapJudgementTest, ARowListedAgainUnderItsLabelIsTheSameRow) {
  const std::set<std::string> listed{"item 0.0 \"\" in HistoryCardiogramViewController",
                                     "row 1.0 \"Mar 03, 2024\" in HistoryBPExtendedViewController",
                                     "Button \"\" in HistoryBPExtendedViewController"};
  struct Case {
    const char* id;
    bool same;
  } cases[] = {
      {"item 0.0 \"Mar 03 - Mar 09, 2019\" in HistoryCardiogramViewController", true},
      {"item 0.1 \"Mar 10 - Mar 16, 2019\" in HistoryCardiogramViewController", false},
      {"item 0.0 \"Mar 03 - Mar 09, 2019\" in HistoryBPExtendedViewController", false},
      {"row 1.0 \"\" in HistoryBPExtendedViewController", true},
      {"row 1.0 \"Feb 26, 2024\" in HistoryBPExtendedViewController", false},
      {"row 1.0 \"Mar 03, 2024\" in HistoryBPExtendedViewController", false},
      {"Button \"List\" in HistoryBPExtendedViewController", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(screencrawl::listedUnderAnotherLabel(listed, c.id), c.same) << c.id;
}

// The temperature and oxygen histories put an empty item where the other histories have Help:
// it shows nothing, so it is nothing a finger can tap (it was a blank button that did nothing).
TEST(ScreenTapJudgementTest, AnEmptyBarItemIsNothingToTap) {
  for (const char* history : {"item 0.5 \"Temperature\" in HistoryViewController",
                              "item 0.6 \"Blood oxygen\" in HistoryViewController"}) {
    SCOPED_TRACE(history);
    const std::string blank = "Button \"\" in BaseNavigationController";
    auto visit =
        screencrawl::visit(startNamed("cloud-phone-en"), {"tab 3 \"History\"", history, blank});
    EXPECT_NE(visit.screen.find("History"), std::string::npos) << visit.screen;
    EXPECT_EQ(visit.leftOut, std::vector<std::string>{blank}) << "not offered";
    EXPECT_EQ(visit.unchanged, std::vector<std::string>{});
  }
}

TEST(ScreenTapJudgementTest, TapsThatAreMeantToChangeNothingOrChangeWhatIsDrawnAreNoFault) {
  const std::vector<std::string> toPersonalDetails{
      "row 0.0 \"All other blood pressure monitors\" in PairingDeviceSelectionViewController",
      "row 0.2 \"Korvane S Watch Monitor\" in PairingDeviceSelectionViewController",
      "Button \"Next: your details\" in PairingDeviceSelectionViewController"};
  const std::vector<std::string> toOtherMonitors{
      "row 0.0 \"All other blood pressure monitors\" in PairingDeviceSelectionViewController",
      "Button \"Next: pairing\" in PairingDeviceSelectionViewController"};
  auto then = [](std::vector<std::string> road, const std::vector<std::string>& taps) {
    road.insert(road.end(), taps.begin(), taps.end());
    return road;
  };
  struct Case {
    const char* what;
    const char* start;
    std::vector<std::string> taps;
    const char* screen;
  };
  for (const auto& c : std::vector<Case>{
           {"a row drawn without a selection (an entry of the menu to order)",
            "cloud-phone-en",
            {"Button \"More\" in DashboardTabBarViewController",
             "item 2.2 \"Edit Menu\" in MenuViewController",
             "row 0.1 \"Medication\" in EditMenuViewController"},
            "EditMenuViewController"},
           {"a row of a table that takes no selection (a step of instructions)", "local-phone-en",
            then(toOtherMonitors,
                 {"row 0.0 \"1\" in OtherDevicesPairingInstructionViewController"}),
            "OtherDevicesPairingInstructionViewController"},
           {"the screen's background, whose tap puts the keyboard away", "local-phone-en",
            then(toPersonalDetails, {"View \"Exercise\" in PersonalDetailsViewController"}),
            "PersonalDetailsViewController"},
           {"the filter the history shows already", "cloud-phone-en",
            then(kToHistoryBP, {"Button \"All\" in HistoryBPExtendedViewController"}),
            "HistoryBPExtendedViewController"},
           {"an option drawn chosen by its radio button", "local-phone-en",
            then(toOtherMonitors,
                 {"DayBlackNightWhiteTextColorButton \"Need help finding the pairing button?\" in "
                  "OtherDevicesPairingInstructionViewController",
                  "row 0.4 \"VSC-400 Body Composition Scale\" in CompatibleDevicesViewController",
                  "View \"maleOption\" in PersonalDetailsForBodyCompositionViewController"}),
            "PersonalDetailsForBodyCompositionViewController"}}) {
    SCOPED_TRACE(c.what);
    auto visit = screencrawl::visit(startNamed(c.start), c.taps);
    ASSERT_EQ(visit.screen, c.screen)
        << "taps left out: " << ::testing::PrintToString(visit.leftOut);
    EXPECT_TRUE(visit.leftOut.empty()) << ::testing::PrintToString(visit.leftOut);
    EXPECT_EQ(visit.unchanged, std::vector<std::string>{});
  }
}

// A pop-up over a dimmed background that a tap beside it closes (the country wheel of a fresh
// install's sign-in) offers that tap: it is a way back, not a screen with nothing to tap.
TEST(ScreenTargetsTest, ThePopUpsDimmedBackgroundIsATapBesideThePopUp) {
  const std::vector<std::string> toCountries{"item 0.2 \"\" in WelcomeViewController",
                                             "Button \"Let's begin\" in WelcomeViewController",
                                             "Button \"Select country\" in SignInViewController"};
  auto shown = screencrawl::visit(startNamed("fresh-phone-en"), toCountries);
  ASSERT_EQ(shown.screen, "SignInViewController + CountryView")
      << "taps left out: " << ::testing::PrintToString(shown.leftOut);
  auto road = toCountries;
  road.push_back("View \"\" in window");
  auto closed = screencrawl::visit(startNamed("fresh-phone-en"), road);
  EXPECT_EQ(closed.screen, "SignInViewController")
      << "taps left out: " << ::testing::PrintToString(closed.leftOut);
  EXPECT_TRUE(closed.leftOut.empty()) << ::testing::PrintToString(closed.leftOut);
}

}  // namespace
