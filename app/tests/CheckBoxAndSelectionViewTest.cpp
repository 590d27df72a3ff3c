// The check box's status, taps and theme step, and the day selection view over its nib.
#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "screen/BaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/SelectionView.h"
#include "ui/ViewClasses.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest::checkboxandselectionviewtest {
namespace {

using namespace vantaline;
using Status = CustomCheckBox::CustomCheckBoxStatus;
using platform::graphics::Color;
using platform::graphics::Rect;

class CheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { registerViewClasses(platform::ui::ClassRegistry::shared()); }

  std::shared_ptr<CustomCheckBox> showBox() {
    screen = std::make_shared<BaseViewController>();
    screen->loadViewIfNeeded();
    auto box = std::make_shared<CustomCheckBox>(Rect(40, 120, 24, 24));
    box->layer()->borderWidth = 1;
    screen->view()->addSubview(box);
    harness.show(screen);
    return box;
  }

  platform::ui::AppHarness harness;
  std::shared_ptr<BaseViewController> screen;
};

TEST_F(CheckBoxTest, TapsFollowTheStatusWithOneRecogniserOfItsOwn) {
  auto box = showBox();
  std::vector<Status> told;
  int changes = 0;
  box->didChecked = [&](Status status) { told.push_back(status); };
  box->addTarget(platform::ui::ControlEvent::valueChanged,
                 [&](platform::ui::Control&) { ++changes; });
  // A screen's own recogniser on the box stays through every redraw.
  auto screens = std::make_shared<platform::ui::LongPressGestureRecognizer>();
  box->addGestureRecognizer(screens);

  struct Step {
    std::optional<Status> set;  // set in code first, or tap
    Status after;
    int changesAfter;
  };
  const Step steps[] = {{std::nullopt, Status::checked, 1},
                        {std::nullopt, Status::unchecked, 2},
                        {Status::checkedDisabled, Status::checkedDisabled, 2},
                        {Status::uncheckedDisabled, Status::uncheckedDisabled, 2},
                        {Status::checked, Status::unchecked, 3}};
  for (const auto& step : steps) {
    if (step.set)
      box->setStatus(*step.set);
    (void)harness.tap(box);
    EXPECT_EQ(box->status(), step.after);
    EXPECT_EQ(changes, step.changesAfter);
    EXPECT_EQ(box->gestureRecognizers().size(), 2u);
    ASSERT_TRUE(box->tapRecognizer());
    bool takesTaps = step.after == Status::checked || step.after == Status::unchecked;
    EXPECT_EQ(box->tapRecognizer()->isEnabled(), takesTaps);
  }
  EXPECT_EQ(told,
            (std::vector<Status>{Status::checked, Status::unchecked, Status::checkedDisabled,
                                 Status::uncheckedDisabled, Status::checked, Status::unchecked}));
}

TEST_F(CheckBoxTest, TheThemeStepPaintsTheBoxAndADisabledBorderWaitsForIt) {
  auto box = showBox();
  // The showing's theme step: white box, blue border, empty inner square.
  EXPECT_EQ(box->backgroundColor(), colorFromHexString("#ffffff", 1));
  EXPECT_EQ(box->layer()->borderColor, colorFromHexString("#0168B5", 1));
  ASSERT_TRUE(box->selector);
  EXPECT_EQ(box->selector->backgroundColor(), Color::clear());

  box->setChecked(true);
  harness.settle();
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(box->selector->backgroundColor(), colorFromHexString("#0168B5", 1));

  box->setPadding(4);
  harness.settle();
  EXPECT_EQ(box->selector->frame(), Rect(4, 4, 16, 16));

  box->setStatus(Status::checkedDisabled);
  EXPECT_FALSE(box->checked());
  EXPECT_EQ(box->selector->backgroundColor(), colorFromHexString("#B0BECC", 1));
  EXPECT_EQ(box->layer()->borderColor, colorFromHexString("#B0BECC", 1));
  platform::NotificationCenter::defaultCenter().post("themeChange");
  EXPECT_EQ(box->layer()->borderColor, colorFromHexString("#0168B5", 1));
  EXPECT_EQ(box->selector->backgroundColor(), colorFromHexString("#B0BECC", 1));
}

// A box whose owner gave it no border still draws its outline, and its ticked square stands
// inside that outline with white between them, in the outline's blue: empty it reads as a box to
// tap, ticked as a ticked box, never as a blank or a grey block.
TEST_F(CheckBoxTest, ABoxDrawsItsOutlineAndKeepsTheTickedSquareClearOfIt) {
  auto box = std::make_shared<CustomCheckBox>(Rect(0, 0, 24, 24));
  box->setBackgroundColor(colorFromHexString("#ffffff", 1));
  box->updateView();
  auto blue = [](const platform::graphics::Pixel& p) {
    return p.red == 0x01 && p.green == 0x68 && p.blue == 0xB5;
  };
  auto white = [](const platform::graphics::Pixel& p) {
    return p.red == 255 && p.green == 255 && p.blue == 255;
  };
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "ticked" : "empty");
    box->setChecked(checked);
    box->layoutIfNeeded();
    auto picture = platform::ui::snapshotImage(*box, 1);
    ASSERT_TRUE(picture);
    for (auto [x, y] : {std::pair{0, 12}, std::pair{23, 12}, std::pair{12, 0}, std::pair{12, 23}})
      EXPECT_TRUE(blue(*picture->pixel(x, y))) << "outline at " << x << "," << y;
    EXPECT_TRUE(white(*picture->pixel(1, 12))) << "white inside the outline";
    EXPECT_EQ(blue(*picture->pixel(12, 12)), checked) << "the middle";
    EXPECT_EQ(white(*picture->pixel(12, 12)), !checked) << "the middle";
  }
}

class DelegateStandIn : public SelectionViewDelegate {
 public:
  std::vector<bool> reloads;
  int switches = 0;
  void reloadView(bool isUpdate) override { reloads.push_back(isUpdate); }
  void segmentedControlDidChange(CustomSegmentedControl&) override { ++switches; }
};

TEST_F(CheckBoxTest, TheSelectionViewMovesTheDayAndTellsItsDelegate) {
  auto nib = platform::ui::Storyboard::nibNamed("SelectionView");
  EXPECT_EQ(nib->lint(), std::vector<std::string>{});

  screen = std::make_shared<BaseViewController>();
  screen->loadViewIfNeeded();
  auto selection = SelectionView::create(Rect(0, 80, 375, 96));
  screen->view()->addSubview(selection);
  harness.show(screen);
  EXPECT_EQ(selection->dateLabel->text(), "");
  ASSERT_EQ(selection->spaceConstraints.size(), 2u);
  EXPECT_EQ(selection->spaceConstraints[0]->constant(), 16) << "phones keep the nib's spacing";

  auto model = std::make_shared<BloodPressureDashboardViewModel>();
  auto delegate = std::make_shared<DelegateStandIn>();
  selection->viewModel = model;
  selection->delegate = delegate;
  auto buttons = selection->descendants<platform::ui::Button>();
  auto named = [&](const std::string& label) {
    for (auto& button : buttons)
      if (button->accessibilityLabel == label)
        return button;
    return std::shared_ptr<platform::ui::Button>();
  };
  ASSERT_TRUE(named("previous day"));
  EXPECT_EQ(selection->segmentControl->frame().size.height, 32);
  EXPECT_EQ(selection->segmentControl->buttons[1]->frame().size.width, (375 - 32) / 2.0);
  ASSERT_TRUE(harness.tap(named("previous day")));
  const double today =
      platform::Calendar::current().startOfDay(platform::Date(1700000000)).timeIntervalSince1970;
  EXPECT_EQ(model->readingStartDate.timeIntervalSince1970, today - 86400);
  EXPECT_EQ(selection->dateLabel->text(), model->readingDateText());
  EXPECT_NE(selection->dateLabel->text(), localized("activity_your_day_today"));
  ASSERT_TRUE(harness.tap(named("next day")));
  EXPECT_EQ(selection->dateLabel->text(), localized("activity_your_day_today"));
  ASSERT_TRUE(harness.tap(named("next day")));
  EXPECT_EQ(model->readingStartDate.timeIntervalSince1970, today) << "never past today";
  EXPECT_EQ(delegate->reloads, (std::vector<bool>{true, true, true}));

  ASSERT_TRUE(harness.tap(selection->segmentControl->buttons[1]));
  EXPECT_EQ(delegate->switches, 1);

  // Without a view model the label is cleared and the delegate still reloads.
  selection->viewModel = nullptr;
  ASSERT_TRUE(harness.tap(named("previous day")));
  EXPECT_EQ(selection->dateLabel->text(), "");
  EXPECT_EQ(delegate->reloads.size(), 4u);
}

TEST(SelectionViewTabletTest, TabletsWidenTheSpacing) {
  platform::ui::AppHarness harness("tablet");
  registerViewClasses(platform::ui::ClassRegistry::shared());
  auto selection = SelectionView::create(Rect(0, 0, 768, 96));
  for (const auto& constraint : selection->spaceConstraints)
    EXPECT_NEAR(constraint->constant(), 0.165 * 768, 1e-9);

  // A nib-less view on a tablet has nothing to widen: a programming error.
  auto bare = std::make_shared<SelectionView>();
  EXPECT_THROW(bare->updateSpacing(), platform::Exception);
}

}  // namespace
}  // namespace apptest::checkboxandselectionviewtest
