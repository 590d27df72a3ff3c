// AudioPlayer: plays a sound file once (or a set number of extra times) on the platform clock.
// There is no sound here: the player keeps its time and, after the file's duration, finishes on
// the main run loop (playing off, time back at 0) and calls its finish handler. The file's length
// is read with libavformat when the player is made; a missing file, or one that is not a sound or
// video file, is an error (domain "NSOSStatusErrorDomain": -43 for a missing file, 1954115647 for
// one that cannot be read) and gives no player.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Error.h"

namespace platform {
class Timer;
}

namespace platform::audio {

inline constexpr const char* AudioPlayerErrorDomain = "NSOSStatusErrorDomain";
inline constexpr int64_t AudioPlayerFileNotFound = -43;
inline constexpr int64_t AudioPlayerUnsupportedFile = 1954115647;

class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  // A player for a local file: a plain path or a "file://" URL.
  static Result<std::shared_ptr<AudioPlayer>> playerWithContentsOfURL(const std::string& url);

  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  const std::string& path() const { return path_; }
  // Seconds.
  double duration() const { return duration_; }

  bool prepareToPlay();
  bool isPrepared() const;
  // Starts from the current time; true when it plays (also when it already did).
  bool play();
  // Starts at a time of the player's clock (deviceCurrentTime() plus a delay); false for a time
  // already past.
  bool playAtTime(double time);
  void pause();
  // Stops and goes back to the start; the finish handler is not called.
  void stop();
  bool isPlaying() const;
  double currentTime() const;
  // The player's clock: seconds of the platform's monotonic clock.
  static double deviceCurrentTime();

  // Extra passes after the first; negative plays until stopped.
  int numberOfLoops() const;
  void setNumberOfLoops(int loops);

  // Called on the main run loop when playing ran to its end (true).
  std::function<void(bool successfully)> didFinishPlaying;
  // How many times playing started and ran to its end.
  int playCount() const;
  int finishCount() const;

 private:
  struct Token {};

 public:
  AudioPlayer(Token, std::string path, double duration);

 private:
  void scheduleLocked(double delay);
  void finished(const std::shared_ptr<Timer>& timer);

  mutable std::mutex mutex_;
  std::string path_;
  double duration_ = 0;
  bool prepared_ = false;
  bool playing_ = false;
  double offset_ = 0;     // time into the file when playing (re)started
  double startedAt_ = 0;  // the player's clock then
  int loops_ = 0;
  std::shared_ptr<Timer> timer_;
  int plays_ = 0;
  int finishes_ = 0;
};

}  // namespace platform::audio
