// The upper bound a query compares stored millisecond times with (<=) when a period is handed to
// it by its last second: the screens end a day at 23:59:59, a week at its start plus seven days
// less one second and a month at its first midnight plus one month less one second, while
// readings, recordings and typed entries carry milliseconds. The whole of that last second
// belongs to the period, so nothing falls between a period and the next one.
#pragma once

#include <cstdint>

namespace vantaline {

// The last millisecond of the second `end` opens when `end` is a whole second at :59 of its
// minute (the form every inclusive period end takes): a stamp at 23:59:59.500 is then inside,
// and the next period's first moment is not. Any other bound (the next period's start, now, a
// bound already given to the millisecond) is returned unchanged.
inline int64_t periodEndThroughLastSecond(int64_t end) {
  const int64_t within = ((end % 60000) + 60000) % 60000;
  if (within != 59000 || end > INT64_MAX - 999)
    return end;
  return end + 999;
}

}  // namespace vantaline
