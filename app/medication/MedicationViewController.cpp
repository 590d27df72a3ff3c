#include "medication/MedicationViewController.h"

#include "base/NotificationExtensions.h"
#include "logging/LogManager.h"
#include "medication/SmartCapDevice.h"
#include "medication/capwell/CapwellLinkServices.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace medicationtab {

constexpr const char* kBindBackLine = "start connecting and binding back to all caps";

const platform::Logger& console() {
  static const platform::Logger logger("Medication");
  return logger;
}

}  // namespace medicationtab

void MedicationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  segment = std::make_shared<CustomSegmentedControl>();
  segment->setSelectedIndex(1);
  view()->addSubview(segment);
  capwellPairingButton = std::make_shared<platform::ui::Button>();
  capwellPairingButton->setTitle(localized("smart_cap_connect_cap"));
  capwellPairingButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  capwellPairingButton->setTitleColor(platform::graphics::Color::whiteColor());
  capwellPairingButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  capwellPairingButton->layer()->cornerRadius = 4;
  std::weak_ptr<MedicationViewController> weak =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  capwellPairingButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->openCapwellPairing(PairingViewType::add, nullptr);
      },
      "capwellPairingAction:");
  view()->addSubview(capwellPairingButton);
}

void MedicationViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  capwellPairingButton->setFrame({16, insets.top + 72, size.width - 32, 48});
}

void MedicationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  auto& center = platform::NotificationCenter::defaultCenter();
  std::weak_ptr<MedicationViewController> weak =
      std::static_pointer_cast<MedicationViewController>(shared_from_this());
  if (!center.isObserving(this, notificationname::capwellDevicePaired()))
    center.addObserver(this, notificationname::capwellDevicePaired(), platform::Value(), nullptr,
                       [weak](const platform::Notification& notification) {
                         if (auto self = weak.lock())
                           self->capwellDevicePaired(notification);
                       });
  if (!center.isObserving(this, notificationname::capwellDeviceRePaired()))
    center.addObserver(this, notificationname::capwellDeviceRePaired(), platform::Value(), nullptr,
                       [weak](const platform::Notification&) {
                         if (auto self = weak.lock())
                           self->capwellDeviceRePaired();
                       });
}

void MedicationViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDeviceRePaired());
}

void MedicationViewController::selectSegment(CustomSegmentedControl& control) {
  shownSegment = control.selectedIndex();
}

void MedicationViewController::openCapwellPairing(
    PairingViewType viewType,
    platform::ui::NavigationController* navigationController) {
  auto intro =
      platform::ui::Storyboard::named("CapwellPairing")
          ->instantiate<CapwellPairingIntroViewController>("CapwellPairingIntroViewController");
  if (!intro)
    return;
  intro->viewType = viewType;
  auto navigation = BaseNavigationController::make(intro);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  intro->selectedDeviceModel = CapwellLinkServices::shared()->capModel();
  intro->delegate = std::static_pointer_cast<MedicationViewController>(shared_from_this());
  if (navigationController) {
    navigationController->pushViewController(intro, true);
    return;
  }
  present(navigation, true);
}

void MedicationViewController::capwellDevicePaired(const platform::Notification& notification) {
  const platform::Dictionary* announced = notification.userInfo.asDictionary();
  if (!announced)
    return;
  auto cap = SmartCapDevice::fromPairingDictionary(*announced);
  cap.setIsSynced(false);
  SmartCapDevice::save(std::move(cap));  // a refused or failed write is logged
}

void MedicationViewController::capwellDeviceRePaired() {
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, notificationname::capwellDeviceRePaired());
  if (segment) {
    segment->setSelectedIndex(1);
    segment->updateView();
    selectSegment(*segment);
  }
  medicationtab::console().debug(medicationtab::kBindBackLine);
  CapwellLinkServices::shared()->bindBack();
}

void MedicationViewController::capwellPairingIntroDidSkip() {
  medicationtab::console().debug(medicationtab::kBindBackLine);
  dismiss(true);
  CapwellLinkServices::shared()->bindBack();
}

void MedicationViewController::didConfirmCapwellAvailability(
    const std::shared_ptr<BaseNavigationController>& navigationController) {
  openCapwellPairing(PairingViewType::add, navigationController.get());
}

}  // namespace vantaline
