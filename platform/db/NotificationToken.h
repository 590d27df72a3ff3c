// NotificationToken: keeps a change observer registered. Notifications stop when the token is
// invalidated or destroyed.
#pragma once

#include <functional>
#include <memory>

namespace platform::db {

class NotificationToken {
 public:
  NotificationToken() = default;
  explicit NotificationToken(std::function<void()> invalidate)
      : invalidate_(std::move(invalidate)) {}
  ~NotificationToken() { invalidate(); }
  NotificationToken(NotificationToken&& other) noexcept
      : invalidate_(std::move(other.invalidate_)) {
    other.invalidate_ = nullptr;
  }
  NotificationToken& operator=(NotificationToken&& other) noexcept {
    if (this != &other) {
      invalidate();
      invalidate_ = std::move(other.invalidate_);
      other.invalidate_ = nullptr;
    }
    return *this;
  }
  NotificationToken(const NotificationToken&) = delete;
  NotificationToken& operator=(const NotificationToken&) = delete;

  void invalidate() {
    if (invalidate_) {
      auto f = std::move(invalidate_);
      invalidate_ = nullptr;
      f();
    }
  }
  bool isValid() const { return static_cast<bool>(invalidate_); }

 private:
  std::function<void()> invalidate_;
};

}  // namespace platform::db
