#include "session/QMVTimeSetting.h"

#include "platform/dispatch/Clock.h"

namespace velmo {

QMVTimeSetting::QMVTimeSetting() : setTime(platform::Clock::now()) {}

}  // namespace velmo
