#include "platform/ui/WebVideoPlayerView.h"

#include <cmath>

namespace platform::ui {

bool WebVideoPlayerView::loadWithVideoId(const std::string& videoId, const Dictionary& playerVars) {
  if (videoId.empty())
    return false;
  videoId_ = videoId;
  playerVars_ = playerVars;
  return true;
}

void WebVideoPlayerView::playVideo() {
  commands_.push_back("play");
}

void WebVideoPlayerView::pauseVideo() {
  commands_.push_back("pause");
}

void WebVideoPlayerView::stopVideo() {
  commands_.push_back("stop");
}

void WebVideoPlayerView::seekToSeconds(double seconds, bool allowSeekAhead) {
  const double whole = std::round(seconds);
  const std::string at =
      whole == seconds ? std::to_string(static_cast<long long>(whole)) : std::to_string(seconds);
  commands_.push_back((allowSeekAhead ? "seek-ahead " : "seek ") + at);
}

void WebVideoPlayerView::reportReady() {
  if (auto d = delegate.lock())
    d->playerViewDidBecomeReady(*this);
}

void WebVideoPlayerView::reportState(WebVideoPlayerState state) {
  if (auto d = delegate.lock())
    d->playerViewDidChangeToState(*this, state);
}

void WebVideoPlayerView::reportError(WebVideoPlayerError error) {
  if (auto d = delegate.lock())
    d->playerViewReceivedError(*this, error);
}

}  // namespace platform::ui
