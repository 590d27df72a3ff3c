// The instruction steps shown before a telehealth device is paired (storyboard
// "TeleHealthPairing", each under its class name): step 1 (take the batteries out), step 2 (the
// model's own step, only for category 0), step 3 (batteries back in), then the pairing intro.
// Each shows the model's text and picture with a next button and a skip (or cancel) bar button;
// the opener sets the flow, the model and, in the older app's migration, the migrated device.
// The model must be set before a step loads. Main thread only.
//
// leaveTelehealthPairing: the skip of the steps and of the pairing intro, by flow: the edit flows
// close the presented flow, the remote-monitoring flow goes on to the programme's next device,
// the migration marks the device skipped, every other flow goes to the dashboard.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/TestingViewType.h"
#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class SelectedTDMigratedDeviceViewModel;
class TeleHealthPairDeviceModel;

// What the three steps share: the values handed from screen to screen, the outlets, the bar
// buttons and the skip.
class TeleHealthInstructionsStepViewController : public BaseViewController {
 public:
  TeleHealthInstructionsStepViewController();

  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> tipLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;
  std::vector<double> spaceConstraints{0, 0};
  PairingViewType viewType = PairingViewType::add;
  std::shared_ptr<TeleHealthPairDeviceModel> selectedTelehealthDeviceModel;
  std::shared_ptr<SelectedTDMigratedDeviceViewModel> selectedDeviceViewModel;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  TestingViewType testingFlowType = TestingViewType::pairing;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void nextTap();
  void skipButtonAction();

  virtual const char* screenName() const = 0;

 protected:
  // The model, which the opener must have set.
  const TeleHealthPairDeviceModel& model() const;
  bool isMigrationTest() const;
  // Whether the model has no second step.
  bool withoutStep2() const;
  virtual std::string navigationTitle() const;
  virtual bool barButtonCancels() const;
  virtual void configureContent() = 0;
  // The screen the next button opens.
  virtual void showNext() = 0;
  // Steps 1 and 2: their instruction text and picture, the tip hidden.
  void configurePlainStep(const std::string& instruction, const std::string& image);
  // The next step of that class, handed this step's values and shown.
  template <class Step>
  void showStep(const std::string& identifier);
};

class TeleHealthInstructionsStep1ViewController : public TeleHealthInstructionsStepViewController {
 public:
  const char* screenName() const override {
    return "TELEHEALTH_DEVICE_STEP_1_REMOVE_BATTERIES_SCREEN";
  }

 protected:
  void configureContent() override;
  void showNext() override;
};

class TeleHealthInstructionsStep2ViewController : public TeleHealthInstructionsStepViewController {
 public:
  const char* screenName() const override { return "TELEHEALTH_DEVICE_STEP_2_SCREEN"; }

 protected:
  void configureContent() override;
  void showNext() override;
};

class TeleHealthInstructionsStep3ViewController : public TeleHealthInstructionsStepViewController {
 public:
  std::shared_ptr<platform::ui::Label> descriptionLabel;
  // The inset of the text beside the inline Bluetooth icon.
  std::vector<double> bluetoothIconConstraints{0};

  const char* screenName() const override {
    return "TELEHEALTH_DEVICE_INSERT_THE_BATTERIES_BACK_IN_SCREEN";
  }
  void viewDidLayoutSubviews() override;

 protected:
  std::string navigationTitle() const override;
  bool barButtonCancels() const override;
  void configureContent() override;
  void showNext() override;
  void updateBluetoothIconSpacing();
};

// The skip of a telehealth pairing screen (see above). popWithoutStep2: the screen pops itself
// for a model without a second step, in the flows the first two rows do not take.
void leaveTelehealthPairing(BaseViewController& screen,
                            PairingViewType viewType,
                            const TeleHealthPairDeviceModel& model,
                            const SelectedTDMigratedDeviceViewModel* migratedDevice,
                            bool popWithoutStep2);

// The localised "legacy_tip_message" with its first "PLACEHOLDER_BLUETOOTH" read as "Icon".
std::string telehealthTipAccessibilityLabel();

// What the instruction steps and the pairing intro show: a title, a tip, the device's picture
// and the next button (calling `next`), added to the screen's view.
struct TelehealthInstructionViews {
  std::shared_ptr<platform::ui::Label> title;
  std::shared_ptr<platform::ui::Label> tip;
  std::shared_ptr<platform::ui::ImageView> picture;
  std::shared_ptr<platform::ui::Button> next;
};
TelehealthInstructionViews addTelehealthInstructionViews(BaseViewController& screen,
                                                         std::function<void()> next,
                                                         const char* action);
// The navigation bar shown, the back button tinted, the right button "def_cancel" or "def_skip"
// calling `skip`.
void setUpTelehealthInstructionBar(BaseViewController& screen,
                                   bool cancels,
                                   std::function<void()> skip);
// The side margin on a tablet ((width - 0.67 x width) / 2 of the screen), 0 elsewhere.
double telehealthPadMargin();
// The title (and the tip when shown) from the top, the picture below, the button at the bottom.
void layOutTelehealthInstructionViews(BaseViewController& screen,
                                      const TelehealthInstructionViews& views,
                                      double margin);

}  // namespace vantaline
