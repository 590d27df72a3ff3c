// RemoteNotifications: the phone's registration for remote (push) notifications. The app installs
// a handler (its application delegate's token callbacks) and asks to register; the answer comes
// asynchronously on the main queue: the device token, or the error of a failed registration.
// Nothing reaches a push service here: the token is the one a test or a simulation gives with
// setDeviceToken; without one, registration fails.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform {

class RemoteNotifications {
 public:
  static constexpr const char* errorDomain = "RemoteNotificationsErrorDomain";

  static RemoteNotifications& shared();

  // Replaces the handler of registration answers; nullptr drops the answers.
  void setRegistrationHandler(std::function<void(const Result<Data>&)> handler);
  // Asks for the device token; the handler hears the answer later on the main queue.
  void registerForRemoteNotifications();
  // How many times registration was asked for.
  int registrationCount() const;

  // The token the next registrations answer with; nullopt makes them fail.
  void setDeviceToken(std::optional<Data> token);

  void reset();

 private:
  RemoteNotifications() = default;
  mutable std::mutex mutex_;
  std::function<void(const Result<Data>&)> handler_;
  std::optional<Data> token_;
  int registrations_ = 0;
};

}  // namespace platform
