/*
 * Runs the search for a smart cap and turns its outcome into a pushed result screen, an alert or a
 * step back. Each appearance refreshes the texts and starts the link, which answers through one of
 * the three capwell callbacks; each disappearance stops it. linkRunning_ ties these together: it
 * is set when a search starts and cleared by an answer or a stop, whichever comes first, so
 * cancelPairing() is called only while a search is open. viewType and selectedDeviceModel must be
 * set before the view loads.
 */
#include "medication/capwell/CapwellPairingViewController.h"

#include "analytics/WQAnalytics.h"
#include "logging/LogManager.h"
#include "medication/capwell/CapwellPairingCompleteViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace capwellpairing {

// Only edit gets the reconnecting title; any other type gets the pairing one.
std::string title(PairingViewType type) {
  return localized(type == PairingViewType::edit ? "def_device_reconnect_label"
                                                 : "device_selection_device_pairing");
}

}  // namespace capwellpairing

// Builds the views once. The title is taken from viewType here alone, while the texts and the
// picture are chosen again at each appearance.
void CapwellPairingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  descriptionLabel = std::make_shared<platform::ui::Label>();
  descriptionLabel->setNumberOfLines(0);
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  pairingImageView = std::make_shared<platform::ui::ImageView>();
  pairingImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  cancelPairButton = std::make_shared<platform::ui::Button>();
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, pairingImageView, descriptionLabel, tipLabel, cancelPairButton})
    view()->addSubview(child);
  // The screen owns the button and the button owns its handler, so a strong pointer in the handler
  // would form a cycle and keep the screen alive.
  std::weak_ptr<CapwellPairingViewController> weak =
      std::static_pointer_cast<CapwellPairingViewController>(shared_from_this());
  cancelPairButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->cancelPairButtonPressed();
      },
      "cancelPairButtonPressed:");
  setTitle(capwellpairing::title(viewType));
  tipLabel->setAlpha(1);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  cancelPairButton->setUserInteractionEnabled(true);
  // Together with the swipe turned off in viewWillAppear, this keeps the user from leaving without
  // passing confirmCancel().
  navigationItem().hidesBackButton = true;
}

// Runs again on a return from the result screen, so a new search starts then too. The link is
// started last, so that texts and picture are in place before it can answer.
void CapwellPairingViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureContent();
  configureCancelButton();
  pairingImageView->setImage(platform::ui::imageNamed(
      viewType == PairingViewType::add ? "Capwell-Open" : "CapwellHalfOpen"));
  if (auto* navigation = navigationController())
    if (auto& pop = navigation->interactivePopGestureRecognizer())
      pop->setEnabled(false);
  startLink();
}

// When a result screen is pushed, the answer has already cleared linkRunning_, so stopLink() does
// nothing and the finished pairing is not cancelled.
void CapwellPairingViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  stopLink();
}

// Stacks the views down from the top inset and pins the button to the bottom one. A 375 wide view
// gives 375 - 32 = 343, a margin of 16 on each side; the title ends at 16 + 56 = 72 and the
// picture starts at 84.
void CapwellPairingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double width = size.width - 32;
  titleLabel->setFrame({16, insets.top + 16, width, 56});
  pairingImageView->setFrame({16, insets.top + 84, width, 200});
  descriptionLabel->setFrame({16, insets.top + 296, width, 120});
  tipLabel->setFrame({16, insets.top + 424, width, 56});
  cancelPairButton->setFrame({16, size.height - insets.bottom - 64, width, 48});
}

std::string CapwellPairingViewController::displayName() const {
  return selectedDeviceModel ? selectedDeviceModel->displayName : std::string();
}

// Without a selected model the texts come from a default-made CapwellDeviceModel. The add text is
// attributed and the reconnecting one plain, hence the two different setters.
void CapwellPairingViewController::configureContent() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  descriptionLabel->setFont(fontNamed("Lato-Regular", 15));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  cancelPairButton->setHidden(false);
  descriptionLabel->setHidden(false);
  tipLabel->setHidden(false);
  const CapwellDeviceModel model = selectedDeviceModel.value_or(CapwellDeviceModel{});
  if (viewType == PairingViewType::add) {
    titleLabel->setText(model.searchingMessage);
    descriptionLabel->setAttributedText(model.descriptionMessage);
  } else {
    titleLabel->setText(model.reconnectingMessage);
    descriptionLabel->setText(model.repairDescriptionMessage);
  }
  tipLabel->setText(kTipText);
}

void CapwellPairingViewController::configureCancelButton() {
  cancelPairButton->setTitle(localized("def_cancel"));
  cancelPairButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  cancelPairButton->setTitleColor(platform::graphics::Color::whiteColor());
  cancelPairButton->setBackgroundColor(colorFromHexString("#8691A3", 1));
  cancelPairButton->layer()->cornerRadius = 4;
  cancelPairButton->setEnabled(true);
  cancelPairButton->setAlpha(1);
  descriptionLabel->setAlpha(1);
  tipLabel->setAlpha(1);
}

// The flag is set before the call, so an answer given during startPairing() can clear it and is
// not overwritten afterwards.
void CapwellPairingViewController::startLink() {
  linkRunning_ = true;
  CapwellLinkServices::shared()->startPairing(
      viewType == PairingViewType::edit,
      std::static_pointer_cast<CapwellPairingViewController>(shared_from_this()));
}

// May be called more than once for a search: confirming the cancel alert stops the link, and the
// pop that follows brings viewWillDisappear here again, which then returns at the flag.
void CapwellPairingViewController::stopLink() {
  if (!linkRunning_)
    return;
  linkRunning_ = false;
  CapwellLinkServices::shared()->cancelPairing();
}

void CapwellPairingViewController::cancelPairButtonPressed() {
  WQAnalytics::shared().trackAction("DEVICE_CANCEL_PAIRING", kScreen, {});
  confirmCancel();
}

// Only asks: the search goes on while the alert is up, and answering "no" leaves it running.
void CapwellPairingViewController::confirmCancel() {
  LogManager::addLog("", "Pairing Cancelled");
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized(viewType == PairingViewType::edit ? "smart_cap_cancel_reconnecting"
                                                               : "smart_cap_cancel_pairing"),
                   localized("def_yes"), localized("def_no"),
                   CustomAlertButtons::positiveAndDestructive);
  alert->setTag(CUSTOM_ALERT_CANCEL_PAIR);
  alert->delegate = std::static_pointer_cast<CapwellPairingViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void CapwellPairingViewController::showDeviceNotFound() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("pairing_device_not_found"), localized("pairing_restart_pairing"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
  alert->setTag(CUSTOM_ALERT_DEVICE_NOT_FOUND);
  alert->delegate = std::static_pointer_cast<CapwellPairingViewController>(shared_from_this());
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Both alerts report here, and the tag tells them apart. A restart needs no stopLink() first,
// because capwellNotFound() has already marked the earlier search as ended.
void CapwellPairingViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() == CUSTOM_ALERT_DEVICE_NOT_FOUND) {
    LogManager::addLog("", "Restart Pairing - " + displayName());
    startLink();
    return;
  }
  if (view.tag() == CUSTOM_ALERT_CANCEL_PAIR) {
    LogManager::addLog("", "Cancel Pairing - " + displayName());
    stopLink();
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
  }
}

void CapwellPairingViewController::destructiveButtonActionInView(CustomAlertView& view) {
  closeButtonActionInView(view);
}

// Giving up after "not found" goes back one screen; closing the cancel alert changes nothing, so
// the user stays with the running search.
void CapwellPairingViewController::closeButtonActionInView(CustomAlertView& view) {
  if (view.tag() != CUSTOM_ALERT_DEVICE_NOT_FOUND)
    return;
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

// The flag lets one success screen through per instance: a second capwellDidPair() pushes nothing.
void CapwellPairingViewController::pairingSuccessStep() {
  if (successScreenShown)
    return;
  successScreenShown = true;
  showResult(true);
}

// Pushes nothing if the storyboard gives no screen or there is no navigation controller. The
// result's fields are filled before the push, so they are there when its view loads.
void CapwellPairingViewController::showResult(bool success) {
  auto result = platform::ui::Storyboard::named("CapwellPairing")
                    ->instantiate<CapwellPairingCompleteViewController>(
                        "CapwellPairingCompleteViewController");
  auto* navigation = navigationController();
  if (!result || !navigation)
    return;
  result->viewType = viewType;
  result->isSuccessfulPairing = success;
  result->selectedDeviceModel = selectedDeviceModel;
  // A cap that was already stored is not a first pairing: alreadyStored true gives firstTimePair
  // false. After a failure the result screen keeps its own default.
  if (success)
    result->firstTimePair = !isSameDeviceAvailable;
  navigation->pushViewController(result, true);
}

// Order matters: linkRunning_ must be false before the push makes this screen disappear, and
// isSameDeviceAvailable must be set before showResult() reads it.
void CapwellPairingViewController::capwellDidPair(bool alreadyStored) {
  linkRunning_ = false;
  isSameDeviceAvailable = alreadyStored;
  pairingSuccessStep();
}

// The screen stays in place under the alert, so viewWillAppear does not start the link again; only
// the alert's restart does.
void CapwellPairingViewController::capwellNotFound() {
  linkRunning_ = false;
  showDeviceNotFound();
}

void CapwellPairingViewController::capwellPairingFailed() {
  linkRunning_ = false;
  showResult(false);
}

}  // namespace vantaline
