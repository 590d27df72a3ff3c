/*
 * Keeps one shared, mutex-guarded pointer to an immutable configuration; a reader that has taken
 * the pointer keeps its object alive while another is stored.
 */
#include "rewards/YouTubeSettingsManager.h"

#include "platform/testing/Reset.h"

namespace vantaline {

YouTubeSettingsManager& YouTubeSettingsManager::shared() {
  static YouTubeSettingsManager* instance = [] {
    auto* made = new YouTubeSettingsManager();
    // The instance is never deleted, so the reset hook can hold a raw pointer.
    platform::testing::registerReset("vantaline.YouTubeSettingsManager",
                                     [made] { made->setConfiguration(nullptr); });
    return made;
  }();
  return *instance;
}

std::shared_ptr<const YoutubeConfiguration> YouTubeSettingsManager::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void YouTubeSettingsManager::setConfiguration(
    std::shared_ptr<const YoutubeConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = std::move(configuration);
}

}  // namespace vantaline
