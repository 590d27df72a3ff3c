// BloodPressureDashboardView: the standard blood-pressure tile of the dashboard: the day bar with
// the blood-pressure/pulse switch (SelectionView), the day's graph (BloodPressureGraphView) and
// the readings panel (ReadingsView), in a scroll view, all on the one view model the tile creates
// and owns. A day change, a segment change and set-up reload the day; a reading picked on the
// graph becomes the panel's reading. Expanding the graph hides the panel and tells the dashboard
// (its delegate, held weakly); without a delegate nothing is recorded or told. On a phone in
// landscape the panel is hidden and the graph takes the tile's height below the day bar.
// Built in code as its nib makes it; main thread.
#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "ui/SelectionView.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardViewModel;
class BloodPressureGraphView;
class BloodPressureGraphViewDelegate;
class CustomSegmentedControl;
class ReadingsView;

// The dashboard's side of the standard tile.
class BloodPressureDashboardViewDelegate {
 public:
  virtual ~BloodPressureDashboardViewDelegate() = default;
  virtual void bloodPressureGraphDidExpand() = 0;
  virtual void bloodPressureGraphDidCollapse() = 0;
};

class BloodPressureDashboardView : public platform::ui::View, public SelectionViewDelegate {
 public:
  static constexpr const char* screenName = "DASHBOARD_BP";
  static constexpr double selectionHeight = 96;
  static constexpr double phoneGraphHeight = 200;
  static constexpr double padGraphHeight = 300;
  static constexpr double readingsHeight = 190;

  // The tile with its content built and the day loaded (the set-up needs the view shared).
  static std::shared_ptr<BloodPressureDashboardView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 500));
  explicit BloodPressureDashboardView(platform::ui::Rect frame);

  const std::shared_ptr<BloodPressureDashboardViewModel> viewModel;
  std::shared_ptr<ReadingsView> readingsView;
  std::shared_ptr<SelectionView> selectionView;
  std::shared_ptr<BloodPressureGraphView> graphView;
  std::shared_ptr<platform::ui::ScrollView> bloodPressureScrollView;
  std::shared_ptr<platform::ui::LayoutConstraint> selectionViewHeightConstant;
  std::shared_ptr<platform::ui::LayoutConstraint> graphViewHeightConstant;
  bool isGraphInFullScreen = false;
  std::weak_ptr<BloodPressureDashboardViewDelegate> delegate;

  // Builds the content, hands the view model to the children, then reloadView(true).
  virtual void setUpView();
  // The day again (the latest reading too when isUpdate), its title, the panel and the graph.
  void reloadView(bool isUpdate) override;
  void layoutSubviews() override;

  // SelectionViewDelegate: index 1 shows blood pressure, any other the pulse.
  void segmentedControlDidChange(CustomSegmentedControl& control) override;
  // The graph's taps.
  void graphViewDidExpand();
  void graphViewDidCollapse();
  // The reading picked on the graph becomes the panel's reading.
  void graphViewDidSelect(const BloodPressure& reading);

 private:
  void buildContent();
  void refreshPanel();
  // The graph's delegate: it hands the graph's taps to this tile (held weakly by the graph).
  std::shared_ptr<BloodPressureGraphViewDelegate> graphListener_;
};

}  // namespace vantaline
