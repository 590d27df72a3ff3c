#include "settings/YouTubeSettingsManager.h"

#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

YouTubeSettingsManager& YouTubeSettingsManager::shared() {
  static YouTubeSettingsManager* instance = [] {
    auto* made = new YouTubeSettingsManager();
    platform::testing::registerReset("vantaline.YouTubeSettingsManager",
                                     [made] { made->setConfiguration(nullptr); });
    return made;
  }();
  return *instance;
}

std::optional<std::string> YouTubeSettingsManager::korvaneVideoId() const {
  auto current = configuration();
  if (!current)
    return std::nullopt;
  return current->korvaneVideoId;
}

std::shared_ptr<const YoutubeConfiguration> YouTubeSettingsManager::configuration() const {
  {
    std::lock_guard lock(mutex_);
    if (configuration_)
      return configuration_;
  }
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || settings->youtubeConfigFile.empty())
    return nullptr;
  auto loaded = YoutubeConfiguration::load(settings->youtubeConfigFile);
  std::lock_guard lock(mutex_);
  if (!configuration_)
    configuration_ = loaded;
  return configuration_;
}

void YouTubeSettingsManager::setConfiguration(
    std::shared_ptr<const YoutubeConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = std::move(configuration);
}

bool YouTubeSettingsManager::isPairingVideoAvailable(int64_t category) const {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (!display || !display->devicePairingVideoAvailable || category != 0)
    return false;
  auto videos = configuration();
  return videos &&
         (!videos->devicePairingVideoIdForNewUser.empty() || !videos->devicePairingVideoId.empty());
}

void YouTubeSettingsManager::openDevicePairingVideo() const {
  if (auto videos = configuration())
    openVideo(videos->devicePairingVideoId);
}

void YouTubeSettingsManager::openNewUserPairingVideo() const {
  if (auto videos = configuration())
    openVideo(videos->devicePairingVideoIdForNewUser);
}

void YouTubeSettingsManager::openVideo(const std::string& videoId) const {
  auto videos = configuration();
  if (!videos || videoId.empty())
    return;
  auto& application = platform::ui::Application::shared();
  const std::string appLink = "youtube://" + videoId;
  if (application.canOpenURL(appLink)) {
    application.openURL(appLink);
    return;
  }
  application.openURL(videos->url + videoId);
}

}  // namespace vantaline
