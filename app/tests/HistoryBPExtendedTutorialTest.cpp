// The extended blood-pressure history's tutorial in the launched app: the history steps, then the
// chart side's systolic/diastolic and goal steps, or the list side's notes steps with the editing
// step after a notes toggle; the delete step's swipe buttons; Skip; the help button; right to
// left.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "tests/ChartLabelSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "tests/ImageTestSupport.h"
#include "tests/TutorialOverlayFitSupport.h"
#include "vitals/bloodpressure/history/BPHistoryTutorialManager.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedGraphView.h"

namespace apptest::historybpextendedtutorialtest {
namespace {

using vantaline::HistoryBPExtendedViewController;

struct Step {
  std::string name;
  bool skip;
  bool operator==(const Step& other) const { return name == other.name && skip == other.skip; }
};
std::ostream& operator<<(std::ostream& out, const Step& step) {
  return out << step.name << (step.skip ? " (Skip)" : "");
}

class HistoryBPExtendedTutorialTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    HistoryBPExtendedScreenAppTest::TearDown();
  }
  // Readings of the last two days, the newest with a note.
  static void storeReadingsWithNotes() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (int i = 0; i < 3; ++i) {
        vantaline::BloodPressure reading;
        reading.setStartDate((kNow - kHour - i * kDay) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(130 + i);
        reading.setDiastolic(85);
        reading.setPulse(70);
        if (i == 0)
          reading.setNotes("after the walk");
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  // The screen opened and loaded with every step shown before, then the steps marked unseen and
  // the tutorial started as an appearance starts it.
  std::shared_ptr<HistoryBPExtendedViewController> openAndStart(const std::string& type,
                                                                bool goals,
                                                                bool list) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"BLOODPRESSURE", type}}));
      setDisplay(c, "BLOODPRESSURE_GOALS", platform::Value(goals));
    });
    platform::UserDefaults::standard()->setBool(list,
                                                HistoryBPExtendedViewController::viewTypeListKey);
    auto screen = openLoaded();
    if (!screen)
      return nullptr;
    markTutorialSeen(false);
    screen->setUpTutorialOverlays();
    app().advance(1);
    return screen;
  }
  // The steps shown, each closed by a tap, until none is on screen or `stopAt` is reached.
  std::vector<Step> run(HistoryBPExtendedViewController& screen, const std::string& stopAt = "") {
    std::vector<Step> shown;
    for (int i = 0; i < 12 && screen.currentTutorialOverlayItem && screen.tutorialOverlayView;
         ++i) {
      const auto& overlay = *screen.tutorialOverlayView;
      shown.push_back({screen.currentTutorialOverlayItem->name, overlay.skipButton != nullptr});
      expectTutorialStepFits(overlay, shown.back().name);
      expectTutorialTextReadable(overlay, shown.back().name);
      expectTutorialTextByItsArrow(overlay, shown.back().name);
      expectSkipClearOfTheScreen(overlay, shown.back().name);
      if (shown.back().name == stopAt)
        break;
      screen.didDismissOverlay();
      app().advance(1);
    }
    return shown;
  }
};

TEST_F(HistoryBPExtendedTutorialTest, TheChartSideWithGoalsEndsOnTheGoalStepWithoutSkip) {
  storeReadings({{kNow - kHour, 140, 90}, {kNow - kDay, 120, 80}});
  auto screen = openAndStart("COMPRESSED", true, false);
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->shouldAutorotate()) << "no turn while a step is up";
  picture(*app().window(), "ExtendedScreenTutorialStep");
  // Under the bar's Share button the period row's titles run to the window's edge: the arrow
  // pointing up at the button stands clear of their letters.
  expectArrowClearOfTheLetters(*screen->tutorialOverlayView, "TUTORIAL_OVERLAY_SHARE");
  // The first readings, 120 over 80, stand beside the axis texts "120" and "80", not on them.
  EXPECT_GE(apptest::expectPointImagesClearOfTheAxisTexts(*screen->compressedGraph()->chartView),
            4u);
  {
    // Skip's title covers what lies beneath it on the bar's leading corner (the back chevron):
    // it stands on an opaque chip that holds the chevron where the two meet.
    const auto& overlay = *screen->tutorialOverlayView;
    ASSERT_TRUE(overlay.skipButton && overlay.skipBacking);
    EXPECT_DOUBLE_EQ(overlay.skipBacking->backgroundColor()->alpha, 1);
    const auto chip = overlay.skipBacking->frame();
    const auto band = overlay.skipTitleBand();
    EXPECT_LE(chip.minX(), band.minX());
    EXPECT_GE(chip.maxX(), band.maxX());
    std::shared_ptr<platform::ui::View> chevron;
    for (const auto& item :
         {screen->navigationController()->navigationBar()->backButton(),
          screen->navigationController()->navigationBar()->leftButtons().empty()
              ? nullptr
              : screen->navigationController()->navigationBar()->leftButtons()[0]})
      if (item && !item->isHidden())
        chevron = item;
    ASSERT_TRUE(chevron) << "the screen's back button";
    const auto back = chevron->convertRectTo(chevron->bounds(), &overlay);
    const auto meet = back.intersection(chip);
    ASSERT_FALSE(meet.isEmpty()) << "Skip lies over the back button";
    EXPECT_LE(chip.minX(), back.minX() + 0.5) << "the chevron's leading end is held";
  }
  const auto shown = run(*screen);
  EXPECT_EQ(shown, (std::vector<Step>{{"TUTORIAL_OVERLAY_SHARE", true},
                                      {"TUTORIAL_OVERLAY_DATE_SLIDER", true},
                                      {"TUTORIAL_OVERLAY_UNDERSTAND_READING", true},
                                      {"TUTORIAL_OVERLAY_LIST_BUTTON", true},
                                      {"TUTORIAL_OVERLAY_SYS_DIA", true},
                                      {"TUTORIAL_OVERLAY_SHOW_GOAL", false}}));
  for (const auto& step : shown)
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(step.name)) << step.name;
  EXPECT_TRUE(screen->shouldAutorotate()) << "the chart side turns again after the last step";

  // The help button shows every step again and marks nothing.
  markTutorialSeen(false);
  screen->showTutorialOverlays(vantaline::TutorialFetchType::help);
  app().advance(1);
  EXPECT_EQ(run(*screen).size(), 6u);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_SYS_DIA"));
  EXPECT_EQ(actions_.back(), "TUTORIAL_OVERLAY_ACTION");
}

TEST_F(HistoryBPExtendedTutorialTest, WithoutGoalsTheSysDiaStepIsLastAndHasNoSkip) {
  storeReadings({{kNow - kHour, 140, 90}});
  auto screen = openAndStart("EXTENDED", false, false);
  ASSERT_TRUE(screen);
  const auto shown = run(*screen);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), (Step{"TUTORIAL_OVERLAY_SYS_DIA", false}));
}

TEST_F(HistoryBPExtendedTutorialTest, TheListSideOpensARowsButtonsAndEditsNotesAfterAToggle) {
  storeReadingsWithNotes();
  auto screen = openAndStart("EXTENDED", false, true);
  ASSERT_TRUE(screen);
  auto shown = run(*screen, "TUTORIAL_OVERLAY_DELETE_READING");
  ASSERT_FALSE(shown.empty());
  ASSERT_EQ(shown.back().name, "TUTORIAL_OVERLAY_DELETE_READING");
  // The delete step points at the first row's opened delete button.
  ASSERT_TRUE(screen->cellIndexPathToShowOverlay);
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen->readingsTableView->cellForRow(*screen->cellIndexPathToShowOverlay));
  ASSERT_TRUE(cell);
  EXPECT_NE(cell->swipeState(), platform::ui::SwipeState::none);
  // The bin reads on the red of its button.
  ASSERT_FALSE(cell->rightButtons().empty());
  const auto& bin = cell->rightButtons().front();
  ASSERT_TRUE(bin->currentImage() && bin->backgroundColor());
  EXPECT_GE(pictureContrast(*bin->currentImage(), *bin->backgroundColor()), 3);
  picture(*app().window(), "ExtendedScreenTutorialDelete");
  screen->didDismissOverlay();
  app().advance(1);
  EXPECT_EQ(cell->swipeState(), platform::ui::SwipeState::none) << "closed with the step";
  // The first row's reading has a note: the step after the delete step is passed over.
  shown = run(*screen);
  EXPECT_TRUE(shown.empty() || std::none_of(shown.begin(), shown.end(),
                                            [](const Step& s) {
                                              return s.name == "TUTORIAL_OVERLAY_EDITING_NOTES";
                                            }))
      << "the editing step waits for a notes toggle";
  EXPECT_FALSE(screen->tutorialOverlayView && screen->tutorialOverlayView->superview());
}

TEST_F(HistoryBPExtendedTutorialTest, ReadingNotesThenEditingNotesAfterTheToggle) {
  storeReadingsWithNotes();
  // Only the blood-pressure steps are left to show.
  auto screen = openAndStart("EXTENDED", false, true);
  ASSERT_TRUE(screen);
  screen->didDismissOverlayOnSkipTutorialButton();
  markTutorialSeen(true);
  for (const char* key : {vantaline::BPHistoryTutorialManager::readingNotesStep,
                          vantaline::BPHistoryTutorialManager::editingNotesStep})
    platform::UserDefaults::standard()->setBool(false, key);
  screen->setUpTutorialOverlays();
  app().advance(1);
  auto shown = run(*screen, vantaline::BPHistoryTutorialManager::readingNotesStep);
  ASSERT_EQ(shown, (std::vector<Step>{{"TUTORIAL_OVERLAY_READING_NOTES", true}}));
  screen->didDismissOverlay();
  app().advance(1);
  EXPECT_FALSE(screen->currentTutorialOverlayItem) << "nothing until the notes open";
  // The row's notes toggle brings the editing step, the last one: no Skip.
  auto cell = std::dynamic_pointer_cast<vantaline::HistoryBPExtendedReadingTableViewCell>(
      screen->readingsTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  screen->toggleNotes(*cell, {0, 0});
  app().advance(1);
  ASSERT_TRUE(screen->currentTutorialOverlayItem);
  EXPECT_EQ(screen->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_EDITING_NOTES");
  ASSERT_TRUE(screen->tutorialOverlayView);
  EXPECT_EQ(screen->tutorialOverlayView->skipButton, nullptr);
}

TEST_F(HistoryBPExtendedTutorialTest, SkipMarksEveryStepOfBothListsAndKeepsThePendingOnes) {
  storeReadings({{kNow - kHour, 140, 90}});
  auto screen = openAndStart("EXTENDED", false, false);
  ASSERT_TRUE(screen && screen->currentTutorialOverlayItem);
  EXPECT_EQ(screen->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_SHARE");
  screen->didDismissOverlayOnSkipTutorialButton();
  app().advance(1);
  EXPECT_FALSE(screen->currentTutorialOverlayItem);
  for (const char* key :
       {"TUTORIAL_OVERLAY_SHARE", "TUTORIAL_OVERLAY_LIST_BUTTON", "TUTORIAL_OVERLAY_SYS_DIA"})
    EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey(key)) << key;
  EXPECT_TRUE(screen->shouldAutorotate());
  // The steps not shown yet are still pending: the next ask goes on with them.
  screen->getNextTutorialOverlay();
  app().advance(1);
  ASSERT_TRUE(screen->currentTutorialOverlayItem);
  EXPECT_EQ(screen->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_DATE_SLIDER");
}

TEST_F(HistoryBPExtendedTutorialTest, RightToLeftSwapsTheArrowsAndLaysTheOverlayLeftToRight) {
  storeReadings({{kNow - kHour, 140, 90}});
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto screen = openAndStart("EXTENDED", false, false);
  ASSERT_TRUE(screen);
  std::map<std::string, vantaline::ArrowDirection> arrows;
  for (int i = 0; i < 8 && screen->currentTutorialOverlayItem && screen->tutorialOverlayView; ++i) {
    arrows[screen->currentTutorialOverlayItem->name] = screen->tutorialOverlayView->arrowDirection;
    expectTutorialStepFits(*screen->tutorialOverlayView, screen->currentTutorialOverlayItem->name);
    expectTutorialTextByItsArrow(*screen->tutorialOverlayView,
                                 screen->currentTutorialOverlayItem->name);
    EXPECT_EQ(screen->tutorialOverlayView->semanticContentAttribute(),
              platform::ui::SemanticContentAttribute::forceLeftToRight);
    screen->didDismissOverlay();
    app().advance(1);
  }
  EXPECT_EQ(arrows["TUTORIAL_OVERLAY_SHARE"], vantaline::ArrowDirection::right);
  EXPECT_EQ(arrows["TUTORIAL_OVERLAY_UNDERSTAND_READING"], vantaline::ArrowDirection::topCenter);
  EXPECT_EQ(arrows["TUTORIAL_OVERLAY_LIST_BUTTON"], vantaline::ArrowDirection::right);
  EXPECT_EQ(arrows["TUTORIAL_OVERLAY_SYS_DIA"], vantaline::ArrowDirection::centerRight);
}

}  // namespace
}  // namespace apptest::historybpextendedtutorialtest
