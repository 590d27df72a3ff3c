// DashboardWeightView: the standard weight card of the dashboard: the weight graph of the newest
// readings (at most ten in a STANDARD region) and, under it, the newest or the tapped reading:
// weight, BMI with its band, resting metabolism and a mark for readings entered by hand, with
// the buttons to add a reading, add or edit the goal and open the explanation of readings. Two
// layouts, chosen at every reload: a plain one, and a body-composition one (300 points high) for
// users who own or have used a body-composition scale. A tap on the graph changes the texts,
// not the graph.
//
// MuscleFatReadingView: the reading panel of the muscle-and-fat card: captions and value labels
// for weight, body fat, skeletal muscle and visceral fat level, the see-your-trend action (the
// body-composition history) and the understand-your-reading action. The card fills the values.
//
// Both built in code; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/DashboardWeightViewDelegate.h"
#include "vitals/weight/DashboardWeightViewModel.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

class CustomAddOrEditButton;
class CustomBorderView;
class CustomImageTextColorThemeButton;
class DefaultLabel;

class DashboardWeightView : public platform::ui::View, public DashboardWeightGraphViewDelegate {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_WEIGHT";
  static constexpr double bodyCompositionHeight = 300;

  static std::shared_ptr<DashboardWeightView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 460));
  explicit DashboardWeightView(platform::ui::Rect frame);

  std::shared_ptr<DashboardWeightViewModel> viewModel;
  std::shared_ptr<DashboardWeightGraphView> graphView;
  std::shared_ptr<platform::ui::View> lastReadingView;
  std::shared_ptr<platform::ui::View> weightAndGoalButtonStackView;
  std::shared_ptr<CustomBorderView> understandYourReadingView;
  std::shared_ptr<CustomBorderView> displahyReadingView;
  double weightViewHeightConstraint = 0;
  // The card's height on a phone in portrait with the graph at its design height: the title,
  // the graph and the panel under it.
  double designHeight() const;
  std::shared_ptr<platform::ui::View> weightDetailsView;
  std::shared_ptr<platform::ui::Label> lastReadingLabel;
  std::shared_ptr<CustomAddOrEditButton> addGoalButton;
  std::shared_ptr<CustomAddOrEditButton> addGoalImageButton;
  std::shared_ptr<CustomAddOrEditButton> addGoalBodyCompositionButton;
  std::shared_ptr<CustomAddOrEditButton> addGoalImageBodyCompositionButton;
  std::shared_ptr<platform::ui::View> titleView;
  // The card's title, in titleView.
  std::shared_ptr<DefaultLabel> titleLabel;
  std::shared_ptr<platform::ui::Label> weightValueLabel;
  std::shared_ptr<platform::ui::Button> addWeightButton;
  std::shared_ptr<platform::ui::Label> bmiValueLabel;
  std::shared_ptr<platform::ui::Label> isManualReadingLabel;
  std::shared_ptr<DefaultLabel> weightTitleLabel;
  std::shared_ptr<DefaultLabel> bmititleLabel;
  std::shared_ptr<platform::ui::Button> addWeightReadingImageButton;
  std::shared_ptr<DefaultLabel> lastReadingValueLabel;
  std::shared_ptr<DefaultLabel> manualValueLabel;
  std::shared_ptr<DefaultLabel> weightBodyCompositionValueLabel;
  std::shared_ptr<DefaultLabel> bmiBodyCompositionValueLabel;
  std::shared_ptr<DefaultLabel> restingMetabolismValueLabel;
  std::weak_ptr<DashboardWeightViewDelegate> delegate;
  std::shared_ptr<DefaultLabel> bmiCategoryValueLabel;
  double spaceConstraint = 16;
  std::shared_ptr<CustomBorderView> weightReadingWithoutMuscleFatBorderView;
  HistroyWeightCellViewModel histroyWeightCellViewModel;
  // The captions over the body-composition layout's weight, BMI and resting metabolism.
  std::shared_ptr<DefaultLabel> weightBodyCompositionTitleLabel, bmiBodyCompositionTitleLabel,
      restingMetabolismTitleLabel;

  // The views of each layout.
  std::vector<std::shared_ptr<platform::ui::View>> plainLayoutViews() const;
  std::vector<std::shared_ptr<platform::ui::View>> bodyCompositionLayoutViews() const;
  bool showsBodyCompositionLayout() const;

  void setUpView();
  void reloadView();
  void updateReadingLabels();
  void applySpacing();
  void layoutSubviews() override;

  void addWeightButtonClicked();
  void addGoalButtonClicked();
  void understandingYourReadingButtonClicked();

  void graphViewDidSelectGraphExpandButton(DashboardWeightGraphView& graph) override;
  void graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView& graph) override;
  void graphViewDidSelectReading(DashboardWeightGraphView& graph, const Weight& reading) override;

  // 16 points; on a tablet in portrait the margin that keeps the middle 67 % of the screen.
  static double sideMargin();
  // Tells the screen that holds a card whether its graph takes the full screen.
  static void setFullScreen(const std::weak_ptr<DashboardWeightViewDelegate>& delegate, bool on);

 private:
  void layoutContent();
};

class MuscleFatReadingsViewDelegate {
 public:
  virtual ~MuscleFatReadingsViewDelegate() = default;
  // The screen the card's understand action reaches (none once it is gone).
  virtual std::shared_ptr<DashboardWeightViewDelegate> dashboardDelegate() const = 0;
};

class MuscleFatReadingView : public platform::ui::View {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_MUSCLE_AND_FAT_SCREEN";

  static std::shared_ptr<MuscleFatReadingView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 220));
  explicit MuscleFatReadingView(platform::ui::Rect frame);

  std::shared_ptr<DefaultLabel> lastReadingLabel;
  std::shared_ptr<CustomImageTextColorThemeButton> seeYourTrendButton;
  double seeYourTrendButtonHeightConstraint = 50;
  std::shared_ptr<DefaultLabel> manualReadingLabel;
  std::shared_ptr<DefaultLabel> weightValue;
  std::shared_ptr<DefaultLabel> bodyFatValue;
  std::shared_ptr<DefaultLabel> skeletalMuscleValue;
  std::shared_ptr<DefaultLabel> visceralFatLevelValue;
  std::shared_ptr<DefaultLabel> weightLabel;
  std::shared_ptr<DefaultLabel> bodyFatLabel;
  std::shared_ptr<DefaultLabel> skeletalMuscleLabel;
  std::shared_ptr<DefaultLabel> visceralFalLevelLabel;
  std::shared_ptr<platform::ui::Button> understandYourReadingButton;
  double spaceConstraint = 16;
  std::weak_ptr<MuscleFatReadingsViewDelegate> delegate;

  void setUpView();
  void applySpacing();
  void layoutSubviews() override;
  void seeYourTrendAction();
  void understandYourReadingAction();
};

}  // namespace vantaline
