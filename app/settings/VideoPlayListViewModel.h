// VideoPlayListViewModel: the videos the help-video list shows, read from the video service's
// play-list answers. The screen loads the primary play list and, when one is configured, the
// secondary one, and hands each answer to parsePlaylist(). The primary list keeps only the
// videos of the kind shown (YouTubeSettingsManager::videoIds); the secondary list's videos are
// appended unfiltered. With a secondary list configured a primary answer starts a new list;
// without one it does too, so a refresh never shows a video twice. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "region/YoutubeConfiguration.h"

namespace vantaline {

enum class VideoViewType { EKGVideo = 0, HelpVideo = 1 };

struct YoutubeVideo {
  std::string videoId;
  std::string title = {};
  std::string imageURL = {};
  std::string description = {};
};

// The videos whose id is one of `ids`, in the videos' own order; a video listed twice stays twice.
std::vector<YoutubeVideo> filterVideos(const std::vector<YoutubeVideo>& videos,
                                       const std::vector<std::string>& ids);

class VideoPlayListViewModel {
 public:
  VideoPlayListViewModel();

  std::vector<YoutubeVideo> youtubeVideos;
  // The shared manager's configuration at creation; an empty one when it has none.
  std::shared_ptr<const YoutubeConfiguration> youtubeConfiguration;
  // The region's pairing FAQ page for the app language, else its "FALLBACK" entry.
  std::optional<std::string> faqUrl;

  // One play-list answer: items without a text video id, or whose snippet or resource id is not
  // an object of the expected kind, are skipped. In the regions "EU", "ME" and "AF" titles and
  // descriptions lose the trade mark sign.
  void parsePlaylist(const platform::Dictionary& answer,
                     VideoViewType viewType,
                     bool isSecondaryPlaylist);
};

}  // namespace vantaline
