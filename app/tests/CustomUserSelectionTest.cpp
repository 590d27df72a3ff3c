// The user-number control on its own: what a run of taps leaves chosen and how often the control
// reports, the unavailable style of registered numbers, and titles that hide the numbering.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/pairing/CustomUserSelection.h"
#include "platform/graphics/Color.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "ui/ColorHelpers.h"
#include "ui/ViewExtensions.h"

namespace apptest {
namespace {

using platform::graphics::Color;
using vantaline::CustomUserSelection;

// reportsAfterEachTap runs parallel to taps: entry i is the number of reports caused by tap i
// alone. The chosen numbers are compared as a list, so their order counts too.
struct TapCase {
  std::string name;
  bool multi;
  std::vector<int> registered;
  std::vector<int> taps;  // user numbers, 1-based
  std::vector<int> chosen;
  std::vector<int> reportsAfterEachTap;
};

class CustomUserSelectionTest : public ::testing::TestWithParam<TapCase> {
 protected:
  platform::ui::AppHarness harness_;
};

TEST_P(CustomUserSelectionTest, TapsLeaveTheChoiceAndReportOncePerTap) {
  const TapCase& c = GetParam();
  auto control = std::make_shared<CustomUserSelection>();
  // The mode and the registered numbers are set before setNumberOfUsers, which makes the buttons
  // that depend on them.
  control->allowMultiUserSelection = c.multi;
  control->registeredUsers.assign(c.registered.begin(), c.registered.end());
  control->setNumberOfUsers(3);
  int reports = 0;
  std::vector<std::vector<int>> heard;
  // The handler copies selectedUsers at the moment of the report, so a report sent before the
  // choice is updated would be caught. Capturing by reference also keeps the control from owning
  // itself through its own handler.
  control->addTarget(platform::ui::ControlEvent::touchUpInside, [&](platform::ui::Control&) {
    ++reports;
    heard.push_back(control->selectedUsers);
  });
  std::vector<int> counts;
  for (int tap : c.taps) {
    const int before = reports;
    // User numbers start at 1 and the buttons at 0, so user 2 is buttons[1].
    control->buttons[tap - 1]->tapped();
    // Counting per tap keeps a double report on one tap from being evened out by a missing one on
    // the next.
    counts.push_back(reports - before);
  }
  EXPECT_EQ(control->selectedUsers, c.chosen);
  EXPECT_EQ(counts, c.reportsAfterEachTap);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), c.chosen) << "the last report tells the final choice";
  const Color blue = vantaline::colorFromHexString("#0168B5", 1);
  for (size_t i = 0; i < control->buttons.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const bool chosen = std::find(c.chosen.begin(), c.chosen.end(), number) != c.chosen.end();
    // The comparison works both ways: a chosen button must be blue and a button that is not chosen
    // must not be.
    EXPECT_EQ(control->buttons[i]->backgroundColor() == blue, chosen) << number;
  }
}

// In MultiTogglesOff the taps 1, 2, 1 lead through {1} and {1, 2} to {2}. In
// MultiEmptiedStillReports the second tap on 2 leaves nothing chosen but is still reported. A
// registered number looks unavailable yet can be chosen.
INSTANTIATE_TEST_SUITE_P(
    Taps,
    CustomUserSelectionTest,
    ::testing::Values(TapCase{"SingleSecondReplacesFirst", false, {}, {1, 2}, {2}, {1, 1}},
                      TapCase{"MultiTogglesOff", true, {}, {1, 2, 1}, {2}, {1, 1, 1}},
                      TapCase{"MultiEmptiedStillReports", true, {}, {2, 2}, {}, {1, 1}},
                      TapCase{"RegisteredNumberCanBeChosen", false, {2}, {2}, {2}, {1}}),
    [](const auto& info) { return info.param.name; });

TEST(CustomUserSelectionStyleTest, RegisteredLooksUnavailableAndTitlesKeepTheNumbering) {
  platform::ui::AppHarness harness;
  auto control = std::make_shared<CustomUserSelection>();
  // With zero users there are no buttons, but the stack view must exist already, since later
  // counts fill the same control.
  control->setNumberOfUsers(0);
  EXPECT_TRUE(control->buttons.empty());
  ASSERT_TRUE(control->stackView);
  EXPECT_TRUE(control->stackView->arrangedSubviews().empty());

  control->registeredUsers = {2};
  control->buttonTitles = std::vector<std::string>{"A", "B", "C"};
  control->setNumberOfUsers(3);
  ASSERT_EQ(control->buttons.size(), 3u);
  EXPECT_EQ(control->buttons[1]->titleForState(platform::ui::ControlState::normal), "B");
  // The registered user 2 gets a grey fill, no visible border and a white title, while the free
  // user 1 below carries the same grey as its border.
  EXPECT_EQ(control->buttons[1]->backgroundColor(), Color::white(2.0 / 3.0));
  EXPECT_EQ(vantaline::borderColor(*control->buttons[1]), Color::clear());
  EXPECT_EQ(control->buttons[1]->titleColorForState(platform::ui::ControlState::normal),
            Color::whiteColor());
  EXPECT_EQ(vantaline::borderColor(*control->buttons[0]), Color::white(2.0 / 3.0));
  EXPECT_EQ(control->stackView->distribution, platform::ui::StackViewDistribution::fillEqually);
  EXPECT_EQ(control->stackView->spacing, 15);
  control->buttons[1]->tapped();
  EXPECT_EQ(control->selectedUsers, std::vector<int>{2}) << "letter B is still user 2";
  // Rebuilding replaces the look of the buttons but must leave selectedUsers as it was.
  control->setupButtons();
  EXPECT_EQ(control->selectedUsers, std::vector<int>{2}) << "a rebuild keeps the choice";
  EXPECT_NE(control->buttons[1]->backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
}

// The person picture stands centred above its number in every tile, left to right and right to
// left, at the widths the user-number screen gives the control (50 points per user).
TEST(CustomUserSelectionStyleTest, EachNumberStandsCentredUnderItsPicture) {
  for (const bool rightToLeft : {false, true}) {
    for (const int users : {2, 3}) {
      platform::ui::AppHarness harness;
      if (rightToLeft)
        platform::ui::View::setDefaultSemanticContentAttribute(
            platform::ui::SemanticContentAttribute::forceRightToLeft);
      auto control = std::make_shared<CustomUserSelection>();
      // Registering user 1 puts an unavailable tile beside a free one, so both looks are measured.
      control->registeredUsers = {1};
      control->setNumberOfUsers(users);
      // Two users give a width of 100 points and three give 150. With gaps of 15 between the
      // tiles, three users leave at most (150 - 30) / 3 = 40 points for each.
      control->setFrame({0, 0, 50.0 * users, 60});
      control->layoutIfNeeded();
      ASSERT_EQ(control->buttons.size(), static_cast<size_t>(users));
      for (int i = 0; i < users; ++i) {
        SCOPED_TRACE((rightToLeft ? "right to left, " : "left to right, ") + std::to_string(users) +
                     " users, number " + std::to_string(i + 1));
        auto& button = *control->buttons[i];
        // The control's layout gives the buttons their frames; only a layout of the button itself
        // then places its picture and its title, so the frames are read after both.
        button.layoutIfNeeded();
        const auto picture = button.imageView()->frame();
        const auto number = button.titleLabel()->frame();
        // An empty picture or title could pass the centring checks without being visible, so both
        // widths are checked first.
        ASSERT_GT(picture.size.width, 0);
        ASSERT_GT(number.size.width, 0);
        // One point of tolerance here and below allows for frames rounded to whole points or
        // pixels.
        EXPECT_NEAR(picture.midX(), button.bounds().midX(), 1);
        EXPECT_NEAR(number.midX(), picture.midX(), 1) << "the number is under the picture";
        EXPECT_GE(number.minY(), picture.maxY() - 1) << "the number is below the picture";
        EXPECT_GE(picture.minY(), -1);
        EXPECT_LE(number.maxY(), button.bounds().maxY() + 1);
      }
    }
  }
}

}  // namespace
}  // namespace apptest
