/*
 * Shows how a cap pairing ended and leads on from there: closing the flow after success, or
 * returning to the pairing screen after failure. The outcome, viewType and selectedDeviceModel are
 * read while the view loads, so the caller sets them before that. Layout runs in two steps, with
 * applySpaceConstraints writing the side margins ahead of the frames that read them. The next
 * button goes through proceed, which branches on the same isSuccessfulPairing flag that chose the
 * texts.
 */
#include "medication/capwell/CapwellPairingCompleteViewController.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "medication/capwell/CapwellPairingViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

void CapwellPairingCompleteViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  // The texts under the picture stand centred like the heading and the picture above them.
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  descriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  bottomDescriptionLabel = std::make_shared<platform::ui::Label>();
  bottomDescriptionLabel->setNumberOfLines(0);
  bottomDescriptionLabel->setTextAlignment(platform::ui::TextAlignment::center);
  deviceImageView = std::make_shared<platform::ui::ImageView>();
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  nextButton = std::make_shared<platform::ui::Button>();
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, deviceImageView, descriptionLabel, bottomDescriptionLabel, nextButton})
    view()->addSubview(child);
  // Both start at 0 and hold the extra side margin, which viewDidLayoutSubviews applies to all the
  // views and not just to the title.
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(titleLabel, platform::ui::LayoutAttribute::leading,
                                               0),
      platform::ui::LayoutConstraint::constant(titleLabel, platform::ui::LayoutAttribute::trailing,
                                               0)};
  std::weak_ptr<CapwellPairingCompleteViewController> weak =
      std::static_pointer_cast<CapwellPairingCompleteViewController>(shared_from_this());
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->proceedActionButtonPressed();
      },
      "proceedActionButtonPressed:");
  setTitle(localized(viewType == PairingViewType::edit ? "def_device_reconnect_label"
                                                       : "device_selection_device_pairing"));
  // The stack's own way back is closed, so the user leaves by the next button or, after a failure,
  // by Cancel.
  navigationItem().hidesBackButton = true;
  configureContent();
}

// Tests the outcome first and viewType second, which gives different headings to a first pairing
// and a reconnect. It needs the views that viewDidLoad creates.
void CapwellPairingCompleteViewController::configureContent() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  bottomDescriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->layer()->cornerRadius = 4;
  nextButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  nextButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextButton->setTitleColor(platform::graphics::Color::whiteColor());
  // Without a model the texts taken from it are empty, while the localised button titles still
  // appear.
  const CapwellDeviceModel model = selectedDeviceModel.value_or(CapwellDeviceModel{});
  if (isSuccessfulPairing) {
    deviceImageView->setImage(platform::ui::imageNamed(model.successImage));
    titleLabel->setText(viewType == PairingViewType::edit ? model.reconnectSuccessMessage
                                                          : model.pairingSuccessMessage);
    descriptionLabel->setHidden(false);
    bottomDescriptionLabel->setHidden(false);
    descriptionLabel->setText(model.pairingSuccessTipMessage);
    bottomDescriptionLabel->setText(model.pairingSuccessDescriptionMessage);
    nextButton->setTitle(localized("daily_report_action_got_it"));
    // Leaving here keeps the Cancel button off the success screen.
    return;
  }
  if (viewType == PairingViewType::edit) {
    titleLabel->setText(localized("reconnect_unsuccessful_label"));
    nextButton->setTitle(localized("restart_reconnect_label"));
    descriptionLabel->setText(model.reconnectErrorMessage);
  } else {
    titleLabel->setText(localized("def_pairing_unsuccessful"));
    nextButton->setTitle(localized("pairing_restart_pairing"));
    descriptionLabel->setText(model.pairingErrorMessage);
    // The model has a single error text for a failed pairing, so the second label has nothing to
    // show.
    bottomDescriptionLabel->setHidden(true);
  }
  deviceImageView->setImage(platform::ui::imageNamed(model.errorImage));
  std::weak_ptr<CapwellPairingCompleteViewController> weak =
      std::static_pointer_cast<CapwellPairingCompleteViewController>(shared_from_this());
  navigationItem().setLeftBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
}

void CapwellPairingCompleteViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  applySpaceConstraints();
}

void CapwellPairingCompleteViewController::applySpaceConstraints() {
  if (!spaceConstraints)
    return;
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().size.width;
  // A tablet's content takes 0.67 of the screen's width: for 1024 this gives (1024 - 686.08) * 0.5
  // = 168.96 a side. Other devices add nothing.
  const double constant = screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
                              ? (width - 0.67 * width) * 0.5
                              : 0;
  for (const auto& constraint : *spaceConstraints)
    constraint->setConstant(constant);
}

void CapwellPairingCompleteViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  // The first constraint speaks for both, as applySpaceConstraints gives them the same number. A
  // tablet 1024 wide gets 16 + 168.96 = 184.96, a phone 16.
  const double margin =
      16 +
      (spaceConstraints && !spaceConstraints->empty() ? spaceConstraints->front()->constant() : 0);
  const double width = size.width - 2 * margin;
  titleLabel->setFrame({margin, insets.top + 16, width, 56});
  deviceImageView->setFrame({margin, insets.top + 84, width, 200});
  // Each text as tall as its lines, the second 12 points under the first.
  auto fitted = [width](const platform::ui::Label& label) {
    // A height of 1e6 lets the text wrap to its full length, and rounding up keeps a fractional
    // last line from being cut. An empty text takes no height.
    return label.text().empty() ? 0.0 : std::ceil(label.sizeThatFits({width, 1e6}).height);
  };
  descriptionLabel->setFrame({margin, insets.top + 296, width, fitted(*descriptionLabel)});
  // The first label's frame has to be set before this, since its lower edge is the starting point;
  // with an empty first text the second starts at insets.top + 308.
  bottomDescriptionLabel->setFrame(
      {margin, descriptionLabel->frame().maxY() + 12, width, fitted(*bottomDescriptionLabel)});
  // 64 is the button's 48 plus 16 of space above the bottom inset.
  nextButton->setFrame({margin, size.height - insets.bottom - 64, width, 48});
}

void CapwellPairingCompleteViewController::proceedActionButtonPressed() {
  proceed();
}

void CapwellPairingCompleteViewController::proceed() {
  auto& analytics = WQAnalytics::shared();
  analytics.trackAction("DEVICE_PAIRING_SUCCESS_ACTION", kScreen, {});
  if (isSuccessfulPairing) {
    // The notification is posted from the dismissal's completion, so observers react once the flow
    // is off the screen.
    dismiss(true, [] {
      platform::NotificationCenter::defaultCenter().post(notificationname::capwellDeviceRePaired());
    });
    return;
  }
  analytics.trackAction("CONNECTIVITY_FAIL_DUE_TO_SYNC_ACTION", kScreen, {});
  handleFailedProceed(CapwellLinkServices::shared()->isSyncing());
}

// With a transfer running the screen stays as it is behind the alert, and a later press of the
// button asks for the transfer state afresh.
void CapwellPairingCompleteViewController::handleFailedProceed(bool isSyncing) {
  if (isSyncing) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  LogManager::addLog(
      "", "Restart pairing for - " + (selectedDeviceModel ? selectedDeviceModel->displayName : ""));
  restartPairing();
}

void CapwellPairingCompleteViewController::restartPairing() {
  WQAnalytics::shared().trackAction("PAIRING_RESTART_ACTION", kScreen, {});
  auto* navigation = navigationController();
  if (!navigation)
    return;
  // The walk begins at the front of the stack's list and stops at the first pairing screen,
  // popping back to it. If there is none, nothing happens and this screen stays.
  for (const auto& screen : navigation->viewControllers()) {
    if (std::dynamic_pointer_cast<CapwellPairingViewController>(screen)) {
      navigation->popToViewController(screen.get(), true);
      return;
    }
  }
}

void CapwellPairingCompleteViewController::skipButtonAction() {
  dismiss(true);
}

}  // namespace vantaline
