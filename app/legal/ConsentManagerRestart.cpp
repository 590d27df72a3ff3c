// ConsentManager: the consent reset of the account settings, which may start collection again.
#include "account/UserProfile.h"
#include "account/UserProfileManager.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void ConsentManager::resetConsentData(bool restart) {
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
  if (!restart)
    return;
  // The client starts again for the signed-in user with the stored state.
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  std::optional<std::string> state;
  if (profile && !profile->state().empty())
    state = profile->state();
  start(state, nullptr);
}

}  // namespace vantaline
