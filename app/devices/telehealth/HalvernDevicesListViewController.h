// HalvernDevicesListViewController: the list of the remote patient monitoring programme's kit
// devices still to pair (scene "HalvernDevicesListViewController" of the storyboard "Pairing").
// Its opener sets where the flow was opened, the pairing flow and the position in the programme's
// device order from which the list starts. The pairing button acts on the first listed device:
// its telehealth instructions, an ordinary pairing screen, or first the personal details when
// the device needs details the user has not given. List and texts are recomputed on every
// appearance. Main thread only.
//
// HalvernDevicesListViewModel: which of the programme's devices the list offers from a position:
// from 0 every unpaired one, from k the unpaired ones at k and after in programme order; a
// position past the end or before the start gives none.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/pairing/PairingSupport.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "screen/PersonalDetailsTarget.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairDeviceModel;
class TeleHealthPairDeviceModel;

class HalvernDevicesListViewModel {
 public:
  std::vector<std::string> devicesIDsList;
  void loadDevices(int64_t from);
};

class HalvernDevicesListViewController : public BaseViewController,
                                         public platform::ui::TableViewDataSource,
                                         public PersonalDetailsViewDelegate {
 public:
  // The screen's own showPersonalDetails(device) below sits beside the base's, not in its place.
  using BaseViewController::showPersonalDetails;
  static constexpr const char* kScreen = "HALVERN_DEVICES_LIST_SCREEN";
  enum class NextViewType { personalDetails, pairing };

  HalvernDevicesListViewController();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> subtitleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  std::shared_ptr<platform::ui::TableView> deviceListTableView;
  std::shared_ptr<platform::ui::Button> pairingButton;
  std::vector<double> spaceConstraints{16, 16};
  PairingFromView viewType = PairingFromView::Profile;
  PairingViewType pairingType = PairingViewType::halvernAdd;
  HalvernDevicesListViewModel viewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  int rpmDeviceIndexToPair = 0;
  NextViewType nextViewType = NextViewType::pairing;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void nextTap();
  void skipButtonAction();
  void proceed(bool isSyncing, const std::string& deviceIdentifier);

  int numberOfRowsInSection(platform::ui::TableView& table, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;

  // The body-composition details were given: the pairing goes on without the transfer check.
  void personalDetailsFinished() override;

 private:
  void refreshScreen();
  void updateDescription();
  void pairingStep(const std::string& deviceIdentifier);
  void showTeleHealthInstructions(const std::shared_ptr<TeleHealthPairDeviceModel>& model);
  void showPairingIntro(const std::shared_ptr<PairDeviceModel>& model);
  void showOtherDevicesInstructions(const std::shared_ptr<PairDeviceModel>& model, bool legacy);
  void showPersonalDetails(const std::shared_ptr<PairDeviceModel>& device);
  void push(const std::shared_ptr<platform::ui::ViewController>& screen);
};

}  // namespace vantaline
