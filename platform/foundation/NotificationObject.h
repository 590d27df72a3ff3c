// NotificationObject: a posted Notification carried inside a Value as an object (where a
// notification travels as the detail of a callback).
#pragma once

#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"

namespace platform {

class NotificationObject : public Object {
 public:
  explicit NotificationObject(Notification notification) : notification_(std::move(notification)) {}
  const Notification& notification() const { return notification_; }
  std::string description() const override { return "Notification " + notification_.name; }

 private:
  Notification notification_;
};

}  // namespace platform
