/*
 * Runs the ECG recording screen by linking a view model, which does the device and recording work,
 * with the monitor view and the host's delegate. While the screen is visible, handlers subscribed
 * to the view model's observables update the view. Recording changes and errors are also published
 * as snapshots in monitorState, whose own handler turns completed and failed states into delegate
 * calls. loadView creates the view model and has to run before viewWillAppear, which uses it
 * unchecked. Blocks handed to HUDs, alerts and bar buttons hold the screen weakly, so a late tap
 * after its release does nothing.
 */
#include "screens/KVQEcgMonitorViewController.h"

#include "interface/KVQError.h"
#include "interface/KVQLocalizedString.h"
#include "interface/KVQStringFormat.h"
#include "interface/KVQUtils.h"
#include "interface/KVQWebLinks.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "recording/ZQQuillonDevice.h"
#include "screens/ZQLeadPair.h"
#include "screens/ZQPulsorViewModel.h"
#include "screens/ZQQuillonViewModel.h"
#include "ui/KVQNavigation.h"
#include "ui/KVQPresentation.h"
#include "ui/ZQAlert.h"
#include "ui/ZQImage.h"

namespace ritmova {

namespace {

// Reads anything that is not a number as 0, so handlers using it must accept 0 as the meaning of a
// missing value.
int64_t integerOf(const platform::Value& value) {
  return value.isNumber() ? value.integerValue() : 0;
}

// A null config counts as not Quillon, which sends loadView and the title code down their other
// branch without a separate check.
bool isQuillon(const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  return config && config->deviceType == KVQDeviceTypeQuillon;
}

}  // namespace

// Creation.

std::shared_ptr<KVQEcgMonitorViewController> KVQEcgMonitorViewController::initWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    std::optional<platform::Error>* error) {
  // The checks run in this order because the pairing test reads the config's fields. The caller
  // gets null plus code 3 for a missing config or code 2 for a bad device and leads pairing; the
  // error pointer may be null, in which case only the null result tells of the failure.
  if (!config) {
    if (error)
      *error = KVQError::errorWithCode(3, std::string("Invalid recording configuration"));
    return nullptr;
  }
  if (!KVQUtils::isValidPairingOfDevice(config->deviceType, config->leadsConfig)) {
    if (error)
      *error = KVQError::errorWithCode(2, std::string("Invalid leads configuration"));
    return nullptr;
  }
  return initWithConfig(config);
}

// This form checks only for null. A caller that needs the device and leads pairing verified has to
// use the form with the error argument.
std::shared_ptr<KVQEcgMonitorViewController> KVQEcgMonitorViewController::initWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  if (!config)
    return nullptr;
  return std::make_shared<KVQEcgMonitorViewController>(config);
}

// The screen works on its own copy of the config, so later edits to the caller's object do not
// reach it. The view is created here but the view model only in loadView, which is why methods
// that can run before loading test viewModel first.
KVQEcgMonitorViewController::KVQEcgMonitorViewController(
    const std::shared_ptr<KVQEcgRecordingConfig>& config)
    : ecgRecordingConfig(config ? config->copy() : nullptr),
      monitorState(std::make_shared<ZQObservable>()) {
  monitorView = ECGMonitorView::create(ecgRecordingConfig);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observers need the screen's weak reference, which exists only once it is owned.
  backgroundObserver_ =
      center.addObserver(platform::ui::Application::didEnterBackgroundNotification,
                         [this](const auto&) { applicationDidEnterBackground(); });
  foregroundObserver_ =
      center.addObserver(platform::ui::Application::willEnterForegroundNotification,
                         [this](const auto&) { applicationWillEnterForeground(); });
}

// The notification blocks capture a raw this, so they are removed before the object goes away.
// unregisterObservers is usable here because it needs only the pointer as a key; weakSelf would
// fail, since shared ownership has already ended.
KVQEcgMonitorViewController::~KVQEcgMonitorViewController() {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(backgroundObserver_);
  center.removeObserver(foregroundObserver_);
  unregisterObservers();
}

// Works only while a shared_ptr owns the screen, so it must not be called from the constructor or
// the destructor. Handlers take the weak reference to avoid keeping the screen alive through
// blocks stored in its own view or view model.
std::weak_ptr<KVQEcgMonitorViewController> KVQEcgMonitorViewController::weakSelf() {
  return std::static_pointer_cast<KVQEcgMonitorViewController>(shared_from_this());
}

// The device type picks the view model once, at load time. A later updateWithConfig resets that
// same view model with the new config but does not swap its class.
void KVQEcgMonitorViewController::loadView() {
  if (isQuillon(ecgRecordingConfig))
    viewModel = ZQQuillonViewModel::initWithConfig(ecgRecordingConfig);
  else
    viewModel = ZQPulsorViewModel::initWithConfig(ecgRecordingConfig);
  monitorView->delegate = std::static_pointer_cast<KVQEcgMonitorViewController>(shared_from_this());
  setView(monitorView);
}

void KVQEcgMonitorViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Subscribing comes first so that the handlers are in place for the changes made by the resets
  // below.
  registerObservers();
  // Replaces whatever snapshot an earlier appearance left, so currentState starts from idle again.
  // The handler of monitorState ignores idle, so the delegate hears nothing.
  publish(ZQRecordingStateIdle, nullptr, std::nullopt);
  const std::string title = navBarTitleForConfig(ecgRecordingConfig);
  // The pill control's index 1 stands for six leads and 0 for a single lead; it is set from the
  // config before resetViewAnimated applies the same mode to the view model.
  if (isQuillon(ecgRecordingConfig))
    monitorView->setPillControlIndex(ecgRecordingConfig->isQuillonSixLeadModeEnabled() ? 1 : 0);
  // The label has to be built before updateNavBarTitle, which returns without effect while
  // titleLabel is null.
  buildNavigationBar();
  updateNavBarTitle(title);
  monitorView->setBatteryLevelPercentage(-1);
  monitorView->setSignalStrengthPercentage(0);
  resetViewAnimated(false);
  if (stub && stub->testCase == 0)
    viewModel->batteryLevel()->setValue(platform::Value());
}

void KVQEcgMonitorViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Handlers are removed before the monitor is stopped, so changes caused by stopping no longer
  // reach a screen that is leaving.
  unregisterObservers();
  resetMonitorRecordingAndSessionUIWithAnimation(true);
}

// The TessaroOne device is tied to landscape in the orientation methods here: it is presented
// landscape-left, supports the landscape mask only and does not autorotate. Other devices, and a
// null config, start in portrait and may rotate freely. Keep the three methods in step when a
// device is added.
platform::ui::InterfaceOrientation
KVQEcgMonitorViewController::preferredInterfaceOrientationForPresentation() {
  if (ecgRecordingConfig && ecgRecordingConfig->deviceType == KVQDeviceTypeTessaroOne)
    return platform::ui::InterfaceOrientation::landscapeLeft;
  return platform::ui::InterfaceOrientation::portrait;
}

platform::ui::InterfaceOrientationMask
KVQEcgMonitorViewController::supportedInterfaceOrientations() {
  if (ecgRecordingConfig && ecgRecordingConfig->deviceType == KVQDeviceTypeTessaroOne)
    return platform::ui::InterfaceOrientationMask::landscape;
  return platform::ui::InterfaceOrientationMask::all;
}

bool KVQEcgMonitorViewController::shouldAutorotate() {
  return !(ecgRecordingConfig && ecgRecordingConfig->deviceType == KVQDeviceTypeTessaroOne);
}

void KVQEcgMonitorViewController::updateWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  ecgRecordingConfig = config;
  monitorView->setRecording(config);
  // Before loadView there is no view model to reset; when it is created later it receives the
  // config stored above.
  if (viewModel)
    viewModel->resetMonitorWithRecording(config);
}

// Flags the view as being dismissed before stopping, but leaves the screen on display.
// backOrCloseButtonTapped does the same and also dismisses, so this one suits cases where the
// delegate takes over.
void KVQEcgMonitorViewController::stopMonitor() {
  monitorView->isBeingDismissed = true;
  if (viewModel)
    viewModel->stopMonitor();
}

// Navigation bar and titles.

std::string KVQEcgMonitorViewController::navBarTitleForConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config) {
  if (!isQuillon(config))
    return KVQLocalizedString::recordEKG();
  return config->isQuillonSixLeadModeEnabled() ? KVQLocalizedString::recordingSixLeadEKG()
                                               : KVQLocalizedString::recordingSingleLeadEKG();
}

// On screens narrower than 375 points the two mode titles give way to the general one: at 320
// points a six-lead title is shortened, at exactly 375 it stays. Other titles pass through
// unchanged at any width.
std::string KVQEcgMonitorViewController::adjustForScreenWidthTitle(const std::string& title) {
  if (platform::ui::Screen::main().bounds().size.width < 375 &&
      (title == KVQLocalizedString::recordingSixLeadEKG() ||
       title == KVQLocalizedString::recordingSingleLeadEKG()))
    return KVQLocalizedString::recordEKG();
  return title;
}

void KVQEcgMonitorViewController::updateNavBarTitle(const std::string& title) {
  if (!titleLabel)
    return;
  titleLabel->setText(adjustForScreenWidthTitle(title));
  titleLabel->sizeToFit();
}

void KVQEcgMonitorViewController::buildNavigationBar() {
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setFont(platform::graphics::FontRegistry::shared().systemFont(
      18, platform::graphics::SystemFontWeight::semibold));
  titleLabel->setText(adjustForScreenWidthTitle(navBarTitleForConfig(ecgRecordingConfig)));
  titleLabel->sizeToFit();
  const KVQTitleSpec titleSpec = KVQTitleSpec::titleSpecWithView(titleLabel);
  auto d = delegate.lock();
  // Without a delegate nobody can supply or request buttons, so the bar gets the title alone.
  if (!d) {
    kvq_setNavigationBar(*this, nullptr, nullptr, &titleSpec, 2);
    return;
  }
  auto weak = weakSelf();
  // An item supplied by the delegate wins. The built-in settings button appears only if there is
  // none, the delegate explicitly answers true and the image loads; an absent answer counts as
  // false. The left side follows the same order with the close button.
  std::optional<KVQBarButtonSpec> right =
      kvq_barButtonSpecFromItem(d->rightItemViewForEcgMonitorViewController(*this));
  if (!right && d->showSettingsButtonInEcgMonitorViewController(*this).value_or(false))
    if (auto image = kvq_imageNamed("settings_button"))
      right = KVQBarButtonSpec::barButtonSpecWithCustomImage(*image, [weak] {
        if (auto self = weak.lock())
          self->didPressSettingButton();
      });
  std::optional<KVQBarButtonSpec> left =
      kvq_barButtonSpecFromItem(d->leftItemViewForEcgMonitorViewController(*this));
  if (!left && d->showCancelButtonInEcgMonitorViewController(*this).value_or(false))
    if (auto image = kvq_imageNamed("close_button_black"))
      left = KVQBarButtonSpec::barButtonSpecWithCustomImage(*image, [weak] {
        if (auto self = weak.lock())
          self->didPressCancelButton();
      });
  // The specs are passed as pointers to locals, with null meaning no button on that side.
  kvq_setNavigationBar(*this, left ? &*left : nullptr, right ? &*right : nullptr, &titleSpec, 2);
}

// The six-lead mode and resets.

void KVQEcgMonitorViewController::ecgMonitorViewChangedSingleLeadModeEnabled(ECGMonitorView&,
                                                                             bool enabled) {
  // Title, config, view and view model change together here, so that all of them agree on the lead
  // mode before the delegate is told. The config is replaced by the one
  // recordingWithSingleLeadModeEnabled returns, and the view and view model must be given that new
  // object.
  updateNavBarTitle(enabled ? KVQLocalizedString::recordingSingleLeadEKG()
                            : KVQLocalizedString::recordingSixLeadEKG());
  ecgRecordingConfig = ecgRecordingConfig->recordingWithSingleLeadModeEnabled(enabled);
  monitorView->setRecording(ecgRecordingConfig);
  viewModel->resetMonitorWithRecording(ecgRecordingConfig);
  // The delegate receives 1 for single-lead and 2 for six-lead mode. Because resetViewAnimated
  // also comes through here for Quillon, this call can arrive without the user having switched
  // modes.
  if (auto d = delegate.lock())
    d->ecgMonitorViewControllerDidChangeLeadsConfig(*this, enabled ? 1 : 2);
}

// Returns the screen to its state before a recording. It needs the view model and the config to
// exist, unlike resetMonitorRecordingAndSessionUIWithAnimation, which tolerates a missing view
// model.
void KVQEcgMonitorViewController::resetViewAnimated(bool animated) {
  hideRecordingViewAnimated(animated);
  viewModel->deleteECGRecordsIfNeeded();
  // Reapplies the present mode instead of toggling it: with six leads enabled the argument is
  // false, which selects six leads again. This refreshes title, view and view model from one
  // place.
  if (isQuillon(ecgRecordingConfig))
    ecgMonitorViewChangedSingleLeadModeEnabled(*monitorView,
                                               !ecgRecordingConfig->isQuillonSixLeadModeEnabled());
  viewModel->resetMonitor();
  monitorView->setRecordingElapsedDuration(0, ecgRecordingConfig->maxDuration);
  resetSessionUI();
}

// Uses the same starting values as viewWillAppear, signal 0 and battery -1, so the display does
// not keep readings from the previous session.
void KVQEcgMonitorViewController::resetSessionUI() {
  monitorView->setSignalStrengthPercentage(0);
  monitorView->setBatteryLevelPercentage(-1);
}

void KVQEcgMonitorViewController::resetMonitorRecordingAndSessionUIWithAnimation(bool animated) {
  resetRecordingUIWithGridHiddenAnimated(animated);
  resetSessionUI();
  if (viewModel)
    viewModel->stopMonitor();
}

void KVQEcgMonitorViewController::resetRecordingUIWithGridHiddenAnimated(bool animated) {
  hideRecordingViewAnimated(animated);
  // Clears the time and heart rate only when the recording stopped short of its maximum. With a
  // maximum of 30, a stop at 12 goes back to 0, while a recording that reached 30 keeps its final
  // figures on display.
  if (monitorView->elapsedDuration() < ecgRecordingConfig->maxDuration) {
    monitorView->setRecordingElapsedDuration(0, ecgRecordingConfig->maxDuration);
    monitorView->setHeartRate(0, false);
  }
}

void KVQEcgMonitorViewController::showRecordingUI() {
  // Keeps the device from dimming and locking during a recording. The flag is application-wide, so
  // each way out of recording has to go through hideRecordingViewAnimated, which restores it.
  platform::ui::Application::shared().isIdleTimerDisabled = true;
  monitorView->showRecordingView(true, true);
}

void KVQEcgMonitorViewController::hideRecordingViewAnimated(bool animated) {
  platform::ui::Application::shared().isIdleTimerDisabled = false;
  monitorView->showRecordingView(false, animated);
}

// Observers.

void KVQEcgMonitorViewController::registerObservers() {
  if (!viewModel)
    return;
  auto weak = weakSelf();
  using Handler = void (KVQEcgMonitorViewController::*)(const platform::Value&);
  // Each subscription is keyed by this, the key unregisterObservers later uses to remove it. The
  // block ignores the first value it is given and passes the second to the member function,
  // provided the screen still exists.
  const auto subscribe = [&](const std::shared_ptr<ZQObservable>& observable, Handler handler) {
    observable->subscribe(this, [weak, handler](const platform::Value&, const platform::Value& v) {
      if (auto self = weak.lock())
        ((*self).*handler)(v);
    });
  };
  subscribe(viewModel->recordingState(), &KVQEcgMonitorViewController::respondToECGRecordingChange);
  subscribe(viewModel->previewValues(), &KVQEcgMonitorViewController::respondToLeadValuesChange);
  subscribe(viewModel->bluetoothState(), &KVQEcgMonitorViewController::respondToBluetoothChange);
  subscribe(viewModel->batteryLevel(), &KVQEcgMonitorViewController::respondToBatteryLevelChange);
  subscribe(viewModel->elapsedTime(), &KVQEcgMonitorViewController::respondToElapsedTimeChange);
  subscribe(viewModel->leadState(), &KVQEcgMonitorViewController::respondToLeadsChange);
  subscribe(viewModel->heartRate(), &KVQEcgMonitorViewController::respondToHeartRateChange);
  subscribe(viewModel->signalPercent(),
            &KVQEcgMonitorViewController::respondToSignalStrengthChange);
  subscribe(monitorState, &KVQEcgMonitorViewController::respondToMonitorStateChange);
}

// This list has to match the one in registerObservers: an observable added there and forgotten
// here would stay subscribed after the screen disappears. monitorState belongs to the screen
// itself, so it is handled even when no view model was ever created.
void KVQEcgMonitorViewController::unregisterObservers() {
  if (viewModel) {
    for (const auto& o :
         {viewModel->recordingState(), viewModel->previewValues(), viewModel->bluetoothState(),
          viewModel->batteryLevel(), viewModel->elapsedTime(), viewModel->leadState(),
          viewModel->heartRate(), viewModel->signalPercent()})
      o->unsubscribe(this);
  }
  monitorState->unsubscribe(this);
}

// Every snapshot goes through here with the current config. Its arguments decide what the delegate
// hears: an evaluated state with a record completes the recording, a failed state reports its
// error, and other combinations are ignored by respondToMonitorStateChange.
void KVQEcgMonitorViewController::publish(ZQRecordingState state,
                                          const std::shared_ptr<KVQEcgRecord>& recordToPublish,
                                          const std::optional<platform::Error>& errorToPublish) {
  monitorState->setValue(platform::Value(KVQEcgMonitorState::stateWithConfig(
      ecgRecordingConfig, state, recordToPublish, errorToPublish)));
}

// Gives the last published state, which can lag behind the view model while a change is still
// being handled. Idle stands in when no snapshot has been set.
ZQRecordingState KVQEcgMonitorViewController::currentState() const {
  auto state = monitorState->value().objectAs<KVQEcgMonitorState>();
  return state ? state->state() : ZQRecordingStateIdle;
}

void KVQEcgMonitorViewController::respondToECGRecordingChange(const platform::Value& value) {
  const ZQRecordingState state = integerOf(value);
  switch (state) {
    case ZQRecordingStatePreviewStopped:
      monitorView->hideInitializingHUD();
      break;
    case ZQRecordingStatePreviewStarted:
      monitorView->showInitializingHUD();
      break;
    case ZQRecordingStateRecording:
      showRecordingUI();
      break;
    case ZQRecordingStateProcessing:
      monitorView->showProcessingHUDInView(monitorView);
      break;
    case ZQRecordingStateEvaluated:
      monitorView->hideProcessingHUDInView(monitorView);
      // An evaluation that ended with an error must not be published with its record, since that
      // would count as a completion. The early return leaves it to handleError, which publishes
      // the error without a record; the user may still save the recording from the HUD of
      // handleEvaluationError.
      if (viewModel->error()) {
        handleError(viewModel->error());
        return;
      }
      break;
    case ZQRecordingStateFailed:
      monitorView->hideProcessingHUDInView(monitorView);
      // handleError publishes the error under the state from before the failure, because
      // currentState has not moved yet. The explicit publish that follows moves it to failed and
      // so triggers the delegate's error call.
      handleError(viewModel->error());
      publish(ZQRecordingStateFailed, nullptr, viewModel->error());
      return;
    default:
      break;
  }
  // Reached by the states that did not return above, including ones without a case of their own.
  // For an evaluated state without error, the record passed here is what completes the recording.
  publish(state, viewModel->ecgRecord(), std::nullopt);
}

void KVQEcgMonitorViewController::respondToMonitorStateChange(const platform::Value& value) {
  auto state = value.objectAs<KVQEcgMonitorState>();
  if (!state)
    return;
  auto d = delegate.lock();
  if (state->state() == ZQRecordingStateEvaluated) {
    // A state 7 republished with an error after a completion carries no record: it is not a
    // completion.
    if (!state->record())
      return;
    // The record is kept on the screen even if no delegate wants it. The monitor is stopped before
    // the delegate is called, so the host receives the finished record with recording work already
    // told to end.
    record = state->record();
    if (d && d->respondsToDidCompleteRecording()) {
      stopMonitor();
      d->ecgMonitorViewControllerDidCompleteRecording(*this, state->record());
    }
  } else if (state->state() == ZQRecordingStateFailed) {
    // Stored before the delegate check because didPressCancelButton hands this error on later.
    error = state->error();
    if (d && d->respondsToDidEncounterError())
      d->ecgMonitorViewControllerDidEncounterError(*this, error);
  }
}

void KVQEcgMonitorViewController::respondToElapsedTimeChange(const platform::Value& value) {
  // The view model reports milliseconds, while the view is given seconds along with the maximum
  // duration.
  monitorView->setRecordingElapsedDuration(KVQUtils::secondsFromMilliseconds(integerOf(value)),
                                           ecgRecordingConfig->maxDuration);
}

void KVQEcgMonitorViewController::respondToLeadsChange(const platform::Value& value) {
  // Contact changes only refresh a lead HUD that is already up; they never open it. Without this
  // test the HUD would reappear over a running recording at each change.
  if (!monitorView->dualLeadHUDIsVisible())
    return;
  if (auto pair = value.objectAs<ZQLeadPair>())
    monitorView->showDualLeadHUD(pair->first, pair->second);
}

void KVQEcgMonitorViewController::respondToLeadValuesChange(const platform::Value& value) {
  auto values = value.objectAs<ZQLeadValuesObject>();
  if (!values)
    return;
  // Both traces get the same whole frame, and each is checked separately because a view may lack
  // one.
  if (auto trace = monitorView->getEcgView())
    trace->addECGFrame(values->frame);
  if (auto right = monitorView->getEcgViewRight())
    right->addECGFrame(values->frame);
}

void KVQEcgMonitorViewController::respondToHeartRateChange(const platform::Value& value) {
  // The beat is given the view model's sample delay.
  monitorView->showNormalBeatWithSampleCountDelay(viewModel->delaySamples());
  monitorView->setHeartRate(integerOf(value), true);
}

void KVQEcgMonitorViewController::respondToSignalStrengthChange(const platform::Value& value) {
  monitorView->setSignalStrengthPercentage(integerOf(value));
}

// Six-lead connection and battery.

void KVQEcgMonitorViewController::respondToBluetoothChange(const platform::Value& value) {
  // Values that are not numbers are dropped here, not read as 0 through integerOf, so an empty
  // value cannot be mistaken for a connection state.
  if (!value.isNumber())
    return;
  auto weak = weakSelf();
  switch (value.integerValue()) {
    case ZQBluetoothStateReadyToScan:
      if (monitorView->bluetoothErrorHUDIsVisible())
        monitorView->hideBluetoothErrorHUD();
      break;
    case ZQBluetoothStateConnecting:
      // A search that had ended in the not-found HUD is under way again, so that HUD is replaced
      // by the lead HUD with both contacts open before the connecting HUD is shown.
      if (monitorView->quillonNotFoundHUDIsVisible()) {
        monitorView->hideQuillonNotFoundHUD();
        monitorView->showDualLeadHUD(ZQLeadStateNoContact, ZQLeadStateNoContact);
      }
      monitorView->showConnectingToDeviceHUD();
      break;
    case ZQBluetoothStateAwaitingConfirmation: {
      auto device = viewModel->quillonDevice();
      // Without a name there is nothing to ask the user to confirm, so no HUD is opened for this
      // change.
      if (!device || !device->name())
        break;
      auto d = delegate.lock();
      // Device details are shown unless a delegate declines them; with no delegate they are shown
      // and there is no extra message.
      const bool showInfo =
          !d || d->showDeviceInfoInConfirmRecordingForEcgMonitorViewController(*this);
      const std::optional<std::string> message =
          d ? d->confirmRecordingMessageForEcgMonitorViewController(*this) : std::nullopt;
      std::optional<std::string> info;
      if (showInfo) {
        const auto& properties = device->deviceProperties();
        info = kvqFormat("%@ (%@)", {*device->name(), properties && properties->serialNumber
                                                          ? *properties->serialNumber
                                                          : std::string("(null)")});
      }
      // Joins whichever parts exist. Name "Q1", serial "123" and message "Start?" give "Q1 (123)"
      // and "Start?" on two lines; a missing serial number is written as "(null)", and with
      // neither part the text is empty.
      std::string text;
      if (info && message)
        text = *info + "\n" + *message;
      else if (info)
        text = *info;
      else if (message)
        text = *message;
      monitorView->showConfirmationHUD(
          text,
          [weak] {
            if (auto self = weak.lock()) {
              // Confirming shows the connecting HUD again before telling the view model; the
              // confirmed state then hides it. Declining closes the whole screen.
              self->monitorView->showConnectingToDeviceHUD();
              self->viewModel->confirmDevice();
            }
          },
          [weak] {
            if (auto self = weak.lock())
              self->backOrCloseButtonTapped();
          });
      break;
    }
    case ZQBluetoothStateConfirmed:
      monitorView->hideConnectingToDeviceHUD();
      break;
    case ZQBluetoothStateFailed:
      handleError(viewModel->error());
      publish(currentState(), nullptr, viewModel->error());
      break;
    default:
      break;
  }
}

void KVQEcgMonitorViewController::respondToBatteryLevelChange(const platform::Value& value) {
  const int64_t level = integerOf(value);
  // Any level above 0 is displayed. Zero, negative and non-numeric values all lead to the
  // replace-battery HUD, whose action closes the screen.
  if (level > 0) {
    monitorView->setBatteryLevelPercentage(level);
    return;
  }
  // Repeated low readings must not stack a second HUD; error 11 in handleError makes the same
  // check because both can report one empty battery.
  if (monitorView->replaceBatteryHUDIsVisible())
    return;
  auto weak = weakSelf();
  monitorView->showReplaceBatteryHUD([weak] {
    if (auto self = weak.lock())
      self->backOrCloseButtonTapped();
  });
}

// Errors.

void KVQEcgMonitorViewController::handleError(const std::optional<platform::Error>& handled) {
  auto weak = weakSelf();
  const int64_t code = handled ? handled->code() : 0;
  const auto closes = [weak] {
    if (auto self = weak.lock())
      self->backOrCloseButtonTapped();
  };
  switch (code) {
    case 1:
      resetRecordingUIWithGridHiddenAnimated(true);
      break;
    case 6:
    case 7:
      // The retry block clears the old HUD and recording view first, then stops before it starts,
      // so the new attempt does not run on top of the failed one.
      monitorView->showBluetoothErrorHUDForError(viewModel->error(), [weak] {
        auto self = weak.lock();
        if (!self)
          return;
        self->monitorView->hideInitializingHUD();
        self->hideRecordingViewAnimated(false);
        self->monitorView->showDualLeadHUD(ZQLeadStateNoContact, ZQLeadStateNoContact);
        self->viewModel->stopMonitor();
        self->viewModel->startMonitor();
      });
      break;
    case 10:
      viewModel->stopMonitor();
      monitorView->showNoAudioPermissionsView([weak](uint64_t status) {
        // Any status other than 2 leaves the permission view up and the monitor stopped.
        auto self = weak.lock();
        if (!self || status != 2)
          return;
        self->monitorView->hideNoAudioPermissionsView();
        self->viewModel->resetMonitor();
      });
      break;
    case 11:
      if (!monitorView->replaceBatteryHUDIsVisible())
        monitorView->showReplaceBatteryHUD(closes);
      break;
    case 12:
      monitorView->showQuillonNotFoundHUD([weak] {
        auto self = weak.lock();
        if (!self)
          return;
        // The device is reset before the restart, so the new search does not begin with the one
        // that could not be found.
        self->viewModel->resetDevice();
        self->monitorView->hideQuillonNotFoundHUD();
        self->monitorView->showDualLeadHUD(ZQLeadStateNoContact, ZQLeadStateNoContact);
        self->viewModel->stopMonitor();
        self->viewModel->startMonitor();
      });
      break;
    case 13:
      // What happens depends on how much was recorded. With a minimum of 30, interference at 10
      // shows the HUD and its action starts over; at 30 or more the recording is long enough to
      // keep, so the processing HUD is shown instead.
      if (monitorView->elapsedDuration() < ecgRecordingConfig->minDuration) {
        monitorView->showElectricInterferenceHUD([weak] {
          auto self = weak.lock();
          if (!self)
            return;
          self->monitorView->hideInitializingHUD();
          self->resetMonitorRecordingAndSessionUIWithAnimation(false);
          self->viewModel->resetMonitor();
        });
      } else {
        auto nav = navigationController();
        monitorView->showProcessingHUDInView(nav ? nav->view() : monitorView);
      }
      break;
    case 14:
      backOrCloseButtonTapped();
      break;
    case 15:
    case 16:
    case 17:
      handleEvaluationError(viewModel->error());
      break;
    case 18: {
      // The formatter is created at the first storage error and then reused. The alert's only
      // button closes the screen.
      if (!byteCountFormatter_)
        byteCountFormatter_ = std::make_unique<platform::ByteCountFormatter>();
      const std::string space =
          byteCountFormatter_->stringFromByteCount(viewModel->availableSpaceInBytes());
      ZQAlert::showAlertOrangeDefaultWithTitle(
          KVQLocalizedString::cannotRecordEkg(),
          kvqFormat(KVQLocalizedString::
                        thereIsNotEnoughStorageAvailableToCreateAnEkgRecordingYouHaveFormat(),
                    {space}),
          std::nullopt, nullptr, KVQLocalizedString::OK(), closes);
      break;
    }
    case 19:
      displayAudioErrorScreenWithError(viewModel->error());
      break;
    case 20:
      ZQAlert::showAlertOrangeDefaultWithTitle(
          KVQLocalizedString::unableToRecord(),
          KVQLocalizedString::pulsorMobileUsesHighFrequencySoundUnableToAccessMicrophone(),
          std::nullopt, nullptr, KVQLocalizedString::OK(), closes);
      break;
    default:
      break;
  }
  publish(currentState(), nullptr, handled);
}

void KVQEcgMonitorViewController::handleEvaluationError(
    const std::optional<platform::Error>& evaluation) {
  auto weak = weakSelf();
  const std::string title = evaluation ? KVQError::localizedTitle(*evaluation).value_or("") : "";
  const std::string message =
      evaluation ? KVQError::localizedMessage(*evaluation).value_or("") : "";
  const std::optional<std::string> link = evaluation ? KVQError::link(*evaluation) : std::nullopt;
  // The save handler stays empty unless the delegate can receive a completed recording, as there
  // would be nowhere to send it.
  ECGMonitorView::TapHandler save;
  auto d = delegate.lock();
  if (d && d->respondsToDidCompleteRecording())
    save = [weak] {
      // Publishing the evaluated state with the record and no error sends the recording down the
      // ordinary completion path, so saving despite the evaluation error ends in the same delegate
      // call.
      if (auto self = weak.lock())
        self->publish(ZQRecordingStateEvaluated, self->viewModel->ecgRecord(), std::nullopt);
    };
  monitorView->showTooShortHUD(
      title, message, link,
      [weak] {
        // The other action discards the attempt: resetViewAnimated deletes records as needed and
        // prepares a new recording.
        if (auto self = weak.lock())
          self->resetViewAnimated(true);
      },
      save);
}

void KVQEcgMonitorViewController::displayAudioErrorScreenWithError(
    const std::optional<platform::Error>& audio) {
  auto d = delegate.lock();
  // The general error call comes first and does not replace the alert. Only a delegate that also
  // handles audio errors takes over the display, and then no alert is shown.
  if (d && d->respondsToDidEncounterError())
    d->ecgMonitorViewControllerDidEncounterError(*this, audio);
  if (d && d->respondsToDidEncounterAudioError()) {
    d->ecgMonitorViewControllerDidEncounterAudioError(*this, audio);
    return;
  }
  // A missing error or missing localized title falls back to the general title, while a missing
  // message leaves the text empty.
  const std::string title =
      audio ? KVQError::localizedTitle(*audio).value_or(KVQLocalizedString::somethingWentWrong())
            : KVQLocalizedString::somethingWentWrong();
  const std::string message = audio ? KVQError::localizedMessage(*audio).value_or("") : "";
  auto alert = platform::ui::AlertController::create(title, message,
                                                     platform::ui::AlertControllerStyle::alert);
  auto weak = weakSelf();
  // Exit closes the screen: recording cannot go on without the microphone.
  alert->addAction(platform::ui::AlertAction::create(KVQLocalizedString::exit(),
                                                     platform::ui::AlertActionStyle::destructive,
                                                     [weak](platform::ui::AlertAction&) {
                                                       if (auto self = weak.lock())
                                                         self->backOrCloseButtonTapped();
                                                     }));
  present(alert, true);
}

// Cancel, close, settings and the browser.

void KVQEcgMonitorViewController::didPressCancelButton() {
  // The screen closes whether or not a delegate listens. The error passed on afterwards is the one
  // stored by respondToMonitorStateChange, so a cancel following a failure tells the host its
  // cause.
  backOrCloseButtonTapped();
  auto d = delegate.lock();
  if (d && d->respondsToDidCancelWithError()) {
    stopMonitor();
    d->ecgMonitorViewControllerDidCancelWithError(*this, error);
  }
}

void KVQEcgMonitorViewController::backOrCloseButtonTapped() {
  // The flag is set before the monitor stops, so the view already knows it is leaving when the
  // resulting changes arrive.
  monitorView->isBeingDismissed = true;
  if (viewModel)
    viewModel->stopMonitor();
  kvq_viewControllerDismissAnimated(*this, true);
}

void KVQEcgMonitorViewController::didPressSettingButton() {
  if (auto d = delegate.lock(); d && d->respondsToDidPressSetting())
    d->ecgMonitorViewControllerDidPressSettingWithConfig(*this, ecgRecordingConfig);
}

void KVQEcgMonitorViewController::closeButtonEnabled(bool enabled) {
  // Does nothing if the bar has no left button, which is the case when the delegate neither
  // supplied nor asked for one.
  if (auto item = navigationItem().leftBarButtonItem())
    item->isEnabled = enabled;
}

void KVQEcgMonitorViewController::ecgMonitorViewDidPressBuyPulsorMobileButton(ECGMonitorView&) {
  presentSafariViewControllerForUrlString(VXQURLShop(), false);
}

void KVQEcgMonitorViewController::ecgMonitorViewDidPressNeedHelpButton(ECGMonitorView&) {
  presentSafariViewControllerForUrlString(VXQURLHelp(), false);
}

void KVQEcgMonitorViewController::presentSafariViewControllerForUrlString(const std::string& url,
                                                                          bool shouldDismiss) {
  // Remembered for browserViewControllerDidFinish, which runs only after the user closes the
  // browser. Shop and help pass false, so the user returns to the recording screen.
  shouldDismissMonitorViewControllerAfterSafariDismissal = shouldDismiss;
  ZQSafariViewController::showViewControllerForURLString(
      url, true,
      std::weak_ptr<platform::ui::BrowserViewControllerDelegate>(
          std::static_pointer_cast<KVQEcgMonitorViewController>(shared_from_this())));
}

void KVQEcgMonitorViewController::browserViewControllerDidFinish(
    platform::ui::BrowserViewController&) {
  // Either the whole screen closes along with the browser, or monitoring starts again for the
  // screen underneath.
  if (shouldDismissMonitorViewControllerAfterSafariDismissal) {
    backOrCloseButtonTapped();
    return;
  }
  viewModel->startMonitor();
  shouldDismissMonitorViewControllerAfterSafariDismissal = false;
}

void KVQEcgMonitorViewController::ecgMonitorViewSafariViewControllerDidPop(ECGMonitorView&) {
  viewModel->startMonitor();
}

// Application life cycle.

void KVQEcgMonitorViewController::applicationDidEnterBackground() {
  // The notification can arrive before the view was loaded, when there is nothing to reset.
  if (!viewModel)
    return;
  // Going to the background abandons a running recording: the view is reset without animation and
  // the monitor stopped. The Bluetooth HUD is removed too, so it does not hold back the restart on
  // return.
  resetMonitorRecordingAndSessionUIWithAnimation(false);
  monitorView->hideBluetoothErrorHUD();
}

void KVQEcgMonitorViewController::applicationWillEnterForeground() {
  startEcgMonitorIfAllowed();
}

void KVQEcgMonitorViewController::startEcgMonitorIfAllowed() {
  // The foreground notification also reaches a screen that is loaded but not on display, so a
  // window is required. A HUD the user cannot dismiss also blocks the start, because its problem
  // still has to be dealt with first.
  if (isViewLoaded() && monitorView->window() && !monitorView->nonDismissableHUDIsVisible() &&
      viewModel)
    viewModel->startMonitor();
}

}  // namespace ritmova
