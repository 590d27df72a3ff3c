// The segmented control on a shown screen: where the selector goes in both directions, the
// events of taps, the clamp of a shown selection, corner masks, style presets, the baseline and
// the spoken labels of two-segment switches.
#include <gtest/gtest.h>

#include "platform/graphics/Path.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"

namespace apptest::segmentedcontroltest {
namespace {

using namespace vantaline;
using platform::graphics::Rect;

// Each show() builds a new screen and control, while `events` keeps growing through a test, so
// only a test with one show() can compare the whole list.
class SegmentedControlTest : public ::testing::Test {
 protected:
  std::shared_ptr<CustomSegmentedControl> show(const std::string& options,
                                               double spacing,
                                               int64_t selectedIndex,
                                               const std::string& type = "") {
    screen = std::make_shared<platform::ui::ViewController>();
    harness.show(screen);
    auto control = std::make_shared<CustomSegmentedControl>(Rect(20, 100, 300, 40));
    screen->view()->addSubview(control);
    control->setSpacing(spacing);
    control->setOptions(options);
    control->setSelectedIndex(selectedIndex);
    // The preset is applied last, on a control that already has its segments and selection, which
    // is what lets a test see that a style keeps the selection.
    if (!type.empty())
      control->setSegmentType(type);
    // The targets are added after the selection is set, so `events` starts empty and records what
    // the taps send.
    control->addTarget(platform::ui::ControlEvent::valueChanged,
                       [this](platform::ui::Control&) { events.push_back("valueChanged"); });
    control->addTarget(platform::ui::ControlEvent::touchUpInside,
                       [this](platform::ui::Control&) { events.push_back("touchUpInside"); });
    harness.settle();
    return control;
  }

  platform::ui::AppHarness harness;
  std::shared_ptr<platform::ui::ViewController> screen;
  std::vector<std::string> events;
};

TEST_F(SegmentedControlTest, TheSelectorSitsUnderTheTappedSegmentInBothDirections) {
  // Three segments in 300 points with 6 between: each 96 wide.
  struct Case {
    bool rightToLeft;
    int tapped;
    double x;
  };
  // One step is 96 + 6 = 102 points, so the left edges are 0, 102 and 204; right to left, the
  // first segment takes the rightmost place at 204.
  const Case cases[] = {{false, 1, 0},  {false, 2, 102}, {false, 3, 204},
                        {true, 1, 204}, {true, 2, 102},  {true, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tapped) + (c.rightToLeft ? " right-to-left" : ""));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    // Segment 1 starts selected, so the cases that tap 1 press the segment already chosen and the
    // selector must stay where it is.
    auto control = show("A|B|C", 6, 1);
    ASSERT_TRUE(harness.tap(control->buttons[size_t(c.tapped - 1)]));
    EXPECT_EQ(control->selectedSegmentIndex, c.tapped);
    ASSERT_TRUE(control->selector);
    EXPECT_NEAR(control->selector->frame().origin.x, c.x, 0.01);
    EXPECT_NEAR(control->selector->frame().size.width, 96, 0.01);
    EXPECT_NEAR(control->selector->frame().size.height, 40, 0.01);
    EXPECT_FALSE(control->selector->isHidden());
    control->removeFromSuperview();
  }
}

TEST_F(SegmentedControlTest, TheBaselineUnderlinesOnlyTheSelectedSegmentInBothDirections) {
  // 300 points with 6 between: three segments 96 wide, two 147 wide. The line lies under the
  // selector, as wide as it, inside the control, at the first layout and after a tap.
  struct Case {
    const char* type;
    const char* options;
    bool rightToLeft;
    int tapped;
  };
  const Case cases[] = {
      {"VitalBPDashboard", "A|B|C", false, 2}, {"VitalBPDashboard", "A|B|C", true, 2},
      {"RewardsHistory", "A|B|C", false, 3},   {"RewardsHistory", "A|B|C", true, 3},
      {"VitalBPDashboard", "A|B", false, 2},   {"RewardsHistory", "A|B", true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.options + (c.rightToLeft ? " right-to-left" : ""));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    auto control = show(c.options, 6, 1, c.type);
    // The baseline is switched on after show() has settled, so a second settle is needed before
    // its frame is read.
    control->setSetBaseline(true);
    harness.settle();
    const double segments = std::string(c.options) == "A|B" ? 2 : 3;
    const double width = (300 - 6 * (segments - 1)) / segments;
    auto underlines = [&](int selected) {
      SCOPED_TRACE("selection " + std::to_string(selected));
      ASSERT_TRUE(control->selector);
      auto line = control->baseView->frame();
      auto under = control->selector->frame();
      // For "A|B" the step is 147 + 6 = 153: segment 2 lies at 153 left to right and at 0 right to
      // left. For three segments right to left, segment 1 lies at 102 * 2 = 204.
      double expectedX =
          c.rightToLeft ? (width + 6) * (segments - selected) : (width + 6) * (selected - 1);
      EXPECT_EQ(control->baseView->superview(), control);
      EXPECT_NEAR(under.origin.x, expectedX, 0.01);
      EXPECT_NEAR(line.origin.x, under.origin.x, 0.01);
      EXPECT_NEAR(line.size.width, width, 0.01);
      EXPECT_GE(line.origin.x, 0);
      EXPECT_LE(line.origin.x + line.size.width, 300.01);
      EXPECT_NEAR(line.origin.y + line.size.height, 40, 0.01);
    };
    underlines(1);
    ASSERT_TRUE(harness.tap(control->buttons[size_t(c.tapped - 1)]));
    harness.settle();
    underlines(c.tapped);
    control->removeFromSuperview();
  }
  // The default belongs to the View class, so removing the controls does not undo it; it is put
  // back here by hand.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(SegmentedControlTest, TapsSendValueChangedForANewSegmentAndTouchUpForTheSameOne) {
  // Index 0 means no selection: the selector exists but is hidden, and no button is marked.
  auto control = show("A|B", 0, 0);
  EXPECT_TRUE(control->selector->isHidden());
  for (const auto& button : control->buttons)
    EXPECT_FALSE(button->isSelected());
  ASSERT_TRUE(harness.tap(control->buttons[0]));
  EXPECT_FALSE(control->selector->isHidden());
  ASSERT_TRUE(harness.tap(control->buttons[0]));
  ASSERT_TRUE(harness.tap(control->buttons[1]));
  // The first tap moves the selection from 0 to 1, the second finds 1 already chosen, the third
  // moves it to 2. A change does not send touchUpInside as well.
  EXPECT_EQ(events, (std::vector<std::string>{"valueChanged", "touchUpInside", "valueChanged"}));
  EXPECT_TRUE(control->buttons[1]->isSelected());
  EXPECT_FALSE(control->buttons[0]->isSelected());
  // The screen's wish is still none; the shown selection is the tapped one.
  EXPECT_EQ(control->selectedIndex(), 0);
  EXPECT_EQ(control->selectedSegmentIndex, 2);
}

TEST_F(SegmentedControlTest, OptionsSplitAtBarsKeepingTheirSpaces) {
  // No bar in the text means one segment, even when the text is empty.
  auto empty = show("", 0, 0);
  EXPECT_EQ(empty->buttonTitles, std::vector<std::string>{""});
  EXPECT_EQ(empty->buttons.size(), 1u);

  auto yesNo = show(" Yes | No ", 0, 1, "YesNo");
  EXPECT_EQ(yesNo->buttonTitles, (std::vector<std::string>{" Yes ", " No "}));
  // The title goes into the spoken label with its spaces, followed directly by the localized
  // state; the labels of both buttons have to change when the selection moves.
  EXPECT_EQ(yesNo->buttons[0]->accessibilityLabel, " Yes " + localized("def_button_selected"));
  EXPECT_EQ(yesNo->buttons[1]->accessibilityLabel, " No " + localized("def_button_deselected"));
  EXPECT_EQ(yesNo->buttons[0]->accessibilityTraits, 0u);
  ASSERT_TRUE(harness.tap(yesNo->buttons[1]));
  EXPECT_EQ(yesNo->buttons[0]->accessibilityLabel, " Yes " + localized("def_button_deselected"));
  EXPECT_EQ(yesNo->buttons[1]->accessibilityLabel, " No " + localized("def_button_selected"));
}

TEST_F(SegmentedControlTest, ASelectionBeyondTheSegmentsIsClamped) {
  auto control = show("A|B|C", 0, 3);
  EXPECT_EQ(control->selectedSegmentIndex, 3);
  // The clamp goes to one less than the number of segments: 3 with two segments left becomes 1,
  // and then 1 with one left becomes 0.
  control->setOptions("A|B");
  harness.settle();
  EXPECT_EQ(control->selectedSegmentIndex, 1);
  EXPECT_FALSE(control->selector->isHidden());
  // With one segment left the clamp reaches 0: nothing shown as selected.
  control->setOptions("A");
  harness.settle();
  EXPECT_EQ(control->selectedSegmentIndex, 0);
  EXPECT_TRUE(control->selector->isHidden());
}

// Centres of the rounded corners of the selector's mask, left (-1) or right (+1) of its middle.
std::vector<int> roundedSides(const platform::ui::View& selector) {
  std::vector<int> sides;
  // Without a shape mask the result is empty, the same as for a mask that has no arcs; either way
  // no corner counts as rounded.
  auto* mask = dynamic_cast<platform::ui::ShapeLayer*>(selector.layer()->mask.get());
  if (!mask)
    return sides;
  // In a selector 100 points wide the middle is 50, so with radius 8 an arc centred at x = 8 gives
  // -1 and one at 92 gives +1.
  for (const auto& element : mask->path.elements())
    if (element.type == platform::graphics::Path::ElementType::arc)
      sides.push_back(element.points[0].x < selector.bounds().midX() ? -1 : 1);
  return sides;
}

TEST_F(SegmentedControlTest, EndSegmentsRoundOnlyTheirOuterCorners) {
  struct Case {
    bool rightToLeft;
    int tapped;
    std::vector<int> sides;
  };
  // Two equal entries stand for the top and bottom corner of one side. Right to left, segment 1 is
  // at the right end, so its rounded side is +1; the middle segment has none.
  const Case cases[] = {{false, 1, {-1, -1}},
                        {false, 2, {}},
                        {false, 3, {1, 1}},
                        {true, 1, {1, 1}},
                        {true, 3, {-1, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tapped) + (c.rightToLeft ? " right-to-left" : ""));
    platform::ui::View::setDefaultSemanticContentAttribute(
        c.rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                      : platform::ui::SemanticContentAttribute::unspecified);
    auto control = show("A|B|C", 0, 1, "Month");
    // The radius is laid out before the tap, so the mask examined belongs to the tapped position.
    control->setBorderRadius(8);
    harness.settle();
    ASSERT_TRUE(harness.tap(control->buttons[size_t(c.tapped - 1)]));
    EXPECT_EQ(roundedSides(*control->selector), c.sides);
    control->removeFromSuperview();
  }
}

TEST_F(SegmentedControlTest, StylePresetsSetFontsColoursAndTheBaseline) {
  auto dashboard = show("BP|Pulse", 0, 1);
  // A copy of the font taken before the preset: this preset must leave the name and size as they
  // were.
  auto before = dashboard->font;
  dashboard->setSegmentType("VitalBPDashboard");
  EXPECT_EQ(dashboard->font.name(), before.name());
  EXPECT_EQ(dashboard->font.pointSize(), before.pointSize());

  auto onOff = show("On|Off", 0, 2, "OnOff");
  EXPECT_EQ(onOff->font.name(), "Lato-Bold");
  EXPECT_EQ(onOff->font.pointSize(), 12);
  EXPECT_EQ(onOff->textColor(), colorFromHexString("#7B92AA", 1));
  EXPECT_EQ(onOff->textSelectedColor(), colorFromHexString("#ffffff", 1));
  EXPECT_EQ(onOff->buttons[0]->layer()->borderColor, colorFromHexString("#0168B5", 1));
  EXPECT_EQ(onOff->selectedSegmentIndex, 2) << "the style keeps the selection";

  auto panel = show("Goals|Average", 0, 1, "GoalsAverage");
  // The panel look is checked with the preset in place and the override on, set in that order.
  panel->setOverrideProperties(true);
  EXPECT_EQ(panel->backgroundColor(), colorFromHexString("#F5F7FA", 1));
  EXPECT_EQ(panel->layer()->cornerRadius, 15);
  EXPECT_EQ(panel->font.pointSize(), 13);
  EXPECT_EQ(panel->textColor(), colorFromHexString("#0A1F44", 1));

  auto history = show("Week|Month", 0, 1, "RewardsHistory");
  history->setSetBaseline(true);
  harness.settle();
  ASSERT_TRUE(harness.tap(history->buttons[1]));
  EXPECT_EQ(history->baseView->tag(), 100);
  EXPECT_EQ(history->baseView->superview(), history);
  // No spacing here, so each half is 150 wide; the second starts at 150, and 35 + 5 reaches the
  // control's height of 40.
  EXPECT_EQ(history->baseView->frame(), Rect(150, 35, 150, 5));
  EXPECT_EQ(history->baseView->backgroundColor(), colorFromHexString("#E6CE07", 1));
}

}  // namespace
}  // namespace apptest::segmentedcontroltest
