// The muscle-and-fat card of the dashboard:
// - DashboardMuscleFatViewModel: the newest ten readings carrying both body fat and skeletal
//   muscle (oldest first), the reading shown (the newest after a load, the tapped one after a
//   tap; the manual mark follows it), the panel's date line and value texts, the day reading of
//   the daily overview (selectReading(from, to)), and the pending data-sync tutorial step;
// - DashboardMuscleFatView: the title, the body-composition graph and the reading panel
//   (MuscleFatReadingView), with expand and collapse through the dashboard and the sync overlay
//   shown whenever the model publishes a step.
// Reads the database synchronously on the main thread; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Weight.h"
#include "platform/foundation/Date.h"
#include "platform/ui/View.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "ui/PlatformUiForward.h"
#include "vitals/weight/DashboardWeightGraphView.h"
#include "vitals/weight/DashboardWeightView.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

class DashboardMuscleFatViewModel {
 public:
  static constexpr const char* syncOverlayName = "TUTORIAL_OVERLAY_SYNC";

  // Loads the readings.
  DashboardMuscleFatViewModel();

  std::vector<Weight> readingsArr;
  std::shared_ptr<WeightGraphViewModel> graphViewModel = std::make_shared<WeightGraphViewModel>();
  std::optional<Weight> selectedReading;
  // The manual flag of the reading shown.
  bool isManual = false;
  // Pending tutorial steps; the last is shown next.
  std::optional<std::vector<TutorialOverlayDetailItem>> muscleFatTutorialOverlays;
  // Told every step published (none when no step is left).
  std::function<void(const std::optional<TutorialOverlayDetailItem>&)> tutorialOverlayListener;
  std::optional<TutorialOverlayDetailItem> tutorialOverlayValue;
  bool readingAvailableForCurrentDate = false;

  void reloadData();
  void loadReadings();
  // The reading shown in the panel (the manual mark follows it).
  void select(const std::optional<Weight>& reading);
  // The newest reading of [from, to] with a body fat, skeletal muscle or visceral fat value.
  void selectReading(platform::Date from, platform::Date to);
  std::string lastReadingText() const;
  std::string bodyFatText() const;
  std::string skeletalMuscleText() const;
  std::string visceralFatText() const;
  void showNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed);

  // "--" when not above 0; whole values as integers, others to 2 decimals in their shortest form,
  // "," for "." in a decimal-comma locale; then the suffix.
  static std::string valueText(std::optional<double> value, const std::string& suffix);
};

class DashboardMuscleFatView : public platform::ui::View,
                               public DashboardWeightGraphViewDelegate,
                               public MuscleFatReadingsViewDelegate,
                               public TutorialOverlayDelegate {
 public:
  static constexpr const char* analyticsScreen = "DASHBOARD_MUSCLE_AND_FAT_SCREEN";

  static std::shared_ptr<DashboardMuscleFatView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 560));
  explicit DashboardMuscleFatView(platform::ui::Rect frame);

  std::shared_ptr<DashboardMuscleFatViewModel> viewModel;
  HistroyWeightCellViewModel histroyWeightCellViewModel;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  std::shared_ptr<platform::ui::View> titleView;
  std::shared_ptr<DashboardWeightGraphView> graphView;
  std::shared_ptr<MuscleFatReadingView> readingView;
  std::shared_ptr<platform::ui::Label> muscleFatLabel;
  double heightGraphViewContraints = DashboardWeightGraphView::graphViewDefaultHeight;
  std::weak_ptr<DashboardWeightViewDelegate> delegate;

  void setUpView();
  void reloadView();
  void updateReadingView();
  void layoutSubviews() override;

  void loadTutorialOverlays(TutorialFetchType fetchType);
  void getNextTutorialOverlay(bool isDismissed);
  void showTutorialOverlay(const std::optional<TutorialOverlayDetailItem>& item);
  void didDismissOverlay() override;

  void graphViewDidSelectGraphExpandButton(DashboardWeightGraphView& graph) override;
  void graphViewDidSelectGraphCollapseButton(DashboardWeightGraphView& graph) override;
  void graphViewDidSelectReading(DashboardWeightGraphView& graph, const Weight& reading) override;
  std::shared_ptr<DashboardWeightViewDelegate> dashboardDelegate() const override {
    return delegate.lock();
  }

  // The region's dashboard muscle-and-fat type; STANDARD when the region gives none.
  static FeatureType muscleFatDashboardViewType();

 private:
  // The title, the graph and the panel stand in it: on a phone in portrait a tile shorter than
  // the card's design scrolls, so the graph keeps its design height and the panel its rows.
  std::shared_ptr<platform::ui::ScrollView> scroll_;
};

}  // namespace vantaline
