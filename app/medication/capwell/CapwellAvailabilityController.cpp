/*
 * Builds one screen that serves as a question with two answers or as a confirmation with one
 * button. viewDidLoad creates the views and the two margin constraints, viewWillAppear fills in
 * texts and margins according to viewType, and viewDidLayoutSubviews turns the margins into
 * frames. viewType therefore has to be set before the screen appears. A yes goes to the delegate,
 * while a no is handled here by pushing the purchase screen.
 */
#include "medication/capwell/CapwellAvailabilityController.h"

#include "medication/capwell/CapwellPurchaseController.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "ui/WQFonts.h"

namespace vantaline {

void CapwellAvailabilityController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<LocalizedLabel>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  titleLabel->setFont(fontNamed("Lato-Bold", 22));
  descriptionLabel = std::make_shared<LocalizedLabel>();
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  descriptionLabel->setFont(fontNamed("Lato-Regular", 17));
  buttonStack_ = std::make_shared<platform::ui::View>();
  yesButton = std::make_shared<DayGreenNightBlueButton>();
  yesButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  yesButton->layer()->cornerRadius = 4;
  noButton = std::make_shared<platform::ui::Button>();
  noButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  noButton->setTitleColor(colorFromHexString("#0168B5", 1));
  noButton->layer()->cornerRadius = 4;
  noButton->layer()->borderWidth = 1;
  noButton->layer()->borderColor = colorFromHexString("#0168B5", 1);
  noButton->setTitle(localized("def_no"));
  buttonStack_->addSubview(yesButton);
  buttonStack_->addSubview(noButton);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, descriptionLabel, buttonStack_})
    view()->addSubview(child);
  // The constraints serve as holders of the margins: layout reads their constants and sets the
  // frames by hand. The 40 stands until viewWillAppear writes the margin of the current form.
  stackViewLeftSpacingConstraints = platform::ui::LayoutConstraint::constant(
      buttonStack_, platform::ui::LayoutAttribute::leading, 40);
  stackViewRightSpacingConstraints = platform::ui::LayoutConstraint::constant(
      buttonStack_, platform::ui::LayoutAttribute::trailing, 40);
  // The controller owns the buttons and the buttons keep these handlers, so a strong pointer here
  // would keep the controller alive for good. shared_from_this needs the controller to be held by
  // a shared_ptr already.
  std::weak_ptr<CapwellAvailabilityController> weak =
      std::static_pointer_cast<CapwellAvailabilityController>(shared_from_this());
  yesButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->positiveAction();
      },
      "positiveAction:");
  noButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->negativeAction();
      },
      "negativeAction:");
}

void CapwellAvailabilityController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The bar belongs to the navigation controller and not to this screen, so it is hidden at each
  // appearance; CapwellPairingIntroViewController shows it again when it loads.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
  const bool question = viewType == CapwellViewType::availabilityScreen;
  titleLabel->setText(localized(question ? "subscription_tracking_your_medication"
                                         : "smart_cap_order_successfully_placed_title"));
  descriptionLabel->setText(localized(question ? "smart_cap_availability_message"
                                               : "smart_cap_order_successfully_placed_message"));
  yesButton->setTitle(localized(question ? "def_yes" : "def_done"));
  noButton->setHidden(!question);
  // On a view 375 wide the buttons are 295 wide for the question, and the lone done button is 203.
  const double margin = question ? 40 : 86;
  stackViewRightSpacingConstraints->setConstant(margin);
  stackViewLeftSpacingConstraints->setConstant(margin);
}

void CapwellAvailabilityController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  titleLabel->setFrame({24, insets.top + 120, size.width - 48, 64});
  descriptionLabel->setFrame({24, insets.top + 196, size.width - 48, 96});
  const double left = stackViewLeftSpacingConstraints->constant();
  const double right = stackViewRightSpacingConstraints->constant();
  const double width = size.width - left - right;
  // 112 is two buttons of 48 with a gap of 16. The height stays the same when the no button is
  // hidden.
  buttonStack_->setFrame({left, insets.top + 332, width, 112});
  yesButton->setFrame({0, 0, width, 48});
  noButton->setFrame({0, 64, width, 48});
}

void CapwellAvailabilityController::negativeAction() {
  auto* navigation = navigationController();
  // Without a navigation controller, or if the storyboard gives no screen, the tap does nothing.
  if (!navigation)
    return;
  auto purchase = platform::ui::Storyboard::named("Medication")
                      ->instantiate<CapwellPurchaseController>("CapwellPurchaseController");
  if (!purchase)
    return;
  navigation->pushViewController(purchase, true);
}

// Runs for yes and for done alike, as both are yesButton; the delegate is not told which form was
// shown.
void CapwellAvailabilityController::positiveAction() {
  if (!delegate)
    return;
  std::shared_ptr<BaseNavigationController> navigation;
  if (auto* current = navigationController())
    navigation = std::dynamic_pointer_cast<BaseNavigationController>(current->shared_from_this());
  // A missing navigation controller, or one of another class, is replaced with a new one, so the
  // delegate always receives a non-null pointer. The new one is not presented here.
  if (!navigation)
    navigation = std::make_shared<BaseNavigationController>();
  delegate->didConfirmCapwellAvailability(navigation);
}

}  // namespace vantaline
