// Player: plays one PlayerItem at a time on the platform clock. There is no picture or sound
// here: the player keeps its time and rate, and when a playing item with a known duration reaches
// its end it stops there (rate 0, time at the duration) and posts
// PlayerItemDidPlayToEndTimeNotification with the item as object, from the main run loop. Playing
// again at the end does nothing until the time is moved back with seek(); an item without a
// duration plays until paused and never ends.
//
// Every call is written to a log (`calls()`: "play", "pause", "seek 1.5", "replace", ...) and the
// ends reached are counted, so screens that loop a video can be checked. Callable from any thread;
// the end is reported on the main run loop.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/PlayerItem.h"

namespace platform {
class Timer;
}

namespace platform::media {

enum class PlayerTimeControlStatus { paused, playing };

class Player : public std::enable_shared_from_this<Player> {
 public:
  static std::shared_ptr<Player> playerWithItem(std::shared_ptr<PlayerItem> item);
  static std::shared_ptr<Player> playerWithURL(const std::string& url);

  explicit Player(std::shared_ptr<PlayerItem> item);
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  std::shared_ptr<PlayerItem> currentItem() const;
  // Replaces the item (nullptr: none) at time zero; the rate is kept.
  void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

  void play();
  void pause();
  // Moves the current time (clamped to [0, duration]); a playing player goes on from there.
  void seek(double seconds);

  // Seconds into the current item.
  double currentTime() const;
  // 1 while playing, 0 while paused or stopped at the end.
  double rate() const;
  PlayerTimeControlStatus timeControlStatus() const;

  bool isMuted() const;
  void setMuted(bool muted);

  // The log of calls, oldest first.
  std::vector<std::string> calls() const;
  // How many times an item played to its end on this player.
  int endCount() const;

 private:
  void scheduleEndLocked();
  void cancelEndLocked();
  double currentTimeLocked() const;
  void reachedEnd(const std::shared_ptr<Timer>& timer);

  mutable std::mutex mutex_;
  std::shared_ptr<PlayerItem> item_;
  bool playing_ = false;
  bool muted_ = false;
  // The item time at the moment playback (re)started, and that moment on the monotonic clock.
  double baseTime_ = 0;
  double baseMoment_ = 0;
  std::shared_ptr<Timer> endTimer_;
  std::vector<std::string> calls_;
  int endCount_ = 0;
};

}  // namespace platform::media
