#include "vitals/weight/UnderstandWeightReadingsViewController.h"

#include "base/AnalyticsEvents.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace understandscreen {

using platform::ui::Rect;

constexpr double kSegmentHeight = 44;

}  // namespace understandscreen

void UnderstandWeightReadingsViewController::loadView() {
  using understandscreen::Rect;
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  customSegmentView = std::make_shared<CustomSegmentedControl>(Rect(0, 0, 375, 40));
  // The page choice: dark titles on its light panel, white on the blue choice.
  customSegmentView->setSelectorColor(colorFromHexString("#0168B5", 1));
  customSegmentView->setSegmentType("WeightMeasurement");
  // The screen opens on the measurements page: its segment shows chosen from the start.
  customSegmentView->setSelectedIndex(1);
  vitalView = std::make_shared<platform::ui::View>(Rect(0, 44, 375, 623));
  measurementView = MeasurementView::create(vitalView->bounds());
  measuringYourWeightView = MeasuringYourWeightView::create(vitalView->bounds());
  vitalView->addSubview(measuringYourWeightView);
  vitalView->addSubview(measurementView);
  root->addSubview(customSegmentView);
  root->addSubview(vitalView);
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 0),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 0)};
  std::weak_ptr<UnderstandWeightReadingsViewController> weak =
      std::dynamic_pointer_cast<UnderstandWeightReadingsViewController>(shared_from_this());
  onControlEvent(*customSegmentView, platform::ui::ControlEvent::valueChanged, weak,
                 &UnderstandWeightReadingsViewController::didChangeWeightReadingOptions);
  setView(root);
}

void UnderstandWeightReadingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_understanding_your_reading"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  applyPadSpacing();
  measurementView->setHidden(false);
  measuringYourWeightView->setHidden(true);
}

void UnderstandWeightReadingsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  customSegmentView->applySegmentStyle();
  customSegmentView->setOptions(
      " " + localized("weight_understand_readings_measurements_label") + " | " +
      localized("weight_understand_readings_measurements_weight_label") + " ");
  customSegmentView->updateView();
  view()->setBackgroundColor(colorFromHexString("#ffffff", 1));
  measurementView->setUpTableView();
  measuringYourWeightView->refresh();
}

void UnderstandWeightReadingsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using understandscreen::Rect;
  const double margin = spaceConstraints.front()->constant();
  const auto bounds = view()->bounds();
  const double width = std::max(0.0, bounds.width() - 2 * margin);
  customSegmentView->setFrame(Rect(margin, 4, width, understandscreen::kSegmentHeight - 8));
  vitalView->setFrame(Rect(margin, understandscreen::kSegmentHeight, width,
                           std::max(0.0, bounds.height() - understandscreen::kSegmentHeight)));
  measurementView->setFrame(vitalView->bounds());
  measuringYourWeightView->setFrame(vitalView->bounds());
}

bool UnderstandWeightReadingsViewController::shouldAutorotate() {
  return mainScreenIsPad();
}

void UnderstandWeightReadingsViewController::viewWillTransitionToSize() {
  measuringYourWeightView->refresh();
}

void UnderstandWeightReadingsViewController::applyPadSpacing() {
  if (!mainScreenIsPad())
    return;
  const double width = platform::ui::Screen::main().bounds().width();
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant((width - 0.67 * width) / 2);
}

void UnderstandWeightReadingsViewController::didChangeWeightReadingOptions() {
  switch (customSegmentView->selectedSegmentIndex) {
    case 1:
      measurementView->setHidden(false);
      measuringYourWeightView->setHidden(true);
      vitalView->bringSubviewToFront(measurementView.get());
      analyticsEvents().trackAction("MEASUREMENT_ACTION", screenName);
      break;
    case 2:
      analyticsEvents().trackAction("MEASURING_YOUR_WEIGHT_ACTION", screenName);
      measurementView->setHidden(true);
      measuringYourWeightView->setHidden(false);
      vitalView->bringSubviewToFront(measuringYourWeightView.get());
      break;
    default:
      break;
  }
}

}  // namespace vantaline
