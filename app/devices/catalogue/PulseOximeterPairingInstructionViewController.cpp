/*
 * Builds the views once in viewDidLoad, places them by plain frames in viewDidLayoutSubviews, and
 * is left through one of two taps. viewType has to be set before the view loads, because the back
 * button and the Skip or Cancel caption are chosen there; skipButtonAction reads it again to pick
 * the way out. nextTap passes the model and the view type on to the intro screen.
 */
#include "devices/catalogue/PulseOximeterPairingInstructionViewController.h"

#include "devices/catalogue/PairingFlowExit.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

void PulseOximeterPairingInstructionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  using platform::graphics::Color;
  view()->setBackgroundColor(Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  nextButton = std::make_shared<platform::ui::Button>();
  pairingIntroImageView = std::make_shared<platform::ui::ImageView>();
  pairingIntroImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  pairingIntroImageView->setImage(platform::ui::imageNamed("VPO62DeviceIntro"));
  view()->addSubview(titleLabel);
  view()->addSubview(pairingIntroImageView);
  view()->addSubview(nextButton);
  // The tap closures hold the screen weakly: the screen owns the button that stores one of them,
  // so a strong pointer would form a cycle and keep both alive. shared_from_this() also needs a
  // shared_ptr to own the screen by now.
  std::weak_ptr<PulseOximeterPairingInstructionViewController> weak =
      std::static_pointer_cast<PulseOximeterPairingInstructionViewController>(shared_from_this());
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->nextTap();
      },
      "nextTap:");

  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("device_selection_device_pairing"));
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  titleLabel->setText(localized("oximeter_pairing_instruction_message"));
  nextButton->setTitle(localized("def_next"));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  nextButton->layer()->cornerRadius = 4;
  nextButton->setBackgroundColor(*Color::fromHex("#0168B5"));
  nextButton->setTitleColor(Color::whiteColor());
  if (viewType != PairingViewType::dashboard)
    setBackButton(*Color::fromHex("#7D94AB"));
  const Color ink = *Color::fromHex("#0A1F44");
  auto item = barButtonItem(localized(viewType == PairingViewType::add ? "def_skip" : "def_cancel"),
                            fontNamed("Lato-Regular", 15), ink, [weak] {
                              if (auto self = weak.lock())
                                self->skipButtonAction();
                            });
  if (viewType == PairingViewType::add)
    item->tintColor = ink;
  navigationItem().setRightBarButtonItem(item);
}

void PulseOximeterPairingInstructionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Runs on every layout pass, so rotation and inset changes are followed. If padHorizontalMargin
  // gives 0, the margin is 16 and a view 390 wide leaves 358 for the content.
  const double margin = padHorizontalMargin(0.67, 0) + 16;
  const auto size = view()->bounds().size;
  const double width = size.width - 2 * margin;
  const double top = view()->safeAreaInsets().top;
  titleLabel->setFrame({margin, top + 16, width, 80});
  pairingIntroImageView->setFrame({margin, top + 108, width, 260});
  // The 64 is the button's height of 48 plus a gap of 16 above the bottom inset: with height 844
  // and inset 34 it runs from 746 to 794, and the safe area ends at 810.
  nextButton->setFrame({margin, size.height - view()->safeAreaInsets().bottom - 64, width, 48});
  view()->layoutIfNeeded();
}

void PulseOximeterPairingInstructionViewController::skipButtonAction() {
  if (viewType == PairingViewType::dashboard || viewType == PairingViewType::edit) {
    dismiss(true);
    return;
  }
  leavePairingFlowForDashboard();
}

void PulseOximeterPairingInstructionViewController::nextTap() {
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  auto* navigation = navigationController();
  // Without an intro screen or a navigation controller the tap does nothing. The two values are
  // handed over before the push, so the intro has them when it comes on screen.
  if (!intro || !navigation)
    return;
  intro->selectedDeviceModel = selectedDeviceModel;
  intro->viewType = viewType;
  navigation->pushViewController(intro, true);
}

}  // namespace vantaline
