/*
 * Explains the location request and closes itself on any of three events: the OK button, the skip
 * button or a "locationStatus" notification. viewDidLoad checks the outlets, starts observing and
 * then fills in the texts, so viewType has to be set before the view loads. The system prompt is
 * requested from the OK button's dismissal callback, which goes through the shared LocationManager
 * and no longer needs this screen.
 */
#include "account/LocationPermissionViewController.h"

#include "account/LocationManager.h"
#include "base/FatalError.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "screen/PopupManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace locationpermission {
constexpr const char* kStatusNotification = "locationStatus";
constexpr const char* kTextColor = "#333333";
constexpr const char* kBarButtonTint = "#0A1F44";
}  // namespace locationpermission

LocationPermissionViewController::LocationPermissionViewController() {
  // The outlet and action names are the strings the scene connects by, so they must match it
  // exactly, including the spelling of "allowPermisionLabel".
  declareOutlet("okButton", okButton);
  declareOutlet("locationImageView", locationImageView);
  declareOutlet("requestPermissionLabel", requestPermissionLabel);
  declareOutlet("allowPermisionLabel", allowPermisionLabel);
  declareAction("okButtonAction:", [this](platform::Object*) { okButtonAction(); });
}

LocationPermissionViewController::~LocationPermissionViewController() {
  // The token is set in viewDidLoad, so a screen whose view never loaded has nothing to remove.
  if (statusObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(statusObserver_);
}

const char* LocationPermissionViewController::skipButtonTitleKey(PairingViewType viewType) {
  switch (viewType) {
    case PairingViewType::add:
    case PairingViewType::migrateTDUser:
    case PairingViewType::halvernAdd:
      return "def_skip";
    default:
      return "def_cancel";
  }
}

std::string LocationPermissionViewController::permissionExplanation() {
  // The two choice names go into the format in this order, and the app name is replaced afterwards
  // in the finished text.
  std::string text = replacingAppNamePlaceholder(Utilities::formatted(
      localized("location_request_message_for_background"),
      {localized("location_while_using_app_ios"), localized("location_always_allow_ios")}));
  // An empty explanation stays empty, so the allow-once sentence does not appear without the text
  // it follows.
  if (!text.empty())
    text += localized("location_request_message_for_allow_once");
  return text;
}

void LocationPermissionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // setUpView dereferences the labels without checks, so a missing connection stops here with a
  // clear message.
  if (!okButton || !locationImageView || !requestPermissionLabel || !allowPermisionLabel)
    fatalError("LocationPermissionViewController: an outlet is not connected");
  // A strong pointer in the observer would keep the screen alive, and the destructor that removes
  // the observer would not run. shared_from_this() also needs an owning shared_ptr, which does not
  // exist yet in the constructor.
  std::weak_ptr<LocationPermissionViewController> weak =
      std::static_pointer_cast<LocationPermissionViewController>(shared_from_this());
  statusObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      locationpermission::kStatusNotification, [weak](const platform::Notification& notification) {
        if (auto screen = weak.lock())
          screen->locationManagerStatusChanged(notification);
      });
  setUpView();
  PopupManager::savePopupShownDate();
}

void LocationPermissionViewController::setUpView() {
  navigationItem().title = localized("def_use_your_location_title");
  const auto textColor = colorFromHexString(locationpermission::kTextColor, 1);
  requestPermissionLabel->setText(localized("def_location_off_prompt_sync_data_message"));
  requestPermissionLabel->setFont(fontNamed("Lato-Bold", 19));
  requestPermissionLabel->setTextColor(textColor);
  allowPermisionLabel->setText(permissionExplanation());
  allowPermisionLabel->setFont(fontNamed("Lato-Regular", 15));
  allowPermisionLabel->setTextColor(textColor);

  std::weak_ptr<LocationPermissionViewController> weak =
      std::static_pointer_cast<LocationPermissionViewController>(shared_from_this());
  // The title is chosen once, here; changing viewType later leaves the button as it is.
  navigationItem().setRightBarButtonItem(
      barButtonItem(localized(skipButtonTitleKey(viewType)), WQFonts::latoRegular15(),
                    colorFromHexString(locationpermission::kBarButtonTint, 1), [weak] {
                      if (auto screen = weak.lock())
                        screen->skipButtonAction();
                    }));
}

void LocationPermissionViewController::okButtonAction() {
  // The request waits for the dismissal to finish, so the system prompt does not compete with the
  // closing screen. The callback captures nothing and works after the screen is gone.
  dismiss(true, [] {
    if (auto manager = LocationManager::shared().locationManager())
      manager->requestWhenInUseAuthorization();
  });
}

void LocationPermissionViewController::skipButtonAction() {
  dismiss(true);
}

// The notification is posted without a status, so restricted, denied and always all close the
// screen alike.
void LocationPermissionViewController::locationAuthorizationDidChange() {
  dismiss(true);
}

void registerLocationPermissionClasses() {
  // Registered under the name by which the class can be created from a string.
  platform::ui::ClassRegistry::shared().registerClass<LocationPermissionViewController>(
      "LocationPermissionViewController");
}

}  // namespace vantaline
