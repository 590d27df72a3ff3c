// What the recording view models read of a finished recording file: the recording's UUID (the
// text of its info record) and its length in milliseconds (total samples × 1000 ÷ the sample rate
// of its format record, 0 when that rate is 0).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace ritmova {

// Seconds of a configuration as the monitor's 32-bit milliseconds, kept inside that range.
inline int32_t zqMonitorMilliseconds(int64_t seconds) {
  constexpr int64_t most = std::numeric_limits<int32_t>::max() / 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, -most, most) * 1000);
}

struct ZQRecordedFile {
  std::string uuid;
  int64_t durationMilliseconds = 0;

  // nullopt when the file does not open, lacks its info or format record, or names no recording.
  static std::optional<ZQRecordedFile> read(const std::string& jkwPath);
};

}  // namespace ritmova
