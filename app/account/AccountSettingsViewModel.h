// AccountSettingsViewModel: the editable copy of the signed-in user's account fields behind the
// account settings screen (name, e-mail address, picture, country, state, language, marketing and
// analytics opt-in, cloud choice). It tells whether anything differs from the stored profile,
// sends the changes to the web service and, once the service accepts them, stores them in the
// profile and starts the matching synchronisation. It also switches the app language, keeps the
// profile picture as a file in Documents ("ProfilePicTemp.png" while unsaved, "ProfilePic.png"
// once committed), deletes the account or the user's cloud data, and decides how the screen shows
// its analytics opt-out section.
//
// Used from the main thread; answers of the web service are handled where the cloud client
// delivers them (the main queue) and every completion is called exactly once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

namespace platform {
class DispatchGroup;
}

namespace vantaline {

class AccountSettingsViewModel : public std::enable_shared_from_this<AccountSettingsViewModel> {
 public:
  using AnswerCompletion = std::function<void(const platform::Dictionary&)>;

  // The picture files, directly in Documents.
  static constexpr const char* kProfilePicFileName = "ProfilePic.png";
  static constexpr const char* kProfilePicTempFileName = "ProfilePicTemp.png";

  AccountSettingsViewModel();

  std::string nameText;
  std::string emailText;
  // The picture the screen shows when there is no stored one: the "ProfileAvatar" image.
  std::optional<platform::graphics::Image> profileImage;
  // The stored picture reference; "ProfilePic.png" after a committed local picture.
  std::string profilePicUrl;
  // "ProfilePicTemp.png" once a picked picture has been written.
  std::string profilePicTempUrl;
  std::string countryCode;
  bool optInStatus = false;
  bool optInAnalytics = true;
  bool cloudOptinStatus = false;
  bool profilePicEdited = false;
  // The cloud choice when the model was filled; cleared after every accepted save.
  bool initialCloudOptStatus = false;
  // The name and the marketing opt-in when the model was filled: a save writes each only when the
  // user changed it here, so a change made meanwhile on another phone is not written back.
  std::string initialNameText;
  bool initialOptInStatus = false;
  // Set by the screen before a save that switches the user to non-cloud; cleared by its answer.
  bool setCloudToNonCloud = false;
  // The language chosen on the screen ("en-US").
  std::string languageCode;
  // The languages offered, one-entry dictionaries code -> display name (empty when the code has
  // no name), sorted by display name.
  std::vector<platform::Dictionary> languageAndCode;
  // The display name of the app's current language.
  std::string languageName;
  bool isLanguageChanged = false;
  // Whether hasChanges() last found the marketing opt-in changed; adds "optInDate" to a save.
  bool optInStatusChanged = false;
  std::optional<std::string> state;

  // A model filled from the signed-in user's stored profile and the CloudUser feature; the
  // defaults without a profile.
  static std::shared_ptr<AccountSettingsViewModel> makeFromStoredProfile();

  // --- Languages ---
  // The name of the code's base language written in the app's current language; none when the
  // locale data has none.
  static std::optional<std::string> displayName(const std::string& languageCode);
  // The region's supported languages that the app bundle localises, in the region's order.
  static std::vector<std::string> availableLanguageCodes();
  // Fills languageName and languageAndCode; answers the row of the current language (0 when it
  // is not offered).
  int loadLanguages();
  // When languageCode is set and differs from the app language: stores it in the profile, makes
  // it the app language and refreshes what depends on it.
  void applyLanguageIfChanged();
  void refreshLanguageDependentContent();

  // Whether the edited fields differ from the stored profile (false without one).
  bool hasChanges();

  // --- Saving ---
  // Sends the profile with the edited fields (POST "/user"); the answer goes to
  // handleSaveResponse(), then unchanged to the completion. Without a stored profile the
  // completion gets {"success": false} and nothing is sent.
  void saveAccountSettings(AnswerCompletion completion);
  void handleSaveResponse(const platform::Dictionary& answer);
  // Stores the edited fields in the profile (the consent-owned choices stay in consent-platform
  // mode) and starts the matching synchronisation.
  void saveProfileLocally();

  // --- Picture ---
  // Writes the image to "ProfilePicTemp.png" (JPEG at full quality, PNG when JPEG encoding
  // fails); sets profilePicTempUrl on success.
  bool saveTemporaryProfilePicture(const platform::graphics::Image& image);
  // The same write on a background queue; commitProfilePicture() waits for every write started
  // here. The completion runs on the main queue with the write's result.
  void saveTemporaryProfilePictureInBackground(const platform::graphics::Image& image,
                                               std::function<void(bool)> completion = {});
  // Moves "ProfilePicTemp.png" over "ProfilePic.png" and sets profilePicUrl; a failed step
  // leaves profilePicUrl as it was.
  void commitProfilePicture();
  // The image of "ProfilePic.png"; none when missing or unreadable.
  static std::optional<platform::graphics::Image> loadStoredProfilePicture();

  // --- Deletion ---
  // DELETE "/user"; an accepted answer clears the user's data, database included, and the
  // country selection before the completion runs.
  void deleteAccount(AnswerCompletion completion);
  // DELETE "/cloud-user-data"; an accepted answer that carries the user's data stores it, tells
  // the feature objects, cancels the cloud queues and forgets the download cursors.
  void deleteCloudUserData(AnswerCompletion completion);

  // How the screen shows the analytics opt-out section: 1 without a cookie policy address, 0 when
  // the region shows the privacy policy in account settings and has its address, else 2.
  static int analyticsOptOutDisplayMode();

 private:
  std::shared_ptr<platform::DispatchGroup> pictureWrites_;
};

// Consent-platform mode: the region has the consent platform, the stored profile is a consent
// platform user and the user default "onetrustenabled" is true.
bool isConsentPlatformActive();

}  // namespace vantaline
