// FindPairButtonViewController: where the button that puts a device into pairing mode is: the
// explanation, in which "Transfer" and "Bluetooth" (that case only) are each followed by their
// button's icon, and pictures of a device with its transfer and with its Bluetooth button.
// Reached by a transition of the pairing flow; left with the back button. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class FindPairButtonViewController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::ImageView> transferButtonImageView;
  std::shared_ptr<platform::ui::ImageView> bluetoothButtonImageView;

  // The explanation with the icons put in.
  static platform::graphics::AttributedString messageText(const std::string& message);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
};

}  // namespace vantaline
