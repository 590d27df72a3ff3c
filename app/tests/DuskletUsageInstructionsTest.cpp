// The night-measurement instructions as the user manual opens them (by class name, the standard
// back button, no Done and no room kept for it) and as a pairing shows them (no back, Done tells
// the opener), with the five numbered steps and the side margins of a phone and a tablet.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "screen/BaseNavigationController.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "tests/InstructionStepsSupport.h"
#include "ui/Localization.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"
#include "vitals/sleep/DuskletUsageInstructionsViewController.h"

namespace apptest::duskletinstructionstest {
namespace {

using vantaline::DuskletUsageInstructionsViewController;

// Builds the instructions screen from its class name, pushes it on a fresh navigation in an app
// harness, and compares its labels, rows and frames with the view model and the screen size. Every
// case makes its own harness, then registers the application classes, then calls pushed(), whose
// registry lookup comes after that registration. Two tests also change static settings, the
// writing direction and in one of them the preferred languages, and set them again at the end. The
// counter here acts as the screen's delegate and turns a tap on Done into a number.
class DoneCounter : public vantaline::DuskletUsageInstructionsViewControllerDelegate {
 public:
  void doneButtonClicked() override { ++done; }
  int done = 0;
};

// A plain root controller is shown first, so the instructions are the second screen of the stack
// and have something to go back to. The result is null when the registry makes no such screen.
std::shared_ptr<DuskletUsageInstructionsViewController> pushed(platform::ui::AppHarness& app,
                                                               bool fromManual) {
  auto root = std::make_shared<vantaline::BaseViewController>();
  auto navigation = vantaline::BaseNavigationController::make(root);
  app.show(navigation);
  auto screen =
      platform::ui::ClassRegistry::shared().instantiate<DuskletUsageInstructionsViewController>(
          "DuskletUsageInstructionsViewController");
  // Returned and not asserted: gtest's ASSERT macros need a function returning void, so each
  // caller asserts the pointer.
  if (!screen)
    return nullptr;
  // Set before the push, so the flag is in place whenever the screen builds its view.
  screen->viewModel.isFromHelpUserManual = fromManual;
  navigation->pushViewController(screen, false);
  app.settle();
  return screen;
}

// Asks the screen itself for each cell, so a row is checked whether or not the table has it in
// view. A fatal failure in here ends this helper only, and the calling test goes on.
void expectSteps(DuskletUsageInstructionsViewController& screen) {
  auto& table = *screen.instructionsTableView;
  ASSERT_EQ(table.numberOfRowsInSection(0), 5);
  for (int row = 0; row < 5; ++row) {
    auto cell = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
        screen.cellForRowAt(table, platform::ui::IndexPath(0, row)));
    ASSERT_TRUE(cell);
    // Rows count from 0 and the printed numbers from 1: row 0 reads "1" and row 4 reads "5", while
    // the text comes from the instruction at the row's own index.
    EXPECT_EQ(cell->instructionNumberLabel->text(), std::to_string(row + 1));
    EXPECT_EQ(cell->instructionTitleLabel->text(), screen.viewModel.instructions[size_t(row)]);
  }
}

TEST(DuskletUsageInstructionsTest, BothOpeningsOnPhoneAndTablet) {
  struct Case {
    const char* profile;
    bool fromManual;
  };
  for (const auto& c : {Case{"phone", true}, Case{"phone", false}, Case{"tablet", false}}) {
    SCOPED_TRACE(std::string(c.profile) + (c.fromManual ? " manual" : " pairing"));
    // Made inside the loop, so one case's device profile and screens end with it.
    platform::ui::AppHarness app(c.profile);
    vantaline::registerApplicationClassesAndRecords();
    auto screen = pushed(app, c.fromManual);
    ASSERT_TRUE(screen) << "made from its class name";
    // The local pointer keeps the counter alive and readable after the screen's delegate is reset
    // below.
    auto counter = std::make_shared<DoneCounter>();
    screen->delegate = counter;
    EXPECT_EQ(screen->navigationItem().title, vantaline::localized("dusklet_instruction_title"));
    EXPECT_EQ(screen->titleLabel->text(), vantaline::localized("def_instructions_label"));
    EXPECT_EQ(screen->deviceInstructionLabel->text(),
              vantaline::localized("dusklet_measurement_info"));
    expectSteps(*screen);
    // The steps stand evenly apart, a one-line step as a step that wraps.
    const auto gaps = vantaline::instructionsteps::gapsBetweenSteps(*screen->instructionsTableView);
    // Five steps have four gaps between them. Asserted first because front() below needs a gap to
    // return.
    ASSERT_EQ(gaps.size(), 4u);
    // Gap 0 lies between steps 1 and 2, hence gap + 2 in the message.
    for (size_t gap = 0; gap < gaps.size(); ++gap)
      EXPECT_NEAR(gaps[gap], gaps.front(), 1) << "before step " << gap + 2;
    // With the others within 1 point of the first, this floor keeps every gap at 11 points or
    // more.
    EXPECT_GE(gaps.front(), 12);
    const auto table = screen->instructionsTableView->frame();
    const double width = platform::ui::Screen::main().bounds().width();
    // On a screen 1000 points wide the tablet's table would be 670 wide and start at 165, centred;
    // the phone's left margin is fixed.
    if (std::string(c.profile) == "tablet") {
      EXPECT_NEAR(table.size.width, width * 0.67, 2) << "a column of two thirds";
      EXPECT_NEAR(table.origin.x, (width - table.size.width) / 2, 2);
    } else {
      EXPECT_EQ(table.origin.x, 25);
    }
    if (c.fromManual) {
      EXPECT_TRUE(screen->doneButton->isHidden());
      EXPECT_FALSE(screen->navigationItem().hidesBackButton);
      EXPECT_TRUE(screen->navigationItem().leftBarButtonItem()) << "the standard back button";
      // The note ends 20 points above the bottom safe area: in a view 844 high with an inset of 34
      // that is 844 - 34 - 20 = 790.
      EXPECT_NEAR(screen->deviceInstructionLabel->frame().maxY(),
                  screen->view()->bounds().height() - screen->view()->safeAreaInsets().bottom - 20,
                  0.5)
          << "no room kept for Done";
    } else {
      EXPECT_FALSE(screen->doneButton->isHidden());
      EXPECT_EQ(apptest::mainButtonLookFault(*screen->doneButton), std::nullopt);
      EXPECT_TRUE(screen->navigationItem().hidesBackButton);
      EXPECT_EQ(screen->doneButton->titleForState(platform::ui::ControlState::normal),
                vantaline::localized("def_done"));
      ASSERT_TRUE(app.tap(screen->doneButton));
      EXPECT_EQ(counter->done, 1);
      EXPECT_EQ(app.topViewController(), screen) << "the opener decides where to go";
      // The first tap has been counted by now, so the second one exercises the button with no
      // listener at all.
      screen->delegate.reset();
      ASSERT_TRUE(app.tap(screen->doneButton)) << "without a delegate nothing happens";
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(folder / ("Dusklet-" + std::string(c.profile) + ".png")));
    }
  }
}

// Every step reads whole on the first sight of the screen: the last line of step 5 stands inside
// the steps' room and above the note, and the wrapped steps' lines stand evenly apart, in English,
// German (the longest steps) and Arabic (from the right, some words with marks), on a phone with
// Done below.
TEST(DuskletUsageInstructionsTest, EveryStepReadsWholeAboveTheNote) {
  struct Case {
    const char* language;
    bool rightToLeft;
  };
  for (const auto& c : {Case{"en-US", false}, Case{"de-DE", false}, Case{"ar", true}}) {
    SCOPED_TRACE(c.language);
    platform::ui::AppHarness app("phone");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{c.language});
    vantaline::registerApplicationClassesAndRecords();
    // Forced in both directions, so a left-to-right case doesn't depend on what an earlier one
    // set. Like the languages, it is set before pushed() builds the screen.
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::forceLeftToRight);
    auto screen = pushed(app, false);
    ASSERT_TRUE(screen);
    auto& table = *screen->instructionsTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 5);
    const auto frame = table.frame();
    // Step number and line distance together, so a failure can name its step.
    std::vector<std::pair<int, double>> pitches;
    for (int row = 0; row < 5; ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
          table.cellForRow({0, row}));
      ASSERT_TRUE(cell) << "step " << row + 1 << " is on screen";
      cell->layoutIfNeeded();
      const auto& words = *cell->instructionTitleLabel;
      // Brings the text's last line into the table's visible area: row top, plus the label's
      // offset in the cell, plus the text's bottom in the label, minus the scroll. A row at 300, a
      // label 8 down and text ending at 40 give 348 when unscrolled.
      const double textBottom = table.rectForRow({0, row}).minY() + words.frame().minY() +
                                words.drawnTextRect().maxY() - table.contentOffset().y;
      EXPECT_LE(textBottom, frame.size.height + 0.5) << "step " << row + 1 << " is cut";
      // How far each line of the step ends below the one before it.
      const auto lines = words.textRangeRects(0, words.text().size());
      // Starts at the second line, so a one-line step adds nothing and a three-line step adds two
      // distances.
      for (size_t line = 1; line < lines.size(); ++line)
        pitches.push_back({row + 1, lines[line].maxY() - lines[line - 1].maxY()});
    }
    // The wrapped steps read evenly: their lines stand at one pitch, a step whose words carry
    // marks as a step without.
    ASSERT_FALSE(pitches.empty()) << "some step wraps";
    for (const auto& [stepNumber, pitch] : pitches)
      EXPECT_NEAR(pitch, pitches.front().second, 0.5) << "step " << stepNumber;
    EXPECT_GE(screen->deviceInstructionLabel->frame().minY(), frame.maxY())
        << "the note stands below the steps";
    EXPECT_LE(screen->deviceInstructionLabel->frame().maxY(), screen->doneButton->frame().minY())
        << "the note stands above Done";
    if (c.rightToLeft) {
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(platform::ui::snapshot(folder / "Dusklet-phone-ar.png"));
    }
  }
  // Both settings outlive the harness, so later tests would otherwise start in Arabic and
  // mirrored.
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// Under right-to-left each step reads from the right: its number at the right edge of the row and
// the text to the number's left.
TEST(DuskletUsageInstructionsTest, TheNumbersStandAtTheLeadingEdgeInBothDirections) {
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::AppHarness app("phone");
    vantaline::registerApplicationClassesAndRecords();
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::forceLeftToRight);
    auto screen = pushed(app, true);
    ASSERT_TRUE(screen);
    auto& table = *screen->instructionsTableView;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
          screen->cellForRowAt(table, platform::ui::IndexPath(0, row)));
      ASSERT_TRUE(cell);
      // These cells are built outside the table's own layout, so they get the table's width and a
      // height of 60 before their label frames are read.
      cell->setFrame({0, 0, table.frame().size.width, 60});
      cell->layoutIfNeeded();
      const auto width = cell->contentView()->bounds().size.width;
      const auto number = cell->instructionNumberLabel->frame();
      const auto text = cell->instructionTitleLabel->frame();
      if (rightToLeft) {
        EXPECT_NEAR(number.maxX(), width, 0.5) << row;
        EXPECT_LE(text.maxX(), number.minX()) << row;
        EXPECT_EQ(cell->instructionNumberLabel->textAlignment(),
                  platform::ui::TextAlignment::right);
      } else {
        EXPECT_EQ(number.minX(), 0) << row;
        EXPECT_GE(text.minX(), number.maxX()) << row;
      }
    }
    // Reset in each pass, after the frames have been compared.
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
  }
}

}  // namespace
}  // namespace apptest::duskletinstructionstest
