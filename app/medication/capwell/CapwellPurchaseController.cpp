/*
 * Shows the smart cap offer and leads on from it: accepting pushes the address form, declining
 * dismisses the flow if it was presented. The views are built once and get their frames at each
 * layout pass. The navigation bar is hidden at each appearance, because the address form shows it
 * again on the same navigation controller.
 */
#include "medication/capwell/CapwellPurchaseController.h"

#include "medication/capwell/CapwellShippingAddressController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

// The order in the child list is also the drawing order, back to front; the frames come later, in
// viewDidLayoutSubviews.
void CapwellPurchaseController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  capImageView = std::make_shared<platform::ui::ImageView>();
  capImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  capImageView->setImage(platform::ui::imageNamed("SmartCapDeviceIntro"));
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  titleLabel->setFont(fontNamed("Lato-Bold", 22));
  titleLabel->setText(localized("smart_cap_offer_title"));
  messageLabel = std::make_shared<platform::ui::Label>();
  messageLabel->setNumberOfLines(0);
  messageLabel->setTextAlignment(platform::ui::TextAlignment::center);
  messageLabel->setFont(fontNamed("Lato-Regular", 15));
  messageLabel->setText(localized("smart_cap_offer_message"));
  acceptButton = std::make_shared<platform::ui::Button>();
  acceptButton->setTitle(localized("smart_cap_offer_accept"));
  acceptButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  acceptButton->setTitleColor(platform::graphics::Color::whiteColor());
  acceptButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  acceptButton->layer()->cornerRadius = 4;
  declineButton = std::make_shared<platform::ui::Button>();
  declineButton->setTitle(localized("smart_cap_offer_decline"));
  declineButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  declineButton->setTitleColor(colorFromHexString("#0168B5", 1));
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{capImageView, titleLabel, messageLabel,
                                                        acceptButton, declineButton})
    view()->addSubview(child);
  // Both handlers hold the screen weakly: it owns the buttons, and the buttons own the handlers,
  // so strong pointers would keep all of them alive.
  std::weak_ptr<CapwellPurchaseController> weak =
      std::static_pointer_cast<CapwellPurchaseController>(shared_from_this());
  acceptButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->positiveAction();
      },
      "positiveAction:");
  declineButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->negativeAction();
      },
      "negativeAction:");
}

// Done here and not in viewDidLoad, which runs once: coming back from the address form must hide
// the bar again.
void CapwellPurchaseController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
}

// The picture and texts hang from the top inset, the buttons from the bottom one. A 375 wide view
// gives 375 - 48 = 327, a margin of 24 on each side. The accept button ends 128 - 48 = 80 above
// the bottom inset and the decline button starts at 72, which leaves a gap of 8.
void CapwellPurchaseController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double width = size.width - 48;
  capImageView->setFrame({24, insets.top + 40, width, 200});
  titleLabel->setFrame({24, insets.top + 256, width, 40});
  messageLabel->setFrame({24, insets.top + 304, width, 120});
  acceptButton->setFrame({24, size.height - insets.bottom - 128, width, 48});
  declineButton->setFrame({24, size.height - insets.bottom - 72, width, 48});
}

void CapwellPurchaseController::positiveAction() {
  showShippingAddress();
}

// Without a form from the storyboard or a navigation controller to push it on, the offer simply
// stays on screen.
void CapwellPurchaseController::showShippingAddress() {
  auto* navigation = navigationController();
  auto form =
      platform::ui::Storyboard::named("Medication")
          ->instantiate<CapwellShippingAddressController>("CapwellShippingAddressController");
  if (!form || !navigation)
    return;
  navigation->pushViewController(form, true);
}

void CapwellPurchaseController::negativeAction() {
  // Only a presented flow is closed: dismissing a screen that nothing presented would close what
  // it presents instead.
  auto* navigation = navigationController();
  // Inside a navigation controller it is that controller which was presented, so it is the one
  // asked; a screen standing alone asks itself. The cast gives both branches of the conditional
  // one common pointer type.
  const platform::ui::ViewController* flow =
      navigation ? static_cast<platform::ui::ViewController*>(navigation) : this;
  if (!flow->presentingViewController())
    return;
  dismiss(true);
}

}  // namespace vantaline
