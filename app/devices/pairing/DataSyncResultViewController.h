// DataSyncResultViewController: the result of a test transfer from a device moved over from the
// older app (scene "DataSyncResultViewController" of the storyboard "Pairing"). It shows the
// device picture and a success or failure message, and offers: test again (after a failure),
// pair the device (after a failure), go on to the next migrated device or to the dashboard (after
// a success), and skip the device (right bar button, after a failure). Texts and pictures come
// from the device's view model, which the opener must set. No back button and no swipe back while
// it is shown. Views are built in code; main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class SelectedTDMigratedDeviceViewModel;

class DataSyncResultViewController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::Label> subTitleLabel, descriptionLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Button> testButton;
  std::shared_ptr<DayGreenNightBlueButton> pairButton;

  bool isTestSuccessful = false;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void skipButtonAction();
  void testPairingAction();
  void beginPairingAction();

 private:
  const SelectedTDMigratedDeviceViewModel& model() const;
  void track(const std::string& action) const;
  bool hasMoreDevicesToMigrate() const;
  void finishToDashboard();
  void showUnlinkInstructions();
  void beginPairing();
  void pushInstructions(bool legacy);
};

}  // namespace vantaline
