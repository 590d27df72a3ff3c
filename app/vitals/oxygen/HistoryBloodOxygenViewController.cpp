#include "vitals/oxygen/HistoryBloodOxygenViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

namespace oxygenhistoryscreen {

using platform::ui::Rect;

constexpr double kControlHeight = 36;

// The oxygen/pulse control's distance from the bottom: 70 on a tablet, else the phone's.
double controlBottom(double phone) {
  return mainScreenIsPad() ? 70 : phone;
}

void trackHistoryAction(const std::string& action) {
  analyticsEvents().trackAction(action, BloodOxygenListTraits::screenName);
}

}  // namespace oxygenhistoryscreen

using namespace oxygenhistoryscreen;

void HistoryBloodOxygenViewController::loadView() {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  auto root = makeListViews(0);
  graphBackgroundView = std::make_shared<platform::ui::View>(graphView->bounds());
  graphBackgroundView->setBackgroundColor(colorFromHexString("#F4F7FA", 1));
  graphView->addSubview(graphBackgroundView);
  historyBloodOxygenCompressedGraphView =
      HistoryBloodOxygenCompressedGraphView::create(Rect(0, 0, 375, 260));
  graphView->addSubview(historyBloodOxygenCompressedGraphView);
  graphTypeSegmentedControl = std::make_shared<CustomSegmentedControl>(Rect(20, 300, 335, 36));
  graphView->addSubview(graphTypeSegmentedControl);
  graphTypeSegmentControlBottomConstraint = LayoutConstraint::constant(
      graphTypeSegmentedControl, LayoutAttribute::bottom, controlBottom(30));
  graphBackgroundViewTopConstraint =
      LayoutConstraint::constant(graphBackgroundView, LayoutAttribute::top, 0);
  graphBackgroundViewBottomConstraint =
      LayoutConstraint::constant(graphBackgroundView, LayoutAttribute::bottom, 0);
  installListViews(root, {readingsTableView, graphView});
}

void HistoryBloodOxygenViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  graphTypeSegmentedControl->setOptions(localized("def_oxygen") + "|" + localized("def_pulse"));
  styleGraphSwitch(*graphTypeSegmentedControl, "BloodPressurePulse");
  graphTypeSegmentedControl->setSelectedIndex(1);
  auto weak = weakOf(*this);
  onControlEvent(*graphTypeSegmentedControl, platform::ui::ControlEvent::valueChanged, weak,
                 &HistoryBloodOxygenViewController::didChangeBloodOxygenPulse);
  historyBloodOxygenCompressedGraphView->historyBloodOxygenViewModel = viewModel;
  historyBloodOxygenCompressedGraphView->onExpandStateApplied = nullptr;
  setUpReadingList();
}

void HistoryBloodOxygenViewController::viewWillAppear(bool animated) {
  ReadingListScreen::viewWillAppear(animated);
  // The time format may have changed on another screen.
  viewModel->forgetRowsTimeFormat();
}

void HistoryBloodOxygenViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  stopFollowingNotifications();
}

void HistoryBloodOxygenViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  const auto [margin, width, y] =
      layOutBarAndHeader(bloodOxygenHeaderViewHeightConstraint->constant());
  const double height = view()->bounds().height();
  const double bottomInset = -graphViewBottomConstraint->constant();
  graphView->setFrame(Rect(margin, y, width, std::max(0.0, height - y - bottomInset)));
  readingsTableView->setFrame(Rect(margin, y, width, std::max(0.0, height - y)));
  readingsTableView->setHidden(!graphView->isHidden());
  const Rect inside = graphView->bounds();
  graphBackgroundView->setFrame(
      Rect(0, graphBackgroundViewTopConstraint->constant(), inside.width(), inside.height()));
  const double controlY =
      inside.height() - graphTypeSegmentControlBottomConstraint->constant() - kControlHeight;
  graphTypeSegmentedControl->setFrame(Rect(20, controlY, inside.width() - 40, kControlHeight));
  historyBloodOxygenCompressedGraphView->setFrame(
      Rect(0, 8, inside.width(), std::max(0.0, controlY - 16)));
}

// --- Full screen

void HistoryBloodOxygenViewController::setGraphFullScreen(bool expanded) {
  showGraphFullScreen(expanded);
  auto* window = view()->window();
  if (expanded) {
    graphViewBottomConstraint->setConstant(window ? -window->safeAreaInsets().bottom : 0);
    graphTypeSegmentControlBottomConstraint->setConstant(
        controlBottom(viewModel->fetchType == ReadingFetchType::all ? 30 : 20));
    graphBackgroundViewTopConstraint->setConstant(window ? -window->safeAreaInsets().top : 0);
  } else {
    graphViewBottomConstraint->setConstant(0);
    graphBackgroundViewTopConstraint->setConstant(0);
    graphTypeSegmentControlBottomConstraint->setConstant(controlBottom(30));
  }
  view()->setNeedsLayout();
}

// --- Oxygen or pulse

void HistoryBloodOxygenViewController::didChangeBloodOxygenPulse() {
  const auto segment = graphTypeSegmentedControl->selectedIndex();
  if (segment == 2)
    trackHistoryAction("HISTORY_OXYGEN_PULSE_TAB_SEGMENT_ACTION");
  else if (segment == 1)
    trackHistoryAction("HISTORY_OXYGEN_TAB_SEGMENT_ACTION");
  historyBloodOxygenCompressedGraphView->graphViewType =
      segment == 1 ? OxygenGraphType::bloodOxygen : OxygenGraphType::pulse;
  redrawGraphInPlaceLater(&HistoryBloodOxygenCompressedGraphView::reloadChartData);
}

// --- Updates and the readings list

void HistoryBloodOxygenViewController::updateView(bool scrollToLatest) {
  reloadListThenGraph(scrollToLatest);
  graphTypeSegmentedControl->setHidden(viewModel->historyBOReadings.empty());
}

void HistoryBloodOxygenViewController::reloadRows() {
  viewModel->forgetRowsTimeFormat();
  readingsTableView->reloadData();
}

void HistoryBloodOxygenViewController::prepareGraphForDeletion(const BloodOxygen& reading) {
  historyBloodOxygenCompressedGraphView->prepareForDeletion(reading);
}

// --- The explanation

void HistoryBloodOxygenViewController::understandReadingTapped() {
  trackHistoryAction("HISTORY_OXYGEN_UNDERSTAND_READING_ACTION");
  isRotationRequired = false;
  setNeedsUpdateOfSupportedInterfaceOrientations();
  auto storyboard = platform::ui::Storyboard::named("History");
  if (!storyboard)
    return;
  auto screen = storyboard->instantiateViewController(IDENTIFIER_UNDERSTAND_READINGS);
  if (auto* navigation = navigationController(); navigation && screen)
    navigation->pushViewController(screen, true);
}

}  // namespace vantaline
