// TrackingLog: the log lines of the parts of a tracking record (BLETrackingData, ZKMTrackingData,
// MBRTTrackingData and their sub-records). Each value a part writes is logged on its layer's log
// (LayerLog) as "<prefix><value>" and, when asked, a closing ".", under the part's class name and
// the method "makeBQRecord".
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"
#include "util/DebugLog.h"

namespace velmo {

template <typename LayerLog>
struct TrackingLog {
  static void value(const char* className, const char* prefix, platform::Value value, bool period) {
    platform::Array message;
    message.reserve(period ? 3 : 2);
    message.emplace_back(prefix);
    message.push_back(std::move(value));
    if (period)
      message.emplace_back(".");
    LayerLog::s(className, "makeBQRecord", DebugLog::KIND_MESSAGE, message);
  }

  // A text field as logged: "nil" when absent.
  static platform::Value text(const std::optional<std::string>& value) {
    return value ? platform::Value(*value) : platform::Value("nil");
  }
};

}  // namespace velmo
