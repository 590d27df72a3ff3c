// AppDelegate: the server's application settings ("/force-update"), the blocking store-link
// pop-ups of a forced update or migration, and the maintenance page.
#include <memory>

#include "medication/MedicationManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "region/FeatureInterfaces.h"
#include "region/FeatureManager.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/ForceUpdatePopUp.h"
#include "shell/MaintenanceView.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace serversettings {

// None stands for both a missing key and a value that is not text; callers then either fall back,
// as with "v1" for the policy version, or leave the stored setting alone. The text is copied out
// because the pointer refers into the local value.
std::optional<std::string> text(const platform::Dictionary& settings, const char* key) {
  const platform::Value value = settings.get(key);
  const std::string* found = value.asString();
  return found ? std::optional<std::string>(*found) : std::nullopt;
}

// Keeps an explicit false apart from a missing or non-boolean value. applyAppVersionSettings
// relies on this to overwrite only the settings the server sent.
std::optional<bool> flag(const platform::Dictionary& settings, const char* key) {
  const platform::Value value = settings.get(key);
  return value.isBool() ? std::optional<bool>(value.boolValue()) : std::nullopt;
}

// The app's "CFBundleShortVersionString", none when the bundle has none.
std::optional<std::string> appVersion() {
  const platform::Value value =
      platform::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
  const std::string* version = value.asString();
  return version ? std::optional<std::string>(*version) : std::nullopt;
}

std::optional<std::string> storedText(const char* key) {
  const platform::Value value = platform::UserDefaults::standard()->objectForKey(key);
  const std::string* stored = value.asString();
  return stored ? std::optional<std::string>(*stored) : std::nullopt;
}

// The store-link pop-up's receiver: its button opens the link through the app delegate.
class StoreLinkPopupDelegate : public CustomAlertViewActionDelegate {
 public:
  // The app delegate is held weakly, so a pop-up left open does not keep it alive; once it is
  // gone, the button does nothing.
  explicit StoreLinkPopupDelegate(std::weak_ptr<AppDelegate> appDelegate)
      : appDelegate_(std::move(appDelegate)) {}
  void positiveButtonActionInView(CustomAlertView& view) override {
    if (auto appDelegate = appDelegate_.lock())
      appDelegate->openStoreLink(view);
  }

 private:
  std::weak_ptr<AppDelegate> appDelegate_;
};

}  // namespace serversettings

// Copies the server's settings into the user defaults and passes some on to their managers. The
// cursor reset must come before recordBuildVersion, which overwrites the stored version the reset
// reads. With 7.19.0 stored and 7.21.0 running, the reset sees 7.19.0 and drops the cursor; in the
// other order it would see 7.21.0 and keep it.
void AppDelegate::applyApplicationSettings(const platform::Dictionary& settings) {
  using namespace serversettings;
  auto defaults = platform::UserDefaults::standard();
  resetMedicationCursorAfterUpgrade();
  recordBuildVersion();

  defaults->setObject(platform::Value(text(settings, "policyVersion").value_or("v1")),
                      "policyVersion");
  defaults->synchronize();
  // A missing or non-integer threshold is stored as 0, replacing the value of an earlier response.
  const platform::Value threshold = settings.get("hvThresholdDate");
  defaults->setInteger(threshold.isInteger() ? threshold.longLongValue() : 0, "hvThresholdDate");
  defaults->synchronize();

  // An absent flag is written as false, so both code validations go off unless the response turns
  // them on.
  defaults->setBool(flag(settings, "briselCodeValidation").value_or(false),
                    "briselCodeValidationEnabled");
  defaults->setBool(flag(settings, "telehealthCodeValidation").value_or(false),
                    "telehealthCodeValidationEnabled");
  if (const std::string* version = settings.get("medicationListVersion").asString())
    MedicationManager::shared().downloadMedicineListIfNeeded(*version);

  auto& regions = RegionSettingsManager::shared();
  regions.setSelectedRegionSettings(regions.makeSelectedRegionSettings());

  const auto version = appVersion();
  const platform::Value appSettings = settings.get("appSettings");
  // The first entry whose version text equals the app's own is applied and the rest are ignored.
  // The match is exact text, not a version comparison: an entry for "7.2" does not apply to
  // "7.2.0".
  if (const platform::Array* entries = appSettings.asArray(); entries && version) {
    for (const platform::Value& entry : *entries) {
      const platform::Dictionary* fields = entry.asDictionary();
      if (fields && text(*fields, "currentAppVersion") == *version) {
        applyAppVersionSettings(*fields);
        break;
      }
    }
  }
  applyConsentPlatformSetting(settings);
}

void AppDelegate::resetMedicationCursorAfterUpgrade() {
  const auto previous = serversettings::storedText("currentBuildVersion");
  if (previous && isVersionGreaterThan(*previous, "7.18.0") &&
      isVersionLessThan(*previous, "7.21.0"))
    platform::UserDefaults::standard()->removeObjectForKey("medicationReadingLastSyncTime");
}

void AppDelegate::recordBuildVersion() {
  const auto version = serversettings::appVersion();
  if (!version)
    return;
  auto defaults = platform::UserDefaults::standard();
  const auto previous = serversettings::storedText("currentBuildVersion");
  // On a new install no previous version is stored, which also differs from "7.2.0"; the presence
  // check is what rules that case out. It works because applyApplicationSettings writes the
  // "briselCodeValidationEnabled" key only after this method has run, so finding it here means
  // settings were applied before.
  if (*version == "7.2.0" && defaults->objectForKey("briselCodeValidationEnabled").isPresent() &&
      previous != "7.2.0")
    defaults->setBool(true, "isNeedToShowAutoSyncChangeDialogue");
  // The old version was copied into a local above, so the check that follows still compares with
  // it and not with the value written here.
  defaults->setObject(platform::Value(*version), "currentBuildVersion");
  if (!isVersionLessThan(*version, "7.10.0") && previous != "7.10.0")
    defaults->setBool(true, "needToShowLocationChangeAlert");
}

// Unlike the top-level flags, a field missing from the entry leaves the stored value as it was.
void AppDelegate::applyAppVersionSettings(const platform::Dictionary& entry) {
  using serversettings::flag;
  auto defaults = platform::UserDefaults::standard();
  if (auto version = serversettings::text(entry, "currentAppVersion"))
    defaults->setObject(platform::Value(*version), "currentAppVersion");
  if (auto pulsating = flag(entry, "pulsatingLogicEnabled"))
    defaults->setBool(*pulsating, "pulsatingLogicEnabled");
  if (auto average = flag(entry, "averageBPLogicEnabled"))
    defaults->setBool(*average, "averageBPLogicEnabled");
  if (!UserProfileManager::isNorthAmericaCountry(RegionSettingsManager::shared().selectedCountry()))
    UserProfileManager::storePulsatingLogicSetting();
}

void AppDelegate::applyConsentPlatformSetting(const platform::Dictionary& settings) {
  const auto setting = serversettings::text(settings, "oneTrustEnabled");
  if (!setting)
    return;
  // Only the text "1" enables the platform; other text, such as "0" or "true", disables it. When
  // no text was sent, the method has already returned and the stored choice stands.
  const bool enabled = *setting == "1";
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(enabled, "onetrustenabled");
  defaults->synchronize();
  // The new state goes to the features that implement the interface; the cast gives null for the
  // others, which are passed over.
  for (const auto& feature : FeatureManager::shared().features())
    if (auto* receiver = dynamic_cast<ForceUpdateFeatureInterface*>(feature.get()))
      receiver->forceUpdate(enabled);
}

bool AppDelegate::showForceMigrateIfNeeded(const platform::Dictionary& settings) {
  using namespace serversettings;
  const auto message = text(settings, "forceMigrateMessage");
  const auto link = text(settings, "migrateStoreLink");
  // An absent flag compares unequal to true, so it declines just like an explicit false. Without
  // both a message and a link no pop-up is built, since its button would have nothing to open.
  if (flag(settings, "forceMigrate") != true || !message || !link)
    return false;
  showStoreLinkPopup(*message, *link);
  return true;
}

bool AppDelegate::showForceUpdateIfNeeded(const platform::Dictionary& settings) {
  using namespace serversettings;
  const auto forceUpdate = flag(settings, "forceUpdate");
  const auto current = text(settings, "currentStoreVersion");
  const auto version = appVersion();
  const auto message = text(settings, "forceUpdateMessage");
  const auto link = text(settings, "updateStoreLink");
  const auto minimum = text(settings, "minimumStoreVersion");
  // All six values must be present, even the flag when it is false; one gap in the response means
  // no pop-up.
  if (!forceUpdate || !current || !version || !message || !link || !minimum)
    return false;
  // Being below the minimum version forces the update whatever the flag says; being merely behind
  // the store needs the flag. With 7.2.0 installed, a minimum of 7.0.0 and 7.5.0 in the store, the
  // pop-up appears only if forceUpdate is true; with a minimum of 7.3.0 it appears either way.
  if (isVersionGreaterThan(*minimum, *version) ||
      (*forceUpdate && isVersionGreaterThan(*current, *version))) {
    showStoreLinkPopup(*message, *link);
    return true;
  }
  return false;
}

void AppDelegate::showStoreLinkPopup(const std::string& message, const std::string& link) {
  auto popup = CustomAlertView::create<ForceUpdatePopUp>();
  popup->delegate = std::make_shared<serversettings::StoreLinkPopupDelegate>(weak_from_this());
  // The link travels inside the pop-up itself: StoreLinkPopupDelegate hands the view back to
  // openStoreLink, which reads it from this field. It must be stored as a std::string, the exact
  // type read there.
  popup->data = link;
  popup->popupConfig.shouldAutorotate = false;
  popup->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly, std::nullopt,
                   std::nullopt, std::string(), false);
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

void AppDelegate::openStoreLink(const CustomAlertView& popup) {
  // The pointer form of any_cast gives null instead of throwing when the data is empty or of
  // another type, so such a pop-up opens nothing. An address that does not parse is ignored too.
  const std::string* link = std::any_cast<std::string>(&popup.data);
  if (link && platform::net::URL::parse(*link))
    platform::ui::Application::shared().openURL(*link);
}

void AppDelegate::openMaintenancePageWithNotification(const platform::Notification&) {
  showMaintenanceView();
}

void AppDelegate::showMaintenanceView() {
  std::weak_ptr<AppDelegate> weak = weak_from_this();
  // The view work is queued on the main queue, so callers may be on another thread and the page is
  // not yet up when this returns. The subviews are checked inside the block, so of two reports
  // queued together the second finds the first one's page.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    auto window = self ? self->window() : nullptr;
    if (!window)
      return;
    // One page covers the app; a later report of the same maintenance adds nothing.
    for (const auto& subview : window->subviews())
      if (std::dynamic_pointer_cast<MaintenanceView>(subview))
        return;
    window->addSubview(MaintenanceView::create(platform::ui::Screen::main().bounds()));
  });
}

}  // namespace vantaline
