/*
 * Fills an editable model from the stored profile, compares the two and writes the edits back in
 * two stages. First the edits are laid over the upload body. The local profile is then rewritten
 * in handleSaveResponse(), and only after a success answer. The copies kept in initialNameText and
 * initialOptInStatus tell a user's edit from an untouched field in both stages. hasChanges() also
 * sets the flag that makes the upload add an opt-in date, so it has to run before
 * saveAccountSettings(). Picked pictures go through a temporary file, with a dispatch group
 * holding the commit back until background writes are done.
 */
#include "account/AccountSettingsViewModel.h"

#include <algorithm>
#include <filesystem>

#include "analytics/AnalyticsClient.h"
#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "devices/pairing/PairingButtonTitles.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "legal/ConsentManager.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/dispatch/DispatchGroup.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/View.h"
#include "region/AppIconsManager.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/YoutubeConfiguration.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/SynchronizationOperation.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace accountsettingsmodel {

// A "success" value that is not held as a boolean counts as a failure, so an unexpected answer
// never leads to local changes.
bool isSuccessAnswer(const platform::Dictionary& answer) {
  const platform::Value& success = answer["success"];
  return success.isBool() && success.boolValue();
}

// The consent flag of the profile request: the region uses the consent platform and the server
// switched it on.
bool consentFlag() {
  // Without a selected region the flag is false, and the user default is read only when the region
  // has the platform.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

// Looked up by the current e-mail address on each call, so hasChanges() and saveProfileLocally()
// work with the profile as it is stored then, not with the one the model was filled from.
std::optional<UserProfile> storedProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

std::filesystem::path documentsFile(const char* name) {
  return platform::Sandbox::documents() / name;
}

}  // namespace accountsettingsmodel

// The group is created here because the background write and commitProfilePicture() both use it
// without a null check.
AccountSettingsViewModel::AccountSettingsViewModel()
    : profileImage(AppIconsManager::shared().image("ProfileAvatar", RegionImageFolder::profile)),
      pictureWrites_(std::make_shared<platform::DispatchGroup>()) {}

// languageCode and state are left unset here, yet hasChanges() compares both. With a stored locale
// of "en-US", an untouched model answers true until the caller fills in languageCode; a save
// without state erases it from the body.
std::shared_ptr<AccountSettingsViewModel> AccountSettingsViewModel::makeFromStoredProfile() {
  auto model = std::make_shared<AccountSettingsViewModel>();
  auto profile = accountsettingsmodel::storedProfile();
  if (!profile)
    return model;
  model->nameText = profile->name();
  model->emailText = profile->emailAddress();
  model->profilePicUrl = profile->profilePicture();
  model->optInStatus = profile->optIn();
  model->countryCode = profile->country().value_or("");
  // The choice comes from the feature object, while hasChanges() compares it with the profile's
  // own cloudOpt(). If those two disagree, the model counts as changed from the start.
  auto cloudUser = FeatureManager::shared().feature<CloudUser>();
  model->cloudOptinStatus = cloudUser && cloudUser->isEnabled();
  model->initialCloudOptStatus = model->cloudOptinStatus;
  model->optInAnalytics = profile->optInAnalytics();
  // Copied only after the fields are filled: against an empty initial name, any loaded name would
  // look like an edit and be written.
  model->initialNameText = model->nameText;
  model->initialOptInStatus = model->optInStatus;
  return model;
}

// --- Languages

std::optional<std::string> AccountSettingsViewModel::displayName(const std::string& languageCode) {
  // "en-US" is cut at the hyphen to "en". A code without a hyphen, such as "ar", is kept whole
  // because find() then answers npos. A code that starts with a hyphen leaves nothing and gets no
  // name.
  const std::string base = languageCode.substr(0, languageCode.find('-'));
  if (base.empty())
    return std::nullopt;
  return platform::Locale(appLocalizedLanguage()).displayNameForLanguage(base);
}

std::vector<std::string> AccountSettingsViewModel::availableLanguageCodes() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->languageConfiguration) {
    // No list can be built without the region's language configuration, so a logged-in user is
    // logged out. loadLanguages() then ends with no rows and answers 0.
    WebService::forceLogoutIfLoggedIn();
    return {};
  }
  const auto localizations = platform::Bundle::main().localizations();
  std::vector<std::string> codes;
  // Codes are compared as whole strings: a region's "en-US" is dropped when the bundle lists only
  // "en".
  for (const auto& code : settings->languageConfiguration->supportedLanguages)
    if (std::find(localizations.begin(), localizations.end(), code) != localizations.end())
      codes.push_back(code);
  return codes;
}

int AccountSettingsViewModel::loadLanguages() {
  languageName = displayName(appLocalizedLanguage()).value_or("");
  std::vector<std::pair<std::string, platform::Dictionary>> named;
  for (const auto& code : availableLanguageCodes()) {
    platform::Dictionary entry;
    std::string name;
    // A code without a display name still takes a row, with an empty dictionary, and sorts to the
    // front because "" comes before every other name.
    if (auto shown = displayName(code)) {
      name = *shown;
      entry.set(code, name);
    }
    named.emplace_back(name, entry);
  }
  // Regional variants share a name, since displayName() reduces both "en-US" and "en-GB" to "en".
  // The stable sort keeps such rows in the region's order.
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  languageAndCode.clear();
  int row = -1;
  for (size_t i = 0; i < named.size(); ++i) {
    languageAndCode.push_back(named[i].second);
    if (row < 0 && named[i].first == languageName)
      row = static_cast<int>(i);
  }
  // A row of -1 means no match and becomes 0. That also happens with an empty list, so a caller
  // has to check the size before using the row as an index.
  return std::max(row, 0);
}

void AccountSettingsViewModel::applyLanguageIfChanged() {
  if (languageCode.empty() || languageCode == appLocalizedLanguage())
    return;
  // Set ahead of the return for missing preferred languages, so it can be true although no new app
  // language was applied. The locale is stored next because applyAppLanguage() is given no
  // language code.
  isLanguageChanged = true;
  UserProfileManager::updateLocale(languageCode);
  // The app language follows the profile's locale among the region's languages; without any
  // preferred language on the phone nothing is chosen.
  if (platform::Locale::preferredLanguages().empty())
    return;
  // The callback holds the model strongly, so the refresh still runs if the screen has gone. It
  // reads languageCode at that moment, not when the switch was started.
  RegionSettingsManager::shared().applyAppLanguage(
      [self = shared_from_this()](const std::string&, std::shared_ptr<const platform::Bundle>) {
        self->refreshLanguageDependentContent();
      });
}

void AccountSettingsViewModel::refreshLanguageDependentContent() {
  using platform::ui::SemanticContentAttribute;
  using platform::ui::View;
  // Left-to-right is forced only to undo an earlier forced right-to-left. A default that was never
  // forced stays as it is.
  if (languageCode == "ar")
    View::setDefaultSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
  else if (View::defaultSemanticContentAttribute() == SemanticContentAttribute::forceRightToLeft)
    View::setDefaultSemanticContentAttribute(SemanticContentAttribute::forceLeftToRight);

  auto& devices = ConnectedDeviceManager::shared();
  devices.setCompleteDeviceConfigList(ConnectedDeviceManager::readDeviceModelsList());
  devices.setDeviceConfigList(devices.loadDeviceConfigList());
  devices.setTeleHealthDeviceConfigList(devices.loadTeleHealthDeviceConfigList());

  if (auto settings = RegionSettingsManager::shared().selectedRegionSettings()) {
    YouTubeSettingsManager::shared().setConfiguration(
        YoutubeConfiguration::load(settings->youtubeConfigFile));
  } else {
    // Without a region the earlier video configuration is replaced by none instead of staying in
    // use.
    WebService::forceLogoutIfLoggedIn();
    YouTubeSettingsManager::shared().setConfiguration(nullptr);
  }

  auto& tutorials = TutorialOverlayManager::shared();
  // Emptied before loading so that no entry in the former language can remain beside the new ones.
  tutorials.tutorialOverlayDetailList.clear();
  tutorials.loadTutorialOverlayDetails();

  refreshPairingButtonTitles();
  platform::ui::Accessibility::setLanguage(appLocalizedLanguage());
}

// Without a stored profile this returns before touching optInStatusChanged, which then keeps the
// value of an earlier call.
bool AccountSettingsViewModel::hasChanges() {
  auto profile = accountsettingsmodel::storedProfile();
  if (!profile)
    return false;
  // Noted whatever else changed too: a changed opt-in is saved through the service with its date.
  // An opt-in ticked and unticked again is no change, and gives no date.
  optInStatusChanged = profile->optIn() != optInStatus;
  if (optInStatusChanged)
    return true;
  if (profile->name() != nameText || profile->emailAddress() != emailText)
    return true;
  // A profile without a country counts as changed whatever the model holds, even the "" that
  // makeFromStoredProfile() puts in for it.
  if (!profile->country() || *profile->country() != countryCode)
    return true;
  if (profile->profilePicture() != profilePicUrl || profile->cloudOpt() != cloudOptinStatus ||
      profile->locale() != languageCode || profile->optInAnalytics() != optInAnalytics)
    return true;
  // An empty stored state equals an unset one here, but a state set to "" counts as a change. With
  // "CA" stored, "CA" is no change, while "NY" or an unset state is one.
  if (profile->state().empty())
    return state.has_value();
  return !state || *state != profile->state();
}

// --- Saving

void AccountSettingsViewModel::saveAccountSettings(AnswerCompletion completion) {
  // The screen's fields go over the body built once the cloud's copy is stored. The model stays
  // alive until its answer is handled: the screen may have left by then.
  auto self = shared_from_this();
  // The first callback reads the model's fields when the body is built, so later edits can still
  // go out with it. The consent flag, in contrast, is evaluated at this call.
  ProfileOperation::uploadProfile(
      [self](platform::Dictionary& body) {
        // The body holds the cloud's copy: another phone's change of a field left alone here
        // stays.
        if (self->nameText != self->initialNameText)
          body.set("name", self->nameText);
        // An opt-in left alone takes the body's value, held as either a boolean or a number. If
        // the model was filled with false and the body says 1, true is sent. When the body has
        // neither kind, the model's value goes out.
        bool optIn = self->optInStatus;
        if (optIn == self->initialOptInStatus) {
          const platform::Value copy = body["optIn"];
          if (copy.isBool())
            optIn = copy.boolValue();
          else if (copy.isNumber())
            optIn = copy.longLongValue() != 0;
        }
        body.set("optIn", optIn);
        // Country, cloud choice, analytics opt-in and state are not checked against an initial
        // value, so the model's values replace those in the body on every save.
        body.set("country", self->countryCode);
        body.set("cloudOpt", static_cast<int64_t>(self->cloudOptinStatus ? 1 : 0));
        body.set("optInAnalytics", self->optInAnalytics);
        if (self->state)
          body.set("state", *self->state);
        else
          body.erase("state");
        if (self->optInStatusChanged)
          body.set("optInDate", currentTimeMilliseconds());
      },
      accountsettingsmodel::consentFlag(),
      [self, completion = std::move(completion)](const platform::Dictionary& answer) {
        // The local save comes first, so the caller's completion runs after the accepted values
        // have been handled.
        self->handleSaveResponse(answer);
        if (completion)
          completion(answer);
      });
}

// A refused save changes nothing here. setCloudToNonCloud stays set as well, so a repeated save
// that succeeds still cancels the cloud queues.
void AccountSettingsViewModel::handleSaveResponse(const platform::Dictionary& answer) {
  if (!accountsettingsmodel::isSuccessAnswer(answer))
    return;
  if (setCloudToNonCloud) {
    setCloudToNonCloud = false;
    SynchronizationManager::shared().cancelCloudQueues();
  } else {
    CloudDataManager::updatePushNotificationToken();
  }
  saveProfileLocally();
  const std::string storedState = UserProfileManager::currentUserState().value_or("");
  const bool stateUnchanged = state && *state == storedState;
  if (!stateUnchanged && isConsentPlatformActive())
    ConsentManager::shared().reset(accountsettingsmodel::consentFlag());
  // Cleared only now because saveProfileLocally() above compares with it to detect a switch to the
  // cloud.
  initialCloudOptStatus = false;
}

void AccountSettingsViewModel::saveProfileLocally() {
  auto profile = accountsettingsmodel::storedProfile();
  if (!profile)
    return;
  // The edits are collected on a detached copy and handed over in one saveUserProfile() call, so
  // the fetched profile is not edited field by field.
  UserProfile copy(profile->detachedCopy());
  if (nameText != initialNameText)
    copy.setName(nameText);
  copy.setProfilePicture(profilePicUrl);
  copy.setCountry(countryCode);
  // An unset state is stored as "", which hasChanges() later treats as equal to unset.
  copy.setState(state.value_or(""));
  if (!isConsentPlatformActive()) {
    if (optInStatus != initialOptInStatus)
      copy.setOptIn(optInStatus);
    copy.setCloudOpt(cloudOptinStatus);
    copy.setOptInAnalytics(optInAnalytics);
  }
  UserProfileManager::saveUserProfile(copy);
  // For a full offline user the work ends with the local save; both kinds of synchronisation below
  // are skipped.
  if (UserProfileManager::isFullOfflineUser())
    return;
  auto& sync = SynchronizationManager::shared();
  // Only a switch from off to on starts a full sync, after the pending local changes have been
  // handed over. From on to on, or with the cloud now off, just the profile is synchronised.
  if (!initialCloudOptStatus && cloudOptinStatus) {
    sync.uploadPendingChanges();
    sync.startFullSync();
  } else {
    sync.syncProfile();
  }
}

// --- Picture

bool AccountSettingsViewModel::saveTemporaryProfilePicture(const platform::graphics::Image& image) {
  // The bytes are normally JPEG although the file name ends in ".png", so a reader must go by the
  // content and not by the extension.
  auto encoded = image.jpegData(1.0);
  if (!encoded || encoded->empty())
    encoded = image.pngData();
  if (!encoded || encoded->empty())
    return false;
  // With an error_code, a failed folder check gives false instead of throwing.
  std::error_code error;
  const auto folder = platform::Sandbox::documents();
  if (!std::filesystem::is_directory(folder, error))
    return false;
  if (!platform::files::writeFileAtomically(
          accountsettingsmodel::documentsFile(kProfilePicTempFileName), *encoded))
    return false;
  // Set only after a successful write, because commitProfilePicture() takes a non-empty value as
  // the sign that there is a picture to commit.
  profilePicTempUrl = kProfilePicTempFileName;
  return true;
}

void AccountSettingsViewModel::saveTemporaryProfilePictureInBackground(
    const platform::graphics::Image& image,
    std::function<void(bool)> completion) {
  // Entered on the calling thread before the work is queued. Inside the block it could come too
  // late: a commit made right after this call would find the group empty and go on without the
  // file.
  pictureWrites_->enter();
  platform::DispatchQueue::global()->async(
      [self = shared_from_this(), image, completion = std::move(completion)] {
        const bool written = self->saveTemporaryProfilePicture(image);
        // Left after the write has set profilePicTempUrl, so a finished wait sees the new value.
        // It also comes before the completion is queued, so a main thread blocked in wait() does
        // not depend on its own queue.
        self->pictureWrites_->leave();
        if (completion)
          platform::DispatchQueue::main()->async([completion, written] { completion(written); });
      });
}

void AccountSettingsViewModel::commitProfilePicture() {
  // A picture picked just before is still being written: the commit waits for the file.
  pictureWrites_->wait();
  // Checked after the wait because the background write is what fills it.
  if (profilePicTempUrl.empty())
    return;
  std::error_code error;
  const auto stored = accountsettingsmodel::documentsFile(kProfilePicFileName);
  const auto temporary = accountsettingsmodel::documentsFile(kProfilePicTempFileName);
  // A commit does not clear profilePicTempUrl, so a second call gets this far and stops here, the
  // file having been renamed away.
  if (!std::filesystem::exists(temporary, error))
    return;
  // If the old picture cannot be removed, both files stay. If the rename fails after the removal,
  // the temporary file is still there for a later commit to move.
  if (std::filesystem::exists(stored, error) && !std::filesystem::remove(stored, error))
    return;
  std::filesystem::rename(temporary, stored, error);
  if (error)
    return;
  profilePicUrl = kProfilePicFileName;
}

// Reads the committed file only, so a newly picked picture is not returned until
// commitProfilePicture() has moved it.
std::optional<platform::graphics::Image> AccountSettingsViewModel::loadStoredProfilePicture() {
  auto bytes = platform::files::readFile(accountsettingsmodel::documentsFile(kProfilePicFileName));
  if (!bytes)
    return std::nullopt;
  auto image = platform::graphics::Image::decode(*bytes);
  if (!image)
    return std::nullopt;
  return *image;
}

// --- Deletion

void AccountSettingsViewModel::deleteAccount(AnswerCompletion completion) {
  // The callback does not capture the model, so the clean-up runs even if the screen has gone. A
  // refused deletion leaves the local data alone, and the completion gets the answer either way.
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::deleteAccount),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        if (accountsettingsmodel::isSuccessAnswer(answer)) {
          DataManager::shared().clearAllUserData(false);
          auto defaults = platform::UserDefaults::standard();
          defaults->removeObjectForKey("countrySelection");
          defaults->synchronize();
          AnalyticsClient::shared().reset();
        }
        if (completion)
          completion(answer);
      },
      WebService::create());
}

void AccountSettingsViewModel::deleteCloudUserData(AnswerCompletion completion) {
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::deleteCloudUserData),
      [completion = std::move(completion)](const platform::Dictionary& answer) {
        // Each lookup gives null when its level is missing or of another type, and the next one
        // checks for that. An answer of just {"success": true} therefore skips the clean-up but
        // still reaches the completion.
        const platform::Dictionary* data = answer["data"].asDictionary();
        const platform::Dictionary* attributes =
            data ? (*data)["attributes"].asDictionary() : nullptr;
        const std::string* country = attributes ? (*attributes)["country"].asString() : nullptr;
        if (accountsettingsmodel::isSuccessAnswer(answer) && data && !data->empty() && country &&
            !country->empty()) {
          // The feature objects are told only when saving yields a profile. The queues, sync times
          // and page keys are cleared in either case.
          if (auto profile = UserProfileManager::saveDownloadedProfile(*data))
            FeatureManager::shared().notifyUserProfileChanged(*profile);
          SynchronizationManager::shared().cancelCloudQueues();
          DataManager::shared().removeLastSyncTimes();
          DataManager::shared().removeNextPageKeys();
        }
        if (completion)
          completion(answer);
      },
      WebService::create());
}

int AccountSettingsViewModel::analyticsOptOutDisplayMode() {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  // A region without this configuration gets one built from an empty dictionary, so the checks
  // below need no null test.
  const RegionAppSupportConfiguration support =
      settings && settings->appSupportConfiguration
          ? *settings->appSupportConfiguration
          : RegionAppSupportConfiguration(platform::Dictionary{});
  // Tested first, so a missing cookie policy address gives 1 even where the region shows its
  // privacy policy.
  if (!support.cookiePolicyURL || support.cookiePolicyURL->empty())
    return 1;
  if (display->isAccountSettingsPrivacyPolicyEnabled && !support.policyPageURL(true).empty())
    return 0;
  return 2;
}

// Decides in saveProfileLocally() whether the opt-in, cloud and analytics choices are written, and
// in handleSaveResponse() whether the consents may be reset.
bool isConsentPlatformActive() {
  return RegionSettingsManager::shared().isOneTrustRegionUser();
}

}  // namespace vantaline
