/*
 * Stacks the blood-pressure graph over a row of two tappable controls and keeps their frames,
 * visibility and caption in step with device, orientation, readings and expansion. The constructor
 * builds the views, setUp then attaches constraints, taps and the expand observer, and create runs
 * both. Visibility is shared work: layoutSubviews goes by orientation, expandView by the graph's
 * button and refreshGraph by graph type, expansion and readings; of these three, refreshGraph
 * alone shows the goal switch again. A tap on that switch runs through showGoalsAction to
 * toggleGoals, which flips a flag on the graph and redraws it.
 */
#include "vitals/bloodpressure/history/HistoryBPGraphView.h"

#include "base/NotificationExtensions.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/dashboard/BloodPressureGraphView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureGraphSupport.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

namespace {

using platform::ui::Rect;

// Height kept free under the graph. The controls are 36 high, so a 300-high panel gets a graph of
// 256, controls from 256 to 292 and 8 of margin below.
constexpr double kControlsHeight = 44;

}  // namespace

// setUp cannot run inside the constructor: it takes a weak reference to the view, which needs the
// shared_ptr that exists only once make_shared has returned. A view made by the constructor alone
// has no taps and no expand observer.
std::shared_ptr<HistoryBPGraphView> HistoryBPGraphView::create(Rect frame) {
  auto view = std::make_shared<HistoryBPGraphView>(frame);
  view->setUp();
  return view;
}

HistoryBPGraphView::HistoryBPGraphView(Rect frame) : View(frame) {
  const double width = bounds().width();
  // Clamped so that a frame lower than the controls row, such as 30, gives a graph of height 0
  // rather than a negative one.
  const double graphHeight = std::max(0.0, bounds().height() - kControlsHeight);
  bloodPressureGraphView = BloodPressureGraphView::create(Rect(0, 0, width, graphHeight));
  understandYourReadingView =
      std::make_shared<platform::ui::View>(Rect(kSpacing, graphHeight, width / 2 - kSpacing, 36));
  showGoalsView =
      std::make_shared<platform::ui::View>(Rect(width / 2, graphHeight, width / 2 - kSpacing, 36));
  understandYourReadingLabel = std::make_shared<DefaultLabel>(Rect(0, 0, width / 2 - kSpacing, 36));
  understandYourReadingLabel->setText(localized("history_understand_your_reading"));
  understandYourReadingLabel->setFont(appFont(FontStyle::regular, 13));
  showGoalsLabel = std::make_shared<platform::ui::Label>(Rect(0, 0, width / 2 - kSpacing, 36));
  // This caption offers the goal lines and so matches showGoalsSelectedByUser being false;
  // toggleGoals keeps the two together afterwards.
  showGoalsLabel->setText(localized("graph_view_show_goal"));
  // The switch's caption reads in the type of the caption beside it on the same row.
  showGoalsLabel->setFont(appFont(FontStyle::regular, 13));
  showGoalsLabel->setTextAlignment(platform::ui::TextAlignment::right);
  showGoalsLabel->setTextColor(colorFromHexString("#0168B5", 1));
  understandYourReadingView->addSubview(understandYourReadingLabel);
  showGoalsView->addSubview(showGoalsLabel);
  addSubview(bloodPressureGraphView);
  addSubview(understandYourReadingView);
  addSubview(showGoalsView);
}

// The token is empty when setUp never ran, hence the check.
HistoryBPGraphView::~HistoryBPGraphView() {
  if (expandObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(expandObserver_);
}

void HistoryBPGraphView::setUp() {
  using platform::ui::LayoutAttribute;
  // layoutSubviews writes the same spacing into every constraint of this list. The leading one has
  // to stay first, because front() is stored under its own name just below.
  spaceConstraints = {
      platform::ui::LayoutConstraint::constant(understandYourReadingView, LayoutAttribute::leading,
                                               kSpacing),
      platform::ui::LayoutConstraint::constant(showGoalsView, LayoutAttribute::trailing, kSpacing)};
  understandYourReadingViewLeadingConstraint = spaceConstraints.front();
  showGoalsViewWidthConstraint = platform::ui::LayoutConstraint::constant(
      showGoalsView, LayoutAttribute::width, showGoalsView->frame().size.width);
  showGoalsViewHeightConstraint = platform::ui::LayoutConstraint::constant(
      showGoalsView, LayoutAttribute::height, showGoalsView->frame().size.height);
  bloodPressureGraphView->enableLongPressPopupAction = false;
  // The view owns its controls, they own their recognisers and those own the closures, so a strong
  // capture here would be a cycle that keeps the panel alive.
  auto weak = weakOf(*this);
  understandYourReadingView->addGestureRecognizer(
      std::make_shared<platform::ui::TapGestureRecognizer>(
          [weak](platform::ui::GestureRecognizer&) {
            if (auto self = weak.lock())
              self->understandReadingsAction(self->understandYourReadingView.get());
          }));
  showGoalsView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->showGoalsAction(self->showGoalsView.get());
      }));
  expandObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::bloodPressureGraphExpand(),
      callWhileAlive(weak, &HistoryBPGraphView::expandView));
}

void HistoryBPGraphView::layoutSubviews() {
  View::layoutSubviews();
  const auto& screen = platform::ui::Screen::main().bounds();
  const bool landscape = statusBarIsLandscape();
  // A tablet in portrait centres the controls in 67 % of the screen width: at 768 wide, (768 -
  // 514.56) / 2 gives 126.72 on each side. Phones, and tablets in landscape, use kSpacing.
  const double spacing =
      !mainScreenIsPhone() && !landscape ? (screen.width() - 0.67 * screen.width()) / 2 : kSpacing;
  for (const auto& constraint : spaceConstraints)
    constraint->setConstant(spacing);
  if (!mainScreenIsPhone()) {
    if (landscape) {
      understandYourReadingLabel->setTextColor(colorFromHexString("#0A1F44", 1));
      setBackgroundColor(platform::graphics::Color::whiteColor());
    } else {
      understandYourReadingLabel->setupLabel();
      setBackgroundColor(platform::graphics::Color::clear());
    }
  } else if (landscape) {
    understandYourReadingView->setHidden(true);
    showGoalsView->setHidden(true);
  } else {
    understandYourReadingView->setHidden(false);
  }
  // Comes after the orientation cases and only ever hides, so a panel without readings offers no
  // switch in either orientation. Without a view model the switch is left as it is.
  if (viewModel && viewModel->readings.empty())
    showGoalsView->setHidden(true);
  // The controls' frames follow the spacing.
  const double width = bounds().width();
  const double graphHeight = std::max(0.0, bounds().height() - kControlsHeight);
  bloodPressureGraphView->setFrame(Rect(0, 0, width, graphHeight));
  // Half the width less the outer spacing, so the two controls meet in the middle: with 768 and
  // 126.72 each is 257.28 wide. It stops at 0 on very narrow bounds.
  const double half = std::max(0.0, width / 2 - spacing);
  understandYourReadingView->setFrame(Rect(spacing, graphHeight, half, 36));
  showGoalsView->setFrame(Rect(width / 2, graphHeight, half, 36));
  understandYourReadingLabel->setFrame(Rect(0, 0, half, 36));
  showGoalsLabel->setFrame(Rect(0, 0, half, 36));
}

// The switch is offered only for the blood-pressure graph, collapsed and with readings. On a phone
// in landscape an offered switch keeps its current state, since layoutSubviews hides it there. The
// graph is redrawn in each case.
void HistoryBPGraphView::refreshGraph() {
  const bool offered = bloodPressureGraphView->graphViewType == GraphType::bloodPressure &&
                       !isGraphExpanded && viewModel && !viewModel->readings.empty();
  if (!offered)
    showGoalsView->setHidden(true);
  else if (!mainScreenIsPhone() || !statusBarIsLandscape())
    showGoalsView->setHidden(false);
  redrawGraph();
}

void HistoryBPGraphView::redrawGraph() {
  // The second test keeps the graph itself from being taken out of the panel should the tag lookup
  // return the view it was asked on.
  if (auto popup = bloodPressureGraphView->viewWithTag(BloodPressureGraphView::kPopupTag);
      popup && popup != bloodPressureGraphView)
    popup->removeFromSuperview();
  bloodPressureGraphView->reloadChart();
  bloodPressureGraphView->updateNoReadingsView();
}

void HistoryBPGraphView::understandReadingsAction(platform::Object* sender) {
  if (didSelectUnderstandReadingsAction)
    didSelectUnderstandReadingsAction(sender);
}

void HistoryBPGraphView::showGoalsAction(platform::Object*) {
  toggleGoals();
}

// The flag flips before the redraw, so the chart reloads with the new mode. The caption names what
// the next tap brings: once goals are on it offers the average.
void HistoryBPGraphView::toggleGoals() {
  auto& graph = *bloodPressureGraphView;
  graph.showGoalsSelectedByUser = !graph.showGoalsSelectedByUser;
  showGoalsLabel->setText(localized(graph.showGoalsSelectedByUser ? "graph_view_show_average"
                                                                  : "graph_view_show_goal"));
  redrawGraph();
}

// Collapsing brings back only the reading control. The switch also depends on graph type and
// readings, so it stays hidden until refreshGraph has weighed those together with isGraphExpanded.
void HistoryBPGraphView::expandView(const platform::Notification& notification) {
  const auto button = notification.object.objectAs<platform::ui::Button>();
  if (!button)
    return;
  isGraphExpanded = button->isSelected();
  if (isGraphExpanded) {
    understandYourReadingView->setHidden(true);
    showGoalsView->setHidden(true);
  } else {
    understandYourReadingView->setHidden(false);
  }
}

}  // namespace vantaline
