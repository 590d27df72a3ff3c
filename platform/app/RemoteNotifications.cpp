/*
 * Answers registration requests with a configured token or an error, delivered through the main
 * queue. A request captures the token at once but looks up the handler at delivery, and one mutex
 * guards the handler, token and request count.
 */
#include "platform/app/RemoteNotifications.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace platform {

RemoteNotifications& RemoteNotifications::shared() {
  static RemoteNotifications* instance = [] {
    auto* made = new RemoteNotifications();
    testing::registerReset("platform.RemoteNotifications", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void RemoteNotifications::setRegistrationHandler(std::function<void(const Result<Data>&)> handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void RemoteNotifications::registerForRemoteNotifications() {
  std::optional<Data> token;
  {
    std::lock_guard lock(mutex_);
    ++registrations_;
    // The token is fixed here: calling setDeviceToken after this request but before delivery does
    // not alter its answer.
    token = token_;
  }
  DispatchQueue::main()->async([this, token] {
    std::function<void(const Result<Data>&)> handler;
    {
      std::lock_guard lock(mutex_);
      // The handler is copied so that it runs without the lock and may call back into this object.
      // A request still queued when reset() runs finds no handler and is dropped, unless a new one
      // has been installed by then.
      handler = handler_;
    }
    if (!handler)
      return;
    if (token)
      handler(*token);
    else
      handler(Result<Data>(fail(errorDomain, 3010, "remote notifications are not available")));
  });
}

int RemoteNotifications::registrationCount() const {
  std::lock_guard lock(mutex_);
  return registrations_;
}

void RemoteNotifications::setDeviceToken(std::optional<Data> token) {
  std::lock_guard lock(mutex_);
  token_ = std::move(token);
}

void RemoteNotifications::reset() {
  std::lock_guard lock(mutex_);
  handler_ = nullptr;
  token_.reset();
  registrations_ = 0;
}

}  // namespace platform
