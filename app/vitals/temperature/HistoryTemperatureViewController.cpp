/*
 * Builds and lays out the temperature history screen and handles its unit switch and full-screen
 * graph, on top of the shared list screen. The graph and the list work on one view model, so a
 * change of unit is written there first and both are then redrawn. Frames are set by hand in the
 * layout pass, which reads the graph's bottom constraint as a stored number.
 */
#include "vitals/temperature/HistoryTemperatureViewController.h"

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "data/UserProfile.h"
#include "history/HistoryNotesServices.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/temperature/TemperatureDataManager.h"

namespace vantaline {

namespace temperaturehistoryscreen {

using platform::ui::Rect;

// Space kept under the graph outside full screen; setGraphFullScreen puts it back when full screen
// ends.
constexpr double kGraphBottomSpace = 160;
constexpr const char* kGraphSurface = "#F4F7FA";

}  // namespace temperaturehistoryscreen

using namespace temperaturehistoryscreen;

void HistoryTemperatureViewController::loadView() {
  auto root = makeListViews(kGraphBottomSpace);
  graphView->setBackgroundColor(colorFromHexString(kGraphSurface, 1));
  // The frame is a starting size that the layout pass replaces. The graph has no model until
  // viewDidLoad and stays undrawn until then.
  historyTemperatureCompressedGraphView =
      HistoryTemperatureCompressedGraphView::create(Rect(0, 0, 375, 224));
  graphView->addSubview(historyTemperatureCompressedGraphView);
  graphViewTopConstraint =
      platform::ui::LayoutConstraint::constant(graphView, platform::ui::LayoutAttribute::top, 0);
  installListViews(root, {graphView, readingsTableView});
}

void HistoryTemperatureViewController::viewDidLoad() {
  HistoryExtendedBaseViewController::viewDidLoad();
  isRTL = themedviews::appearanceIsRightToLeft();
  // Without a stored profile the model keeps its default unit. In the profile 0 stands for
  // Celsius.
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail()))
    viewModel->temperatureUnitInCelsius = profile->temperatureUnit() == 0;
  historyTemperatureCompressedGraphView->historyTemperatureViewModel = viewModel;
  temperatureHeaderView->understandReadingButton->setHidden(true);
  temperatureHeaderView->temperatureStackView->setHidden(false);
  // The expression is true when isRTL equals the Celsius flag, as the toggle's sides swap in
  // right-to-left layouts. Left to right, Celsius gives false and Fahrenheit true; right to left
  // it is the reverse. temperatureUnitToggled must use the same rule.
  temperatureHeaderView->setTemperatureUnit(!(isRTL != viewModel->temperatureUnitInCelsius));
  setUpReadingList();
}

void HistoryTemperatureViewController::viewWillDisappear(bool animated) {
  HistoryExtendedBaseViewController::viewWillDisappear(animated);
  removeObservers();
  HistoryNotesServices::shared()->syncProfile();
}

void HistoryTemperatureViewController::removeObservers() {
  HistoryExtendedBaseViewController::removeObservers();
  stopFollowingNotifications();
}

void HistoryTemperatureViewController::viewDidLayoutSubviews() {
  HistoryExtendedBaseViewController::viewDidLayoutSubviews();
  // The header's two rows (chart/list with expand, and the unit toggle) need more than its
  // nominal height.
  auto [margin, width, y] =
      layOutBarAndHeader(temperatureHeaderViewHeightConstraint->constant() > 0 ? 96 : 0);
  const double height = view()->bounds().height();
  if (!graphView->isHidden()) {
    const double bottom = isGraphFullScreen ? graphViewBottomConstraint->constant() : 0;
    // With a view height of 700 and y at 150, the graph gets 260 above the list, or 516 in full
    // screen with a bottom space of 34.
    const double graphHeight =
        isGraphFullScreen ? std::max(0.0, height - y - bottom) : std::min(260.0, height - y);
    graphView->setFrame(Rect(margin, y, width, graphHeight));
    historyTemperatureCompressedGraphView->setFrame(
        Rect(0, 8, width, std::max(0.0, graphHeight - 16)));
    y += graphHeight;
  }
  // The list takes what is left. When the graph is hidden, y was not moved on and the list starts
  // right under the header.
  readingsTableView->setFrame(Rect(margin, y, width, std::max(0.0, height - y)));
  readingsTableView->setHidden(isGraphFullScreen);
}

// --- Full screen

void HistoryTemperatureViewController::setGraphFullScreen(bool on) {
  showGraphFullScreen(on);
  double inset = kGraphBottomSpace;
  if (on) {
    // A view outside a window has no safe area to ask, so the inset is 0 and the fixed fallback
    // below applies.
    auto* window = view()->window();
    inset = window ? window->safeAreaInsets().bottom : 0;
    if (inset == 0)
      inset = mainScreenIsPad() ? 70 : 30;
  }
  // Must be set before the layout pass requested below, which takes the full-screen height from
  // it.
  graphViewBottomConstraint->setConstant(inset);
  // Full screen, the space kept under the graph shows the graph's surface down to the screen's
  // edge; with the list the screen is white again.
  view()->setBackgroundColor(on ? colorFromHexString(kGraphSurface, 1)
                                : platform::graphics::Color::whiteColor());
  view()->setNeedsLayout();
}

// --- Unit

void HistoryTemperatureViewController::temperatureUnitToggled() {
  analyticsEvents().trackAction("HISTORY_TEMPERATURE_TOGGLE_ACTION",
                                TemperatureListTraits::screenName);
  const bool selected = temperatureHeaderView->temperatureUnitToggleButton->isSelected();
  // Reverses the rule of viewDidLoad: left to right, an unselected toggle means Celsius, and 0 is
  // stored.
  viewModel->temperatureUnitInCelsius = isRTL ? selected : !selected;
  // The profile keeps the unit the screen now shows: flipping the stored one would store the
  // other unit when the profile changed meanwhile (a download of another phone's choice).
  TemperatureDataManager::shared().setTemperatureUnit(viewModel->temperatureUnitInCelsius ? 0 : 1);
  // The rows and the graph take their unit from the model, so both are redrawn after it has
  // changed.
  readingsTableView->reloadData();
  redrawGraphInPlaceLater(&HistoryTemperatureCompressedGraphView::refreshGraph);
}

}  // namespace vantaline
