// bytestream: a binary buffer that records are written into. Numbers are appended in the host's
// byte order; a string is appended as its length (4 bytes) followed by its characters without a
// terminator. Reading copies bytes from the start of the buffer and never moves a read position.
// A copy holds a copy of the bytes.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "core/util/Array.h"

namespace sonolink {

class bytestream {
 public:
  bytestream() = default;
  bytestream(const bytestream& other);
  bytestream& operator=(const bytestream& other);

  bytestream& operator<<(int8_t value);
  bytestream& operator<<(int32_t value);
  bytestream& operator<<(int64_t value);
  bytestream& operator<<(const std::string& value);
  // Fills the array's whole length from the start of the buffer; elements past the buffer's end
  // become 0.
  const bytestream& operator>>(Array<int8_t>& out) const;

  // The number of bytes written.
  size_t size() const;
  // Every byte as two lower-case hexadecimal digits followed by a blank.
  std::string toString() const;

 private:
  void append(const void* data, size_t count);

  std::stringstream buffer{std::ios::in | std::ios::out | std::ios::binary};
};

}  // namespace sonolink
