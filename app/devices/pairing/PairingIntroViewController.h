// PairingIntroViewController: the first screen of the pairing flow for one chosen model: its
// introduction text, picture and tip, the region's pairing help video, and the next button,
// which checks the Bluetooth state (off: tag 106; not authorised: tag 51), a running transfer
// ("def_readings_transfer_wait") and the network (the no-internet text, unless the user keeps no
// data in the cloud) before it pushes the pairing screen. Skip or Cancel leaves the flow as the
// view type asks. Made from the storyboard "Pairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::media {
class Player;
class PlayerLayer;
}  // namespace platform::media
namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomAddOrEditButton;
class PairDeviceModel;
class PairingPersonalDetails;

class PairingIntroViewController : public BaseViewController, public CustomAlertViewActionDelegate {
 public:
  static constexpr int kBluetoothUnauthorizedTag = 51;
  static constexpr int kBluetoothOffTag = 106;

  PairingIntroViewController();

  std::shared_ptr<platform::ui::View> contentView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::View> videoContainer;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;
  std::shared_ptr<CustomAddOrEditButton> watchPairingVideoButton;
  std::shared_ptr<platform::media::Player> player;
  std::shared_ptr<platform::media::PlayerLayer> playerLayer;
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::optional<ConnectedDevice> migratedTDDevice;
  std::shared_ptr<PairingPersonalDetails> personalDetails;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void skipButtonAction();
  void startPairingButtonPressed();
  void watchPairingVideoButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;
  void loadVideo(const std::string& name, const std::string& fileExtension);
  void playerDidFinishPlaying();
  void restartPairingVideo();

 private:
  void finishOnDashboard();
};

}  // namespace vantaline
