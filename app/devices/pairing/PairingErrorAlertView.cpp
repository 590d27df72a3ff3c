/*
 * Shows a pairing failure as a card with title, message, picture and up to two buttons. create
 * loads the nib, configure fills in the texts and fits the card's height to them, and
 * layoutSubviews places the parts with the same height helpers. Each button hides the pop-up and
 * then tells the delegate.
 */
#include "devices/pairing/PairingErrorAlertView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

// These strings are the names by which the nib's connections are found, so they must match it to
// the letter, "negetive" included. They have to be declared before setup loads the nib.
PairingErrorAlertView::PairingErrorAlertView() {
  declareOutlet("titleMessageLabel", titleMessageLabel);
  declareOutlet("messageLabel", messageLabel);
  declareOutlet("instructionImage", instructionImage);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("destructiveButton", destructiveButton);
  declareOutlet("closeButton", closeButton);
  declareAction("positiveButtonAction:", [this](platform::Object*) { positiveButtonAction(); });
  declareAction("negetiveButtonAction:", [this](platform::Object*) { negetiveButtonAction(); });
  declareAction("closeButtonAction:", [this](platform::Object*) { closeButtonAction(); });
}

// The frame is set before setup, which sizes the nib's content from bounds().
std::shared_ptr<PairingErrorAlertView> PairingErrorAlertView::create() {
  auto view = std::make_shared<PairingErrorAlertView>();
  view->setFrame({0, 0, 320, cardHeight});
  view->setup();
  return view;
}

// A nib that can't be loaded leaves the view without content, and layoutSubviews then does nothing
// more. A loaded nib that lacks one of the tested outlets throws.
void PairingErrorAlertView::setup() {
  content_ = loadViewFromNib(*this, "PairingErrorAlertView");
  if (!content_)
    return;
  if (!messageLabel || !positiveButton || !destructiveButton || !instructionImage)
    throw std::logic_error("PairingErrorAlertView: the nib lacks an outlet");
  // The nib's white card, its corners rounded as the app's other alerts, shows the dimmed page
  // at its corners.
  setBackgroundColor(platform::graphics::Color::clear());
  content_->setFrame(bounds());
  addSubview(content_);
  popupConfig = modalPopupConfig();
  setupImageViewAnimation();
}

void PairingErrorAlertView::setupImageViewAnimation() {
  instructionImage->setImage(platform::ui::imageNamed("DevicePairingModeOn"));
}

// Set the title label before this call, as its height is measured here. With none both buttons are
// hidden, with both they show, and any other value shows the positive one alone.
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
  // The card grows by what the title (filled before) and the message need beyond their room.
  const double width = bounds().size.width - 40;
  // 44 and 66 are the least the helpers return, so short texts add nothing. A title of 60 and a
  // message of 100 add 16 and 34, making the card 50 taller.
  const double grown = cardHeight + titleHeight(width) - 44 + messageHeight(width) - 66;
  auto card = frame();
  card.size.height = std::max(cardHeight, grown);
  setFrame(card);
  setNeedsLayout();
}

double PairingErrorAlertView::titleHeight(double width) const {
  if (!titleMessageLabel)
    return 44;
  return std::max(44.0, std::ceil(titleMessageLabel->sizeThatFits({width, 10000}).height));
}

double PairingErrorAlertView::messageHeight(double width) const {
  return std::max(66.0, std::ceil(messageLabel->sizeThatFits({width, 10000}).height));
}

// Must measure with the same width less 40 as configure, or the card's height would not fit. With
// the least heights the message starts at 92, the picture at 166 and the first button at 298. A
// hidden button has height 0 and takes no gap.
void PairingErrorAlertView::layoutSubviews() {
  MessageView::layoutSubviews();
  if (!content_)
    return;
  content_->setFrame(bounds());
  const double width = bounds().size.width;
  closeButton->setFrame(mirroredForLayoutDirection({width - 44, 8, 36, 36}, width));
  const double title = titleHeight(width - 40);
  const double message = messageHeight(width - 40);
  titleMessageLabel->setFrame({20, 44, width - 40, title});
  messageLabel->setFrame({20, 48 + title, width - 40, message});
  const double image = 56 + title + message;
  instructionImage->setFrame({(width - 120) / 2, image, 120, 120});
  double y = image + 132;
  positiveButton->setFrame({20, y, width - 40, positiveButtonHeight});
  y += positiveButtonHeight + (positiveButtonHeight > 0 ? 8 : 0);
  destructiveButton->setFrame({20, y, width - 40, destructiveButtonHeight});
}

// The local pointer keeps this view alive if hiding drops the last other reference, since delegate
// is read afterwards. Hiding comes first so that a pop-up shown by the delegate is not the one
// hidden.
void PairingErrorAlertView::positiveButtonAction() {
  auto keep = std::static_pointer_cast<PairingErrorAlertView>(shared_from_this());
  platform::ui::MessagePresenter::shared().hide();
  if (delegate)
    delegate->positiveButtonAction();
}

// Reported to the delegate as destructiveButtonAction, despite the different name here.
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
