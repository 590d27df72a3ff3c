// CapwellAvailabilityController: the question at the start of the smart cap's set-up (whether the
// user has a cap: yes hands over to the delegate, which opens the pairing; no offers a cap,
// CapwellPurchaseController), or, in its second form, the confirmation of a placed cap order with a
// single done button. Made from the storyboard "Medication"; views built in code. Main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class LayoutConstraint;
class View;
}  // namespace platform::ui

namespace vantaline {

class BaseNavigationController;
class DayGreenNightBlueButton;
class LocalizedLabel;

enum class CapwellViewType { availabilityScreen, successScreen };

class CapwellAvailabilityControllerDelegate {
 public:
  virtual ~CapwellAvailabilityControllerDelegate() = default;
  // The user has a cap: the next screen goes into this navigation controller.
  virtual void didConfirmCapwellAvailability(
      const std::shared_ptr<BaseNavigationController>& navigationController) = 0;
};

class CapwellAvailabilityController : public BaseViewController {
 public:
  std::shared_ptr<DayGreenNightBlueButton> yesButton;
  std::shared_ptr<platform::ui::Button> noButton;
  std::shared_ptr<LocalizedLabel> descriptionLabel;
  std::shared_ptr<LocalizedLabel> titleLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewRightSpacingConstraints;
  std::shared_ptr<platform::ui::LayoutConstraint> stackViewLeftSpacingConstraints;

  CapwellViewType viewType = CapwellViewType::availabilityScreen;
  std::shared_ptr<CapwellAvailabilityControllerDelegate> delegate;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void positiveAction();
  void negativeAction();

 private:
  std::shared_ptr<platform::ui::View> buttonStack_;
};

}  // namespace vantaline
