// YouTubeSettingsManager: holds the region's help-video configuration, which a language switch
// replaces. Until one is set it is read from the selected region's video file on first use; none
// while no region is selected or the region has no video file.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "region/YoutubeConfiguration.h"

namespace vantaline {

class YouTubeSettingsManager {
 public:
  static YouTubeSettingsManager& shared();

  std::shared_ptr<const YoutubeConfiguration> configuration() const;
  void setConfiguration(std::shared_ptr<const YoutubeConfiguration> configuration);
  // The watch line's introduction video, none without a configuration (a configuration made from
  // no settings lacks its key and would end the app).
  std::optional<std::string> korvaneVideoId() const;

  // The region's display settings switch the pairing video on, the category is 0 (blood-pressure
  // monitors) and a pairing video is configured. Settings without a display section sign the
  // user out (as the section's reader does) and count as off.
  bool isPairingVideoAvailable(int64_t category) const;
  // The configured pairing videos: the video app's link when it can be opened, else the page.
  void openDevicePairingVideo() const;
  void openNewUserPairingVideo() const;

 private:
  void openVideo(const std::string& videoId) const;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const YoutubeConfiguration> configuration_;
};

}  // namespace vantaline
