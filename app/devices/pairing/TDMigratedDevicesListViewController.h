// The migrated devices list: the devices the older apps registered for the user (active records
// without this app's marker, less those skipped in this run of the app), shown once after sign-in
// or during the migration flow (storyboard "Pairing"). The first device decides the Next button:
// its test (through the watch migration instructions for a device of the older watch companion
// app, the telehealth migration instruction for a telehealth device, otherwise the data-transfer
// instructions) or, for a watch or a primary scale, the personal details first. Skip marks the
// migration handled and goes to the dashboard when the user has devices of this app, otherwise to
// pairing. While the device configuration is not ready the list waits under an activity overlay.
// Back is hidden and swipe-back is off. Views built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingDeviceSelectionViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "screen/PersonalDetailsTarget.h"

namespace platform::ui {
class ActivityIndicatorOverlay;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class PairDeviceModel;
class PairingPersonalDetails;
class TeleHealthPairDeviceModel;

class TDMigratedDeviceCellViewModel {
 public:
  // Name: the display name, with " - " and the model name when the display name lacks it.
  explicit TDMigratedDeviceCellViewModel(const PairDeviceModel& pairDeviceModel);
  // The same for a telehealth model; a model of category 0 for the included group 282 names its
  // secondary device instead.
  TDMigratedDeviceCellViewModel(const TeleHealthPairDeviceModel& teleHealthModel,
                                const std::string& localName);

  std::optional<std::string> deviceName;
  std::optional<platform::graphics::Image> deviceImage;
};

class TDMigratedDeviceCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* identifier = "TDMigratedDeviceCell";
  TDMigratedDeviceCell();

  std::shared_ptr<platform::ui::Label> deviceNameLabel;
  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::optional<TDMigratedDeviceCellViewModel> viewModel;

  void configure(const std::string& localName, bool isTeleHealth);
  void layoutSubviews() override;
};

class TDMigratedDevicesListViewModel {
 public:
  std::vector<ConnectedDevice> devicesList;

  // The devices to migrate, by the digits of their model name (EMEA) or name, compared by value;
  // equal keys keep their order and names without digits come first.
  void loadDevices();
};

class TDMigratedDevicesListViewController : public BaseViewController,
                                            public platform::ui::TableViewDataSource,
                                            public PersonalDetailsViewDelegate {
 public:
  static constexpr const char* kScreenName = "TD_MIGRATE_DEVICE_LIST_SCREEN";

  TDMigratedDevicesListViewController();

  std::shared_ptr<platform::ui::Label> titleLabel, subtitleLabel, descriptionLabel;
  std::shared_ptr<platform::ui::TableView> deviceListTableView;
  std::shared_ptr<DayGreenNightBlueButton> testingButton;
  // The side margins: their constants, in points.
  std::vector<double> spaceConstraints{16, 16};
  TDMigratedDevicesListViewModel viewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  // Where the flow started: the raw value of PairingFromView (Profile 0, SignIn 1, Migration 2).
  int viewType = static_cast<int>(PairingFromView::Migration);
  NextViewType nextViewType = NextViewType::pairing;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;

  void skipButtonAction();
  void nextTap();
  void configAvailabilityNotification(const platform::Notification& notification);
  void showPersonalDetails() override;
  // The personal details (and their goals) were saved: on to the first device's instructions.
  void continueAfterPersonalDetails();
  void personalDetailsFinished() override { continueAfterPersonalDetails(); }

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;

 private:
  void setUpScreen();
  void showDevices();
  void configureNextButton();
  void startDeviceTest(const ConnectedDevice& device);
  void showKVMigrationInstructions(const ConnectedDevice& device);
  void markMigrationHandled();
  void push(const std::shared_ptr<platform::ui::ViewController>& screen);

  std::shared_ptr<platform::ui::ActivityIndicatorOverlay> overlay_;
  platform::NotificationCenter::Token configObserver_;
};

}  // namespace vantaline
