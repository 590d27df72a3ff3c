// The tutorial system under the edit-menu screen: steps read from their dictionaries, the
// managers' step lists, and the overlay's refusals and replacement on the key window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "screen/BaseViewController.h"
#include "settings/EditMenuTutorialManager.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "tests/TutorialOverlayFitSupport.h"

namespace apptest::tutorialoverlaytest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::OverlayTextAlignment;
using vantaline::TutorialOverlayDetailItem;

class TutorialOverlayTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::testing::resetAll(); }

  // The dashboard's manual-entry step: untitled, its text centred above a bottom-centre arrow.
  static vantaline::TutorialOverlayContent manualEntryContent(std::string description) {
    vantaline::TutorialOverlayContent content;
    content.title = "";
    content.description = std::move(description);
    content.arrowDirection = vantaline::ArrowDirection::bottomCenter;
    content.alignment = OverlayTextAlignment::center;
    content.cornerRadius = 18;
    content.tutorialKey = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_MANUALLLY_READING";
    return content;
  }

  // The dashboard's foot with its manual-entry step: three lines of text from `top`, 56 points
  // apart, the last the hint that runs across the width, and the button at `buttonTop`; the step
  // shown over the button on the notched phone.
  std::pair<std::shared_ptr<vantaline::TutorialOverlayView>, std::shared_ptr<platform::ui::Button>>
  showManualEntryStep(double top, double buttonTop) {
    auto screen = std::make_shared<vantaline::BaseViewController>();
    app_.show(screen);
    auto& page = *screen->view();
    const auto ink = platform::graphics::Color(0.13, 0.15, 0.3, 1);
    double y = top;
    for (const char* line : {"4  Do not talk or move while measuring.",
                             "5  Press start on your monitor and wait for the result.",
                             "Want to add a reading from another monitor? Use the button below."}) {
      auto label = std::make_shared<platform::ui::Label>();
      label->setText(line);
      label->setTextColor(ink);
      label->setNumberOfLines(0);
      label->setFrame({16, y, 343, 44});
      page.addSubview(label);
      y += 56;
    }
    auto button =
        std::make_shared<platform::ui::Button>(platform::graphics::Rect(16, buttonTop, 343, 48));
    button->setTitle("Add manual reading");
    button->setTitleColor(*platform::graphics::Color::fromHex("#0168B5"));
    page.addSubview(button);
    app_.settle();
    EXPECT_EQ(app_.window()->bounds().height(), 812) << "the notched phone";
    auto overlay = vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(
        button, manualEntryContent("Tap here to add a reading by hand."));
    if (overlay) {
      overlay->present(app_.window(), nullptr, false);
      app_.advance(0.6);
    }
    return {overlay, button};
  }

  // A reading's page, as a user meets the step: at the place given (in the window, the page
  // fills it) the button of the reading's guideline status, which the step explains, and the
  // reading below it.
  std::shared_ptr<platform::ui::View> showReadingScreen(const platform::graphics::Rect& place) {
    auto screen = std::make_shared<vantaline::BaseViewController>();
    app_.show(screen);
    auto& page = *screen->view();
    page.setBackgroundColor(platform::graphics::Color::whiteColor());
    const auto ink = platform::graphics::Color(0.13, 0.15, 0.3, 1);
    auto status = std::make_shared<platform::ui::Button>(place);
    status->setTitle("Normal");
    status->setTitleColor(platform::graphics::Color::whiteColor());
    status->setBackgroundColor(platform::graphics::Color(0.0, 0.55, 0.35, 1));
    status->layer()->cornerRadius = 8;
    page.addSubview(status);
    const double below = std::max(place.maxY(), 140.0) + 24;
    double y = below;
    for (const char* line :
         {"Nov 14, 2023, 9:13 PM", "Systolic 116 mmHg", "Diastolic 76 mmHg", "Pulse 64 bpm"}) {
      auto label = std::make_shared<platform::ui::Label>();
      label->setText(line);
      label->setTextColor(ink);
      label->setFrame({16, y, 343, 28});
      page.addSubview(label);
      y += 40;
    }
    app_.settle();
    return status;
  }

  platform::ui::AppHarness app_{"phone-notch"};
};

TEST_F(TutorialOverlayTest, AStepTakesItsValuesOnlyFromTheRightKinds) {
  struct Case {
    Value alignment;
    OverlayTextAlignment expected;
  } cases[] = {{Value(1), OverlayTextAlignment::center}, {Value(2), OverlayTextAlignment::right},
               {Value(3), OverlayTextAlignment::left},   {Value(-1), OverlayTextAlignment::left},
               {Value("1"), OverlayTextAlignment::left}, {Value(), OverlayTextAlignment::left}};
  for (const auto& c : cases) {
    Dictionary step{{"name", Value("STEP")}, {"cornerRadius", Value("5")}};
    if (!c.alignment.isAbsent())
      step.set("alignment", c.alignment);
    auto item = TutorialOverlayDetailItem::fromDictionary(step);
    EXPECT_EQ(item.alignment, c.expected) << c.alignment.description();
    EXPECT_EQ(item.cornerRadius, 0);
    EXPECT_EQ(item.serialNumber, -1);
  }
  // A backslash followed by n in a description is a line break.
  auto item = TutorialOverlayDetailItem::fromDictionary(
      Dictionary{{"description", Value("first\\nsecond")}, {"cornerRadius", Value(10)}});
  EXPECT_EQ(item.description, "first\nsecond");
  EXPECT_EQ(item.cornerRadius, 10);
  EXPECT_EQ(item.name, "");
}

TEST_F(TutorialOverlayTest, TheShippedCatalogueHoldsTheEditMenuStepsAndAKeyIsListedOnce) {
  auto& manager = vantaline::EditMenuTutorialManager::shared();
  manager.addOverlayItem("TUTORIAL_OVERLAY_EDIT");
  manager.addOverlayItem("TUTORIAL_OVERLAY_DRAG_MENU");
  manager.addOverlayItem("TUTORIAL_OVERLAY_EDIT");
  manager.addOverlayItem("TUTORIAL_OVERLAY_SYNC");  // another screen's step
  auto steps = manager.pendingOverlayItems();
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].name, "TUTORIAL_OVERLAY_EDIT");
  EXPECT_EQ((*steps)[0].serialNumber, 0);
  EXPECT_EQ((*steps)[1].name, "TUTORIAL_OVERLAY_DRAG_MENU");
  EXPECT_EQ((*steps)[1].serialNumber, 1);
  // Without a list nothing is added and nothing is pending.
  manager.tutorialOverlayDetailItems.reset();
  manager.addOverlayItem("TUTORIAL_OVERLAY_EDIT");
  EXPECT_FALSE(manager.pendingOverlayItems());
}

// The guideline-status steps, whose text in an EMEA country is their European variant, carry one
// of their own in the shipped catalogue.
TEST_F(TutorialOverlayTest, TheGuidelineStatusStepsHaveTheirEuropeanText) {
  auto& catalogue = vantaline::TutorialOverlayManager::shared();
  catalogue.tutorialOverlayDetailList.clear();
  catalogue.loadTutorialOverlayDetails();
  for (const std::string name : {"TUTORIAL_OVERLAY_BLOOD_PRESSURE_GUIDELINES_STATUS",
                                 "TUTORIAL_OVERLAY_BLOOD_PRESSURE_EKG_GUIDELINES_STATUS"}) {
    SCOPED_TRACE(name);
    const vantaline::TutorialOverlayDetailItem* found = nullptr;
    for (const auto& screen : catalogue.tutorialOverlayDetailList)
      for (const auto& step : screen.messages)
        if (step.name == name)
          found = &step;
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->description.empty());
    EXPECT_FALSE(found->descriptionEU.empty());
    EXPECT_NE(found->descriptionEU, found->description);
  }
}

class CountingDelegate : public vantaline::TutorialOverlayDelegate {
 public:
  int dismissed = 0;
  void didDismissOverlay() override { ++dismissed; }
};

TEST_F(TutorialOverlayTest, AnOverlayIsBuiltOnlyForItsScreenAndReplacesTheOneShown) {
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app_.show(screen);
  auto target = std::make_shared<platform::ui::View>(platform::graphics::Rect(40, 100, 80, 30));
  screen->view()->addSubview(target);
  vantaline::TutorialOverlayContent content;
  content.description = "text";
  content.arrowDirection = vantaline::ArrowDirection::bottom;

  // Another kind of screen on top, or a target in no view: no overlay.
  EXPECT_FALSE(
      vantaline::TutorialOverlayView::show<platform::ui::NavigationController>(target, content));
  auto loose = std::make_shared<platform::ui::View>(platform::graphics::Rect(0, 0, 10, 10));
  EXPECT_FALSE(vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(loose, content));

  auto first = vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->visibleFrame, target->convertRectTo(target->bounds(), app_.window().get()));
  EXPECT_EQ(first->frame(), app_.window()->bounds());
  auto delegate = std::make_shared<CountingDelegate>();
  first->delegate = delegate;
  app_.window()->addSubview(first);
  // A second overlay takes the first one's place without telling its delegate.
  auto second =
      vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
  ASSERT_TRUE(second);
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(delegate->dismissed, 0);
  app_.window()->addSubview(second);
  vantaline::TutorialOverlayView::dismissAll();
  EXPECT_FALSE(second->superview());
}

// A cut-out near an edge of the window: the step's text stays whole inside the overlay, next to
// where the direction puts it.
TEST_F(TutorialOverlayTest, TheTextStaysInsideTheOverlayWhenTheCutOutIsNearAnEdge) {
  using D = vantaline::ArrowDirection;
  struct Case {
    const char* name;
    D direction;
    platform::graphics::Rect target;
    double padding;
  } cases[] = {{"right of a bar button at the right edge", D::right, {284, 28, 83, 28}, 120},
               {"beside a view at the right edge", D::left, {300, 300, 60, 40}, 0},
               {"under a button at the left edge", D::topCenter, {8, 28, 83, 28}, 120},
               {"wider than the window", D::top, {10, 300, 300, 40}, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<vantaline::BaseViewController>();
    app_.show(screen);
    auto target = std::make_shared<platform::ui::View>(c.target);
    screen->view()->addSubview(target);
    vantaline::TutorialOverlayContent content;
    content.description = "Tap here to sync your readings.";
    content.arrowDirection = c.direction;
    content.padding = c.padding;
    content.arrowSpacing = 8;
    auto overlay =
        vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->messageBlock);
    const auto block = overlay->messageBlock->frame();
    EXPECT_GE(block.minX(), 0) << block.minX();
    EXPECT_LE(block.maxX(), overlay->bounds().width()) << block.maxX();
    EXPECT_GT(block.width(), 0);
    vantaline::TutorialOverlayView::dismissAll();
  }
}

TEST_F(TutorialOverlayTest, SkipSitsAgainstTheLeadingEdgeUnderTheStatusBar) {
  using Direction = platform::ui::UserInterfaceLayoutDirection;
  struct Case {
    const char* name;
    Direction direction;
  } cases[] = {{"left to right", Direction::leftToRight},
               {"right to left", Direction::rightToLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::View::setDefaultLayoutDirection(c.direction);
    auto screen = std::make_shared<vantaline::BaseViewController>();
    app_.show(screen);
    auto target = std::make_shared<platform::ui::View>(platform::graphics::Rect(40, 300, 80, 30));
    screen->view()->addSubview(target);
    vantaline::TutorialOverlayContent content;
    content.description = "text";
    content.showsSkipButton = true;
    auto overlay =
        vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
    ASSERT_TRUE(overlay);
    auto button = std::dynamic_pointer_cast<platform::ui::Button>(overlay->skipButton);
    ASSERT_TRUE(button);
    app_.window()->addSubview(overlay);
    app_.settle();
    auto& skip = *button;
    const auto title = skip.titleLabel()->convertRectTo(skip.titleLabel()->bounds(), overlay.get());
    const auto area = skip.frame();
    EXPECT_EQ(area.minY(), app_.window()->safeAreaInsetsOfScreen().top);
    if (c.direction == Direction::leftToRight)
      EXPECT_DOUBLE_EQ(title.minX(), area.minX() + skip.contentEdgeInsets.left);
    else
      EXPECT_DOUBLE_EQ(title.maxX(), area.maxX() - skip.contentEdgeInsets.right);
    vantaline::TutorialOverlayView::dismissAll();
  }
  platform::ui::View::setDefaultLayoutDirection(Direction::leftToRight);
}

// A control near the top of the window, where Skip is (on the left, below it; on the right, where
// the steps that point up and to the left find their controls): on every placement the step's
// text stays off Skip's title, and the overlay is faded in by present(). Two placements are drawn
// into the gallery, each at a control of its side.
TEST_F(TutorialOverlayTest, TheTextNeverCoversSkipOnAnyPlacement) {
  using D = vantaline::ArrowDirection;
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  for (int raw = 0; raw <= static_cast<int>(D::bottomLeftCenter); ++raw) {
    const auto direction = static_cast<D>(raw);
    const platform::graphics::Rect left(16, 90, 120, 40), right(239, 90, 120, 40);
    for (const platform::graphics::Rect& place :
         {platform::graphics::Rect(150, 40, 80, 30), left, right}) {
      SCOPED_TRACE(::testing::Message() << raw << " at y " << place.minY());
      auto target = showReadingScreen(place);
      vantaline::TutorialOverlayContent content;
      content.description =
          "See where your blood pressure reading falls in the guideline, and what it means.";
      content.arrowDirection = direction;
      content.cornerRadius = 8;
      content.showsSkipButton = true;
      auto overlay =
          vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(target, content);
      ASSERT_TRUE(overlay);
      overlay->present(app_.window(), nullptr, false);
      app_.advance(0.6);
      EXPECT_EQ(overlay->alpha(), 1);
      auto skip = std::dynamic_pointer_cast<platform::ui::Button>(overlay->skipButton);
      ASSERT_TRUE(skip && overlay->messageBlock);
      const auto title =
          skip->titleLabel()->convertRectTo(skip->titleLabel()->bounds(), overlay.get());
      const auto block = overlay->messageBlock->frame();
      const bool apart = block.maxX() <= title.minX() || title.maxX() <= block.minX() ||
                         block.maxY() <= title.minY() || title.maxY() <= block.minY();
      EXPECT_TRUE(apart) << "text " << block.minX() << "," << block.minY() << " " << block.width()
                         << "x" << block.height() << " over Skip " << title.minX() << ","
                         << title.minY();
      // Skip's chip stands clearly apart from the cut-out, and still holds its title.
      ASSERT_TRUE(overlay->skipBacking);
      const auto chip = overlay->skipBacking->frame();
      const auto cut = overlay->visibleFrame;
      constexpr double apartBy = 8;
      const bool clear = chip.maxY() <= cut.minY() - apartBy ||
                         cut.maxY() + apartBy <= chip.minY() ||
                         chip.maxX() <= cut.minX() - apartBy || cut.maxX() + apartBy <= chip.minX();
      EXPECT_TRUE(clear) << "Skip's chip ends at " << chip.maxY() << ", the cut-out starts at "
                         << cut.minY();
      EXPECT_GE(chip.height(), skip->titleLabel()->font().lineHeight());
      apptest::expectSkipClearOfTheScreen(*overlay, "over the reading's screen");
      const char* drawn = direction == D::top && place == left ? "TutorialOverlay-top.png"
                          : direction == D::topLeft && place == right
                              ? "TutorialOverlay-topLeft.png"
                              : nullptr;
      if (drawn) {
        EXPECT_TRUE(platform::ui::snapshot(gallery / drawn).has_value());
      }
      vantaline::TutorialOverlayView::dismissAll();
    }
  }
}

// The text-above placement as the blood-pressure dashboard uses it for its manual-entry button, a
// wide control low on the screen: the centred text stands above the control inside the screen,
// and the arrow between them points down at the control.
TEST_F(TutorialOverlayTest, ABottomCenterStepSitsAboveItsControlWithTheArrowBetween) {
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app_.show(screen);
  // The dashboard's manual-entry button, as the cut-out shows it.
  auto button = std::make_shared<platform::ui::Button>(platform::graphics::Rect(16, 600, 343, 48));
  button->setTitle("Add manual reading");
  button->setTitleColor(*platform::graphics::Color::fromHex("#0168B5"));
  screen->view()->addSubview(button);
  auto content =
      manualEntryContent("Tap here to add a reading you took on another monitor or by hand.");
  content.showsSkipButton = true;
  auto overlay =
      vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(button, content);
  ASSERT_TRUE(overlay);
  overlay->present(app_.window(), nullptr, false);
  app_.advance(0.6);
  ASSERT_TRUE(overlay->messageBlock && overlay->arrowView);
  const auto cut = overlay->visibleFrame;
  const auto block = overlay->messageBlock->frame();
  const auto arrow = overlay->arrowView->frame();
  const auto window = app_.window()->bounds();
  EXPECT_LE(block.maxY(), arrow.minY() + arrow.height() / 2) << "the text ends at the arrow";
  EXPECT_LE(arrow.maxY(), cut.minY()) << "the arrow stops above the control";
  EXPECT_GE(arrow.minX(), cut.minX());
  EXPECT_LE(arrow.maxX(), cut.maxX()) << "the arrow is over the control";
  EXPECT_GT(block.minY(), window.height() / 2) << "the text is near its control";
  EXPECT_GE(block.minX(), 0);
  EXPECT_LE(block.maxX(), window.width());
  EXPECT_TRUE(platform::ui::snapshot(gallery / "TutorialOverlay-bottomCenter.png").has_value());
  vantaline::TutorialOverlayView::dismissAll();
}

// The same step where the screen's hint runs across the width just above the button: the arrow
// may not find a place above the button off that line, but it keeps to the side the text stands
// on, so that it never points up at the button while the text is above it.
TEST_F(TutorialOverlayTest, AnArrowCrowdedByTheScreensTextsStaysOnItsTextsSide) {
  // Near the bottom of the window, as the dashboard scrolled to its end shows it.
  auto [overlay, button] = showManualEntryStep(534, 690);
  ASSERT_TRUE(overlay);
  apptest::expectTutorialStepFits(*overlay, "the manual-entry button under the hint");
  apptest::expectTutorialTextReadable(*overlay, "the manual-entry button under the hint");
  vantaline::TutorialOverlayView::dismissAll();
}

// The same step with the button at the window's foot: the hint runs across the width just above
// it, off which the arrow finds room only at the window's edge, and there is none below. The
// arrow keeps the middle of the window over the hint, and the text stands on a chip joined to it.
TEST_F(TutorialOverlayTest, AManualEntryStepCrowdedOnEverySideKeepsItsArrowInTheMiddle) {
  auto [overlay, button] = showManualEntryStep(584, 742);
  ASSERT_TRUE(overlay);
  const std::string step = "the manual-entry button at the window's foot";
  apptest::expectTutorialStepFits(*overlay, step);
  apptest::expectTutorialTextReadable(*overlay, step);
  apptest::expectTutorialTextByItsArrow(*overlay, step);
  ASSERT_TRUE(overlay->arrowView);
  const auto arrow = overlay->arrowView->frame();
  const double middle = app_.window()->bounds().width() / 2;
  EXPECT_NEAR(arrow.minX(), middle, 8) << "the arrow stands at the window's middle";
  EXPECT_LE(arrow.maxY(), button->frame().minY()) << "the arrow stands above the button";
  ASSERT_TRUE(overlay->messageBacking) << "the text stands on a chip over the hint";
  const auto chip = overlay->messageBacking->frame();
  const auto stroke = arrow.insetBy(arrow.width() * 0.17, arrow.height() * 0.17);
  EXPECT_LE(std::max({0.0, stroke.minY() - chip.maxY(), chip.minY() - stroke.maxY()}), 0.5)
      << "the chip ends at " << chip.maxY() << ", the arrow starts at " << stroke.minY();
  EXPECT_TRUE(stroke.maxX() > chip.minX() && stroke.minX() < chip.maxX())
      << "the arrow at " << arrow.minX() << " stands beside its chip";
  vantaline::TutorialOverlayView::dismissAll();
}

// A history screen's goal row under its week strip: the goal's Edit button stands right under the
// strip's dates, and under it the chart/list switch (its icon and word under a button wider than
// both) and the expand icon, with a gap between them. The edit-goal step's slanted arrow has no
// room above the button off the dates: it stands in that gap, off the dates, the word and the
// icon, with its point at the button.
TEST_F(TutorialOverlayTest, ASlantedArrowCrowdedAboveFindsTheGapBelowBetweenTwoControls) {
  using platform::graphics::Rect;
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app_.show(screen);
  auto& page = *screen->view();
  auto text = [&](const char* words, const Rect& frame, platform::ui::TextAlignment alignment) {
    auto label = std::make_shared<platform::ui::Label>(frame);
    label->setText(words);
    label->setTextAlignment(alignment);
    page.addSubview(label);
  };
  auto icon = [&](const char* name, const Rect& frame) {
    auto image = std::make_shared<platform::ui::ImageView>(frame);
    image->setImage(platform::ui::imageNamed(name));
    page.addSubview(image);
    return image;
  };
  text("Dec 06 - Dec 12, 2026", {16, 113, 343, 18}, platform::ui::TextAlignment::right);
  text("Goal 7h", {16, 159, 100, 28}, platform::ui::TextAlignment::left);
  auto edit = std::make_shared<platform::ui::Button>(Rect(330, 159, 35, 28));
  edit->setTitle("Edit");
  page.addSubview(edit);
  icon("HistoryList", {253, 194, 24, 24});
  text("List", {281, 191, 22, 28}, platform::ui::TextAlignment::left);
  page.addSubview(std::make_shared<platform::ui::Button>(Rect(253, 191, 70, 28)));
  const auto expand = icon("HistoryExpand", {335, 193, 24, 24});
  app_.settle();

  vantaline::TutorialOverlayContent content;
  content.description = "Tap here to set or change your goal.";
  content.arrowDirection = vantaline::ArrowDirection::right;
  content.alignment = OverlayTextAlignment::center;
  content.padding = 150;
  content.cornerRadius = 5;
  content.tutorialKey = "TUTORIAL_OVERLAY_EDIT_GOAL";
  auto overlay = vantaline::TutorialOverlayView::show<vantaline::BaseViewController>(edit, content);
  ASSERT_TRUE(overlay && overlay->arrowView);
  overlay->present(app_.window(), nullptr, false);
  app_.advance(0.6);
  apptest::expectArrowClearOfScreenTexts(*overlay, "the goal's Edit under the dates");
  const auto arrow = overlay->arrowView->frame();
  const auto ink = arrow.insetBy(arrow.width() * 0.17, arrow.height() * 0.17);
  EXPECT_TRUE(ink.intersection(expand->frame()).isEmpty()) << "the arrow stands off the icon";
  const auto tip = overlay->arrowTip();
  const auto cut = overlay->visibleFrame;
  EXPECT_GE(tip.x, cut.minX());
  EXPECT_LE(tip.x, cut.maxX());
  EXPECT_GT(tip.y, cut.maxY()) << "the arrow points up at the button from under it";
  EXPECT_LE(tip.y, cut.maxY() + vantaline::TutorialOverlayView::arrowReach);
  apptest::expectTutorialStepFits(*overlay, "the goal's Edit under the dates");
  vantaline::TutorialOverlayView::dismissAll();
}

}  // namespace
}  // namespace apptest::tutorialoverlaytest
