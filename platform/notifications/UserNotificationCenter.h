// UserNotificationCenter: the phone's centre of local notifications, as far as the app uses it:
// requests (identifier, title, body, sound, badge, user info, a time-interval or calendar trigger)
// are added, listed and removed; delivered notifications are listed and removed; authorisation is
// asked for and the notification settings read; a delegate decides how a notification arriving in
// the foreground is presented and hears which one the user opened. Listing, settings and the add
// completion answer asynchronously, on the centre's own queue, as the platform does. Nothing is
// shown on Linux: the centre keeps what the app asked for, and tests drive delivery, arrival and
// opening through deliver(), present() and open().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform {

class DispatchQueue;

struct NotificationRequest {
  std::string identifier;
  std::string title = {};
  std::string body = {};
  // The default notification sound.
  bool sound = false;
  // The number for the app's icon; none leaves the icon as it is.
  std::optional<int64_t> badge = {};
  Value userInfo = {};
  // Seconds from now, or calendar components (as a dictionary of "year", "month", "day",
  // "weekday", "hour", "minute"; wall-clock values in the phone's time zone).
  std::optional<double> timeInterval = {};
  Value calendarComponents = {};
  bool repeats = false;
};

// A notification shown to the user (delivered), with the time it was delivered.
struct DeliveredNotification {
  NotificationRequest request;
  Date date;
};

// How a notification arriving in the foreground is shown; combinations of the raw values.
namespace NotificationPresentationOptions {
inline constexpr unsigned none = 0;
inline constexpr unsigned badge = 1;
inline constexpr unsigned sound = 2;
inline constexpr unsigned alert = 4;
}  // namespace NotificationPresentationOptions

enum class NotificationAuthorizationStatus { notDetermined = 0, denied = 1, authorized = 2 };

struct NotificationResponse {
  // The action the user chose: the default action (the notification was tapped), the dismiss
  // action or one of the app's own.
  static constexpr const char* defaultActionIdentifier = "UserNotificationDefaultAction";
  static constexpr const char* dismissActionIdentifier = "UserNotificationDismissAction";

  DeliveredNotification notification;
  std::string actionIdentifier = defaultActionIdentifier;
};

class UserNotificationCenterDelegate {
 public:
  virtual ~UserNotificationCenterDelegate() = default;
  // A notification arrives while the app is in the foreground; completion(options) decides how
  // it is shown.
  virtual void willPresent(const DeliveredNotification& /*notification*/,
                           std::function<void(unsigned)> completion) {
    completion(NotificationPresentationOptions::none);
  }
  // The user responded to a notification; completion() says the app is done with it.
  virtual void didReceive(const NotificationResponse& /*response*/,
                          std::function<void()> completion) {
    completion();
  }
};

class UserNotificationCenter {
 public:
  static UserNotificationCenter& current();

  // Adds a request; a request with the same identifier replaces the earlier one. The completion,
  // when given, answers on the centre's queue with the error the centre met (see setAddError).
  // As on the phone, at most `maximumPendingRequests` stay pending: beyond it the centre keeps
  // the soonest to ring (a request without a trigger rings at once) and drops the rest, the new
  // one too when it rings last, without an error.
  static constexpr size_t maximumPendingRequests = 64;
  void add(NotificationRequest request,
           std::function<void(std::optional<Error>)> completion = nullptr);
  // Calls back, on the centre's queue, with the pending requests in the order they were added.
  void getPendingNotificationRequests(
      std::function<void(std::vector<NotificationRequest>)> completion);
  void removePendingNotificationRequests(const std::vector<std::string>& identifiers);
  void removeAllPendingNotificationRequests();
  // The pending requests now (for tests and synchronous callers).
  std::vector<NotificationRequest> pendingRequests() const;

  // Calls back, on the centre's queue, with the delivered notifications, oldest first.
  void getDeliveredNotifications(
      std::function<void(std::vector<DeliveredNotification>)> completion);
  void removeDeliveredNotifications(const std::vector<std::string>& identifiers);
  std::vector<DeliveredNotification> deliveredNotifications() const;

  // The text the platform shows for a body key of the app's string tables, the arguments put in
  // for "%@" in order; the empty text when the tables have no such key.
  static std::string localizedUserNotificationString(
      const std::string& key,
      const std::vector<std::string>& arguments = {});

  // Authorisation: the answer is whether the status is authorised after asking; asking when the
  // status is not determined makes it authorised (the person agrees).
  void requestAuthorization(unsigned options,
                            std::function<void(bool, std::optional<Error>)> completion = nullptr);
  void getNotificationSettings(std::function<void(NotificationAuthorizationStatus)> completion);

  void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
  std::shared_ptr<UserNotificationCenterDelegate> delegate() const;

  // Drivers for tests and simulations. deliver() moves a pending request to the delivered list
  // (a repeating one stays pending too) and answers the delivered notification; deliver(request)
  // delivers a notification that was never pending (a remote one). present() hands a delivered
  // notification to the delegate as arriving in the foreground and answers the options of every
  // completion call made before it returns (none when the delegate answers later); open() hands
  // the delegate the person's response and answers how many times its completion was called
  // before it returned. Both run on the calling thread.
  std::optional<DeliveredNotification> deliver(const std::string& identifier);
  DeliveredNotification deliver(NotificationRequest request);
  std::vector<unsigned> present(const DeliveredNotification& notification);
  int open(const DeliveredNotification& notification,
           const std::string& actionIdentifier = NotificationResponse::defaultActionIdentifier);
  // The next adds fail with this error (nullopt: they succeed).
  void setAddError(std::optional<Error> error);
  void setAuthorizationStatus(NotificationAuthorizationStatus status);
  NotificationAuthorizationStatus authorizationStatus() const;

  void reset();

 private:
  UserNotificationCenter();
  mutable std::mutex mutex_;
  // A pending request and when it was added (a time-interval trigger counts from then).
  struct Pending {
    NotificationRequest request;
    Date added;
  };
  // When the pending request rings next after `now`; nullopt when it never does.
  static std::optional<Date> nextRing(const Pending& pending, Date now);
  std::vector<Pending> pending_;
  std::vector<DeliveredNotification> delivered_;
  std::weak_ptr<UserNotificationCenterDelegate> delegate_;
  std::optional<Error> addError_;
  NotificationAuthorizationStatus status_ = NotificationAuthorizationStatus::notDetermined;
  std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace platform
