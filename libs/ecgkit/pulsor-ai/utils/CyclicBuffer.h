// CyclicBuffer: a ring of the most recent samples with a capacity fixed at construction. Samples
// are addressed backwards from the newest (0 is the newest, 1 the one before it, ...); every
// access is checked, and a failed check is a FATAL line that stops the process. Appending,
// reading and writing take constant time and allocate nothing; the storage is allocated once,
// zero-filled.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "pulsor-ai/utils/Log.h"

namespace ritmova::zq {

template <typename T>
class CyclicBuffer {
 public:
  explicit CyclicBuffer(int max_size)
      : _data(new T[max_size > 0 ? max_size : 1]()), _size(0), _max_size(max_size), _index(0) {}

  CyclicBuffer(const CyclicBuffer&) = delete;
  CyclicBuffer& operator=(const CyclicBuffer&) = delete;

  // Stores value as the newest sample; once full, it overwrites the oldest.
  void appendSample(T value) {
    _index = (_index + 1 == _max_size) ? 0 : _index + 1;
    ZQ_CHECK(_index < _max_size);
    _data[_index] = value;
    if (_size < _max_size)
      ++_size;
  }

  // The sample sample_index steps back from the newest; callers pass 0 <= sample_index < size().
  // The reference lets the caller change the stored sample.
  T& getSample(int sample_index) const {
    if (sample_index >= _size) [[unlikely]]
      failGet(sample_index);
    return _data[slotOf(sample_index, "getSample")];
  }

  // Overwrites the slot sample_index steps back from the newest; only the slot is checked, not
  // whether a sample was ever stored there.
  void setSample(int sample_index, T value) { _data[slotOf(sample_index, "setSample")] = value; }

  // The storage slot of the sample sample_index steps back, for owners that walk a window of
  // adjacent samples themselves (slot - 1, wrapping to maxSize() - 1, is one step further back).
  int slot(int sample_index) const {
    if (sample_index >= _size) [[unlikely]]
      failGet(sample_index);
    return slotOf(sample_index, "getSample");
  }
  const T* data() const { return _data.get(); }

  // Empty again, every slot zero.
  void clear() {
    _index = 0;
    _size = 0;
    std::fill(_data.get(), _data.get() + (_max_size > 0 ? _max_size : 1), T());
  }

  int size() const { return _size; }
  int maxSize() const { return _max_size; }
  // The slot of the newest sample.
  int index() const { return _index; }

 private:
  int slotOf(int sample_index, const char* operation) const {
    int offset_index = _index - sample_index;
    if (offset_index < 0)
      offset_index += _max_size;
    if (offset_index < 0 || offset_index >= _max_size) [[unlikely]]
      failOffset(operation, sample_index, offset_index);
    return offset_index;
  }

  [[noreturn, gnu::cold, gnu::noinline]] void failGet(int sample_index) const {
    ZQ_CHECK(sample_index < _size)
        << "CyclicBuffer::getSample(int) invalid argument, sample_index=" << sample_index
        << " _size=" << _size << " _max_size=" << _max_size;
    std::abort();  // not reached: the FATAL line stops the process
  }

  [[noreturn, gnu::cold, gnu::noinline]] void failOffset(const char* operation,
                                                         int sample_index,
                                                         int offset_index) const {
    ZQ_CHECK(offset_index >= 0 && offset_index < _max_size)
        << "CyclicBuffer::" << operation << "(int) invalid argument, sampleIndex=" << sample_index
        << " offset=" << offset_index << " size=" << _size << " maxSize=" << _max_size;
    std::abort();  // not reached: the FATAL line stops the process
  }

  std::unique_ptr<T[]> _data;
  int _size;
  int _max_size;
  int _index;
};

}  // namespace ritmova::zq
