// The Save button of the account settings screen: a local save or a save through the web
// service, the language switch, the analytics choice and the "profile updated" message.
#include "account/AccountSettingsViewController.h"
#include "account/AccountSettingsViewModel.h"
#include "analytics/AnalyticsClient.h"
#include "analytics/PushAndInAppManager.h"
#include "analytics/PushClient.h"
#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/LocalizedErrorMessage.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountsettingssave {

// Anything but a boolean true under "success" counts as a refusal, the number 1 or the text "true"
// included. handleSettingsSaveAnswer then puts the earlier language back.
bool isAcceptedSave(const platform::Dictionary& answer) {
  const platform::Value& success = answer["success"];
  return success.isBool() && success.boolValue();
}

// Needs the selected region's settings, their consent option and the stored flag together. Without
// region settings the answer is false and the stored flag is not read.
bool consentRestartFlag() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// True for the change from off to on alone: staying in the cloud or leaving it gives false. It
// sends the save through the web service even when nothing else changed, and keeps the screen open
// meanwhile.
bool switchesToCloud(const AccountSettingsViewModel& model) {
  return !model.initialCloudOptStatus && model.cloudOptinStatus;
}

// Called twice around a service save: with the new language before the request, and with the
// earlier one if the answer is a refusal.
void storeAppLanguage(const std::string& language) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(language), "appLocalizedLanguageKey");
  defaults->synchronize();
}

}  // namespace accountsettingssave

void AccountSettingsViewController::saveButtonAction() {
  WQAnalytics::shared().trackAction("ACCOUNT_SETTINGS_SAVE_ACTION", kScreenName, {});
  if (!nameTextField->text().empty())
    viewModel->nameText = nameTextField->text();
  view()->endEditing(true);
  // Decided before the submit, so nothing the save does to the model can change whether the screen
  // closes below.
  const bool staysForTheAnswer = accountsettingssave::switchesToCloud(*viewModel);
  if (isDeleted) {
    // A removed picture no longer waits for upload.
    UserProfileManager::setProfilePictureUploadPending(false);
    // The picture's name is read before submitAccountSettings, which may save the profile; the
    // deletion after it still knows which picture was stored.
    auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
    const std::string storedPicture = stored ? stored->profilePicture() : "";
    submitAccountSettings();
    setSaveButtonEnabled(false);
    deleteProfilePictureOnServer(storedPicture);
  } else {
    // The picture is committed first because the check below loads the stored picture to decide
    // whether an upload is pending.
    viewModel->commitProfilePicture();
    // Marked before the profile is saved: a synchronisation it starts sends the picture first,
    // and no download of the service's older picture replaces it meanwhile.
    if (!viewModel->profilePicUrl.empty() && AccountSettingsViewModel::loadStoredProfilePicture())
      UserProfileManager::setProfilePictureUploadPending(true);
    submitAccountSettings();
    setSaveButtonEnabled(false);
    uploadStoredProfilePicture();
  }
  // Without a switch to the cloud the screen closes at once, and a service answer is handled
  // later. With a switch it stays until the user closes the message.
  if (!staysForTheAnswer)
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
  PushAndInAppManager::shared().updateLanguage();
}

void AccountSettingsViewController::saveLocallyAndResetConsent() {
  viewModel->saveProfileLocally();
  ConsentManager::shared().reset(false);
}

// Takes one of three routes: a full offline user saves on the phone and sees the message, a form
// with no change that concerns the service saves on the phone silently, and the rest goes to the
// service.
void AccountSettingsViewController::submitAccountSettings() {
  if (UserProfileManager::isFullOfflineUser()) {
    showProfileUpdatedMessage();
    viewModel->applyLanguageIfChanged();
    saveLocallyAndResetConsent();
    return;
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  const bool toCloud = accountsettingssave::switchesToCloud(*viewModel);
  const bool languageKept =
      viewModel->languageCode.empty() || viewModel->languageCode == appLocalizedLanguage();
  // Without a stored profile there is nothing to compare with, so the choice counts as unchanged
  // and the tracking switches below are left alone.
  const bool analyticsKept = !profile || profile->optInAnalytics() == viewModel->optInAnalytics;
  const bool stateKept =
      viewModel->state && *viewModel->state == UserProfileManager::currentUserState().value_or("");
  if (!toCloud && languageKept && !viewModel->optInStatusChanged && analyticsKept && stateKept) {
    saveLocallyAndResetConsent();
    return;
  }

  // A switch to the cloud leaves the upload times as they are, so the readings taken on the phone
  // only are sent by the synchronisation the save starts.
  startLoadingIndicator();
  viewModel->applyLanguageIfChanged();
  const std::string previousLanguage = appLocalizedLanguage();
  if (previousLanguage != viewModel->languageCode && !viewModel->languageCode.empty())
    accountsettingssave::storeAppLanguage(viewModel->languageCode);
  if (!analyticsKept) {
    const bool optedIn = viewModel->optInAnalytics;
    // The event names answer the opt-out question, so a user who opts in is recorded with the NO
    // event.
    WQAnalytics::shared().trackAction(optedIn ? "USER_SELECT_OPT_OUT_ANALYTICS_NO_ACTION"
                                              : "USER_SELECT_OPT_OUT_ANALYTICS_YES_ACTION",
                                      kScreenName, {});
    if (RegionSettingsManager::shared().currentCountryCode()) {
      // Both calls take the reverse of the choice: opting in passes false, opting out passes true.
      PushClient::shared().disablePush(!optedIn);
      PushClient::shared().pauseInAppMessages(!optedIn);
    }
    if (optedIn)
      AnalyticsClient::shared().optInTracking();
    else
      AnalyticsClient::shared().optOutTracking();
  }
  // The screen usually leaves at once; it stays alive until the answer is handled.
  auto self = std::static_pointer_cast<AccountSettingsViewController>(shared_from_this());
  // The earlier language is captured by value, since this function may have returned by the time
  // the answer comes.
  viewModel->saveAccountSettings([self, previousLanguage](const platform::Dictionary& answer) {
    self->handleSettingsSaveAnswer(answer, previousLanguage);
  });
}

void AccountSettingsViewController::handleSettingsSaveAnswer(const platform::Dictionary& answer,
                                                             const std::string& previousLanguage) {
  // Hidden before the answer is examined, so the indicator goes away after a refusal as well.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (accountsettingssave::isAcceptedSave(answer)) {
    WQAnalytics::shared().trackAction("CLOUD_USER_SELECT_YES_ACTION", kScreenName, {});
    applyNorthAmericaLayout();
    showProfileUpdatedMessage();
    ConsentManager::shared().reset(accountsettingssave::consentRestartFlag());
    WQAnalytics::shared().updateUserProperties();
    return;
  }
  accountsettingssave::storeAppLanguage(previousLanguage);
  // A refusal for which no localized text is found shows no alert; the language has been put back
  // by then.
  if (auto message = localizedErrorMessage(answer))
    showAlert(*message);
  WQAnalytics::shared().updateUserProperties();
}

void AccountSettingsViewController::showProfileUpdatedMessage() {
  // The tag leads both the OK and the close button of this alert to finishAfterProfileUpdate.
  auto alert = makeAlert(kProfileUpdatedTag);
  alert->configure(localized("account_settings_profile_updated_success_message"),
                   localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  presentAlert(alert);
}

void AccountSettingsViewController::finishAfterProfileUpdate() {
  if (viewModel->isLanguageChanged) {
    // Captures nothing of the screen, so it can still run when the article arrives after the
    // screen has gone.
    auto rebuild = [] {
      ViewManager::shared().refreshAvailableTabs(false);
      BaseViewController::showDashboardAsRoot();
    };
    if (RegionAppDisplaySettingsConfiguration::selected()->isHeartEducationAvailable)
      CloudDataManager::fetchHeartEducationArticle(
          [rebuild](const platform::Dictionary&) { rebuild(); });
    else
      rebuild();
    return;
  }
  auto* navigation = navigationController();
  // saveButtonAction may already have closed this screen; without the check a second pop would
  // remove the screen below it.
  if (navigation && navigation->topViewController().get() == this)
    navigation->popViewController(true);
}

}  // namespace vantaline
