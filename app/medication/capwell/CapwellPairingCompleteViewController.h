// CapwellPairingCompleteViewController: the result of a smart cap pairing. Success: the next
// button closes the flow and then posts "capwellDeviceRePaired". Failure: the next button pairs
// again from the pairing screen unless a device transfer runs ("def_readings_transfer_wait");
// Cancel closes the flow and posts nothing. On a tablet the side margins are 0.165 of the screen's
// width. Made from the storyboard "CapwellPairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "medication/capwell/CapwellLinkServices.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CapwellPairingCompleteViewController : public BaseViewController {
 public:
  static constexpr const char* kScreen = "CAPWELL_PAIRING_COMPLETE_SCREEN";

  bool isSuccessfulPairing = false;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> bottomDescriptionLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Button> nextButton;
  // The content's leading and trailing margins.
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  PairingViewType viewType = PairingViewType::add;
  std::optional<CapwellDeviceModel> selectedDeviceModel;
  bool firstTimePair = false;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::default_;
  }

  void proceedActionButtonPressed();
  void skipButtonAction();
  void configureContent();
  void applySpaceConstraints();
  void proceed();
  void handleFailedProceed(bool isSyncing);
  void restartPairing();
};

}  // namespace vantaline
