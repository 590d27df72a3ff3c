// YouTubeSettingsManager: holds the region's help-video configuration. It is read from the
// selected region's video file on the first use and kept, an absent one too (no region selected:
// a signed-in user is signed out; no video file: no videos); a region change alone keeps it, a
// language switch replaces it through setConfiguration(). Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "region/YoutubeConfiguration.h"

namespace vantaline {

class YouTubeSettingsManager {
 public:
  static YouTubeSettingsManager& shared();

  // The configuration, loaded on the first call; none when absent.
  std::shared_ptr<const YoutubeConfiguration> configuration() const;
  // Replaces the configuration; nullptr keeps it absent until the next write.
  void setConfiguration(std::shared_ptr<const YoutubeConfiguration> configuration);
  // The watch line's introduction video, none without a configuration.
  std::optional<std::string> korvaneVideoId() const;

  // The videos of the help list ([watch, ECG, combined monitor]; a Canadian user without an
  // active watch paired loses the watch's) or of the ECG list ([combined monitor, ECG]); empty
  // without a configuration.
  std::vector<std::string> videoIds(bool isHelpVideo) const;

  // The region's display settings switch the pairing video on, the category is 0 (blood-pressure
  // monitors) and a pairing video is configured. Settings without a display section sign the
  // user out (as the section's reader does) and count as off.
  bool isPairingVideoAvailable(int64_t category) const;
  // The configured pairing videos: the video app's link when it can be opened, else the service's
  // watch page. An empty id opens nothing.
  void openDevicePairingVideo() const;
  void openNewUserPairingVideo() const;

  // The host of the video service's watch pages.
  static constexpr const char* watchHost = "www.youtube.com";

 private:
  static void openVideo(const std::string& videoId);
  // Not loaded yet while empty; loaded and absent when it holds nullptr.
  mutable std::optional<std::shared_ptr<const YoutubeConfiguration>> configuration_;
};

}  // namespace vantaline
