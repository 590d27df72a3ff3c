/*
 * Simulates playback by keeping time, without decoding anything. The position is a base time plus,
 * while playing, the monotonic time since a base moment; play, seek and a new item set that moment
 * afresh. A one-shot timer marks the end of an item with a known length, stops the player and lets
 * the item announce it. The mutex guards all this state, and methods ending in Locked expect it to
 * be held.
 */
#include "platform/media/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"

namespace platform::media {

namespace {

double monotonicSeconds() {
  return durationToSeconds(Clock::monotonicNow());
}

std::string secondsText(double seconds) {
  char text[32];
  // Six significant digits without trailing zeros: 2.0 gives "2" and 1234567 gives "1.23457e+06".
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// A duration the player can play to its end: known, finite and longer than zero.
std::optional<double> playableDuration(const std::shared_ptr<PlayerItem>& item) {
  if (!item)
    return std::nullopt;
  auto duration = item->duration();
  // An item without such a duration gets no end timer and no upper limit on its time.
  if (!duration || !std::isfinite(*duration) || *duration <= 0)
    return std::nullopt;
  return duration;
}

}  // namespace

std::shared_ptr<Player> Player::playerWithItem(std::shared_ptr<PlayerItem> item) {
  return std::make_shared<Player>(std::move(item));
}

std::shared_ptr<Player> Player::playerWithURL(const std::string& url) {
  return playerWithItem(PlayerItem::itemWithURL(url));
}

Player::Player(std::shared_ptr<PlayerItem> item) : item_(std::move(item)) {}

Player::~Player() {
  std::lock_guard lock(mutex_);
  cancelEndLocked();
}

std::shared_ptr<PlayerItem> Player::currentItem() const {
  std::lock_guard lock(mutex_);
  return item_;
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
  std::lock_guard lock(mutex_);
  calls_.push_back("replace");
  cancelEndLocked();
  item_ = std::move(item);
  baseTime_ = 0;
  baseMoment_ = monotonicSeconds();
  // Playback carries on from 0 in the new item; the old item's timer is already cancelled, so it
  // reports no end.
  if (playing_)
    scheduleEndLocked();
}

void Player::play() {
  std::lock_guard lock(mutex_);
  calls_.push_back("play");
  if (playing_)
    return;
  auto duration = playableDuration(item_);
  // At the end of the item play() does nothing until a seek back or a new item resets the base
  // time.
  if (duration && baseTime_ >= *duration)
    return;
  playing_ = true;
  baseMoment_ = monotonicSeconds();
  scheduleEndLocked();
}

void Player::pause() {
  std::lock_guard lock(mutex_);
  calls_.push_back("pause");
  if (!playing_)
    return;
  // Must come before playing_ is cleared, since currentTimeLocked() then returns the old base time
  // without the seconds just played.
  baseTime_ = currentTimeLocked();
  playing_ = false;
  cancelEndLocked();
}

void Player::seek(double seconds) {
  std::lock_guard lock(mutex_);
  // Logs the time as asked for, before it is limited: seek(-3) logs "seek -3" and moves to 0.
  calls_.push_back("seek " + secondsText(seconds));
  if (!std::isfinite(seconds) || seconds < 0)
    seconds = 0;
  if (auto duration = playableDuration(item_))
    seconds = std::min(seconds, *duration);
  cancelEndLocked();
  baseTime_ = seconds;
  baseMoment_ = monotonicSeconds();
  if (playing_)
    scheduleEndLocked();
}

double Player::currentTime() const {
  std::lock_guard lock(mutex_);
  return currentTimeLocked();
}

double Player::currentTimeLocked() const {
  if (!playing_)
    return baseTime_;
  // With a base of 10 and 4 seconds played this gives 14; a duration of 12 limits it to 12, even
  // if the end timer is late.
  double time = baseTime_ + (monotonicSeconds() - baseMoment_);
  if (auto duration = playableDuration(item_))
    time = std::min(time, *duration);
  return time;
}

double Player::rate() const {
  std::lock_guard lock(mutex_);
  return playing_ ? 1.0 : 0.0;
}

PlayerTimeControlStatus Player::timeControlStatus() const {
  std::lock_guard lock(mutex_);
  return playing_ ? PlayerTimeControlStatus::playing : PlayerTimeControlStatus::paused;
}

bool Player::isMuted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void Player::setMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

std::vector<std::string> Player::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int Player::endCount() const {
  std::lock_guard lock(mutex_);
  return endCount_;
}

void Player::scheduleEndLocked() {
  auto duration = playableDuration(item_);
  if (!duration)
    return;
  // Right only when the base time has just been set for this moment, as the callers ensure. A base
  // of 10 in a 12-second item leaves 2 seconds; a seek to the end leaves 0, so the end is still
  // reported.
  double remaining = std::max(0.0, *duration - baseTime_);
  // Weak, so a pending timer does not keep the player alive.
  std::weak_ptr<Player> weak = weak_from_this();
  endTimer_ = Timer::scheduledTimer(remaining, false, [weak](Timer& timer) {
    if (auto self = weak.lock())
      self->reachedEnd(timer.shared_from_this());
  });
}

void Player::cancelEndLocked() {
  if (endTimer_) {
    endTimer_->invalidate();
    endTimer_.reset();
  }
}

void Player::reachedEnd(const std::shared_ptr<Timer>& timer) {
  std::shared_ptr<PlayerItem> item;
  {
    std::lock_guard lock(mutex_);
    // A timer replaced by a pause, seek or new item in the meantime reports nothing.
    if (timer != endTimer_ || !playing_)
      return;
    endTimer_.reset();
    auto duration = playableDuration(item_);
    // Sets the position to exactly the duration, whatever the timer's delay.
    baseTime_ = duration.value_or(baseTime_);
    playing_ = false;
    ++endCount_;
    item = item_;
  }
  // Posted after the lock is released, so whoever hears it may call the player, for instance to
  // seek to 0 and play again.
  if (item)
    item->postDidPlayToEndTime();
}

}  // namespace platform::media
