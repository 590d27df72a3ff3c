// CapwellPairingViewController: the smart cap pairing screen. It tells the user what to do with
// the cap while the cap link looks for it (the link runs while the screen shows), offers to
// cancel (tag 101), and moves on to the result: the success step once, a failure, or the
// device-not-found alert (tag 100), whose "Restart pairing" looks again. Made from the storyboard
// "CapwellPairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "medication/capwell/CapwellLinkServices.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class CapwellPairingViewController : public BaseViewController,
                                     public CustomAlertViewActionDelegate,
                                     public CapwellPairingListener {
 public:
  static constexpr int CUSTOM_ALERT_DEVICE_NOT_FOUND = 100;
  static constexpr int CUSTOM_ALERT_CANCEL_PAIR = 101;
  static constexpr const char* kScreen = "CAPWELL_PAIRING_SCREEN";
  static constexpr const char* kTipText =
      "If the cap does not flash when removing it from the bottle the battery may require "
      "recharging.";

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> cancelPairButton;
  std::shared_ptr<platform::ui::ImageView> pairingImageView;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;

  PairingViewType viewType = PairingViewType::add;
  int pairErrorRetryCount = 0;
  std::optional<CapwellDeviceModel> selectedDeviceModel;
  bool isSameDeviceAvailable = false;
  bool successScreenShown = false;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override {
    return platform::ui::StatusBarStyle::default_;
  }

  void cancelPairButtonPressed();
  void pairingSuccessStep();
  void showResult(bool success);
  void configureContent();
  void configureCancelButton();
  void confirmCancel();

  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

  // The cap link's answers.
  void capwellDidPair(bool alreadyStored) override;
  void capwellNotFound() override;
  void capwellPairingFailed() override;

 private:
  void startLink();
  void stopLink();
  void showDeviceNotFound();
  std::string displayName() const;
  bool linkRunning_ = false;
};

}  // namespace vantaline
