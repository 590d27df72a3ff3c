/*
 * Restyles the two answers and removes the close button after the base class has set up, so that
 * these settings are the ones that stay in force.
 */
#include "legal/MarketingOptInPopUp.h"

#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

void MarketingOptInPopUp::setupView() {
  CustomAlertView::setupView();
  destructiveButton->setBackgroundColor(platform::graphics::Color::whiteColor());
  destructiveButton->setTitleColor(colorFromHexString("#0A1F44", 1));
  buttonsStackedVertically_ = true;
  closeButton->setHidden(true);
  closeButtonHeightConstraint = closeButton->frame().size.height / 2;
}

}  // namespace vantaline
