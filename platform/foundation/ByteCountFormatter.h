// ByteCountFormatter: a byte count as people read a file size, in decimal units (1 KB = 1000
// bytes): "Zero KB", "999 bytes", "1 byte", "12 KB", "5.5 MB", "1.25 GB". Kilobytes show whole
// numbers, megabytes one decimal, larger units two, trailing zeros dropped, rounded half up.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class ByteCountFormatter {
 public:
  std::string stringFromByteCount(int64_t byteCount) const;
};

}  // namespace platform
