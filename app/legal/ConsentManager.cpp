#include "legal/ConsentManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"

namespace vantaline {

ConsentManager& ConsentManager::shared() {
  static ConsentManager* instance = [] {
    auto* made = new ConsentManager();
    platform::testing::registerReset("vantaline.ConsentManager",
                                     [made] { *made = ConsentManager(); });
    return made;
  }();
  return *instance;
}

void ConsentManager::resetClient() {
  isInitialized = false;
  consents.clear();
  platform::UserDefaults::standard()->removeObjectForKey("onlineConsentCachingKey");
  clientDataCleared_ = true;
}

}  // namespace vantaline
