// CircularHistoryBuffer: the most recent values pushed, in a ring whose capacity is a power of
// two; the k-th most recent value is at (count - 1 - k) mod capacity. count counts every push
// since the last clear.
#pragma once

#include <cstdint>
#include <memory>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

template <typename T>
class CircularHistoryBuffer {
 public:
  // Rounds length up to a power of two; a new capacity starts empty, the same one keeps its
  // contents. length 0 is a FATAL line.
  bool createBuffer(uint32_t length) {
    ZQ_CHECK(length > 0);
    uint32_t capacity = 1;
    while (capacity < length)
      capacity <<= 1;
    if (capacity != _capacity) {
      _buffer.reset(new T[capacity]());
      _capacity = capacity;
      _count = 0;
    }
    return true;
  }

  void clear() {
    CheckNotNull(__FILE__, __LINE__, "'_buffer' must be non-NULL.", _buffer.get());
    _count = 0;
  }

  void push(T value) {
    _buffer[_count & (_capacity - 1)] = value;
    ++_count;
  }

  // The k-th most recent value (0 the most recent); k < available().
  T recent(uint32_t k) const { return _buffer[(_count - 1 - k) & (_capacity - 1)]; }

  uint32_t count() const { return _count; }
  uint32_t capacity() const { return _capacity; }
  // How many values are held: count, at most the capacity.
  uint32_t available() const { return _count < _capacity ? _count : _capacity; }

 private:
  std::unique_ptr<T[]> _buffer;
  uint32_t _count = 0;
  uint32_t _capacity = 0;
};

}  // namespace ritmova::zq
