// ConsentManager: the consent reset of the account settings, which may start collection again.
#include "data/CurrentUser.h"
#include "data/UserProfile.h"
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void ConsentManager::resetConsentData(bool restart) {
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
  if (!restart)
    return;
  // The client starts again for the signed-in user with the stored state.
  auto profile = currentuser::currentUserProfile();
  std::optional<std::string> state;
  if (profile && !profile->state().empty())
    state = profile->state();
  start(state, nullptr);
}

}  // namespace vantaline
