/*
 * Wraps the platform's player factory as a pointer or null, writing the error only on failure and
 * only when the caller passed somewhere to put it.
 */
#include "screens/ZQAudioPlayer.h"

namespace ritmova {

std::shared_ptr<platform::audio::AudioPlayer> ZQAudioPlayer::initWithContentsOfURL(
    const std::string& url,
    platform::Error* error) {
  auto made = platform::audio::AudioPlayer::playerWithContentsOfURL(url);
  if (!made) {
    if (error)
      *error = made.error();
    return nullptr;
  }
  (*made)->prepareToPlay();
  (*made)->setNumberOfLoops(0);
  return *made;
}

}  // namespace ritmova
