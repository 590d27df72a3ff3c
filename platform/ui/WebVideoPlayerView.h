// WebVideoPlayerView: the web-based video player view. Nothing is fetched or played: the view
// records the video it was asked to load with its player variables and every playback command
// (play, pause, stop, seek), and a test plays the player's side by telling it that it became
// ready, that its state changed or that it failed; each is passed on to the delegate (held weakly)
// on the calling thread. As the phone's player does, a loaded video becomes ready by itself a
// moment later (kReadyDelay seconds on the main queue, unless the test told it first or loaded
// another), and the view draws the video's still with a play button over it once it is ready,
// the still fitted into the player with black around it, and a dark frame while it loads. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

namespace platform::ui {

class WebVideoPlayerView;

enum class WebVideoPlayerState {
  unstarted = 0,
  ended = 1,
  playing = 2,
  paused = 3,
  buffering = 4,
  queued = 5,
  unknown = 6,
};

enum class WebVideoPlayerError {
  invalidParam = 0,
  html5Error = 1,
  videoNotFound = 2,
  notEmbeddable = 3,
  unknown = 4,
};

class WebVideoPlayerViewDelegate {
 public:
  virtual ~WebVideoPlayerViewDelegate() = default;
  virtual void playerViewDidBecomeReady(WebVideoPlayerView&) {}
  virtual void playerViewDidChangeToState(WebVideoPlayerView&, WebVideoPlayerState) {}
  virtual void playerViewReceivedError(WebVideoPlayerView&, WebVideoPlayerError) {}
};

class WebVideoPlayerView : public View {
 public:
  using View::View;
  static constexpr double kReadyDelay = 1.0;

  std::weak_ptr<WebVideoPlayerViewDelegate> delegate;
  // The video's title, which the phone's player shows along the top of the video's still (the
  // video service names it there; here whoever loads the video tells it).
  std::string title;

  // Loads the video; false for an empty identifier.
  bool loadWithVideoId(const std::string& videoId, const Dictionary& playerVars);
  void playVideo();
  void pauseVideo();
  void stopVideo();
  void seekToSeconds(double seconds, bool allowSeekAhead);

  // What it was asked: the last video and its variables, and every command in order ("play",
  // "pause", "stop", "seek 1", "seek-ahead 5").
  std::optional<std::string> loadedVideoId() const { return videoId_; }
  const Dictionary& playerVars() const { return playerVars_; }
  const std::vector<std::string>& commands() const { return commands_; }

  // The player's side, as a test plays it.
  void reportReady();
  void reportState(WebVideoPlayerState state);
  void reportError(WebVideoPlayerError error);
  bool isReady() const { return ready_; }

  // The video's shape (width over height), and where its picture stands in the player once it
  // is ready: as large as fits, in the middle; the player's black fills the rest.
  static constexpr double kVideoAspect = 16.0 / 9.0;
  Rect videoFrame() const;

  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  bool ready_ = false;
  bool playing_ = false;
  uint64_t loads_ = 0;
  std::optional<std::string> videoId_;
  Dictionary playerVars_;
  std::vector<std::string> commands_;
};

}  // namespace platform::ui
