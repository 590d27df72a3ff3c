/*
 * Answers which help videos the region offers and opens them. The queries read through
 * configuration(), which loads the region's file on first use and keeps the result, so later calls
 * see the same ids until setConfiguration() or the test reset changes it. A missing configuration
 * turns into no id, an empty list, false or no action.
 */
#include "settings/YouTubeSettingsManager.h"

#include <algorithm>

#include "network/WebService.h"
#include "platform/net/ParameterEncoding.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

YouTubeSettingsManager& YouTubeSettingsManager::shared() {
  // Never deleted, so the raw pointer kept by the reset callback stays valid.
  static YouTubeSettingsManager* instance = [] {
    auto* made = new YouTubeSettingsManager();
    platform::testing::registerReset("vantaline.YouTubeSettingsManager",
                                     [made] { made->configuration_.reset(); });
    return made;
  }();
  return *instance;
}

std::shared_ptr<const YoutubeConfiguration> YouTubeSettingsManager::configuration() const {
  // The outer optional tells whether loading was tried; a stored nullptr counts as loaded, so the
  // sign-out branch does not run again on the next call.
  if (!configuration_) {
    if (auto settings = RegionSettingsManager::shared().selectedRegionSettings()) {
      configuration_ = YoutubeConfiguration::load(settings->youtubeConfigFile);
    } else {
      WebService::forceLogoutIfLoggedIn();
      configuration_ = nullptr;
    }
  }
  return *configuration_;
}

void YouTubeSettingsManager::setConfiguration(
    std::shared_ptr<const YoutubeConfiguration> configuration) {
  configuration_ = std::move(configuration);
}

std::optional<std::string> YouTubeSettingsManager::korvaneVideoId() const {
  auto current = configuration();
  if (!current)
    return std::nullopt;
  return current->korvaneVideoId;
}

std::vector<std::string> YouTubeSettingsManager::videoIds(bool isHelpVideo) const {
  auto videos = configuration();
  if (!videos)
    return {};
  if (!isHelpVideo)
    return {videos->duetraVideoId, videos->ekgVideoId};
  std::vector<std::string> ids{videos->korvaneVideoId, videos->ekgVideoId, videos->duetraVideoId};
  // A Canadian user without the watch gets the ECG and the monitor video; erase removes every
  // entry equal to the watch's id, not just the first.
  if (UserProfileManager::isCanadaUser() && !UserProfileManager::hasPairedKorvaneWatch(true))
    std::erase(ids, videos->korvaneVideoId);
  return ids;
}

bool YouTubeSettingsManager::isPairingVideoAvailable(int64_t category) const {
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (!display || !display->devicePairingVideoAvailable || category != 0)
    return false;
  // Reached only for category 0 with the video switched on, so other calls do not load the
  // configuration here.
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

void YouTubeSettingsManager::openVideo(const std::string& videoId) {
  if (videoId.empty())
    return;
  // Encoded so that a character such as & or ? in the id cannot alter the link.
  const std::string id = platform::net::percentEncoded(videoId);
  auto& application = platform::ui::Application::shared();
  const std::string appLink = "youtube://" + id;
  if (application.canOpenURL(appLink))
    application.openURL(appLink);
  else
    application.openURL(std::string("https://") + watchHost + "/watch?v=" + id);
}

}  // namespace vantaline
