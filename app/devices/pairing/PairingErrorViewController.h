// PairingErrorViewController: the help page after a pairing attempt failed. It names the device,
// lists what may have gone wrong and offers, each after an "or" line: restart the pairing; watch
// the pairing video (where the region has one) or send the app's log files to support; visit the
// device-support website; read the pairing FAQ. The right bar button leaves the flow (skip or
// cancel, by flow). A full-offline user is never offered to share logs.
// Made from the storyboard "OtherDevicesPairing"; its views are built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "region/RegionAppSupportConfiguration.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class PairDeviceModel;

class PairingErrorViewController : public BaseViewController {
 public:
  PairingErrorViewController();

  std::shared_ptr<platform::ui::Label> errorHeadingLabel, errorDescriptionLabel, pairingErrorLabel,
      deviceSupportErrorLabel, appTroubleErrorLabel, checkFAQsErrorLabel, restartPairingOrLabel,
      visitWebsiteOrLabel, shareReportOrLabel;
  std::shared_ptr<DayGreenNightBlueButton> restartPairingButton, shareReportButton,
      visitWebsiteButton, goToFAQsButton;
  std::shared_ptr<platform::ui::View> deviceSupportErrorView, visitWebsiteButtonView,
      shareReportStackView, shareReportButtonView;
  std::shared_ptr<platform::ui::ImageView> deviceImage, errorImage;
  // The page scrolls: the last options stand below a phone's first screenful.
  std::shared_ptr<platform::ui::ScrollView> contentScrollView;
  double spaceConstraint = 0;

  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::optional<ConnectedDevice> migratedTDDevice;
  RegionAppSupportConfiguration supportConfig{platform::Dictionary()};

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void backAction() override;
  void skipButtonAction();
  void restartPairingSelected();
  void shareReportSelected();
  void visitWebsiteButtonAction();
  void goToFAQsButtonAction();

 private:
  void configureView();
  bool isVideoAvailable() const;
  void returnToPairingStart();
  void leaveFlowForDashboard();
};

}  // namespace vantaline
