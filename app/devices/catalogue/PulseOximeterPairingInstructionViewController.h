// PulseOximeterPairingInstructionViewController: the first screen of pairing a pulse oximeter: the
// instruction message, a picture and Next, which hands the same model and view type to the pairing
// intro. From the dashboard (view type dashboard) it is the root of its own presented navigation
// and has no back button; Cancel there, and in the edit flow, closes the presentation; Skip (add)
// and every other view type go to the dashboard with "isPairFlowToDashboard" set.
// Made from the storyboard "Pairing"; views built in code. Main thread only.
#pragma once

#include <memory>

#include "devices/pairing/PairingScenes.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PulseOximeterPairingInstructionViewController : public PairingSceneBase {
 public:
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> nextButton;
  std::shared_ptr<platform::ui::ImageView> pairingIntroImageView;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void skipButtonAction();
  void nextTap();
};

}  // namespace vantaline
