// CapwellPurchaseController: the offer of a smart cap in the cap's order flow. Accepting opens the
// shipping-address form; declining closes the presented flow (nothing moves when the flow is not
// presented). Its navigation bar is hidden. Made from the storyboard "Medication"; views built in
// code. Main thread only.
#pragma once

#include <memory>

#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CapwellPurchaseController : public BaseViewController {
 public:
  std::shared_ptr<platform::ui::ImageView> capImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Button> acceptButton;
  std::shared_ptr<platform::ui::Button> declineButton;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void positiveAction();
  void negativeAction();
  void showShippingAddress();
};

}  // namespace vantaline
