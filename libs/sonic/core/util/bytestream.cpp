#include "core/util/bytestream.h"

#include <algorithm>
#include <cstdio>

namespace sonolink {

bytestream::bytestream(const bytestream& other) {
  const std::string bytes = other.buffer.str();
  append(bytes.data(), bytes.size());
}

bytestream& bytestream::operator=(const bytestream& other) {
  if (this != &other) {
    const std::string bytes = other.buffer.str();
    buffer.str(std::string());
    buffer.clear();
    append(bytes.data(), bytes.size());
  }
  return *this;
}

void bytestream::append(const void* data, size_t count) {
  buffer.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
}

bytestream& bytestream::operator<<(int8_t value) {
  append(&value, sizeof value);
  return *this;
}

bytestream& bytestream::operator<<(int32_t value) {
  append(&value, sizeof value);
  return *this;
}

bytestream& bytestream::operator<<(int64_t value) {
  append(&value, sizeof value);
  return *this;
}

bytestream& bytestream::operator<<(const std::string& value) {
  *this << static_cast<int32_t>(value.size());
  append(value.data(), value.size());
  return *this;
}

const bytestream& bytestream::operator>>(Array<int8_t>& out) const {
  const std::string bytes = buffer.str();
  int8_t* target = out.get();
  if (!target)
    return *this;
  const size_t count = std::min(bytes.size(), static_cast<size_t>(std::max(out.length, 0)));
  std::copy_n(bytes.data(), count, reinterpret_cast<char*>(target));
  std::fill(target + count, target + out.length, int8_t{0});
  return *this;
}

size_t bytestream::size() const {
  return buffer.str().size();
}

std::string bytestream::toString() const {
  std::string text;
  char digits[4];
  for (unsigned char byte : buffer.str()) {
    std::snprintf(digits, sizeof digits, "%02x ", byte);
    text += digits;
  }
  return text;
}

}  // namespace sonolink
