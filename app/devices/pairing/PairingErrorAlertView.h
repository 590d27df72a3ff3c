// PairingErrorAlertView: the centred pop-up of the pairing flow for a device that was neither
// found nor paired: a title the presenting screen fills, a message, the "DevicePairingModeOn"
// illustration, a close button and up to two action buttons (40 points high when shown, 0 when
// hidden). It stays until one of its buttons is tapped: the dimmed background and swipes do
// nothing. Each tap hides it first and then tells the delegate, which it holds strongly.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/MessagePresenter.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class PairingErrorAlertViewDelegate {
 public:
  virtual ~PairingErrorAlertViewDelegate() = default;
  virtual void positiveButtonAction() = 0;
  virtual void destructiveButtonAction() {}
  virtual void closeButtonAction() {}
};

enum class PairingErrorAlertButtons { none = 0, positiveOnly = 1, both = 2 };

class PairingErrorAlertView : public platform::ui::MessageView {
 public:
  static constexpr double buttonHeight = 40;

  PairingErrorAlertView();
  // An alert whose content comes from the nib "PairingErrorAlertView".
  static std::shared_ptr<PairingErrorAlertView> create();

  std::shared_ptr<platform::ui::Label> titleMessageLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Button> destructiveButton;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Button> positiveButton;
  double positiveButtonHeight = buttonHeight;
  double destructiveButtonHeight = buttonHeight;
  std::shared_ptr<platform::ui::ImageView> instructionImage;
  platform::ui::MessageConfig popupConfig;
  std::shared_ptr<PairingErrorAlertViewDelegate> delegate;

  void configure(const std::string& message,
                 const std::string& positiveTitle,
                 const std::string& negativeTitle,
                 PairingErrorAlertButtons buttons);
  void setupImageViewAnimation();

  void positiveButtonAction();
  void negetiveButtonAction();
  void closeButtonAction();

  void layoutSubviews() override;

 private:
  void setup();
  // How much taller than their usual two and three lines the title and the message need to be at
  // the card's width (a German message runs to four lines).
  double titleHeight(double width) const;
  double messageHeight(double width) const;
  static constexpr double cardHeight = 420;
  std::shared_ptr<platform::ui::View> content_;
};

}  // namespace vantaline
