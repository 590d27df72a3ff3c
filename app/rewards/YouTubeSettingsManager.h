// YouTubeSettingsManager: holds the region's help-video configuration, which a language switch
// replaces. None while the region has no video file.
#pragma once

#include <memory>
#include <mutex>

#include "region/YoutubeConfiguration.h"

namespace vantaline {

class YouTubeSettingsManager {
 public:
  static YouTubeSettingsManager& shared();

  std::shared_ptr<const YoutubeConfiguration> configuration() const;
  void setConfiguration(std::shared_ptr<const YoutubeConfiguration> configuration);

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const YoutubeConfiguration> configuration_;
};

}  // namespace vantaline
