// ConsentManager: the reset of the consent client's stored data.
#include "legal/ConsentManager.h"
#include "platform/foundation/UserDefaults.h"

namespace vantaline {

void ConsentManager::resetConsentData(bool /*restart*/) {
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
}

}  // namespace vantaline
