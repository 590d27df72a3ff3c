#include "platform/ui/DatePicker.h"

#include "platform/dispatch/Clock.h"

namespace platform::ui {

DatePicker::DatePicker() : date_(Clock::now()) {}

Date DatePicker::clamp(Date d) const {
  if (minimumDate && d < *minimumDate)
    return *minimumDate;
  if (maximumDate && d > *maximumDate)
    return *maximumDate;
  return d;
}

void DatePicker::setDate(Date date, bool) {
  date_ = clamp(date);
}

void DatePicker::userSetDate(Date date) {
  date_ = clamp(date);
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui
