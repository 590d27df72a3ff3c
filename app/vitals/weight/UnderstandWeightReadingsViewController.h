// UnderstandWeightReadingsViewController: the screen that explains weight readings, with two
// pages chosen by a two-segment control (segments count from 1): the measurements page and the
// measuring-your-weight guide. It opens on the measurements page; nothing is stored. Opened from
// the storyboard "History" as "UnderstandWeightReadingsViewController". Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "screen/BaseViewController.h"
#include "vitals/weight/MeasurementView.h"
#include "vitals/weight/MeasuringYourWeightView.h"
#include "vitals/weight/UnderstandWeightReadingsViewModel.h"

namespace vantaline {

class CustomSegmentedControl;

class UnderstandWeightReadingsViewController : public BaseViewController {
 public:
  static constexpr const char* screenName = "UNDERSTAND_YOUR_WEIGHT_READING_SCREEN";

  std::shared_ptr<platform::ui::View> vitalView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<CustomSegmentedControl> customSegmentView;
  std::shared_ptr<MeasuringYourWeightView> measuringYourWeightView;
  std::shared_ptr<MeasurementView> measurementView;
  UnderstandWeightReadingsViewModel viewModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  bool shouldAutorotate() override;
  void viewWillTransitionToSize();
  void applyPadSpacing();
  void didChangeWeightReadingOptions();
};

}  // namespace vantaline
