// ZQAudioPlayer: a one-shot player of a sound file: made ready to play at once and set to play
// once. A file that cannot be played gives no player and fills the error.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Error.h"

namespace ritmova {

class ZQAudioPlayer {
 public:
  // initWithContentsOfURL:error:
  static std::shared_ptr<platform::audio::AudioPlayer> initWithContentsOfURL(
      const std::string& url,
      platform::Error* error);
};

}  // namespace ritmova
