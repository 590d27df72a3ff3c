// HowToTakeReadingInstructionsViewController: how to take a reading with the sound thermometer.
// Start checks the microphone permission (asking once, or offering the Settings page when it was
// refused) and pushes the recording screen; Cancel closes the whole flow. Storyboard
// "TemperatureRecording", identifier its class name; built in code. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class DayGreenNightBlueButton;

class HowToTakeReadingInstructionsViewController : public BaseViewController,
                                                   public CustomAlertViewActionDelegate {
 public:
  static constexpr const char* screenName = "TEMPERATURE_DEVICE_INTRO_SCREEN";

  std::shared_ptr<platform::ui::Label> instructionsLabel;
  std::shared_ptr<platform::ui::Label> topInstructionLabel;
  std::shared_ptr<platform::ui::Label> middleInstructionLabel;
  std::shared_ptr<platform::ui::Label> bottomInstructionLabel;
  std::shared_ptr<platform::ui::Label> audioPermissionDescriptionLabel;
  std::shared_ptr<DayGreenNightBlueButton> startTransferButton;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  void cancelAction();
  void startTransferButtonAcrion();
  void positiveButtonActionInView(CustomAlertView& view) override;

 private:
  void startRecording();
};

}  // namespace vantaline
