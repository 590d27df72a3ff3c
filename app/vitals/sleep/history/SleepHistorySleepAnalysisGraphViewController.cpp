/*
 * Shows one night's sleep graph on a landscape screen, under its total sleep time and a close
 * button. viewDidLoad() builds the views and fills the graph from properties the presenter has
 * set, and viewDidLayoutSubviews() then gives the views their real frames. closeAnalysis() either
 * leaves the removal to dismissViewBlock or dismisses the controller itself and asks a phone to
 * return to portrait.
 */
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowScene.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/sleep/dashboard/SleepGraphView.h"

namespace vantaline {

namespace sleepanalysis {

using platform::ui::Rect;

constexpr double kLabelHeight = 36;
constexpr double kCloseSize = 44;

}  // namespace sleepanalysis

namespace sa = sleepanalysis;

// A null night is allowed and reads like one without hours or minutes. Zero is a value: 0 hours
// and 45 minutes are passed on as 45 minutes.
std::string sleepAnalysisTotalText(const SleepDetailsViewModel* night) {
  std::string text = localized("total_sleep_time_value_label") + " ";
  if (!night || !night->sleepTimeHours || !night->sleepTimeMinuites)
    return text + "--";
  return text + durationText(int64_t{*night->sleepTimeHours} * 60 + *night->sleepTimeMinuites);
}

// Landscape only, which is why closeAnalysis() has to ask for portrait when it dismisses the
// controller.
platform::ui::InterfaceOrientationMask
SleepHistorySleepAnalysisGraphViewController::supportedInterfaceOrientations() {
  return platform::ui::InterfaceOrientationMask::landscape;
}

// The night, the chart entries, the start time and the time zone are read here and nowhere later
// in the class, so set them before the view loads.
void SleepHistorySleepAnalysisGraphViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  const auto bounds = root->bounds();
  // This frame and the ones below are provisional; viewDidLayoutSubviews() replaces them.
  totalSleepTimeValueLabel = std::make_shared<platform::ui::Label>(
      sa::Rect(16, 0, std::max(0.0, bounds.width() - 32 - sa::kCloseSize), sa::kLabelHeight));
  totalSleepTimeValueLabel->setFont(fontNamed("Lato-Bold", 16));
  totalSleepTimeValueLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  totalSleepTimeValueLabel->setText(sleepAnalysisTotalText(sleepDetailsViewModel.get()));
  root->addSubview(totalSleepTimeValueLabel);
  closeButton = std::make_shared<platform::ui::Button>(
      sa::Rect(bounds.width() - sa::kCloseSize, 0, sa::kCloseSize, sa::kCloseSize));
  closeButton->setTitle("\u2715");
  closeButton->setTitleColor(colorFromHexString("#0A1F44", 1));
  closeButton->accessibilityIdentifier = "sleepAnalysisClose";
  auto* self = this;
  closeButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                         [self](platform::ui::Control&) { self->closeAnalysis(); });
  root->addSubview(closeButton);
  graphContainerView = std::make_shared<platform::ui::View>(
      sa::Rect(0, sa::kLabelHeight, bounds.width(), bounds.height() - sa::kLabelHeight));
  root->addSubview(graphContainerView);
  using platform::ui::LayoutAttribute;
  // viewDidLayoutSubviews() sets these two constants and reads them back as plain numbers for the
  // container's frame, so both must exist before the first layout.
  graphTopConstraint =
      platform::ui::LayoutConstraint::constant(graphContainerView, LayoutAttribute::top, 0);
  graphBottomConstraint =
      platform::ui::LayoutConstraint::constant(graphContainerView, LayoutAttribute::bottom, 0);

  sleepGraphView = SleepGraphView::create(graphContainerView->bounds());
  // The entries and the start time are handed over before setUpChart() is called, and update()
  // follows once the graph is in its container. Without a start time update() is not called at
  // all.
  sleepGraphView->sleepDataChartEntries = sleepDataChartEntries;
  if (sleepStartTime)
    sleepGraphView->sleepStartTime = sleepStartTime;
  sleepGraphView->setUpChart();
  graphContainerView->addSubview(sleepGraphView);
  if (sleepStartTime)
    sleepGraphView->update(sleepDataChartEntries, sleepStartTime, false, timezone);
}

// The container starts at 36 + 20 = 56, so a view 375 high leaves it 319, and the graph inside
// gets 303 after 8 on each side. The graph is sized from the container's bounds, so the
// container's frame has to be set first.
void SleepHistorySleepAnalysisGraphViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  graphTopConstraint->setConstant(20);
  graphBottomConstraint->setConstant(0);
  const auto bounds = view()->bounds();
  const double top = sa::kLabelHeight + graphTopConstraint->constant();
  totalSleepTimeValueLabel->setFrame(
      sa::Rect(16, 8, std::max(0.0, bounds.width() - 32 - sa::kCloseSize), sa::kLabelHeight - 8));
  closeButton->setFrame(
      sa::Rect(bounds.width() - sa::kCloseSize - 8, 0, sa::kCloseSize, sa::kCloseSize));
  graphContainerView->setFrame(
      sa::Rect(0, top, bounds.width(),
               std::max(0.0, bounds.height() - top - graphBottomConstraint->constant())));
  // Standard spacing on all four sides.
  const auto inner = graphContainerView->bounds();
  sleepGraphView->setFrame(
      sa::Rect(8, 8, std::max(0.0, inner.width() - 16), std::max(0.0, inner.height() - 16)));
}

void SleepHistorySleepAnalysisGraphViewController::closeAnalysis() {
  // Laid over a screen (which handed its close callback): that screen takes it away, whatever
  // the region's history mode says by now.
  if (dismissViewBlock) {
    dismissViewBlock();
    // Ends here so that the controller neither dismisses itself as well nor asks for another
    // orientation.
    return;
  }
  dismiss(false);
  // Queued so that it runs after the current work on the main queue, the dismissal call included.
  // It captures nothing, so it does not depend on the controller still existing.
  platform::DispatchQueue::main()->async([] {
    // The orientation is checked when the block runs, not when the button is tapped. A tablet, or
    // a phone that is no longer in landscape, is left as it is.
    if (!mainScreenIsPhone() || !isLandscapeOrientation(platform::ui::Screen::main().orientation()))
      return;
    // Without a connected scene no request is made.
    if (auto scene = platform::ui::WindowScene::firstConnected())
      Utilities::requestOrientationUpdate(*scene, platform::ui::InterfaceOrientationMask::portrait);
  });
}

}  // namespace vantaline
