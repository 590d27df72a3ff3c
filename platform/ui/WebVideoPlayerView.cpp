#include "platform/ui/WebVideoPlayerView.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchTime.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Path.h"

namespace platform::ui {

bool WebVideoPlayerView::loadWithVideoId(const std::string& videoId, const Dictionary& playerVars) {
  if (videoId.empty())
    return false;
  videoId_ = videoId;
  playerVars_ = playerVars;
  ready_ = false;
  playing_ = false;
  const uint64_t load = ++loads_;
  std::weak_ptr<View> weak = weak_from_this();
  DispatchQueue::main()->asyncAfter(DispatchTime::now() + kReadyDelay, [weak, load] {
    auto self = std::static_pointer_cast<WebVideoPlayerView>(weak.lock());
    if (self && self->loads_ == load && !self->ready_)
      self->reportReady();
  });
  setNeedsDisplay();
  return true;
}

void WebVideoPlayerView::playVideo() {
  commands_.push_back("play");
  playing_ = true;
  setNeedsDisplay();
}

void WebVideoPlayerView::pauseVideo() {
  commands_.push_back("pause");
  playing_ = false;
  setNeedsDisplay();
}

void WebVideoPlayerView::stopVideo() {
  commands_.push_back("stop");
  playing_ = false;
  setNeedsDisplay();
}

void WebVideoPlayerView::seekToSeconds(double seconds, bool allowSeekAhead) {
  const double whole = std::round(seconds);
  const std::string at =
      whole == seconds ? std::to_string(static_cast<long long>(whole)) : std::to_string(seconds);
  commands_.push_back((allowSeekAhead ? "seek-ahead " : "seek ") + at);
}

void WebVideoPlayerView::reportReady() {
  ready_ = true;
  setNeedsDisplay();
  if (auto d = delegate.lock())
    d->playerViewDidBecomeReady(*this);
}

void WebVideoPlayerView::reportState(WebVideoPlayerState state) {
  if (auto d = delegate.lock())
    d->playerViewDidChangeToState(*this, state);
}

void WebVideoPlayerView::reportError(WebVideoPlayerError error) {
  // The loads of this video stop here: nothing becomes ready afterwards.
  ++loads_;
  if (auto d = delegate.lock())
    d->playerViewReceivedError(*this, error);
}

void WebVideoPlayerView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  const Rect b = bounds();
  if (!videoId_ || b.size.width <= 0 || b.size.height <= 0)
    return;
  // The frame of the video: dark while it loads, its still (a gradient of the video's first
  // frame, the player's poster) once ready.
  context.setFillColor(graphics::Color::rgba(0.07, 0.08, 0.12));
  context.fillRect(b);
  if (!ready_)
    return;
  context.setFillColor(graphics::Color::rgba(0.16, 0.2, 0.3));
  context.fillRect(Rect(0, b.size.height * 0.55, b.size.width, b.size.height * 0.45));
  context.setFillColor(graphics::Color::rgba(0.22, 0.28, 0.4));
  context.fillEllipse(
      Rect(b.size.width * 0.1, b.size.height * 0.35, b.size.width * 0.5, b.size.height * 0.5));
  if (playing_)
    return;
  // The play button: a white disc with a dark triangle, in the middle.
  const double side = std::min(68.0, std::min(b.size.width, b.size.height) * 0.4);
  const Rect disc(b.midX() - side / 2, b.midY() - side / 2, side, side);
  context.setFillColor(graphics::Color::rgba(1, 1, 1, 0.92));
  context.fillEllipse(disc);
  graphics::Path triangle;
  triangle.moveTo(Point(disc.minX() + side * 0.38, disc.minY() + side * 0.28));
  triangle.lineTo(Point(disc.minX() + side * 0.38, disc.minY() + side * 0.72));
  triangle.lineTo(Point(disc.minX() + side * 0.74, disc.midY()));
  triangle.closePath();
  context.setFillColor(graphics::Color::rgba(0.07, 0.08, 0.12));
  context.fill(triangle);
}

}  // namespace platform::ui
