/*
 * Simulates playback by arithmetic on the monotonic clock plus a single one-shot timer for the
 * end. Starting records the clock and arms the timer; pausing folds the elapsed time into offset_,
 * and stopping clears it. When the timer fires, finished() resets the player and calls the
 * handler. mutex_ guards the playback state, and scheduleLocked expects it to be held already.
 */
#include "platform/audio/AudioPlayer.h"

#include <cmath>
#include <filesystem>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/media/PlayerItem.h"

namespace platform::audio {

Result<std::shared_ptr<AudioPlayer>> AudioPlayer::playerWithContentsOfURL(const std::string& url) {
  auto item = media::PlayerItem::itemWithURL(url);
  std::error_code ec;
  // The error_code overload reports a file system failure as false instead of throwing. A
  // directory also ends up as file not found.
  if (!std::filesystem::is_regular_file(item->path(), ec))
    return tl::unexpected(Error::withDescription(AudioPlayerErrorDomain, AudioPlayerFileNotFound,
                                                 "The file does not exist."));
  auto duration = item->duration();
  if (!duration || !std::isfinite(*duration))
    return tl::unexpected(Error::withDescription(AudioPlayerErrorDomain, AudioPlayerUnsupportedFile,
                                                 "The file cannot be played."));
  // The private Token lets make_shared use a public constructor while keeping outside code on this
  // factory. Shared ownership is required, since scheduleLocked relies on weak_from_this().
  return std::make_shared<AudioPlayer>(Token{}, item->path().string(), *duration);
}

AudioPlayer::AudioPlayer(Token, std::string path, double duration)
    : path_(std::move(path)), duration_(duration) {}

AudioPlayer::~AudioPlayer() {
  std::lock_guard lock(mutex_);
  if (timer_)
    timer_->invalidate();
}

double AudioPlayer::deviceCurrentTime() {
  return durationToSeconds(Clock::monotonicNow());
}

bool AudioPlayer::prepareToPlay() {
  std::lock_guard lock(mutex_);
  prepared_ = true;
  return true;
}

bool AudioPlayer::isPrepared() const {
  std::lock_guard lock(mutex_);
  return prepared_;
}

bool AudioPlayer::play() {
  std::lock_guard lock(mutex_);
  if (playing_)
    return true;
  prepared_ = true;
  playing_ = true;
  ++plays_;
  startedAt_ = deviceCurrentTime();
  scheduleLocked(0);
  return true;
}

bool AudioPlayer::playAtTime(double time) {
  std::lock_guard lock(mutex_);
  double now = deviceCurrentTime();
  // This check comes before the playing one, so a past time gives false even during playback. The
  // finite test also rejects NaN, which would pass the comparison.
  if (!std::isfinite(time) || time < now)
    return false;
  if (playing_)
    return true;
  prepared_ = true;
  playing_ = true;
  ++plays_;
  // The start may lie in the future; the player already counts as playing, and currentTime() stays
  // at offset_ until then.
  startedAt_ = time;
  scheduleLocked(time - now);
  return true;
}

// The caller must hold mutex_. Replaces any earlier timer; with negative loops none is armed, so
// playback lasts until pause() or stop().
void AudioPlayer::scheduleLocked(double delay) {
  if (timer_)
    timer_->invalidate();
  timer_.reset();
  if (loops_ < 0)
    return;
  // With a delay of 1, a duration of 10, an offset of 4 and 2 loops, the end comes after 1 + 6 +
  // 20 = 27 seconds.
  double remaining = delay + (duration_ - offset_) + duration_ * loops_;
  // A weak pointer keeps a pending timer from prolonging the player's life.
  std::weak_ptr<AudioPlayer> weak = weak_from_this();
  timer_ = Timer::scheduledTimer(std::max(0.0, remaining), false, [weak](Timer& timer) {
    if (auto self = weak.lock())
      self->finished(timer.shared_from_this());
  });
}

void AudioPlayer::finished(const std::shared_ptr<Timer>& timer) {
  std::function<void(bool)> handler;
  {
    std::lock_guard lock(mutex_);
    // A timer may already be firing when pause(), stop() or a restart replaces it. Comparing
    // identities discards that late call, so it cannot end a newer playback.
    if (timer != timer_ || !playing_)
      return;
    timer_.reset();
    playing_ = false;
    offset_ = 0;
    ++finishes_;
    // Copied under the lock and called after it is released, so the handler can call play() again
    // without deadlock.
    handler = didFinishPlaying;
  }
  if (handler)
    handler(true);
}

void AudioPlayer::pause() {
  std::lock_guard lock(mutex_);
  if (!playing_)
    return;
  double played = std::max(0.0, deviceCurrentTime() - startedAt_);
  // The remainder gives the place within the current pass: offset 4 plus 9 seconds played in a
  // looping 10 second file is 13, stored as 3. A zero duration is handled apart because fmod by
  // zero yields NaN.
  offset_ = duration_ > 0 ? std::fmod(offset_ + played, duration_) : 0;
  playing_ = false;
  if (timer_)
    timer_->invalidate();
  timer_.reset();
}

void AudioPlayer::stop() {
  std::lock_guard lock(mutex_);
  playing_ = false;
  // Unlike pause(), stopping also drops the prepared state and the position.
  prepared_ = false;
  offset_ = 0;
  if (timer_)
    timer_->invalidate();
  timer_.reset();
}

bool AudioPlayer::isPlaying() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

double AudioPlayer::currentTime() const {
  std::lock_guard lock(mutex_);
  if (!playing_)
    return offset_;
  // Clamped to zero because a start set by playAtTime() may still be ahead of the clock.
  double played = std::max(0.0, deviceCurrentTime() - startedAt_);
  return duration_ > 0 ? std::fmod(offset_ + played, duration_) : 0;
}

int AudioPlayer::numberOfLoops() const {
  std::lock_guard lock(mutex_);
  return loops_;
}

void AudioPlayer::setNumberOfLoops(int loops) {
  std::lock_guard lock(mutex_);
  loops_ = loops;
}

int AudioPlayer::playCount() const {
  std::lock_guard lock(mutex_);
  return plays_;
}

int AudioPlayer::finishCount() const {
  std::lock_guard lock(mutex_);
  return finishes_;
}

}  // namespace platform::audio
