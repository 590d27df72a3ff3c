/*
 * Keeps pending and delivered notifications in memory and lets a caller play the system's part.
 * add() files a request, deliver() turns one into a delivered notification, and present() and
 * open() pass that on to the delegate; no timer here does any of this by itself. One mutex guards
 * the lists, the delegate, the status and the add error. Completions run later on the center's own
 * queue, while delegate calls run directly on the caller's thread, both outside the lock.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/testing/Reset.h"

namespace platform {

UserNotificationCenter::UserNotificationCenter()
    : queue_(DispatchQueue::create("UserNotificationCenter")) {}

// The shared center is never deleted, so blocks on its queue and the registered reset can hold a
// bare pointer to it.
UserNotificationCenter& UserNotificationCenter::current() {
  static UserNotificationCenter* center = [] {
    auto* c = new UserNotificationCenter();
    testing::registerReset("platform.UserNotificationCenter", [c] { c->reset(); });
    return c;
  }();
  return *center;
}

void UserNotificationCenter::add(NotificationRequest request,
                                 std::function<void(std::optional<Error>)> completion) {
  std::optional<Error> error;
  {
    std::lock_guard lock(mutex_);
    error = addError_;
    // With an add error set, the pending list stays as it was, including an older request of the
    // same identifier.
    if (!error) {
      // An identifier is pending at most once: the new request replaces the old one and goes to
      // the end with a new added time. This must run before the request is moved from.
      std::erase_if(pending_,
                    [&](const auto& p) { return p.request.identifier == request.identifier; });
      const Date now = Clock::now();
      pending_.push_back({std::move(request), now});
      // Each add brings at most one request too many, so dropping one restores the limit. The new
      // request itself can be the one dropped, and its completion still gets no error.
      if (pending_.size() > maximumPendingRequests) {
        // The one that rings last (or never) goes; among equals, the one added last.
        std::vector<std::optional<Date>> rings;
        // All ring times are worked out against the same now, so that they compare fairly.
        for (const auto& p : pending_)
          rings.push_back(nextRing(p, now));
        size_t latest = 0;
        // An empty ring time means never and beats any date; after that only another never
        // replaces it. Ring times 5, never, 9, never drop the fourth, and 10, 20, 20 drop the
        // third.
        for (size_t i = 1; i < rings.size(); ++i)
          if (!rings[i] || (rings[latest] && !(*rings[i] < *rings[latest])))
            latest = i;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(latest));
      }
    }
  }
  // Queued after the lock is released, so a completion may call back into the center without
  // blocking on the mutex.
  if (completion)
    queue_->async([completion = std::move(completion), error] { completion(error); });
}

void UserNotificationCenter::getPendingNotificationRequests(
    std::function<void(std::vector<NotificationRequest>)> completion) {
  // The list is read when the block runs, so it shows changes made after this call but before
  // then.
  queue_->async([this, completion = std::move(completion)] { completion(pendingRequests()); });
}

void UserNotificationCenter::removePendingNotificationRequests(
    const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const auto& p) {
    return std::find(identifiers.begin(), identifiers.end(), p.request.identifier) !=
           identifiers.end();
  });
}

void UserNotificationCenter::removeAllPendingNotificationRequests() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

std::vector<NotificationRequest> UserNotificationCenter::pendingRequests() const {
  std::lock_guard lock(mutex_);
  std::vector<NotificationRequest> requests;
  for (const auto& p : pending_)
    requests.push_back(p.request);
  return requests;
}

// Takes no lock and reads only its arguments, so add() can call it while holding the mutex. An
// interval takes precedence over calendar components, and nullopt means no ring was found.
std::optional<Date> UserNotificationCenter::nextRing(const Pending& pending, Date now) {
  const NotificationRequest& request = pending.request;
  if (request.timeInterval) {
    const double interval = *request.timeInterval;
    Date ring = pending.added.addingTimeInterval(interval);
    // A repeating request whose first ring has passed moves on by whole intervals. Added at 0 with
    // interval 60 and now 150, the first ring is 60, 90 seconds have passed, ceil(1.5) is 2, and
    // the next ring is 180. The check for a positive interval also prevents a division by zero. A
    // request that does not repeat keeps its past date.
    if (request.repeats && interval > 0 && ring < now) {
      const double passed = now.timeIntervalSince1970 - ring.timeIntervalSince1970;
      ring = ring.addingTimeInterval(std::ceil(passed / interval) * interval);
    }
    return ring;
  }
  const Dictionary* at = request.calendarComponents.asDictionary();
  if (!at)
    return now;  // no trigger: it rings at once
  // A component left out gives nullopt and later matches any value.
  auto wanted = [&](const char* key) -> std::optional<int> {
    const Value value = at->get(key);
    if (value.isAbsent())
      return std::nullopt;
    return value.intValue();
  };
  const auto year = wanted("year"), month = wanted("month"), day = wanted("day"),
             weekday = wanted("weekday"), hour = wanted("hour"), minute = wanted("minute");
  // The wall clock of the phone's zone: the first day from today that matches, at the first
  // matching time after now. A yearly date comes round within four years.
  const Calendar calendar = Calendar::current();
  using Component = Calendar::Component;
  Date start = calendar.startOfDay(now);
  // A later year starts the search on its first of January, so the days before it do not use up
  // the search window. A year already past matches no day and ends in nullopt.
  if (year && calendar.component(Component::year, now) < *year) {
    DateComponents january;
    january.year = *year;
    january.month = 1;
    january.day = 1;
    if (auto first = calendar.date(january))
      start = calendar.startOfDay(*first);
  }
  for (int offset = 0; offset <= 4 * 366; ++offset) {
    auto candidate = calendar.dateByAdding(Component::day, offset, start);
    if (!candidate)
      return std::nullopt;
    const auto parts = calendar.dateComponents(
        {Component::year, Component::month, Component::day, Component::weekday}, *candidate);
    // Only the components asked for can rule a day out.
    if ((year && parts.year != year) || (month && parts.month != month) ||
        (day && parts.day != day) || (weekday && parts.weekday != weekday))
      continue;
    // A given hour or minute pins its loop to one value, and a missing one tries the whole range
    // in rising order, so the first hit is the earliest. With only minute 30 at 14:45, 14:30 is
    // not after now and 15:30 is returned. A time the calendar cannot make on that day is passed
    // over.
    for (int h = hour.value_or(0); h <= hour.value_or(23); ++h)
      for (int m = minute.value_or(0); m <= minute.value_or(59); ++m)
        if (auto ring = calendar.dateBySettingHour(h, m, 0, *candidate); ring && now < *ring)
          return ring;
  }
  return std::nullopt;
}

void UserNotificationCenter::getDeliveredNotifications(
    std::function<void(std::vector<DeliveredNotification>)> completion) {
  queue_->async(
      [this, completion = std::move(completion)] { completion(deliveredNotifications()); });
}

void UserNotificationCenter::removeDeliveredNotifications(
    const std::vector<std::string>& identifiers) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_, [&](const auto& d) {
    return std::find(identifiers.begin(), identifiers.end(), d.request.identifier) !=
           identifiers.end();
  });
}

std::vector<DeliveredNotification> UserNotificationCenter::deliveredNotifications() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

std::string UserNotificationCenter::localizedUserNotificationString(
    const std::string& key,
    const std::vector<std::string>& arguments) {
  static const std::string kMissing = "\x01";
  // The marker is passed as the fallback text, so getting it back means the key has no
  // translation.
  std::string format = Bundle::main().localizedString(key, kMissing);
  if (format == kMissing)
    return "";
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    // Arguments fill the "%@" marks from left to right and are not scanned themselves. Marks
    // without an argument vanish: "%@ at %@" with only "Tea" gives "Tea at ". Extra arguments are
    // ignored.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@') {
      if (next < arguments.size())
        out += arguments[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

void UserNotificationCenter::requestAuthorization(
    unsigned /*options*/,
    std::function<void(bool, std::optional<Error>)> completion) {
  bool granted;
  {
    std::lock_guard lock(mutex_);
    // Only an undecided status turns into authorized; one set earlier through
    // setAuthorizationStatus stands and decides the answer. This happens even without a
    // completion.
    if (status_ == NotificationAuthorizationStatus::notDetermined)
      status_ = NotificationAuthorizationStatus::authorized;
    granted = status_ == NotificationAuthorizationStatus::authorized;
  }
  if (completion)
    queue_->async([completion = std::move(completion), granted] { completion(granted, {}); });
}

void UserNotificationCenter::getNotificationSettings(
    std::function<void(NotificationAuthorizationStatus)> completion) {
  queue_->async([this, completion = std::move(completion)] { completion(authorizationStatus()); });
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
  std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
  std::lock_guard lock(mutex_);
  // The center does not keep its delegate alive. Locking the weak pointer gives the caller a
  // strong one for the length of its call, or null once the delegate is gone.
  return delegate_.lock();
}

// Moves a pending request to the delivered list, or returns nullopt when the identifier is not
// pending. The ring time is not checked, so a request can be delivered early.
std::optional<DeliveredNotification> UserNotificationCenter::deliver(
    const std::string& identifier) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& p) { return p.request.identifier == identifier; });
  if (it == pending_.end())
    return std::nullopt;
  // The request is copied before the erase, which would leave the iterator invalid. A repeating
  // request stays pending and can be delivered again.
  DeliveredNotification delivered{it->request, Clock::now()};
  if (!it->request.repeats)
    pending_.erase(it);
  // A newer delivery replaces the one with the same identifier and goes to the end.
  std::erase_if(delivered_, [&](const auto& d) { return d.request.identifier == identifier; });
  delivered_.push_back(delivered);
  return delivered;
}

// Delivers a request that need not have been added; the pending list is neither searched nor
// changed.
DeliveredNotification UserNotificationCenter::deliver(NotificationRequest request) {
  std::lock_guard lock(mutex_);
  std::erase_if(delivered_,
                [&](const auto& d) { return d.request.identifier == request.identifier; });
  DeliveredNotification delivered{std::move(request), Clock::now()};
  delivered_.push_back(delivered);
  return delivered;
}

std::vector<unsigned> UserNotificationCenter::present(const DeliveredNotification& notification) {
  auto target = delegate();
  if (!target)
    return {};
  // Returns the options passed during the call, one entry per call of the handler, so an empty
  // result means it has not answered yet or there is no delegate. Shared ownership keeps the
  // vector valid if the delegate keeps the handler and calls it later.
  auto chosen = std::make_shared<std::vector<unsigned>>();
  target->willPresent(notification, [chosen](unsigned options) { chosen->push_back(options); });
  return *chosen;
}

int UserNotificationCenter::open(const DeliveredNotification& notification,
                                 const std::string& actionIdentifier) {
  auto target = delegate();
  if (!target)
    return 0;
  // Counts the calls of the completion handler made before didReceive returns; later calls still
  // find a live counter but do not show in the result.
  auto done = std::make_shared<int>(0);
  target->didReceive(NotificationResponse{notification, actionIdentifier}, [done] { ++*done; });
  return *done;
}

void UserNotificationCenter::setAddError(std::optional<Error> error) {
  std::lock_guard lock(mutex_);
  // The error applies to every add() until it is replaced, cleared with nullopt or reset.
  addError_ = std::move(error);
}

void UserNotificationCenter::setAuthorizationStatus(NotificationAuthorizationStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

NotificationAuthorizationStatus UserNotificationCenter::authorizationStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

// Blocks already queued are not cancelled; those that read the center when they run see the
// cleared state.
void UserNotificationCenter::reset() {
  std::lock_guard lock(mutex_);
  pending_.clear();
  delivered_.clear();
  delegate_.reset();
  addError_.reset();
  status_ = NotificationAuthorizationStatus::notDetermined;
}

}  // namespace platform
