// PairingViewController: searches for one chosen model and pairs the device it finds, while it
// shows how to put the model into pairing mode: the model's guidance video looping in
// videoContainer, else its highlight images, and a Bluetooth animation once connected. Every
// will-appear starts an attempt. Results are handled by PairingAttemptViewController; this
// screen adds the already-paired alert (tag 105), the not-authorised alert (tag 51) and the
// connected look. Made from the storyboard "Pairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/pairing/PairingAttemptViewController.h"
#include "devices/pairing/PairingErrorAlertView.h"

namespace platform::media {
class Player;
class PlayerLayer;
}  // namespace platform::media
namespace platform::ui {
class AnimatedImageView;
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairingViewController : public PairingAttemptViewController,
                              public PairingErrorAlertViewDelegate {
 public:
  // PairingErrorAlertViewDelegate: the watch's not-found pop-up.
  void positiveButtonAction() override;
  void destructiveButtonAction() override;
  void closeButtonAction() override;

  static constexpr int kAlreadyPairedTag = 105;
  static constexpr int kBluetoothUnauthorizedTag = 51;

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> cancelPairButton;
  std::shared_ptr<platform::ui::View> videoContainer;
  std::shared_ptr<platform::ui::ImageView> searchImageView;
  std::shared_ptr<platform::ui::ImageView> deviceBackImageView;
  std::shared_ptr<platform::ui::AnimatedImageView> bluetoothAnimationImage;
  std::shared_ptr<platform::media::Player> player;
  std::shared_ptr<platform::media::PlayerLayer> playerLayer;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void startPairing() override;
  void cancelPairButtonPressed();
  void loadVideo(const std::string& name, const std::string& fileExtension);
  void playerDidFinishPlaying();
  void restartPairingVideo();

 protected:
  // A watch gets the not-found pop-up, any other model the error screen.
  void showFinalNotFoundTarget() override;
  void devicesFound(const std::optional<std::vector<std::shared_ptr<ScanData>>>& list) override;
  void connectionStateChanged(ZKMConnectionState state) override;
  void handleBluetoothOff() override;
  void pairingFailureFallback() override;
  bool positiveActionForTag(int tag) override;
  bool destructiveActionForTag(int tag) override;
  bool closeActionForTag(int tag) override;

 private:
  void dropPlayer();
  void setDeviceImages();
  void showConnectedLook();
};

}  // namespace vantaline
