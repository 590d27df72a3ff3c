#include "devices/pairing/PairingErrorAlertView.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

std::shared_ptr<PairingErrorAlertView> PairingErrorAlertView::create() {
  auto view = std::make_shared<PairingErrorAlertView>();
  view->setFrame({0, 0, 320, 420});
  view->setup();
  return view;
}

void PairingErrorAlertView::setup() {
  setBackgroundColor(platform::graphics::Color::whiteColor());
  titleMessageLabel = std::make_shared<platform::ui::Label>();
  titleMessageLabel->setFont(appFont(FontStyle::bold, 17));
  titleMessageLabel->setNumberOfLines(0);
  messageLabel = std::make_shared<platform::ui::Label>();
  messageLabel->setFont(appFont(FontStyle::regular, 15));
  messageLabel->setNumberOfLines(0);
  instructionImage = std::make_shared<platform::ui::ImageView>();
  positiveButton = std::make_shared<platform::ui::Button>();
  positiveButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  positiveButton->setTitleColor(platform::graphics::Color::whiteColor());
  destructiveButton = std::make_shared<platform::ui::Button>();
  destructiveButton->setTitleColor(colorFromHexString("#0168B5", 1));
  closeButton = std::make_shared<platform::ui::Button>();
  closeButton->setTitle("✕");
  closeButton->setTitleColor(colorFromHexString("#0A1F44", 1));
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleMessageLabel, messageLabel,
                                                        instructionImage, positiveButton,
                                                        destructiveButton, closeButton})
    addSubview(child);
  std::weak_ptr<PairingErrorAlertView> weak =
      std::static_pointer_cast<PairingErrorAlertView>(shared_from_this());
  auto connect = [weak](platform::ui::Button& button, void (PairingErrorAlertView::*act)(),
                        const char* name) {
    button.addTarget(
        platform::ui::ControlEvent::touchUpInside,
        [weak, act](platform::ui::Control&) {
          if (auto alert = weak.lock())
            ((*alert).*act)();
        },
        name);
  };
  connect(*positiveButton, &PairingErrorAlertView::positiveButtonAction, "positiveButtonAction:");
  connect(*destructiveButton, &PairingErrorAlertView::negetiveButtonAction,
          "negetiveButtonAction:");
  connect(*closeButton, &PairingErrorAlertView::closeButtonAction, "closeButtonAction:");
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.dimColor = colorFromHexString("#21223A", 1);
  popupConfig.dimAlpha = 0.7;
  popupConfig.dimTapHides = false;
  popupConfig.tapToHide = false;
  popupConfig.swipeToHide = false;
  setupImageViewAnimation();
}

void PairingErrorAlertView::setupImageViewAnimation() {
  instructionImage->setImage(platform::ui::imageNamed("DevicePairingModeOn"));
}

void PairingErrorAlertView::configure(const std::string& message,
                                      const std::string& positiveTitle,
                                      const std::string& negativeTitle,
                                      PairingErrorAlertButtons buttons) {
  messageLabel->setText(message);
  positiveButton->setTitle(positiveTitle);
  destructiveButton->setTitle(negativeTitle);
  positiveButton->setHidden(buttons == PairingErrorAlertButtons::none);
  destructiveButton->setHidden(buttons != PairingErrorAlertButtons::both);
  positiveButtonHeight = positiveButton->isHidden() ? 0 : buttonHeight;
  destructiveButtonHeight = destructiveButton->isHidden() ? 0 : buttonHeight;
  setNeedsLayout();
}

void PairingErrorAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  const double width = bounds().size.width;
  closeButton->setFrame({width - 44, 8, 36, 36});
  titleMessageLabel->setFrame({20, 44, width - 40, 44});
  messageLabel->setFrame({20, 92, width - 40, 66});
  instructionImage->setFrame({(width - 120) / 2, 166, 120, 120});
  double y = 298;
  positiveButton->setFrame({20, y, width - 40, positiveButtonHeight});
  y += positiveButtonHeight + (positiveButtonHeight > 0 ? 8 : 0);
  destructiveButton->setFrame({20, y, width - 40, destructiveButtonHeight});
}

void PairingErrorAlertView::positiveButtonAction() {
  auto keep = std::static_pointer_cast<PairingErrorAlertView>(shared_from_this());
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->positiveButtonAction();
}

void PairingErrorAlertView::negetiveButtonAction() {
  auto keep = std::static_pointer_cast<PairingErrorAlertView>(shared_from_this());
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->destructiveButtonAction();
}

void PairingErrorAlertView::closeButtonAction() {
  auto keep = std::static_pointer_cast<PairingErrorAlertView>(shared_from_this());
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->closeButtonAction();
}

}  // namespace vantaline
