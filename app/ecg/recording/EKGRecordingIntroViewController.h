// EKGRecordingIntroViewController: plays the recorder's instruction video (a tap on the overlay
// pauses or resumes it; at its end it goes back to second 1) and starts the recording screen.
// With the combined monitor it first makes sure no blood-pressure transfer is running and turns
// the phone to landscape. The recording screen's menu choices close the flow and post
// "ekgSettingsChanged" or "ekgDeviceChanged" for the dashboard.
#pragma once

#include <memory>

#include "ecg/EKGDeviceModel.h"
#include "ecg/recording/EKGBaseKVQEcgMonitorViewController.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class EKGRecordingIntroViewController : public BaseViewController,
                                        public EKGBaseKVQEcgMonitorViewControllerDelegate,
                                        public platform::ui::WebVideoPlayerViewDelegate {
 public:
  EKGRecordingIntroViewController();
  ~EKGRecordingIntroViewController() override;

  std::shared_ptr<platform::ui::WebVideoPlayerView> instructionVideoPlayer;
  std::shared_ptr<platform::ui::Button> beginRecordingButton;
  std::shared_ptr<platform::ui::View> instructionVideoPlayerOverlayView;
  platform::ui::WebVideoPlayerState videoState = platform::ui::WebVideoPlayerState::unstarted;
  std::shared_ptr<EKGRecordingViewModel> viewModel;
  EKGDeviceModel selectDeviceElement;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() override;
  bool shouldAutorotate() override;

  void loadInstructionVideo();
  void cancelButtonAction();
  void startRecordingEKGButtonPressed();
  void instructionVideoPlayerOverlayViewTapped();
  void appDidBecomeActive();
  // The recording screen for the chosen recorder, pushed; nothing when the kit refuses the
  // configuration.
  void startRecording();

  void ekgSettingsOptionsAction() override;
  void ekgDeviceListAction() override;

  void playerViewDidBecomeReady(platform::ui::WebVideoPlayerView&) override;
  void playerViewDidChangeToState(platform::ui::WebVideoPlayerView&,
                                  platform::ui::WebVideoPlayerState state) override;
  void playerViewReceivedError(platform::ui::WebVideoPlayerView&,
                               platform::ui::WebVideoPlayerError) override;

 private:
  void closeFlowThenPost(const std::string& action, const std::string& notification);
  platform::NotificationCenter::Token activeObserver_;
  bool tapAdded_ = false;
};

}  // namespace vantaline
