// The weight explanation screen opened from the launched app's dashboard: it opens on the
// measurements page, the segments switch pages with their actions, every appearance records
// "MEASUREMENT_ACTION", and the guide's labels come from the tips file (a file without "Lunch"
// keeps the lunch labels as they were). A picture of the guide page goes to the gallery.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "dashboard/DashboardViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screen/BaseNavigationController.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "vitals/weight/UnderstandWeightReadingsViewController.h"

namespace apptest {
namespace {

using namespace vantaline;

class UnderstandWeightReadingsScreenTest : public WeightDashboardAppTest {
 protected:
  void TearDown() override {
    screen_.reset();
    dashboard_.reset();
    WeightDashboardAppTest::TearDown();
  }
  void open() {
    optIn();
    WQAnalytics::configure();
    dashboard_ = std::make_shared<DashboardViewController>();
    app().show(BaseNavigationController::make(dashboard_));
    app().settle();
    dashboard_->showUnderstandWeightReadings();
    app().settle();
    auto* navigation = dashboard_->navigationController();
    ASSERT_TRUE(navigation);
    screen_ = std::dynamic_pointer_cast<UnderstandWeightReadingsViewController>(
        navigation->viewControllers().back());
    ASSERT_TRUE(screen_) << "the storyboard's scene is the explanation screen";
  }
  static int count(const std::string& name) {
    const auto names = eventNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  std::shared_ptr<DashboardViewController> dashboard_;
  std::shared_ptr<UnderstandWeightReadingsViewController> screen_;
};

TEST_F(UnderstandWeightReadingsScreenTest, SegmentsSwitchPagesAndEveryAppearanceCounts) {
  open();
  EXPECT_EQ(screen_->title(), localized("def_understanding_your_reading"));
  EXPECT_FALSE(screen_->measurementView->isHidden());
  EXPECT_TRUE(screen_->measuringYourWeightView->isHidden());
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 1) << "the guide's refresh on appearance";

  screen_->customSegmentView->selectedSegmentIndex = 2;
  screen_->didChangeWeightReadingOptions();
  EXPECT_EQ(count("MEASURING_YOUR_WEIGHT_ACTION"), 1);
  EXPECT_TRUE(screen_->measurementView->isHidden());
  EXPECT_FALSE(screen_->measuringYourWeightView->isHidden());
  auto guide = screen_->measuringYourWeightView;
  EXPECT_EQ(guide->lunchTitleLabel->text(), localized("weight_tip_lunch_title"));
  EXPECT_EQ(guide->dinnerAdditionalTipLabel->text(), localized("weight_tip_dinner_additional_tip"));
  EXPECT_EQ(guide->bedTitleLabel->text(), localized("weight_tip_bed_time_title"));
  screen_->view()->layoutIfNeeded();
  EXPECT_TRUE(drawToGallery(*screen_->view(), "measuring-your-weight"));

  screen_->customSegmentView->selectedSegmentIndex = 1;
  screen_->didChangeWeightReadingOptions();
  EXPECT_FALSE(screen_->measurementView->isHidden());
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 2);
  screen_->viewWillTransitionToSize();
  EXPECT_EQ(count("MEASUREMENT_ACTION"), 3) << "a size change counts again";
  screen_->customSegmentView->selectedSegmentIndex = 3;
  screen_->didChangeWeightReadingOptions();
  EXPECT_FALSE(screen_->measurementView->isHidden()) << "any other segment changes nothing";
}

TEST_F(UnderstandWeightReadingsScreenTest, ATipsFileWithoutLunchKeepsTheLunchLabels) {
  useRegion([](platform::Dictionary&) {},
            {{"UnderstandYourReadingsMeasuringWeightTips.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>WakeUp</key><dict><key>title</key><string>weight_tip_wake_up_title</string>"
              "</dict></dict></plist>"}});
  auto guide = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 600));
  EXPECT_EQ(guide->wakingUpTitleLabel->text(), localized("weight_tip_wake_up_title"));
  EXPECT_EQ(guide->wakingUpTipLabel->text(), "") << "a missing key gives an empty text";
  guide->lunchTitleLabel->setText("kept");
  guide->fillTexts();
  EXPECT_EQ(guide->lunchTitleLabel->text(), "kept");
  EXPECT_EQ(guide->dailyActivityLabel->text(), localized("weight_tip_daily_activity"));
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(guide->wakeupShapeLayer->superlayer(), guide->wakeupTipView->layer())
      << "the wake-up callout is drawn without its tip";
  EXPECT_FALSE(guide->lunchShapeLayer->superlayer()) << "no lunch callout without \"Lunch\"";
}

// The pointer's tip: the leftmost or rightmost point of the outline, with its height.
platform::graphics::Point pointerTip(const platform::graphics::Path& path, bool right) {
  platform::graphics::Point tip(right ? -1e9 : 1e9, 0);
  for (const auto& element : path.elements())
    if (element.type == platform::graphics::Path::ElementType::lineTo &&
        (right ? element.points[0].x > tip.x : element.points[0].x < tip.x))
      tip = element.points[0];
  return tip;
}

TEST(MeasuringYourWeightCalloutTest, PointersSitWhereEachCalloutAsks) {
  using Place = MeasuringYourWeightView::PointerPlace;
  const platform::ui::Size size(200, 100);
  struct Case {
    Place place;
    bool right;
    double x, y;
  } cases[] = {
      {Place::middle, false, -18, 50},     {Place::middle, true, 208, 50},
      {Place::nearBottom, false, -18, 77}, {Place::nearBottom, true, 208, 77},
      {Place::nearTop, false, -18, 18},    {Place::nearTop, true, 208, 18},
  };
  for (const auto& c : cases) {
    const auto path = MeasuringYourWeightView::calloutPath(size, c.place, c.right);
    const auto tip = pointerTip(path, c.right);
    EXPECT_DOUBLE_EQ(tip.x, c.x) << static_cast<int>(c.place) << " " << c.right;
    EXPECT_DOUBLE_EQ(tip.y, c.y) << static_cast<int>(c.place) << " " << c.right;
    ASSERT_FALSE(path.elements().empty());
    EXPECT_DOUBLE_EQ(path.elements().front().points[0].x, -6) << "starts on the top edge";
    EXPECT_DOUBLE_EQ(path.elements().front().points[0].y, 0);
  }
}

TEST_F(UnderstandWeightReadingsScreenTest, EveryCalloutIsDrawnAndRightToLeftPointsRight) {
  auto guide = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 900));
  guide->refresh();
  platform::RunLoop::main().runUntilIdle();
  const std::pair<platform::ui::ShapeLayer*, platform::ui::View*> drawn[] = {
      {guide->wakeupShapeLayer.get(), guide->wakeupTipView.get()},
      {guide->breakfastShapeLayer.get(), guide->breakfastTipView.get()},
      {guide->lunchShapeLayer.get(), guide->lunchTipView.get()},
      {guide->dinnerShapeLayer.get(), guide->dinnerTipView.get()},
      {guide->dinnerAdditionalShapeLayer.get(), guide->dinnerAdditionalTipView.get()}};
  for (const auto& [layer, tip] : drawn) {
    EXPECT_EQ(layer->superlayer(), tip->layer());
    EXPECT_GT(tip->bounds().height(), 0);
    EXPECT_EQ(layer->strokeColor, guide->calloutBorderColor);
    EXPECT_DOUBLE_EQ(pointerTip(layer->path, false).x, -18);
  }
  EXPECT_EQ(guide->dinnerAdditionalShapeLayer->lineDashPattern, (std::vector<double>{4, 4}));
  EXPECT_TRUE(guide->dinnerShapeLayer->lineDashPattern.empty());
  guide->refresh();
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(guide->lunchTipView->layer()->sublayers().size(), 1u) << "redrawn, not added again";

  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto mirrored = MeasuringYourWeightView::create(platform::ui::Rect(0, 0, 375, 900));
  platform::RunLoop::main().runUntilIdle();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  EXPECT_DOUBLE_EQ(mirrored->stackViewTrailingConstraint->constant(), 18);
  EXPECT_DOUBLE_EQ(mirrored->afterWakingTrailingConstraint->constant(), 22);
  const double w = mirrored->lunchTipView->bounds().width();
  EXPECT_DOUBLE_EQ(pointerTip(mirrored->lunchShapeLayer->path, true).x, w + 8);
  EXPECT_TRUE(drawToGallery(*guide, "measuring-your-weight-callouts"));
}

}  // namespace
}  // namespace apptest
