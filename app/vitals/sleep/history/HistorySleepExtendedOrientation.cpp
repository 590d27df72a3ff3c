// The extended sleep history's turns: rotation allowed only in the chart face without a tutorial
// step on screen, the full-screen graph (landscape on a phone, on request on a tablet) and one
// night's analysis laid over the screen in landscape.
#include "base/AnalyticsEvents.h"
#include "history/CustomHistoryDateSelectionView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/WindowScene.h"
#include "ui/AppHost.h"
#include "ui/ControlActions.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "vitals/sleep/history/HistorySleepExtendedViewController.h"
#include "vitals/sleep/history/SleepHistoryGraphView.h"
#include "vitals/sleep/history/SleepHistorySleepAnalysisGraphViewController.h"

namespace vantaline {

namespace sleepextendedorientation {

using Mask = platform::ui::InterfaceOrientationMask;

constexpr double kPadContentWidthFraction = 0.67;

// The container's supported orientations are asked again, then, on the main queue, the scene is
// asked to turn; a refused turn is only logged. Nothing without a connected scene.
bool requestTurn(platform::ui::ViewController& screen, Mask orientations) {
  // The scene is looked up first, so without one nothing has been changed when false is returned.
  auto scene = platform::ui::WindowScene::firstConnected();
  if (!scene)
    return false;
  if (auto container = screen.parent())
    container->setNeedsUpdateOfSupportedInterfaceOrientations();
  // The block holds the scene itself, so it stays alive until the queue reaches the request.
  platform::DispatchQueue::main()->async(
      [scene, orientations] { Utilities::requestOrientationUpdate(*scene, orientations); });
  // True means that the turn was queued, not that it happened: a refusal comes too late to change
  // this result.
  return true;
}

// The lock stays on the host until the next call replaces it: showSleepAnalysis() narrows it to
// landscape and closeSleepAnalysis() widens it to all again. Without a current host nothing is
// locked.
void lockOrientations(Mask mask) {
  if (auto host = AppHost::current())
    host->setOrientationLock(mask);
}

}  // namespace sleepextendedorientation

// The graph is held weakly, so a graph that is already gone counts as not shown.
bool HistorySleepExtendedViewController::isChartFaceShown() const {
  auto graph = graphView.lock();
  return graph && !graph->isHidden();
}

platform::ui::InterfaceOrientationMask
HistorySleepExtendedViewController::supportedInterfaceOrientations() {
  return isRotationRequired ? platform::ui::InterfaceOrientationMask::all
                            : platform::ui::InterfaceOrientationMask::portrait;
}

void HistorySleepExtendedViewController::viewWillTransition(
    platform::ui::Size size,
    platform::ui::TransitionCoordinator& coordinator) {
  HistoryExtendedBaseViewController::viewWillTransition(size, coordinator);
  // Away from the phone a turn does not decide the full-screen state: the graph's own isExpand is
  // applied again for the new size.
  if (!mainScreenIsPhone()) {
    if (sleepGraphView)
      setGraphFullScreen(sleepGraphView->isExpand);
    return;
  }
  // The scene answers its new orientation once the turn is under way.
  std::weak_ptr<HistorySleepExtendedViewController> weak = sharedOf(*this);
  coordinator.animateAlongsideTransition(
      [weak] {
        // The screen, the scene or its window can be gone by the time this runs; the graph then
        // keeps its present state.
        auto screen = weak.lock();
        auto scene = platform::ui::WindowScene::firstConnected();
        if (!screen || !scene || !scene->keyWindow())
          return;
        screen->setGraphFullScreen(isLandscapeOrientation(scene->interfaceOrientation()));
      },
      nullptr);
}

void HistorySleepExtendedViewController::applySpaceConstraints() {
  if (!mainScreenIsPad())
    return;
  // A layout pass is asked for only when the helper returns true.
  if (applyPadHorizontalMargin(spaceConstraints, sleepextendedorientation::kPadContentWidthFraction,
                               defaultSideMargin))
    view()->setNeedsLayout();
}

void HistorySleepExtendedViewController::showSleepAnalysis(
    const SleepHistoryViewModel::Night& night) {
  namespace so = sleepextendedorientation;
  // Rotation is allowed before the turn is requested, because supportedInterfaceOrientations()
  // answers portrait alone while isRotationRequired is false.
  setRotationRequired(true);
  // The state is kept before the graph is made full screen below, as closeSleepAnalysis() reads it
  // to put the graph back as it was. Without a graph view it is false.
  sleepHistoryViewModel->graphExpandState = sleepGraphView && sleepGraphView->isExpand;
  const auto orientation = platform::ui::Screen::main().orientation();
  const bool upright = orientation == platform::ui::InterfaceOrientation::portrait ||
                       orientation == platform::ui::InterfaceOrientation::portraitUpsideDown;
  // The order of the tests matters: requestTurn() has effects and runs only for a phone held
  // upright. A phone already in landscape goes straight on, and an upright one without a connected
  // scene stops here.
  if (upright && mainScreenIsPhone() && !so::requestTurn(*this, so::Mask::landscape))
    return;
  if (mainScreenIsPad())
    setGraphFullScreen(true);
  auto storyboard = platform::ui::Storyboard::named("HistorySleep");
  auto analysis = storyboard
                      ? storyboard->instantiate<SleepHistorySleepAnalysisGraphViewController>(
                            SleepHistorySleepAnalysisGraphViewController::identifier)
                      : nullptr;
  if (!analysis || !night)
    return;
  // The night's values are handed over before view() is first called below, so that they are in
  // place when the view loads.
  analysis->sleepDetailsViewModel = night;
  analysis->sleepStartTime = night->sleepStartTime;
  analysis->timezone = night->timezone;
  analysis->sleepDataChartEntries = night->sleepDataChartEntries;
  auto root = view();
  auto shown = analysis->view();
  // Over the whole of the screen's own area, wherever the navigation bar puts that area.
  shown->setFrame(root->bounds());
  shown->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  root->addSubview(shown);
  // An earlier analysis loses its view only after the new one has been added, and before the
  // member that holds it is overwritten.
  if (sleepAnalysisViewController && sleepAnalysisViewController != analysis)
    sleepAnalysisViewController->view()->removeFromSuperview();
  sleepAnalysisViewController = analysis;
  so::lockOrientations(so::Mask::landscape);
  // Both captures are weak: this screen owns the analysis and the analysis owns the block, so a
  // strong one would form a cycle that keeps them alive.
  std::weak_ptr<HistorySleepExtendedViewController> weakScreen = sharedOf(*this);
  std::weak_ptr<SleepHistorySleepAnalysisGraphViewController> weakAnalysis = analysis;
  analysis->dismissViewBlock = [weakScreen, weakAnalysis] {
    auto screen = weakScreen.lock();
    auto closing = weakAnalysis.lock();
    if (screen && closing)
      screen->closeSleepAnalysis(*closing);
  };
  analyticsEvents().trackAction("HISTORY_SLEEP_ANALYSIS_ACTION", "HISTORY_SLEEP");
}

void HistorySleepExtendedViewController::closeSleepAnalysis(
    SleepHistorySleepAnalysisGraphViewController& analysis) {
  namespace so = sleepextendedorientation;
  // The landscape lock goes first, since the turn to portrait below needs an orientation that the
  // lock would exclude.
  so::lockOrientations(so::Mask::all);
  bool restore = false;
  if (!isChartFaceShown()) {
    rotateToPortrait();
  } else {
    // With the chart face up the graph returns to the state saved on opening: if it was expanded
    // it stays full screen with no turn requested, otherwise the screen turns to portrait. With
    // the face hidden, restore stays false.
    restore = sleepHistoryViewModel->graphExpandState;
    if (sleepGraphView)
      sleepGraphView->isExpand = restore;
    if (!restore)
      rotateToPortrait();
  }
  setGraphFullScreen(restore);
  analysis.view()->removeFromSuperview();
  // The analysis is closing from its own action: it is let go once that has returned.
  if (sleepAnalysisViewController.get() == &analysis)
    platform::DispatchQueue::main()->async([held = std::move(sleepAnalysisViewController)] {});
  // Rotation stays allowed after closing only while the chart face is up.
  setRotationRequired(isChartFaceShown());
}

void HistorySleepExtendedViewController::rotateToPortrait() {
  sleepextendedorientation::requestTurn(*this, sleepextendedorientation::Mask::portrait);
}

}  // namespace vantaline
