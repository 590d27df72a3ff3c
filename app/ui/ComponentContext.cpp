#include "ui/ComponentContext.h"

#include "base/TimeFormat.h"

namespace vantaline {

ComponentContext& componentContext() {
  static ComponentContext context;
  return context;
}

std::optional<bool> ComponentContext::is24HourTime() const {
  if (userIs24HourTime)
    return userIs24HourTime();
  // is24HourTimeFormat() answers whether the phone shows a 12-hour clock.
  return !is24HourTimeFormat();
}

}  // namespace vantaline
