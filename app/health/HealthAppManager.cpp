#include "health/HealthAppManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

HealthAppManager& HealthAppManager::shared() {
  static HealthAppManager* instance = [] {
    auto* made = new HealthAppManager();
    platform::testing::registerReset("vantaline.HealthAppManager",
                                     [made] { made->stopObservingChanges(); });
    return made;
  }();
  return *instance;
}

void HealthAppManager::addObservation(platform::db::NotificationToken token) {
  observations_.push_back(std::move(token));
}

void HealthAppManager::stopObservingChanges() {
  for (auto& token : observations_)
    token.invalidate();
  observations_.clear();
}

}  // namespace vantaline
