/*
 * Shows the instruction video ahead of an ECG recording and leads on to the recording screen.
 * viewDidLoad wires the buttons, the overlay tap and the app-active observer once, while each
 * appearance loads the video again. The player's callbacks and the overlay tap share
 * viewModel->isVideoPlayerRunning, which decides whether the next tap pauses or plays. The begin
 * button reaches startRecording, which pushes the recording screen with this controller as its
 * delegate, and that screen's menu choices come back through closeFlowThenPost. Set viewModel
 * before the view loads and selectDeviceElement before recording starts.
 */
#include "ecg/recording/EKGRecordingIntroViewController.h"

#include "analytics/WQAnalytics.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/recording/EKGRecordingServices.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace recordingintro {

constexpr const char* kScreen = "RECORD_EKG_INTRO_SCREEN";

// The transfer check, the turn to landscape and autorotation all depend on this one test.
bool isTessaro(const EKGDeviceModel& model) {
  return model.deviceType == KVQDeviceTypeTessaroOne;
}

}  // namespace recordingintro

// Outlets and actions are bound by string, so each name has to match the layout exactly, including
// the trailing colon of "startRecordingEKGButtonPressed:".
EKGRecordingIntroViewController::EKGRecordingIntroViewController() {
  declareOutlet("instructionVideoPlayer", instructionVideoPlayer);
  declareOutlet("beginRecordingButton", beginRecordingButton);
  declareOutlet("instructionVideoPlayerOverlayView", instructionVideoPlayerOverlayView);
  declareAction("cancelButtonAction", [this](platform::Object*) { cancelButtonAction(); });
  declareAction("startRecordingEKGButtonPressed:",
                [this](platform::Object*) { startRecordingEKGButtonPressed(); });
}

EKGRecordingIntroViewController::~EKGRecordingIntroViewController() {
  // The token is set in viewDidLoad, so a controller whose view never loaded has nothing to
  // remove.
  if (activeObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(activeObserver_);
}

void EKGRecordingIntroViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The title is the recorder's name, or the general recording text when the view model has no
  // recorder; without a view model it is left as it was.
  if (viewModel)
    navigationItem().title = viewModel->ekgDeviceModel ? viewModel->ekgDeviceModel->name
                                                       : localized("record_ekg_message");
  if (beginRecordingButton)
    beginRecordingButton->setTitle(localized("def_begin_recording"));
  setBackButton();
  // The handlers below hold the controller weakly: a strong pointer in a button or gesture that
  // the controller itself owns would form a cycle and keep it alive. Once the controller is gone,
  // self() gives null and a late callback does nothing.
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  auto self = [weak] {
    return std::dynamic_pointer_cast<EKGRecordingIntroViewController>(weak.lock());
  };
  navigationItem().rightBarButtonItems = {barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [self] {
        if (auto screen = self())
          screen->cancelButtonAction();
      })};
  // Guards against a second viewDidLoad. With two recognisers on the overlay, one tap would toggle
  // twice and cancel itself out.
  if (instructionVideoPlayerOverlayView && !tapAdded_) {
    tapAdded_ = true;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
        [self](platform::ui::GestureRecognizer&) {
          if (auto screen = self())
            screen->instructionVideoPlayerOverlayViewTapped();
        });
    tap->setCancelsTouchesInView(true);
    instructionVideoPlayerOverlayView->addGestureRecognizer(tap);
  }
  // Added once for the same reason; a second observer would also overwrite the token, and the
  // destructor could then remove just the later one.
  if (!activeObserver_)
    activeObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "NSExtensionHostDidBecomeActiveNotification", [self](const platform::Notification&) {
          if (auto screen = self())
            screen->appDidBecomeActive();
        });
}

void EKGRecordingIntroViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Loading here rather than in viewDidLoad brings the video back after returning from the pushed
  // recording screen.
  loadInstructionVideo();
}

void EKGRecordingIntroViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (instructionVideoPlayer)
    instructionVideoPlayer->pauseVideo();
  // Cleared along with the pause, so the first tap after coming back plays and appDidBecomeActive
  // does not start a video on a screen that was left.
  if (viewModel)
    viewModel->isVideoPlayerRunning = false;
}

void EKGRecordingIntroViewController::loadInstructionVideo() {
  if (!instructionVideoPlayer)
    return;
  // The delegate is set before the load begins, so that the ready and error callbacks have a
  // receiver.
  instructionVideoPlayer->delegate =
      std::dynamic_pointer_cast<platform::ui::WebVideoPlayerViewDelegate>(shared_from_this());
  if (!viewModel)
    return;
  auto videoId = viewModel->instructionVideoId();
  if (!videoId || videoId->empty())
    return;
  // The activity overlay goes up after all the early returns, because it is taken down by the
  // ready or error callback and neither would come without a load.
  auto overlay = platform::ui::ActivityIndicatorOverlay::show(view());
  overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
  instructionVideoPlayer->loadWithVideoId(*videoId,
                                          platform::Dictionary{{"controls", int64_t{0}},
                                                               {"autohide", int64_t{1}},
                                                               {"modestbranding", int64_t{0}},
                                                               {"playsinline", int64_t{1}}});
}

void EKGRecordingIntroViewController::playerViewDidBecomeReady(platform::ui::WebVideoPlayerView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // The player is revealed on success and not on error, so one that the layout keeps hidden stays
  // hidden when its video cannot be loaded.
  if (instructionVideoPlayer)
    instructionVideoPlayer->setHidden(false);
}

void EKGRecordingIntroViewController::playerViewReceivedError(platform::ui::WebVideoPlayerView&,
                                                              platform::ui::WebVideoPlayerError) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void EKGRecordingIntroViewController::playerViewDidChangeToState(
    platform::ui::WebVideoPlayerView& player,
    platform::ui::WebVideoPlayerState state) {
  videoState = state;
  using State = platform::ui::WebVideoPlayerState;
  // At the end the video goes back to second 1 and stops, and the flag is cleared so that the next
  // tap plays instead of pausing. States other than ended, playing and buffering are just recorded
  // in videoState.
  if (state == State::ended) {
    player.seekToSeconds(1, false);
    if (viewModel)
      viewModel->isVideoPlayerRunning = false;
    player.stopVideo();
  } else if (state == State::playing || state == State::buffering) {
    // Taps now go to the overlay, which pauses and resumes.
    player.setUserInteractionEnabled(false);
  }
}

void EKGRecordingIntroViewController::instructionVideoPlayerOverlayViewTapped() {
  if (!instructionVideoPlayer)
    return;
  // The flag decides, not videoState. Starting from false, the first tap plays and sets it to
  // true, the second pauses and sets it back to false. Without a view model, running is false each
  // time, so a tap can only play.
  const bool running = viewModel && viewModel->isVideoPlayerRunning;
  if (running)
    instructionVideoPlayer->pauseVideo();
  else
    instructionVideoPlayer->playVideo();
  if (viewModel)
    viewModel->isVideoPlayerRunning = !running;
}

void EKGRecordingIntroViewController::appDidBecomeActive() {
  // Resumes just a video that was going on. Interaction is switched off here when the player
  // reports playing or buffering, so a disabled player is one that has started; the flag then
  // rules out a video the user has paused.
  if (instructionVideoPlayer && !instructionVideoPlayer->isUserInteractionEnabled() && viewModel &&
      viewModel->isVideoPlayerRunning)
    instructionVideoPlayer->playVideo();
}

platform::ui::InterfaceOrientationMask
EKGRecordingIntroViewController::supportedInterfaceOrientations() {
  // Phones stay in portrait on this screen; the turn to landscape for the combined monitor is made
  // in startRecordingEKGButtonPressed.
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
             ? platform::ui::InterfaceOrientationMask::all
             : platform::ui::InterfaceOrientationMask::portrait;
}

bool EKGRecordingIntroViewController::shouldAutorotate() {
  return recordingintro::isTessaro(selectDeviceElement);
}

void EKGRecordingIntroViewController::cancelButtonAction() {
  WQAnalytics::shared().trackAction("MONITOR_EKG_DISMISS_ACTION", recordingintro::kScreen, {});
  dismiss(true);
}

void EKGRecordingIntroViewController::startRecordingEKGButtonPressed() {
  WQAnalytics::shared().trackAction("START_EKG_RECORDING_ACTION", recordingintro::kScreen, {});
  // Other recorders need neither the transfer check nor the turn and go straight to the recording
  // screen.
  if (!recordingintro::isTessaro(selectDeviceElement)) {
    startRecording();
    return;
  }
  if (beginRecordingButton)
    beginRecordingButton->setEnabled(false);
  const bool transferring = EKGRecordingServices::shared()->isTransferRunning();
  if (beginRecordingButton)
    beginRecordingButton->setEnabled(true);
  // Leaves before the orientation is touched, so a refused start keeps the screen as it was.
  if (transferring) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  // The lock is set before the turn, so that landscape is already the permitted orientation when
  // it is requested.
  if (auto host = AppHost::current())
    host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
  auto& screen = platform::ui::Screen::main();
  // The requested side differs from the current one in every case: landscapeRight becomes
  // landscapeLeft, while portrait or landscapeLeft becomes landscapeRight. Asking for the
  // orientation already in force would change nothing.
  screen.setOrientation(screen.orientation() == platform::ui::InterfaceOrientation::landscapeRight
                            ? platform::ui::InterfaceOrientation::landscapeLeft
                            : platform::ui::InterfaceOrientation::landscapeRight);
  startRecording();
}

void EKGRecordingIntroViewController::startRecording() {
  auto config = EKGConnectivityManager::shared().recordingConfiguration(selectDeviceElement);
  auto recording = EKGBaseKVQEcgMonitorViewController::initWithConfig(config);
  auto* navigation = navigationController();
  // Without a recording screen or a navigation controller nothing has happened yet: the device
  // type is stored in the profile only after this check.
  if (!recording || !navigation)
    return;
  recording->recordingDelegate =
      std::dynamic_pointer_cast<EKGBaseKVQEcgMonitorViewControllerDelegate>(shared_from_this());
  recording->viewFromDashboard = false;
  UserProfileManager::updateEKGDeviceType(selectDeviceElement.deviceType);
  navigation->pushViewController(recording, true);
}

void EKGRecordingIntroViewController::closeFlowThenPost(const std::string& action,
                                                        const std::string& notification) {
  WQAnalytics::shared().trackAction(action, recordingintro::kScreen, {});
  // The notification is posted from the completion of the dismissal, so its observers act once
  // this flow has closed. The lambda copies the string because the reference parameter may no
  // longer be valid by then.
  dismiss(true,
          [notification] { platform::NotificationCenter::defaultCenter().post(notification); });
}

void EKGRecordingIntroViewController::ekgSettingsOptionsAction() {
  closeFlowThenPost("MONITOR_EKG_SETTINGS_ACTION", "ekgSettingsChanged");
}

void EKGRecordingIntroViewController::ekgDeviceListAction() {
  closeFlowThenPost("MONITOR_EKG_NEED_HELP_ACTION", "ekgDeviceChanged");
}

}  // namespace vantaline
