// PairingMigratedDevicesViewController: the devices the older app linked to the user's account
// (scene "PairingMigratedDevicesViewController" of the storyboard "Pairing"), in two columns on a
// phone. The user picks one and goes on to the personal details it needs, the pairing intro, the
// instructions of other and legacy models, or the telehealth steps; or pairs a new device; or
// skips (cancel from the profile). No back button and no swipe back. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "devices/pairing/PairingScanViewController.h"
#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace vantaline {

class DayBlackNightWhiteTextColorButton;
class DayGreenNightBlueButton;
class PairDeviceModel;
class PairingPersonalDetails;
class TeleHealthPairDeviceModel;

class PairingMigratedDevicesViewController : public BaseViewController,
                                             public platform::ui::CollectionViewDataSource,
                                             public platform::ui::CollectionViewDelegate {
 public:
  // The screen's own showPersonalDetails(model) below sits beside the base's, not in its place.
  using BaseViewController::showPersonalDetails;
  static constexpr const char* IDENTIFIER_PAIR_SCAN_DEVICE_COLLECTION_CELL =
      "PairingScanDeviceCollectionViewCell";
  static constexpr platform::ui::Size itemSizeiPhone{162, 180};
  static constexpr platform::ui::Size itemSizeiPad{198, 255};
  static constexpr double minimumSpacingBetweenItem = 10;
  static constexpr platform::ui::EdgeInsets minimumInsetForSection{20, 20, 20, 20};

  PairingMigratedDevicesViewController();

  std::shared_ptr<platform::ui::CollectionView> scannedDevicesCollectionView;
  std::shared_ptr<DayGreenNightBlueButton> beginPairingButton;
  std::shared_ptr<platform::ui::Label> scanHeadingLabel, scanDescriptionLabel;
  std::shared_ptr<platform::ui::View> deviceListView;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> pairNewDeviceButton;

  PairingFromView viewType = PairingFromView::SignIn;
  PairingViewType pairingViewType = PairingViewType::add;
  int selectedIndex = -1;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  PairingScanViewModel viewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void beginPairButtonPressed();
  void pairNewDeviceSelected();
  void skipButtonAction();
  void showPairingDeviceSelection() override;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  platform::ui::IndexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;

 private:
  void configureView();
  void updateBeginPairingButtonTitle(const ConnectedDevice& device);
  void showPersonalDetails(const std::shared_ptr<PairDeviceModel>& model);
  void showPairingIntro(const std::shared_ptr<PairDeviceModel>& model);
  void showPairingInstructions(bool legacy);
  void startTelehealthPairing(bool isTransferInProgress,
                              const std::shared_ptr<TeleHealthPairDeviceModel>& model,
                              const std::string& localName);
  void showTelehealthInstructions(const std::shared_ptr<TeleHealthPairDeviceModel>& model);
};

}  // namespace vantaline
