/*
 * Builds the tile's three stacked parts and keeps them in step with one view model. Set-up and a
 * segment change end in reloadView(), which loads the model first and then brings the date label,
 * the panel and the graph up to date. A reading tapped on the graph takes a shorter path through
 * GraphListener and refreshes only the panel. The parts exist once setUpView() has run;
 * reloadView() and layoutSubviews() use them without a null check.
 */
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardView.h"

#include "analytics/WQAnalytics.h"
#include "history/HistoryEmptyStateViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/dashboard/ReadingsView.h"

namespace vantaline {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;

std::shared_ptr<LayoutConstraint> equal(const std::shared_ptr<platform::ui::View>& first,
                                        LayoutAttribute attribute,
                                        const std::shared_ptr<platform::ui::View>& second,
                                        LayoutAttribute secondAttribute) {
  return LayoutConstraint::create(first, attribute, LayoutRelation::equal, second, secondAttribute);
}

// The tile's field `graphView` hides the delegate's graphView(_:), so the taps come through here.
class GraphListener : public BloodPressureGraphViewDelegate {
 public:
  // Holds the tile weakly because the tile owns this listener; a shared pointer here would keep
  // both alive for good.
  explicit GraphListener(std::weak_ptr<BloodPressureDashboardView> tile) : tile_(std::move(tile)) {}
  void graphViewDidExpand() override {
    if (auto tile = tile_.lock())
      tile->graphViewDidExpand();
  }
  void graphViewDidCollapse() override {
    if (auto tile = tile_.lock())
      tile->graphViewDidCollapse();
  }
  void graphView(const BloodPressure& didSelect) override {
    if (auto tile = tile_.lock())
      tile->graphViewDidSelect(didSelect);
  }

 private:
  std::weak_ptr<BloodPressureDashboardView> tile_;
};

}  // namespace

std::shared_ptr<BloodPressureDashboardView> BloodPressureDashboardView::create(
    platform::ui::Rect frame) {
  // setUpView() calls shared_from_this(), which needs an owning shared_ptr, so the set-up runs
  // after make_shared and cannot move into the constructor.
  auto view = std::make_shared<BloodPressureDashboardView>(frame);
  view->setUpView();
  return view;
}

BloodPressureDashboardView::BloodPressureDashboardView(platform::ui::Rect frame)
    : View(frame), viewModel(std::make_shared<BloodPressureDashboardViewModel>()) {}

void BloodPressureDashboardView::buildContent() {
  const double width = bounds().width();
  bloodPressureScrollView = std::make_shared<platform::ui::ScrollView>(bounds());
  bloodPressureScrollView->setAutoresizingMask(platform::ui::flexibleWidth |
                                               platform::ui::flexibleHeight);
  addSubview(bloodPressureScrollView);
  selectionView = SelectionView::create(platform::ui::Rect(0, 0, width, selectionHeight));
  graphView = BloodPressureGraphView::create(platform::ui::Rect(0, 0, width, phoneGraphHeight));
  readingsView = ReadingsView::create(viewModel, platform::ui::Rect(0, 0, width, readingsHeight));
  const std::shared_ptr<platform::ui::View> scroll = bloodPressureScrollView;
  // The parts form a column: on a phone selectionView starts at 0, graphView at 96 and
  // readingsView at 96 + 200 = 296, and the column ends at 296 + 190 = 486.
  std::vector<std::shared_ptr<LayoutConstraint>> constraints;
  std::shared_ptr<platform::ui::View> above;
  for (const std::shared_ptr<platform::ui::View>& part :
       {std::static_pointer_cast<platform::ui::View>(selectionView),
        std::static_pointer_cast<platform::ui::View>(graphView),
        std::static_pointer_cast<platform::ui::View>(readingsView)}) {
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroll->addSubview(part);
    constraints.push_back(equal(part, LayoutAttribute::leading, scroll, LayoutAttribute::leading));
    constraints.push_back(equal(part, LayoutAttribute::width, scroll, LayoutAttribute::width));
    constraints.push_back(above ? equal(part, LayoutAttribute::top, above, LayoutAttribute::bottom)
                                : equal(part, LayoutAttribute::top, scroll, LayoutAttribute::top));
    above = part;
  }
  // These two constraints are kept as fields because layoutSubviews() changes the graph's height
  // and adds up both constants for the content size; the panel's height stays fixed and needs no
  // field.
  selectionViewHeightConstant =
      LayoutConstraint::constant(selectionView, LayoutAttribute::height, selectionHeight);
  graphViewHeightConstant =
      LayoutConstraint::constant(graphView, LayoutAttribute::height, phoneGraphHeight);
  constraints.push_back(selectionViewHeightConstant);
  constraints.push_back(graphViewHeightConstant);
  constraints.push_back(
      LayoutConstraint::constant(readingsView, LayoutAttribute::height, readingsHeight));
  // Activated once each part is in the scroll view, since a constraint between two views needs a
  // common ancestor.
  LayoutConstraint::activate(constraints);
}

void BloodPressureDashboardView::setUpView() {
  buildContent();
  // The switch names its two graphs in the app's language (the bar's own titles are English).
  selectionView->segmentControl->setOptions(localized("def_blood_pressure") + "|" +
                                            localized("def_pulse"));
  selectionView->viewModel = viewModel;
  graphView->bloodPressureViewModel = viewModel;
  readingsView->bloodPressureViewModel = viewModel;
  auto self = std::static_pointer_cast<BloodPressureDashboardView>(shared_from_this());
  selectionView->delegate = self;
  // The graph holds its delegate weakly, so graphListener_ must own the listener; a local pointer
  // alone would die when set-up ends and the taps would go nowhere.
  graphListener_ = std::make_shared<GraphListener>(self);
  graphView->delegate = graphListener_;
  reloadView(true);
}

void BloodPressureDashboardView::layoutSubviews() {
  setBackgroundColor(colorFromHexString("#ffffff", 1));
  selectionView->dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  if (graphView->noReadingsView && graphView->noReadingsView->noReadingsMessageLabel)
    graphView->noReadingsView->noReadingsMessageLabel->setTextColor(
        colorFromHexString("#0A1F44", 1));
  const double graphHeight = mainScreenIsPhone() ? phoneGraphHeight : padGraphHeight;
  const bool landscape = statusBarIsLandscape();
  if (mainScreenIsPhone())
    readingsView->setHidden(landscape);
  // In landscape the graph fills what the day bar leaves on a pad as well, but there the panel is
  // not hidden for it and lies further down the scroll view. A phone tile 375 high with a bar of
  // 96 gets a graph of 279.
  graphViewHeightConstant->setConstant(
      landscape ? bounds().height() - selectionView->bounds().height() : graphHeight);
  View::layoutSubviews();
  // A hidden panel counts as 0, so no blank strip can be scrolled to: 96 + 200 + 190 = 486 in
  // phone portrait, and 96 + 279 + 0 = 375 in the landscape case above, exactly the tile's height.
  bloodPressureScrollView->setContentSize(
      platform::ui::Size(bounds().width(), selectionViewHeightConstant->constant() +
                                               graphViewHeightConstant->constant() +
                                               (readingsView->isHidden() ? 0 : readingsHeight)));
}

void BloodPressureDashboardView::refreshPanel() {
  readingsView->updateTagYourDay();
  readingsView->updateReading();
}

void BloodPressureDashboardView::reloadView(bool isUpdate) {
  // With isUpdate the model also makes the latest reading the selected one, so a reading picked on
  // the graph gives way in the panel; with false the pick stays. The load has to precede the lines
  // below, which show the model's state.
  viewModel->reloadReadings(isUpdate);
  selectionView->dateLabel->setText(viewModel->readingDateText());
  selectionView->updateSpacing();
  refreshPanel();
  // An open popup belongs to the chart as it was before the reload, so it is removed before the
  // chart is built again.
  if (auto popup = graphView->viewWithTag(BloodPressureGraphView::kPopupTag))
    popup->removeFromSuperview();
  graphView->reloadChart();
  graphView->updateNoReadingsView();
}

void BloodPressureDashboardView::segmentedControlDidChange(CustomSegmentedControl& control) {
  const bool bloodPressure = control.selectedSegmentIndex == 1;
  graphView->graphViewType = bloodPressure ? GraphType::bloodPressure : GraphType::pulse;
  WQAnalytics::shared().trackAction(
      bloodPressure ? "DASHBOARD_BP_SEGMENT_ACTION" : "DASHBOARD_PULSE_SEGMENT_ACTION", screenName,
      {});
  reloadView(true);
}

void BloodPressureDashboardView::graphViewDidExpand() {
  readingsView->setHidden(true);
  isGraphInFullScreen = true;
  if (auto listener = delegate.lock()) {
    WQAnalytics::shared().trackAction("DASHBOARD_EXPAND_GRAPH_ACTION", screenName, {});
    listener->bloodPressureGraphDidExpand();
  }
}

void BloodPressureDashboardView::graphViewDidCollapse() {
  readingsView->setHidden(false);
  isGraphInFullScreen = false;
  if (auto listener = delegate.lock()) {
    WQAnalytics::shared().trackAction("DASHBOARD_COLLAPSE_GRAPH_ACTION", screenName, {});
    listener->bloodPressureGraphDidCollapse();
  }
}

void BloodPressureDashboardView::graphViewDidSelect(const BloodPressure& reading) {
  // The graph is not reloaded here, so the pick changes the panel alone.
  viewModel->selectedReading = reading;
  refreshPanel();
}

}  // namespace vantaline
