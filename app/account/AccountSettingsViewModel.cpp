#include "account/AccountSettingsViewModel.h"

#include "platform/dispatch/DispatchGroup.h"

namespace vantaline {

AccountSettingsViewModel::AccountSettingsViewModel()
    : pictureWrites_(std::make_shared<platform::DispatchGroup>()) {}

std::shared_ptr<AccountSettingsViewModel> AccountSettingsViewModel::makeFromStoredProfile() {
  return std::make_shared<AccountSettingsViewModel>();
}
std::optional<std::string> AccountSettingsViewModel::displayName(const std::string&) {
  return std::nullopt;
}
std::vector<std::string> AccountSettingsViewModel::availableLanguageCodes() {
  return {};
}
int AccountSettingsViewModel::loadLanguages() {
  return 0;
}
void AccountSettingsViewModel::applyLanguageIfChanged() {}
void AccountSettingsViewModel::refreshLanguageDependentContent() {}
bool AccountSettingsViewModel::hasChanges() {
  return false;
}
void AccountSettingsViewModel::saveAccountSettings(AnswerCompletion completion) {
  completion(platform::Dictionary{{"success", false}});
}
void AccountSettingsViewModel::handleSaveResponse(const platform::Dictionary&) {}
void AccountSettingsViewModel::saveProfileLocally() {}
bool AccountSettingsViewModel::saveTemporaryProfilePicture(const platform::graphics::Image&) {
  return false;
}
void AccountSettingsViewModel::saveTemporaryProfilePictureInBackground(
    const platform::graphics::Image&,
    std::function<void(bool)>) {}
void AccountSettingsViewModel::commitProfilePicture() {}
std::optional<platform::graphics::Image> AccountSettingsViewModel::loadStoredProfilePicture() {
  return std::nullopt;
}
void AccountSettingsViewModel::deleteAccount(AnswerCompletion completion) {
  completion(platform::Dictionary{{"success", false}});
}
void AccountSettingsViewModel::deleteCloudUserData(AnswerCompletion completion) {
  completion(platform::Dictionary{{"success", false}});
}
int AccountSettingsViewModel::analyticsOptOutDisplayMode() {
  return 1;
}

bool isConsentPlatformActive() {
  return false;
}

}  // namespace vantaline
