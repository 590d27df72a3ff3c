#include "account/UserProfileManager.h"

#include "platform/foundation/Files.h"

namespace vantaline {

UserProfileManager& UserProfileManager::shared() {
  static UserProfileManager* instance = new UserProfileManager();
  return *instance;
}

void UserProfileManager::deleteProfilePicture() {
  (void)platform::files::remove(platform::Sandbox::documents() / "ProfilePic.png");
}

}  // namespace vantaline
