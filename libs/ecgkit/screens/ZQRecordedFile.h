// What the recording view models read of a finished recording file: the recording's UUID (the
// text of its info record) and its length in milliseconds (total samples × 1000 ÷ the sample rate
// of its format record, 0 when that rate is 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ritmova {

struct ZQRecordedFile {
  std::string uuid;
  int64_t durationMilliseconds = 0;

  // nullopt when the file does not open, lacks its info or format record, or names no recording.
  static std::optional<ZQRecordedFile> read(const std::string& jkwPath);
};

}  // namespace ritmova
