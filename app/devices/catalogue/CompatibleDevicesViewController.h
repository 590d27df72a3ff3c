// CompatibleDevicesViewController: every model the user can pair in the region, one row each (see
// CompatibleDevicesViewModel), under a header that opens the device series finder. A chosen model
// of the "ppw" series first asks for the pulse-wave consent (Back there leaves the catalogue as
// well). Then: a model already paired is refused (category 2 and up with its own repair message;
// a watch model while any watch is active with "device_already_paired_message"), any model while
// a telehealth device of this app is active with "def_remove_paired_telehealth_pairing_message",
// and the rest routed: legacy or current instructions for models that are not primary, the pulse
// oximeter's screen, the pairing intro when the personal details are complete, else the details.
// Skip (add) or Cancel (any other view type) leads to the dashboard; edit only dismisses.
// Made from the storyboard "OtherDevicesPairing"; views built in code. Main thread only.
#pragma once

#include <memory>

#include "devices/catalogue/CompatibleDevicesViewModel.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace vantaline {

class PairDeviceModel;
class PairingPersonalDetails;

class CompatibleDevicesViewController : public BaseViewController,
                                        public platform::ui::TableViewDataSource,
                                        public platform::ui::TableViewDelegate,
                                        public PPWConsentViewControllerDelegate {
 public:
  static constexpr const char* kScreen = "COMPATIBLE_DEVICES_DISPLAY_SCREEN";

  CompatibleDevicesViewController();

  PairingViewType viewType = PairingViewType::add;
  CompatibleDevicesViewModel viewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  std::shared_ptr<platform::ui::TableView> compatibleDevicesTableView;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 110; }
  double heightForHeaderInSection(platform::ui::TableView&, int) override { return 60; }
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int section) override;
  std::shared_ptr<platform::ui::View> makeSeriesHeaderView(platform::ui::TableView& table);

  void skipButtonAction();
  void checkDeviceSeries();
  void selectDeviceModel(const std::shared_ptr<PairDeviceModel>& model);

  // The pulse-wave consent's answers.
  void didProceed(const std::any& object) override;
  void didGoBack(const std::any& object) override;

 private:
  void showInstructions(const std::string& identifier,
                        const std::shared_ptr<PairDeviceModel>& model);
  void showPulseOximeterPairingInstruction(const std::shared_ptr<PairDeviceModel>& model);
  void showPairingIntro(const std::shared_ptr<PairDeviceModel>& model);
};

}  // namespace vantaline
