/*
 * Introduces a cap pairing or a reconnect and starts it once the conditions hold. startPairing
 * checks the network first and Bluetooth second, then pushes the pairing screen with the model and
 * viewType handed on; a failed check ends in an alert. From the Bluetooth-off alert the user can
 * come back through positiveButtonActionInView, which runs the whole sequence again. Cancel goes
 * to the delegate, as the screen does not close itself. viewType and the model are read while the
 * view loads and have to be set before.
 */
#include "medication/capwell/CapwellPairingIntroViewController.h"

#include "analytics/WQAnalytics.h"
#include "medication/capwell/CapwellPairingViewController.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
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

namespace capwellintro {

// No model gives an empty list, so the actions are still tracked on a screen without one.
WQAnalytics::PropertyList properties(const std::optional<CapwellDeviceModel>& model) {
  return model ? WQAnalytics::ecgDeviceProperties(&*model) : WQAnalytics::PropertyList{};
}

}  // namespace capwellintro

void CapwellPairingIntroViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  tipLabel->setTextAlignment(platform::ui::TextAlignment::center);
  pairingIntroImageView = std::make_shared<platform::ui::ImageView>();
  pairingIntroImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  nextButton = std::make_shared<platform::ui::Button>();
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, pairingIntroImageView, tipLabel,
                                                        nextButton})
    view()->addSubview(child);
  std::weak_ptr<CapwellPairingIntroViewController> weak =
      std::static_pointer_cast<CapwellPairingIntroViewController>(shared_from_this());
  nextButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->startPairingButtonPressed();
      },
      "startPairingButtonPressed:");
  // CapwellAvailabilityController hides this bar, and the title and left button set below need it.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("device_selection_device_pairing"));
  // Comes after the pairing title because configureContent replaces that title for a reconnect.
  configureContent();
  // In this form the screen offers a way back in place of Cancel, so skip has no button.
  if (viewType == PairingViewType::purchaseCap) {
    setBackButton(colorFromHexString("#7D94AB", 1));
    return;
  }
  navigationItem().setLeftBarButtonItem(barButtonItem(
      localized("def_cancel"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
}

void CapwellPairingIntroViewController::configureContent() {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  nextButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  nextButton->setTranslatesAutoresizingMaskIntoConstraints(false);
  nextButton->layer()->cornerRadius = 4;
  nextButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  nextButton->setTitleColor(platform::graphics::Color::whiteColor());
  const CapwellDeviceModel model = selectedDeviceModel.value_or(CapwellDeviceModel{});
  // The purchaseCap form is a first pairing too and takes the same texts as add; the remaining
  // types are treated as a reconnect.
  if (viewType == PairingViewType::add || viewType == PairingViewType::purchaseCap) {
    titleLabel->setText(model.introductionMessage);
    nextButton->setTitle("  " + localized("def_next_begin_pairing") + "  ");
  } else {
    setTitle(localized("def_device_reconnect_label"));
    titleLabel->setText(model.repairMessage);
    nextButton->setTitle("  " + localized("def_next_reconnect") + "  ");
  }
  pairingIntroImageView->setImage(platform::ui::imageNamed(model.introductionImage));
  tipLabel->setAttributedText(model.pairingTipMessage);
}

void CapwellPairingIntroViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  const double width = size.width - 32;
  titleLabel->setFrame({16, insets.top + 16, width, 72});
  pairingIntroImageView->setFrame({16, insets.top + 100, width, 220});
  tipLabel->setFrame({16, insets.top + 336, width, 96});
  // The button is placed from the bottom, 16 above the inset, while the other views are placed
  // from the top.
  nextButton->setFrame({16, size.height - insets.bottom - 64, width, 48});
}

void CapwellPairingIntroViewController::startPairingButtonPressed() {
  startPairing();
}

void CapwellPairingIntroViewController::skipButtonAction() {
  skip();
}

void CapwellPairingIntroViewController::startPairing() {
  const auto properties = capwellintro::properties(selectedDeviceModel);
  auto& analytics = WQAnalytics::shared();
  analytics.trackAction("DEVICE_PAIRING_NEXT_ACTION", kScreen, properties);
  auto services = CapwellLinkServices::shared();
  // A monitor that cannot be created counts as no network. Reachability is read once per call and
  // not watched.
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    showAlert(localized(services->errorMessageKey("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
    return;
  }
  // 2 is on and 3 is not authorised; 0 (unknown) and 1 (off) share the last branch and are both
  // tracked as BLUETOOTH_OFF.
  const int64_t state = services->bluetoothState();
  auto self = std::static_pointer_cast<CapwellPairingIntroViewController>(shared_from_this());
  if (state == 2) {
    analytics.trackAction("BLUETOOTH_ON", kScreen, properties);
    auto pairing = platform::ui::Storyboard::named("CapwellPairing")
                       ->instantiate<CapwellPairingViewController>("CapwellPairingViewController");
    auto* navigation = navigationController();
    if (!pairing || !navigation)
      return;
    // Set before the push so that the pairing screen has them when its view loads.
    pairing->viewType = viewType;
    pairing->selectedDeviceModel = selectedDeviceModel;
    navigation->pushViewController(pairing, true);
    return;
  }
  analytics.trackAction(state == 3 ? "BLUETOOTH_UNAUTHORIZED" : "BLUETOOTH_OFF", kScreen,
                        properties);
  // Trying again cannot help without the permission, so this alert's positive button leads to the
  // app's settings.
  if (state == 3) {
    services->showBluetoothUnauthorizedAlert(self, *this);
    return;
  }
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(bluetoothStatusMessage(false), localized("def_try_again"),
                   localized("def_cancel"), CustomAlertButtons::positiveAndDestructive);
  // The delegate is what brings the try-again press back to positiveButtonActionInView.
  alert->delegate = self;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Both Bluetooth alerts report here and the tag tells them apart; a view without the unauthorised
// tag is taken as try again.
void CapwellPairingIntroViewController::positiveButtonActionInView(CustomAlertView& view) {
  if (view.tag() == kBluetoothUnauthorizedTag) {
    openAppSettings();
    return;
  }
  std::weak_ptr<CapwellPairingIntroViewController> weak =
      std::static_pointer_cast<CapwellPairingIntroViewController>(shared_from_this());
  // Deferred on the main queue so that this call returns before startPairing can show another
  // alert. The weak pointer turns the retry into nothing if the screen has gone by then.
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->startPairing();
  });
}

void CapwellPairingIntroViewController::skip() {
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", kScreen,
                                    capwellintro::properties(selectedDeviceModel));
  // If the listener no longer exists, the press is tracked and nothing else happens.
  if (auto listener = delegate.lock())
    listener->capwellPairingIntroDidSkip();
}

}  // namespace vantaline
