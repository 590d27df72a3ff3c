// is24HourTimeFormat: whether the phone shows a 12-hour clock: true when its current locale's
// time pattern for the template "j" holds the day-period marker "a"; false otherwise and when
// the locale gives no pattern. (The name is the app's own; the answer is the 12-hour test.)
#pragma once

namespace vantaline {

bool is24HourTimeFormat();
// The same answer under the name that says what it is: the phone shows a 12-hour clock.
inline bool is12HourTimeFormat() {
  return is24HourTimeFormat();
}

}  // namespace vantaline
