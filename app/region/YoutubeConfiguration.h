// YoutubeConfiguration: the region's help and pairing videos, from the video configuration file
// that the region configuration names ("YOUTUBE_CONFIGURATION"). Texts are empty when their key is
// missing or of the wrong kind; a by-language object (language codes and "FALLBACK" to video ids,
// every value a text) gives the entry of the app language, else "FALLBACK", else the empty text.
// A video file without an "IOS" object stops the app with "Expected Youtube API key for IOS
// Platform". The shipped files leave "API_KEY" empty; an empty key comes from the build setting
// VIDEO_API_KEY.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// The top-level object of the JSON resource `name` of the main bundle; empty when the file is
// missing or unreadable, is no JSON, or its top level is not an object.
platform::Dictionary loadJSONDictionary(const std::string& name);

class YoutubeConfiguration {
 public:
  // The empty configuration: every text empty.
  YoutubeConfiguration() = default;
  explicit YoutubeConfiguration(const platform::Dictionary& configuration);

  // The configuration of the video file `fileName` (a JSON resource of the main bundle); none when
  // the name is empty or loadJSONDictionary() gives nothing for it: the region then has no videos.
  static std::shared_ptr<const YoutubeConfiguration> load(const std::string& fileName);

  std::string url;
  std::string key;
  std::string playlistId;
  std::string ekgVideoId;
  std::string korvaneVideoId;
  std::string duetraVideoId;
  std::string secondaryPlaylistId;
  std::string devicePairingVideoId;
  std::string devicePairingVideoIdForNewUser;
};

}  // namespace vantaline
