/*
 * Leads the user from the question whether to filter, through a weighing and its Bluetooth
 * transfer, to the weight range the filter uses, with one screen class that redraws itself for
 * each step. A step starts from resetViews, unhides its views with show and then fills in texts
 * and actions; moving on either redraws in place or goes through presentStep, which pushes a new
 * instance sharing the same view model. Transfer results arrive as delegate calls and as
 * notifications, and change the step only while measuring_ is true. The first one accepted clears
 * that flag and leads to the measured weight or to an error with a retry.
 */
#include "devices/weightfilter/WeightFilteringViewController.h"

#include <algorithm>

#include "VelmoCommunicationLib.h"
#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "sync/SynchronizationManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DispatchOnMain.h"
#include "ui/Localization.h"
#include "ui/UnderlinedTitle.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/weight/WeightDataManager.h"
#include "vitals/weight/WeightImageView.h"

namespace vantaline {

namespace weightfiltering {

using platform::ui::Rect;

// Adds the label to the parent before returning it, so the caller only has to keep the pointer.
// Zero lines means no line limit, which the layout pass relies on when it measures how tall a
// wrapped text becomes.
std::shared_ptr<platform::ui::Label> label(platform::ui::View& parent) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setNumberOfLines(0);
  made->setTextAlignment(platform::ui::TextAlignment::center);
  made->setTextColor(colorFromHexString("#0A1F44", 1));
  parent.addSubview(made);
  return made;
}

// Used for the log line only. A state outside the four known values gives "Unknown" instead of
// failing.
const char* connectionStateName(int64_t state) {
  switch (state) {
    case velmo::MBRTConnectionState::DISCONNECT:
      return "Disconnected";
    case velmo::MBRTConnectionState::CONNECTING:
      return "Connecting";
    case velmo::MBRTConnectionState::CONNECT:
      return "Connected";
    case velmo::MBRTConnectionState::DISCONNECTING:
      return "Disconnecting";
    default:
      return "Unknown";
  }
}

}  // namespace weightfiltering
using namespace weightfiltering;

// A screen opened directly works on its own view model. For a pushed step, presentStep replaces it
// with the pushing screen's model before the view loads.
WeightFilteringViewController::WeightFilteringViewController()
    : viewModel(std::make_shared<WeightFilterViewModel>()) {}

// Covers a screen destroyed while still registered. After viewWillDisappear the flag is already
// false and nothing is left to remove.
WeightFilteringViewController::~WeightFilteringViewController() {
  if (observing_)
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Builds a ConnectedDevice from the view model's entry on each call and gives nullopt when there
// is no model or no device, so callers must test the result before using it.
std::optional<ConnectedDevice> WeightFilteringViewController::device() const {
  if (!viewModel || !viewModel->connectedDevice)
    return std::nullopt;
  return ConnectedDevice(*viewModel->connectedDevice);
}

// Only the heights given here matter later: viewDidLayoutSubviews sets new positions and widths,
// but takes the 16 of the spacers and the 40 of the small picture from these frames. The bottom
// strip is added after the top one and so lies above it, which keeps the buttons reachable
// although the top view is later stretched over the full height.
void WeightFilteringViewController::loadView() {
  auto root = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 667));
  root->setBackgroundColor(colorFromHexString("#ffffff", 1));
  topStackView = std::make_shared<platform::ui::View>(root->bounds());
  bottomStackView = std::make_shared<platform::ui::View>(Rect(0, 0, 375, 120));
  root->addSubview(topStackView);
  root->addSubview(bottomStackView);
  auto& top = *topStackView;
  instructionLabel = label(top);
  noteLabel = label(top);
  imageTopSpaceView = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 16));
  top.addSubview(imageTopSpaceView);
  mainImageView = std::make_shared<WeightImageView>();
  mainImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  top.addSubview(mainImageView);
  imageBottomSpaceView = std::make_shared<platform::ui::View>(Rect(0, 0, 0, 16));
  top.addSubview(imageBottomSpaceView);
  secondaryImageView = std::make_shared<platform::ui::ImageView>(Rect(0, 0, 40, 40));
  secondaryImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  top.addSubview(secondaryImageView);
  messageLabel = label(top);
  measurementLabel = label(top);
  nextStepButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 0, 44));
  nextStepButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextStepButton->setTitleColor(colorFromHexString("#ffffff", 1));
  bottomStackView->addSubview(nextStepButton);
  alternativeButton = std::make_shared<platform::ui::Button>(Rect(0, 0, 0, 44));
  alternativeButton->setTitleColor(colorFromHexString("#0168B5", 1));
  bottomStackView->addSubview(alternativeButton);
  setView(root);
}

void WeightFilteringViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (filteringFlow == FilteringFlow::editingFlow) {
    auto scale = device();
    setTitle(scale ? scale->displayName() : std::string());
  } else {
    setTitle(localized("def_weight_filtering"));
  }
  configureNavigationBarAppearance();
  resetViews();
  // presentStep sets both values before it pushes, so they are in place by the time the view
  // loads. The requested step then replaces the flow's entry step; without the return, the switch
  // below would draw over it.
  if (insideTransition && targetAction) {
    run(*targetAction);
    return;
  }
  switch (filteringFlow) {
    case FilteringFlow::onboardingFlow:
      setupInstructionViewForOnboard();
      break;
    case FilteringFlow::onboardingRetryFlow:
      setupRetryIntroView();
      break;
    case FilteringFlow::editingFlow:
      setupWeightFilteringRangeView();
      break;
  }
}

// Puts the connection into pair mode and registers the two notification handlers. The observing_
// flag keeps a repeated appearance from registering them twice, which would handle each notice
// twice.
void WeightFilteringViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  navigationItem().hidesBackButton = true;
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
  if (!observing_) {
    // The handlers hold the screen weakly, so the notification center does not keep it alive and a
    // notice that comes after its end is dropped.
    std::weak_ptr<WeightFilteringViewController> weak = weakOf(*this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "dataTransferSyncStatusNotifyAction", platform::Value(), nullptr,
        [weak](const platform::Notification& notification) {
          if (auto self = weak.lock())
            self->onSyncStatus(notification);
        });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, "stopTransferAnimation", platform::Value(), nullptr,
        [weak](const platform::Notification&) {
          if (auto self = weak.lock())
            self->onRunningTransferEnded();
        });
    observing_ = true;
  }
}

// Undoes viewWillAppear. Clearing observing_ matters as much as removing the observers: if it
// stayed true, the screen would come back without its handlers and miss transfer results.
void WeightFilteringViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  observing_ = false;
}

// Stacks the visible items from the top with 12 points between them and gives the picture whatever
// height remains. Hidden items take no space, so each step gets its own layout just by choosing
// what it shows.
void WeightFilteringViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto bounds = view()->bounds();
  const double w = bounds.width();
  const double inner = std::max(0.0, w - 40);
  double y = 24;
  const std::vector<platform::ui::View*> items = {
      instructionLabel.get(),     noteLabel.get(),
      imageTopSpaceView.get(),    mainImageView.get(),
      imageBottomSpaceView.get(), secondaryImageView.get(),
      messageLabel.get(),         measurementLabel.get()};
  const double buttonsTop = bounds.height() - 130;
  const bool buttonShown = !nextStepButton->isHidden() || !alternativeButton->isHidden();
  // Labels are measured at the inner width, with a height limit too large to matter; other items
  // keep the height of their current frame.
  auto heightOf = [&](platform::ui::View* item) {
    if (auto* text = dynamic_cast<platform::ui::Label*>(item))
      return text->sizeThatFits(platform::ui::Size(inner, 1e6)).height;
    return item->frame().height();
  };
  // The picture gives way on a short screen, so the texts under it stay above the buttons.
  double others = y;
  // Sums up everything except the picture, starting from the top margin of 24. A label 40 high and
  // the two spacers give 24 + 52 + 28 + 28 = 132.
  for (auto* item : items)
    if (!item->isHidden() && item != mainImageView.get())
      others += heightOf(item) + 12;
  const double room = (buttonShown ? buttonsTop : bounds.height()) - others - 12;
  // Takes the smallest of 220, the height that fits the width at 340 to 284, and the room left,
  // but never less than zero. With width 375 and height 667, inner is 335 and the limits are 220,
  // about 280 and 537 - 132 - 12 = 393, so 220 wins. At height 420 the buttons start at 290, the
  // room is 146, and the items end exactly at the buttons.
  const double pictureHeight = std::max(0.0, std::min({220.0, inner * 284 / 340, room}));
  for (auto* item : items) {
    if (item->isHidden())
      continue;
    double height = item == mainImageView.get() ? pictureHeight : heightOf(item);
    double width = inner;
    if (item == secondaryImageView.get())
      width = 40;
    item->setFrame(Rect((w - width) / 2, y, width, height));
    y += height + 12;
  }
  topStackView->setFrame(Rect(0, 0, w, bounds.height()));
  bottomStackView->setFrame(Rect(0, buttonsTop, w, 120));
  double by = 0;
  // Only visible buttons take a slot, so a lone alternative button moves to the top of the strip.
  // Two buttons start at 0 and 56 and end at 100, within the strip's 120.
  for (auto* button : {nextStepButton.get(), alternativeButton.get()}) {
    if (button->isHidden())
      continue;
    button->setFrame(Rect(20, by, inner, 44));
    by += 56;
  }
}

// --- Steps ---

void WeightFilteringViewController::run(Step step) {
  switch (step) {
    case Step::setupInstructionViewForOnboard:
      setupInstructionViewForOnboard();
      break;
    case Step::setupRetryIntroView:
      setupRetryIntroView();
      break;
    case Step::setupDataTransferIntroView:
      setupDataTransferIntroView();
      break;
    case Step::setupWeightMeasuringView:
      setupWeightMeasuringView();
      break;
    case Step::showWeightMeasurementView:
      showWeightMeasurementView();
      break;
    case Step::setupWeightFilteringRangeView:
      setupWeightFilteringRangeView();
      break;
  }
}

// Brings the shared views to a neutral state, so nothing from the previous step shows through. It
// leaves the navigation bar items alone: a step that wants another right button must clear the old
// one itself.
void WeightFilteringViewController::resetViews() {
  // Leaving measuring mode here makes late transfer callbacks harmless to whatever step comes
  // next. Steps that belong to a running measurement have to set or restore the flag after the
  // reset.
  measuring_ = false;
  nextStepButton->layer()->cornerRadius = 5;
  // The fonts are set again because setupRetryIntroView changes them.
  instructionLabel->setFont(fontNamed("Lato-Regular", 17));
  noteLabel->setFont(fontNamed("Lato-Regular", 13));
  mainImageView->configure(-1);
  // Drops the previous step's actions; a button shown again without a new one does nothing when
  // tapped.
  nextStepButton->removeAllTargets();
  alternativeButton->removeAllTargets();
  for (const auto& stack : {topStackView, bottomStackView})
    for (const auto& child : stack->subviews())
      child->setHidden(true);
  view()->setNeedsLayout();
}

// Only unhides, so it must follow resetViews. The order of the list has no effect on the screen,
// since viewDidLayoutSubviews stacks the items in its own fixed order.
void WeightFilteringViewController::show(std::initializer_list<platform::ui::View*> views) {
  for (auto* shown : views)
    shown->setHidden(false);
}

// Removes earlier targets first, so one tap runs one action even when a step sets the button twice
// without a reset between.
void WeightFilteringViewController::setPrimary(const std::string& key,
                                               std::function<void()> action) {
  nextStepButton->setTitle("   " + localized(key) + "   ");
  nextStepButton->removeAllTargets();
  nextStepButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                            [action = std::move(action)](auto&) { action(); });
}

void WeightFilteringViewController::setSecondary(const std::string& key,
                                                 std::function<void()> action) {
  setUnderlinedTitle(*alternativeButton, localized(key));
  alternativeButton->removeAllTargets();
  alternativeButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                               [action = std::move(action)](auto&) { action(); });
}

void WeightFilteringViewController::setInstruction(const std::string& key) {
  instructionLabel->setText(localized(key));
}

// The step actions hold the screen weakly.
#define WEAK_ACTION(member)      \
  [weak = weakOf(*this)] {       \
    if (auto self = weak.lock()) \
      self->member();            \
  }

// First step of onboardingFlow, and in the retry flow the step for a user without a stored weight.
// Accepting pushes the next step, skipping closes the whole set-up.
void WeightFilteringViewController::setupInstructionViewForOnboard() {
  resetViews();
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get(), nextStepButton.get(), alternativeButton.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightFilteringInstruction"));
  setInstruction("weight_filtering_set_up_instruction");
  setPrimary("yes_setup_filtering_button_title", WEAK_ACTION(presentWeightMeasureView));
  setSecondary("weight_filtering_skip_text", WEAK_ACTION(dismissWeightFiltering));
}

// The larger fonts must be set after resetViews, which would otherwise put the normal ones back.
// The bar button here uses the plain dismissView, without the follow-up work of
// dismissWeightFiltering.
void WeightFilteringViewController::setupRetryIntroView() {
  resetViews();
  show({instructionLabel.get(), noteLabel.get(), nextStepButton.get()});
  setInstruction("weight_filter_not_set_up_label");
  instructionLabel->setFont(fontNamed("Lato-Bold", 20));
  noteLabel->setText(localized("weight_filtering_ask_to_setup"));
  noteLabel->setFont(fontNamed("Lato-Regular", 17));
  setPrimary("weight_filtering_setup_now_button_title",
             WEAK_ACTION(presentInstructionViewForOnboardRetry));
  addRightBarButton(viewType == PairingViewType::add ? "def_skip" : "def_cancel",
                    WEAK_ACTION(dismissView));
}

// Tells the user to weigh first. Its button goes on to measuring on this same screen, without
// pushing a new one.
void WeightFilteringViewController::setupDataTransferIntroView() {
  resetViews();
  show({instructionLabel.get(), nextStepButton.get(), imageTopSpaceView.get(), mainImageView.get(),
        messageLabel.get(), imageBottomSpaceView.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightMeasuring"));
  setInstruction("weight_filtering_measure_instruction");
  messageLabel->setText(localized("weight_filtering_begin_transfer_message"));
  navigationItem().hidesBackButton = true;
  navigationItem().setLeftBarButtonItem(nullptr);
  setPrimary("def_transfer", WEAK_ACTION(setupWeightMeasuringView));
}

// Starts one measuring attempt, also for "try again" and after the Bluetooth alert. Both bar items
// are removed, so no skip or cancel button is offered while the transfer runs.
void WeightFilteringViewController::setupWeightMeasuringView() {
  resetViews();
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightMeasuring"));
  setInstruction("weight_filtering_measure_instruction");
  navigationItem().setLeftBarButtonItem(nullptr);
  navigationItem().setRightBarButtonItem(nullptr);
  showTransferStatus("def_scan_title");
  // Set after showTransferStatus, whose reset would leave it false, and before startTransfer,
  // which may fail at once and clear it again through showTransferError.
  measuring_ = true;
  // Each new attempt begins as not waiting, so a transfer already running is announced to the user
  // again.
  waitingForRunningTransfer_ = false;
  startTransfer();
}

// Takes the stored weight as the measured one, because outside editingFlow the range step reads
// measuredWeight. With no stored weight, the call below returns without drawing.
void WeightFilteringViewController::showWeightMeasurementView() {
  viewModel->measuredWeight = viewModel->latestWeight;
  showMeasuredWeight(viewModel->measuredWeight);
}

// Redraws the measuring step with another status text while the transfer goes on.
void WeightFilteringViewController::showTransferStatus(const std::string& statusKey) {
  // resetViews clears measuring_, so its value is carried across. Without this, the first
  // "connecting" message would end the measurement and the later result would be ignored.
  const bool wasMeasuring = measuring_;
  resetViews();
  measuring_ = wasMeasuring;
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get(), secondaryImageView.get(), messageLabel.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightMeasuring"));
  secondaryImageView->setImage(platform::ui::imageNamed("BluetoothLogo"));
  setInstruction("weight_filtering_measure_instruction");
  messageLabel->setText(localized(statusKey));
}

// Ends the measurement, since the reset clears measuring_ and nothing restores it here. Only a new
// attempt through the retry button makes the screen accept results again.
void WeightFilteringViewController::showTransferError(const std::string& errorKey) {
  resetViews();
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get(), messageLabel.get(), nextStepButton.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightMeasuring"));
  setInstruction("weight_filtering_measure_instruction");
  messageLabel->setText(localized(errorKey));
  setPrimary("def_try_again", WEAK_ACTION(setupWeightMeasuringView));
  // Cleared first because addRightBarButton keeps an existing button, which might still carry
  // another action.
  navigationItem().setRightBarButtonItem(nullptr);
  addRightBarButton(viewType == PairingViewType::add ? "def_skip" : "def_cancel",
                    WEAK_ACTION(dismissWeightFiltering));
}

// Without a weight it returns before the reset, so the current step stays untouched. Measuring
// again redraws this screen, while proceeding pushes the range step, which finds the weight in the
// shared view model.
void WeightFilteringViewController::showMeasuredWeight(const std::optional<Weight>& weight) {
  if (!weight)
    return;
  resetViews();
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get(), messageLabel.get(), nextStepButton.get(),
        alternativeButton.get(), measurementLabel.get()});
  mainImageView->setImage(platform::ui::imageNamed("WeightMeasuring"));
  measurementLabel->setAttributedText(WeightFilterViewModel::measuredWeightAttributedText(*weight));
  setSecondary("measure_again_button_title", WEAK_ACTION(measureWeightAgain));
  setPrimary("def_proceed", WEAK_ACTION(presentFilteringRangeView));
  const bool stored =
      filteringFlow == FilteringFlow::onboardingRetryFlow && !viewModel->measureAgainFlag;
  setInstruction(stored ? "weight_filtering_use_last_recorded_weight"
                        : "weight_filtering_measure_instruction");
  messageLabel->setText(localized(stored ? "weight_filtering_edit_measurement_message"
                                         : "weight_filtering_your_weight_label"));
  addRightBarButton(viewType == PairingViewType::add ? "def_skip" : "def_cancel",
                    WEAK_ACTION(dismissWeightFiltering));
}

// Last step of the set-up and the only one of editingFlow. When editing, it shows
// editedSelectedFilter with the latest stored weight; otherwise the view model's selectedFilter
// with the weight measured or accepted in the previous step.
void WeightFilteringViewController::setupWeightFilteringRangeView() {
  resetViews();
  show({instructionLabel.get(), imageTopSpaceView.get(), mainImageView.get(),
        imageBottomSpaceView.get(), noteLabel.get(), messageLabel.get(), nextStepButton.get()});
  const WeightFilter filter = filteringFlow == FilteringFlow::editingFlow
                                  ? editedSelectedFilter
                                  : viewModel->selectedFilter;
  const int64_t raw = static_cast<int64_t>(filter);
  const std::string range = WeightFilterViewModel::rangeText(raw);
  noteLabel->setText(localized("weight_filtering_discard_info"));
  messageLabel->setText(
      Utilities::formatted(localized("weight_filtering_filter_instruction") + "\n\n" +
                               localized("weight_filtering_weight_range_description"),
                           {range}));
  setPrimary("weight_filtering_finish_setup_button", WEAK_ACTION(actionFinishSetup));
  mainImageView->setImage(platform::ui::imageNamed("WeightRange"));
  // The filter's raw value picks both the range text and the picture's marking. This must come
  // after resetViews, which configures the picture with -1.
  mainImageView->configure(static_cast<int>(raw));
  const std::optional<Weight>& weight = filteringFlow == FilteringFlow::editingFlow
                                            ? viewModel->latestWeight
                                            : viewModel->measuredWeight;
  if (filteringFlow == FilteringFlow::editingFlow) {
    // Hides the finish button set above, so the saving action cannot be reached when editing. With
    // no button visible, the layout also gives the bottom strip's space to the content.
    nextStepButton->setHidden(true);
    navigationItem().setRightBarButtonItem(nullptr);
    addRightBarButton("def_done", WEAK_ACTION(dismissWeightFiltering));
  }
  const std::optional<std::string> weightText =
      weight ? std::optional(WeightFilterViewModel::weightText(weight->measurement()))
             : std::nullopt;
  // The sentence needs both the range and the weight, so without a weight the label's text is not
  // changed. The picture below is told in either case and receives nullopt.
  if (weightText)
    instructionLabel->setText(
        Utilities::formatted(localized("weight_filtering_filter_info"), {range, *weightText}));
  mainImageView->showLatestWeight(weightText);
}

// --- Actions ---

void WeightFilteringViewController::presentStep(Step step) {
  auto board = platform::ui::Storyboard::named("Weight");
  auto next =
      board ? board->instantiate<WeightFilteringViewController>("WeightFilteringViewController")
            : nullptr;
  auto* navigation = navigationController();
  if (!next || !navigation)
    return;
  next->filteringFlow = filteringFlow;
  // Shared, not copied: the measured weight, the chosen filter and the measure-again flag set on
  // one screen are seen by the next.
  next->viewModel = viewModel;
  next->viewType = viewType;
  next->insideTransition = true;
  // Everything must be set before the push, because viewDidLoad reads the flow and the step when
  // the view loads.
  next->targetAction = step;
  navigation->pushViewController(next, true);
}

// A stored weight lets the retry flow skip the transfer. Otherwise a connected device is required,
// and without one the tap has no effect.
void WeightFilteringViewController::presentWeightMeasureView() {
  if (viewModel->latestWeight && filteringFlow == FilteringFlow::onboardingRetryFlow)
    presentStep(Step::showWeightMeasurementView);
  else if (viewModel->connectedDevice)
    presentStep(Step::setupDataTransferIntroView);
}

// With a stored weight the user goes straight to confirming it; without one the explanation comes
// first.
void WeightFilteringViewController::presentInstructionViewForOnboardRetry() {
  presentStep(viewModel->latestWeight ? Step::showWeightMeasurementView
                                      : Step::setupInstructionViewForOnboard);
}

void WeightFilteringViewController::presentFilteringRangeView() {
  presentStep(Step::setupWeightFilteringRangeView);
}

// The flag lives in the shared view model, so the choice also holds on screens pushed later. The
// bar button is removed here because setupDataTransferIntroView clears only the left one.
void WeightFilteringViewController::measureWeightAgain() {
  viewModel->measureAgainFlag = true;
  navigationItem().setRightBarButtonItem(nullptr);
  setupDataTransferIntroView();
}

// Finishing the set-up means filtering is on, so the flag is set before saving. The profile is
// synchronized only when saveFilterSettings returns true.
void WeightFilteringViewController::actionFinishSetup() {
  viewModel->isAutoFilteringOff = false;
  if (viewModel->saveFilterSettings())
    SynchronizationManager::shared().syncProfile();
  dismissWeightFiltering();
}

void WeightFilteringViewController::dismissView() {
  if (auto* navigation = navigationController())
    navigation->dismiss(true);
}

// Closes the set-up and then returns the app to normal data transfer. The follow-up work runs once
// the dismissal has completed, or at once when there is no navigation controller.
void WeightFilteringViewController::dismissWeightFiltering() {
  auto* navigation = navigationController();
  std::weak_ptr<WeightFilteringViewController> weak = weakOf(*this);
  auto after = [weak] {
    // Done before the check on the screen, so the connection mode is reset even if the screen is
    // gone by then.
    ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::unknown, true);
    auto self = weak.lock();
    if (!self)
      return;
    startWatchDataTransfer();
    if (!weak.lock() || self->viewType != PairingViewType::add)
      return;
    // Only after adding a device are the tabs refreshed and the dashboard made the root; for other
    // view types the user returns to the screen below.
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
  };
  if (navigation)
    navigation->dismiss(true, after);
  else
    after();
}

// The first button wins: if one is already there, the call does nothing. Steps that need a
// different action therefore set the item to null beforehand.
void WeightFilteringViewController::addRightBarButton(const std::string& title,
                                                      std::function<void()> action) {
  if (navigationItem().rightBarButtonItem())
    return;
  navigationItem().setRightBarButtonItem(barButtonItem(localized(title), fontNamed("Lato-Bold", 15),
                                                       colorFromHexString("#0168B5", 1),
                                                       std::move(action)));
}

#undef WEAK_ACTION

// --- The transfer ---

void WeightFilteringViewController::startTransfer() {
  auto scale = device();
  if (!scale)
    return;
  const int64_t state = velmo::MBRTManager::getBluetoothState();
  auto me = std::static_pointer_cast<WeightFilteringViewController>(shared_from_this());
  auto& connectivity = ConnectivityManager::shared();
  if (state == velmo::MBRTBluetoothState::ON) {
    // A running transfer must end first. The alert appears only on the first pass of an attempt:
    // if the retry finds the connection busy again, the flag is still true and the screen goes on
    // waiting silently.
    if (connectivity.isSyncingStatus()) {
      // The screen keeps searching and starts its own transfer once the running one has ended.
      if (!waitingForRunningTransfer_)
        showAlert(localized("def_readings_transfer_wait"));
      waitingForRunningTransfer_ = true;
      return;
    }
    waitingForRunningTransfer_ = false;
    // The delegates are set before anything is started, so the first callbacks already reach this
    // screen.
    connectivity.pairDelegateZKM = me;
    connectivity.transferDelegate = me;
    std::weak_ptr<WeightFilteringViewController> weak = me;
    auto serial = scale->serialId();
    // The manual transfer starts from the callback, after the automatic one for this scale has
    // been stopped. The device record may have been invalidated in the meantime, so that is
    // checked before it is used.
    ConnectedDeviceManager::shared().stopAutoDataTransfer(serial, [weak, scale] {
      if (scale->isInvalidated())
        return;
      ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::transfer, true);
      WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA",
                                       WQAnalytics::deviceProperties(&*scale));
      ConnectivityManager::shared().startManualTransfer(*scale);
    });
    return;
  }
  // The error step is drawn before the alert, so a retry button is waiting underneath if the alert
  // is closed without another attempt.
  showTransferError("weight_filtering_transfer_error_message");
  showBluetoothStateAlert(me, *this, state, bluetoothAlertTag);
}

// Answers the notice that a transfer has ended. It matters only if this screen was held back by
// that transfer.
void WeightFilteringViewController::onRunningTransferEnded() {
  if (!measuring_ || !waitingForRunningTransfer_)
    return;
  // After the ending transfer's own result has been handed out.
  std::weak_ptr<WeightFilteringViewController> weak = weakOf(*this);
  dispatchOnMain(0, [weak] {
    auto self = weak.lock();
    // Checked again because the ending transfer may have delivered this scale's weight, which
    // clears measuring_ and makes another transfer pointless. If two notices queue two calls, the
    // first one that starts clears the waiting flag and the second does nothing.
    if (self && self->measuring_ && self->waitingForRunningTransfer_)
      self->startTransfer();
  });
}

// Logs each state, even when not measuring, but redraws only for connecting and connected. A
// disconnect leaves the step as it is; the result callbacks decide how the measurement ends.
void WeightFilteringViewController::onConnectionStateChange(int64_t state) {
  auto scale = device();
  LogManager::addLog("WeightFiltering",
                     std::string("Connection State ") + connectionStateName(state),
                     scale ? std::optional<std::string>(scale->deviceLocalName()) : std::nullopt,
                     scale ? std::optional<std::string>(scale->uuid()) : std::nullopt);
  if (!measuring_)
    return;
  if (state == velmo::MBRTConnectionState::CONNECTING)
    showTransferStatus("def_connecting_label");
  else if (state == velmo::MBRTConnectionState::CONNECT)
    showTransferStatus("def_connected_label");
}

// Reached from onSyncStatus as well as from outside calls. The connection goes back to pair mode
// in either case, while the step changes only if a measurement is still open.
void WeightFilteringViewController::onTransferSuccess() {
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
  if (!measuring_)
    return;
  // Closed before the result is read, so a second report of the same transfer is ignored.
  measuring_ = false;
  auto database = platform::db::Database::open();
  std::optional<Weight> latest;
  // The weight comes from the database, not from the callback. A database that cannot be opened
  // and one without a reading both end in the "no data" error.
  if (database)
    latest = WeightDataManager::shared().fetchLatestReading(false, **database);
  if (latest) {
    // Kept in the shared view model because the range step, on the next screen, reads it from
    // there.
    viewModel->measuredWeight = latest;
    showMeasuredWeight(latest);
  } else {
    showTransferError("weight_filtering_no_data_transferred");
  }
}

// Counterpart of onTransferSuccess with the same guard. The error's content is not used; the user
// sees one general message.
void WeightFilteringViewController::onTransferFailureWithError(const platform::Error&) {
  ConnectivityManager::shared().updateConnectivityMode(ConnectionMode::pair, true);
  if (!measuring_)
    return;
  measuring_ = false;
  showTransferError("weight_filtering_transfer_error_message");
}

// Logs the details, accepting a null error, and passes a general error on so that both kinds of
// failure end in the same place.
void WeightFilteringViewController::onTransferFailureForZKMWithError(
    std::shared_ptr<velmo::ErrorInfo> error) {
  LogManager::addLog("", "Transfer Failure Error - " + (error ? error->toString() : "nil"));
  onTransferFailureWithError(
      platform::Error(platform::Bundle::main().bundleIdentifier(), 0, platform::Value()));
}

// Changes only the status text; the completion function passed in is not called.
void WeightFilteringViewController::onTransferBeginsForDeviceDetails(const platform::Dictionary&,
                                                                     std::function<void()>) {
  if (measuring_)
    showTransferStatus("def_transferring_label");
}

// Tells whether a result concerns this scale by looking for its local name as a key under "data"
// or "error". For a scale named S, {"data": {"S": ...}} matches, while a result that holds only
// other names does not.
bool WeightFilteringViewController::namesThisScale(const platform::Value& result) const {
  auto scale = device();
  if (!scale || !result.asDictionary())
    return false;
  const std::string name = scale->deviceLocalName();
  for (const char* key : {"data", "error"}) {
    const platform::Value* part = result.asDictionary()->find(key);
    if (part && part->asDictionary() && part->asDictionary()->find(name))
      return true;
  }
  return false;
}

// Turns a sync notice into the same success or failure calls as the delegate path. Notices about
// other devices are dropped, so a transfer from another device cannot end this measurement.
void WeightFilteringViewController::onSyncStatus(const platform::Notification& notification) {
  // The result travels as the notice's user info or, from the transfer drivers, its object.
  const platform::Value& result =
      notification.userInfo.asDictionary() ? notification.userInfo : notification.object;
  if (!measuring_ || !namesThisScale(result))
    return;
  const platform::Value* errors = result.asDictionary()->find("error");
  // An empty "error" dictionary counts as no error: {"data": {"S": ...}, "error": {}} goes on to
  // onTransferSuccess.
  if (errors && errors->asDictionary() && !errors->asDictionary()->empty()) {
    // Used below without a test because namesThisScale has just returned true, which requires a
    // device.
    const auto scale = device();
    const platform::Value* entry = errors->asDictionary()->find(scale->deviceLocalName());
    if (!entry)
      entry = &errors->asDictionary()->begin()->second;
    // An entry without a value is neither success nor failure, so the screen keeps measuring.
    if (entry->isAbsent() || entry->isNull())
      return;
    onTransferFailureWithError(
        platform::Error(platform::Bundle::main().bundleIdentifier(), 0, platform::Value()));
    return;
  }
  onTransferSuccess();
}

// The tag limits this to the Bluetooth alert raised by startTransfer. Its positive button begins a
// fresh attempt after 0.2 seconds, unless the screen is gone by then.
void WeightFilteringViewController::positiveButtonActionInView(CustomAlertView& alert) {
  if (alert.tag() != bluetoothAlertTag)
    return;
  std::weak_ptr<WeightFilteringViewController> weak = weakOf(*this);
  dispatchOnMain(0.2, [weak] {
    if (auto self = weak.lock())
      self->setupWeightMeasuringView();
  });
}

// Nothing to do: after the Bluetooth alert, the error step drawn beneath it remains with its own
// retry button.
void WeightFilteringViewController::destructiveButtonActionInView(CustomAlertView&) {}

}  // namespace vantaline
