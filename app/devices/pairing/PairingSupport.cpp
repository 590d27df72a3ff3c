/*
 * Holds the steps that the pairing screens have in common, as free functions with little state of
 * their own. Two process-wide slots, the details factory and the consent text, are filled from
 * outside and read when needed. The alert helpers build a pop-up, mark it with a tag and hand it
 * to the message presenter; the answer goes to the delegate, which can tell the pop-ups apart by
 * that tag. The other functions answer questions about a model, open or leave screens, send the
 * logs and make labels.
 */
#include "devices/pairing/PairingSupport.h"

#include "VelmoCommunicationLib.h"

#include "analytics/WQNotifications.h"
#include "data/UserProfile.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PPWConsentViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "network/ApplicationRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "screen/BaseViewController.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace pairingsupport {

// Personal details nobody answered for: every model counts as complete.
class PlainPersonalDetails final : public PairingPersonalDetails {
 public:
  void populate(const std::optional<UserProfile>&) override {}
  bool hasRequiredDetails(const PairDeviceModel&) override { return true; }
};

// The slot is built on the first call, so it can be set while the library is still loading,
// whatever the order of the static initialisers. It is not deleted, so a late reader at exit still
// finds it.
PairingPersonalDetails::Factory& factory() {
  static PairingPersonalDetails::Factory* made = new PairingPersonalDetails::Factory();
  return *made;
}

}  // namespace pairingsupport

// Replaces the earlier factory; details already made keep their type. An empty function brings the
// plain details back.
void PairingPersonalDetails::setFactory(Factory factory) {
  pairingsupport::factory() = std::move(factory);
}

// The result is not null as long as this fallback stands: with no factory set, or with one that
// answers null, the plain details step in.
std::shared_ptr<PairingPersonalDetails> PairingPersonalDetails::make() {
  if (auto& make = pairingsupport::factory())
    if (auto details = make())
      return details;
  return std::make_shared<pairingsupport::PlainPersonalDetails>();
}

// The fetched profile is passed on as it comes, so an implementation of populate must accept an
// empty one.
void PairingPersonalDetails::populateFromSignedInUser(PairingPersonalDetails& details) {
  details.populate(UserProfile::fetch(UserProfileManager::currentUserEmail()));
}

// Both functions in the struct are empty until they are assigned, and calling an empty
// std::function throws, so test each before use.
PPWConsentText& ppwConsentText() {
  static PPWConsentText* text = new PPWConsentText();
  return *text;
}

// The ids are compared as text and must match exactly: "80" is a watch group, "080" is not.
bool isWatchIncludedGroup(const std::string& includedGroup) {
  return includedGroup == "336" || includedGroup == "592" || includedGroup == "80";
}

WQAnalytics::PropertyList pairingModelProperties(const std::shared_ptr<PairDeviceModel>& model) {
  if (!model)
    return {};
  return WQAnalytics::deviceModelProperties(model.get());
}

// An empty negativeKey gives a pop-up with the positive button alone. One delegate may serve
// several questions, so each needs its own tag.
void showTaggedPairingAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                            bool shouldAutorotate,
                            const std::string& message,
                            const std::string& positiveKey,
                            const std::string& negativeKey,
                            int tag) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate;
  alert->configure(localized(message), localized(positiveKey),
                   negativeKey.empty() ? std::string() : localized(negativeKey),
                   negativeKey.empty() ? CustomAlertButtons::positiveOnly
                                       : CustomAlertButtons::positiveAndDestructive);
  alert->setTag(tag);
  alert->delegate = delegate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Searches the stored devices for one that matches both ids and shows either sign of several
// users. A matching device without such a sign does not end the search, since a later one may have
// it. Both parameters are strings, so swapped arguments would still compile: the included group
// comes first.
bool isModelPairedWithMultipleUsers(const std::string& includedGroupID,
                                    const std::string& groupID) {
  auto database = platform::db::Database::open();
  // Two tests are needed, for the outer holder and for the database inside it, because both are
  // dereferenced below.
  if (!database || !*database) {
    LogManager::addLog("", "Multi-user check: the database could not be opened");
    return false;
  }
  auto devices = ConnectedDevice::devicesWithZQMarker(**database);
  if (!devices)
    return false;
  for (const ConnectedDevice& device : *devices) {
    // Stored ids are numbers and become text for the comparison, so 5 matches "5" but not "05".
    if (std::to_string(device.deviceGroupID()) != groupID ||
        std::to_string(device.deviceGroupIncludedGroupID()) != includedGroupID)
      continue;
    if (device.devicePairedWithMultiUsers() || device.userNumbers().size() > 1)
      return true;
  }
  return false;
}

// The first test that settles the matter wins. Another series, or a pulse-wave device already
// paired, needs no consent. With the feature enabled its recorded acceptance decides, otherwise
// isPPWConsentRequired does. Where the object to ask is absent, the answer is no.
bool isPPWConsentNeeded(const std::optional<std::string>& deviceSeries) {
  if (!deviceSeries || *deviceSeries != "ppw")
    return false;
  if (ConnectedDeviceManager::shared().hasPairedPPWDevice(true, true))
    return false;
  auto& features = FeatureManager::shared();
  auto feature = features.feature<PPWConsentAccepted>();
  if (feature && feature->isEnabled()) {
    auto acceptance = features.acceptanceFeature<PPWConsentAccepted>();
    return acceptance ? !acceptance->isAccepted() : false;
  }
  auto ppw = features.ppwFeature<PPWConsentAccepted>();
  return ppw ? ppw->isPPWConsentRequired() : false;
}

void showPPWConsent(const PPWConsentScreenCallbackObject& object,
                    const std::shared_ptr<PPWConsentViewControllerDelegate>& delegate,
                    BaseViewController& presenter) {
  auto screen = pairingScreen<PPWConsentViewController>("Pairing", "PPWConsentViewController");
  auto* navigation = presenter.navigationController();
  if (!screen || !navigation)
    return;
  // Both are set before the push, so the screen has them by the time it appears.
  screen->delegate = delegate;
  screen->object = object;
  navigation->pushViewController(screen, false);
}

// Does not check the Bluetooth state itself: the caller must already know that access is refused,
// as the text is fixed to that case.
void showBluetoothUnauthorizedAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                                    BaseViewController& presenter) {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = presenter.shouldAutorotate();
  alert->configure(BaseViewController::bluetoothStatusMessage(true),
                   localized("open_settings_button_title"), localized("def_cancel"),
                   CustomAlertButtons::positiveAndDestructive);
  alert->setTag(51);
  alert->delegate = delegate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void showBluetoothStateAlert(const std::shared_ptr<CustomAlertViewActionDelegate>& delegate,
                             BaseViewController& presenter,
                             int64_t state,
                             int64_t bluetoothOffTag) {
  // Trying again cannot help while access is refused, so this case offers the settings instead.
  // bluetoothOffTag is not used on this path: the delegate sees tag 51.
  if (state == velmo::MBRTBluetoothState::UNAUTHORIZED) {
    showBluetoothUnauthorizedAlert(delegate, presenter);
    return;
  }
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = presenter.shouldAutorotate();
  alert->configure(
      BaseViewController::bluetoothStatusMessage(velmo::MBRTManager::getBluetoothState() ==
                                                 velmo::MBRTBluetoothState::UNAUTHORIZED),
      localized("def_try_again"), localized("def_cancel"),
      CustomAlertButtons::positiveAndDestructive);
  alert->setTag(bluetoothOffTag);
  alert->delegate = delegate;
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void sharePairingLogs(BaseViewController& screen) {
  auto archive = LogManager::makeLogArchive();
  if (!archive) {
    screen.showAlert(localized("report_sharing_error_message"));
    return;
  }
  screen.startLoadingIndicator();
  // The request holds only a weak reference, so a slow upload does not keep a closed screen alive.
  std::weak_ptr<platform::ui::ViewController> weak = screen.shared_from_this();
  CloudDataManager::performLogRequest(
      LogRequestType(platform::Base64::encode(*archive)),
      [weak](const platform::Dictionary& response) {
        // The block takes its own copy of the response and runs on the main queue because it
        // touches the view. If the screen is gone by then, nothing is shown.
        platform::DispatchQueue::main()->async([weak, response] {
          auto presenter = std::dynamic_pointer_cast<BaseViewController>(weak.lock());
          if (!presenter)
            return;
          platform::ui::ActivityIndicatorOverlay::hide(presenter->view());
          const platform::Value* success = response.find("success");
          // Only a boolean true counts as success; a missing key or the text "true" leads to the
          // error alert below.
          if (success && success->isBool() && success->boolValue()) {
            presenter->showAlert(localized("share_report_success_message"));
            return;
          }
          presenter->showAlert(
              localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
        });
      });
}

void leaveFailedPairing(BaseViewController& screen,
                        const std::shared_ptr<PairDeviceModel>& model,
                        bool isEditFlow,
                        bool videoAvailable) {
  if (model && videoAvailable &&
      !platform::UserDefaults::standard()->boolForKey("devicePairingNotificationSent"))
    WQNotifications::shared().scheduleDevicePairingNotification(model->name);
  // The edit flow was presented over another screen, so dismissing it is enough and the tabs stay
  // as they are.
  if (isEditFlow) {
    screen.dismiss(true);
    return;
  }
  ViewManager::shared().refreshAvailableTabs(false);
  BaseViewController::showDashboardAsRoot();
}

std::shared_ptr<platform::ui::Label> centredPairingLabel(FontStyle style, double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setNumberOfLines(0);
  made->setFont(appFont(style, size));
  made->setTextAlignment(platform::graphics::TextAlignment::center);
  return made;
}

DeviceListHeading makeDeviceListHeading(const std::string& title, const std::string& description) {
  auto label = [](FontStyle style, double size, const std::string& text) {
    auto made = std::make_shared<platform::ui::Label>();
    made->setFont(appFont(style, size));
    made->setNumberOfLines(0);
    made->setTextColor(colorFromHexString("#0A1F44", 1));
    made->setText(text);
    return made;
  };
  // The order must follow the fields of DeviceListHeading: title, subtitle, description. The
  // subtitle starts empty for the caller to fill.
  return {label(FontStyle::bold, 19, title), label(FontStyle::bold, 15, ""),
          label(FontStyle::regular, 15, description)};
}

// Walks the stack from its end, so of two matching screens the one nearer the top wins: in A, B, C
// with A and B matching, it pops to B. If the top screen itself matches, the result is still true.
bool popToTopmost(platform::ui::NavigationController* navigation,
                  const std::function<bool(platform::ui::ViewController&)>& matches) {
  if (!navigation)
    return false;
  const auto stack = navigation->viewControllers();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it && matches(**it)) {
      navigation->popToViewController(it->get(), true);
      return true;
    }
  }
  return false;
}

}  // namespace vantaline
