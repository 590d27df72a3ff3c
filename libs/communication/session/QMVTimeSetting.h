// QMVTimeSetting: the clock part of a device-settings write. It carries the time the device clock
// is to be set to (taken when the object is made) and, once the write is done, tells whether the
// clock was set or already close enough (YES) or whether the device's time rule refused the change
// (NO). The application may make one itself for the completion of a transfer; a settings write
// always makes a fresh one.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace velmo {

class QMVTimeSetting : public platform::Object {
 public:
  // setTime is now, isSetting false.
  QMVTimeSetting();

  std::string description() const override { return "QMVTimeSetting"; }

  std::optional<platform::Date> setTime;
  bool isSetting = false;
};

}  // namespace velmo
