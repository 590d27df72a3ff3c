// The biometric sign-in row of the account settings screen. The setting is the user default
// "enabledBiometric": true once a biometric check succeeded here; turning it off removes the key.
#include "account/AccountSettingsViewController.h"
#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/BiometricHandler.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace accountsettingsbiometric {

constexpr const char* kEnabledBiometricKey = "enabledBiometric";

bool isBiometricEnabled() {
  // The raw object is read so that a missing key and a stored value of another type both count as
  // off.
  const platform::Value stored =
      platform::UserDefaults::standard()->objectForKey(kEnabledBiometricKey);
  return stored.isBool() && stored.boolValue();
}

}  // namespace accountsettingsbiometric

// Shows the row that matches the device: biometry type 1 gives the touch row, 2 the face row, and
// any other value hides both. It only draws the state it is given and does not read the setting,
// so callers must pass the value they have just stored or removed.
void AccountSettingsViewController::showBiometricOptions(bool enabled) {
  const int biometry = BiometricHandler::shared().biometryType();
  touchIdView->setHidden(biometry != 1);
  faceIdView->setHidden(biometry != 2);
  for (const auto& box : {touchIdView, faceIdView}) {
    box->layer()->borderColor = colorFromHexString("#0168B5", 1);
    box->layer()->borderWidth = 1;
    box->layer()->cornerRadius = 4;
    box->setBackgroundColor(platform::graphics::Color::clear());
  }
  if (enabled) {
    // Only the row in use gets the "disable" title. Types other than 1 fall to the face button,
    // whose row is hidden unless the type is 2.
    if (biometry == 1)
      touchIdButton->setTitle(localized("touch_id_disable_button_title"));
    else
      faceIdButton->setTitle(localized("face_id_disable_button_title"));
    return;
  }
  // Both titles are reset, whichever row is visible.
  touchIdButton->setTitle(localized("touch_id_set_up_button_title"));
  faceIdButton->setTitle(localized("face_id_set_up_button_title"));
}

// One button serves both directions. Turning the setting off takes effect at once and asks for no
// biometric check; turning it on needs a successful check first, and the default is not touched
// until then.
void AccountSettingsViewController::touchIdButtonAction() {
  if (accountsettingsbiometric::isBiometricEnabled()) {
    WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_DELETE_TOUCHID_ACTION", kScreenName, {});
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey(accountsettingsbiometric::kEnabledBiometricKey);
    defaults->synchronize();
    showBiometricOptions(false);
    return;
  }
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_SETUP_TOUCHID_ACTION", kScreenName, {});
  // The screen is held weakly because the user may leave it while the check is still running; the
  // answer is then dropped.
  BiometricHandler::shared().authenticate(
      localized("finger_print_auth_sensor_scan_message"),
      [weak = weakOf(*this)](const std::optional<std::string>& message) {
        // The answer is passed to the main queue because it leads to an alert and new button
        // titles, whatever queue it arrives on.
        platform::DispatchQueue::main()->async([weak, message] {
          if (auto self = weak.lock())
            self->confirmBiometricSetup(message);
        });
      });
}

void AccountSettingsViewController::faceIdButtonAction() {
  // Recorded under this name for both directions.
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_DELETE_FACEID_ACTION", kScreenName, {});
  // From here on the steps match the touch button's; only the prompt text differs.
  if (accountsettingsbiometric::isBiometricEnabled()) {
    auto defaults = platform::UserDefaults::standard();
    defaults->removeObjectForKey(accountsettingsbiometric::kEnabledBiometricKey);
    defaults->synchronize();
    showBiometricOptions(false);
    return;
  }
  BiometricHandler::shared().authenticate(
      localized("account_setting_face_id_reason"),
      [weak = weakOf(*this)](const std::optional<std::string>& message) {
        platform::DispatchQueue::main()->async([weak, message] {
          if (auto self = weak.lock())
            self->confirmBiometricSetup(message);
        });
      });
}

void AccountSettingsViewController::confirmBiometricSetup(
    const std::optional<std::string>& message) {
  // A message means that the check did not succeed. The setting and the titles then stay as they
  // were, and the message itself is not shown here.
  if (message)
    return;
  // The type is asked for again because both buttons end here; anything other than 1 gets the face
  // title.
  const std::string biometryTitle = BiometricHandler::shared().biometryType() == 1
                                        ? localized("touch_id_title")
                                        : localized("face_id_title");
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(Utilities::formatted(localized("biometric_success_message"), {biometryTitle}),
                   localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
  // The setting is stored however the alert is closed, since no answer is read from it.
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, accountsettingsbiometric::kEnabledBiometricKey);
  defaults->synchronize();
  showBiometricOptions(true);
}

}  // namespace vantaline
