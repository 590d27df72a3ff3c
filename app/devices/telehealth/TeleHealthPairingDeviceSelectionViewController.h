// TeleHealthPairingDeviceSelectionViewController: the first screen of the telehealth pairing flow,
// presented from My devices in its own navigation. It lists the telehealth models the region
// supports; a tapped row is highlighted and shows the next button. The next button refuses while a
// transfer runs, while an active device of the same group is registered (the model's repair
// message) and while an ordinary device of this app is active; otherwise it opens the model's
// first instruction step (the third when the model has no first two). Cancel dismisses. Made from
// the storyboard "TeleHealthPairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairingPersonalDetails;
class TeleHealthPairDeviceModel;

// One row of the list: the model's picture and name over a panel that carries the selection,
// the picture leading (at the right under right-to-left).
class TeleHealthDeviceModelTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifierName = "TeleHealthDeviceModelTableViewCell";

  TeleHealthDeviceModelTableViewCell();

  std::shared_ptr<platform::ui::ImageView> deviceImageView;
  std::shared_ptr<platform::ui::Label> deviceName;
  std::shared_ptr<platform::ui::View> backView;
  std::shared_ptr<TeleHealthPairDeviceModel> deviceModel;

  void configure(std::shared_ptr<TeleHealthPairDeviceModel> model);
  void layoutSubviews() override;
};

class TeleHealthPairingDeviceSelectionViewController : public BaseViewController,
                                                       public platform::ui::TableViewDataSource,
                                                       public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kScreen = "TELEHEALTH_DEVICE_SELECTION_SCREEN";

  TeleHealthPairingDeviceSelectionViewController();

  std::shared_ptr<PairingPersonalDetails> personalDetails;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::TableView> deviceListTableView;
  std::vector<std::shared_ptr<TeleHealthPairDeviceModel>> deviceModels;
  int selectedIndex = 0;
  std::shared_ptr<platform::ui::Button> startPairingButton;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 96; }

  void startPairingButtonClicked();
  void skipButtonAction();

  // The analytics name of a row's selection: "SELECTED_TELEHEALTH_" and the display name upper
  // case, each blank an underscore.
  static std::string selectionActionName(const std::string& displayName);

 private:
  void openInstructions(const std::shared_ptr<TeleHealthPairDeviceModel>& model);
};

}  // namespace vantaline
