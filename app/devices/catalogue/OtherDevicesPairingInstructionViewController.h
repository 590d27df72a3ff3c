// OtherDevicesPairingInstructionViewController: the get-ready-to-pair screen of every model that is
// not a legacy one: four numbered steps (their "PLACEHOLDER_TRANSFER" and "PLACEHOLDER_BLUETOOTH"
// drawn as icons), the device's front and back with the pairing button highlighted (or, for the
// generic entry, the generic picture and the help link to the catalogue), the pairing video link,
// the Bluetooth-on warning, Skip or Cancel by view type, and Next, which checks Bluetooth (off or
// unknown: the try-again alert; not authorised: tag 51), a running transfer and the network (a
// full-offline user goes on without it) and then starts a scan or the pairing of the chosen model
// (refused when that model, or any watch for a watch model, is already paired).
//
// LegacyDevicesPairingInstructionViewController (its own header) is the same screen for legacy
// models and overrides what differs. Made from the storyboard "OtherDevicesPairing"; views built
// in code. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/pairing/PairingScenes.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"
#include "ui/CustomAlertView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class StackView;
}  // namespace platform::ui

namespace vantaline {

class DayBlackNightWhiteTextColorButton;
class PairingPersonalDetails;

// How an instruction screen goes on: a scan, or the pairing of the selected model.
enum class PairingWith { scan = 0, selectedDevice = 1 };

// The navigation item's title view of the get-ready-to-pair screens.
void setReadyToPairTitleView(BaseViewController& screen);

class OtherDevicesPairingInstructionViewController : public PairingSceneBase,
                                                     public platform::ui::TableViewDataSource,
                                                     public platform::ui::TableViewDelegate,
                                                     public CustomAlertViewActionDelegate {
 public:
  static constexpr int kBluetoothUnauthorizedTag = 51;

  OtherDevicesPairingInstructionViewController();

  PairingWith pairingWith = PairingWith::scan;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> findYourDeviceButton;
  std::shared_ptr<platform::ui::Label> pairTipLabel;
  std::shared_ptr<platform::ui::ImageView> pairImageView;
  std::shared_ptr<platform::ui::StackView> deviceView;
  std::shared_ptr<platform::ui::ImageView> deviceFrontImageView;
  std::shared_ptr<platform::ui::ImageView> deviceBackImageView;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<DayBlackNightWhiteTextColorButton> devicePairingVideosButton;
  std::shared_ptr<platform::ui::Label> onYourVELMODeviceLabel;
  std::shared_ptr<platform::ui::Label> bluetoothOnWarningLabel;
  std::shared_ptr<platform::ui::StackView> instructionWatchVideoFindDeviceStackView;
  std::shared_ptr<platform::ui::TableView> instructionsTableView;
  bool pairingFromCompatibleList = false;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  std::vector<std::string> instruction;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  // Each step's row is as tall as its lines and pictures, with the same room round every step.
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;

  void skipButtonAction();
  // Next; the pressed button is disabled while the checks run.
  void beginPairButtonPressed(const std::shared_ptr<platform::ui::Button>& sender);
  void findYourDeviceButtonAction();
  void devicePairingVideosButtonAction();
  void positiveButtonActionInView(CustomAlertView& view) override;

 protected:
  explicit OtherDevicesPairingInstructionViewController(std::vector<std::string> instructionKeys);

  // What the legacy screen changes.
  virtual std::string screenName() const;
  virtual std::string skipScreenName() const;
  virtual std::string findDeviceAction() const;
  virtual void layOutDeviceArea();
  virtual platform::graphics::AttributedString stepText(const std::string& text) const;
  virtual bool isLegacyScreen() const { return false; }

 private:
  void showSelectedDevicePairing();
  // The rows of all the steps, in a table `width` wide.
  double stepsHeight(double width) const;
};

}  // namespace vantaline
