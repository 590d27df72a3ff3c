// Array: the block handle that carries data between stages. Copying a handle shares its buffer
// (both handles see the same elements); clone() makes a deep copy. A block may be empty: a null
// buffer with length 0. New buffers are not initialised beyond what the element type does itself;
// whoever allocates a block writes every element it hands on. Element access is checked: a null
// buffer throws invalid_argument "ptr is null", an index outside the block throws out_of_range
// "length=%d, index=%d".
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace sonolink {

template <typename T>
class Array {
 public:
  std::shared_ptr<T[]> data;
  int length = 0;

  Array() = default;
  // A block of n elements; n of 0 or less gives an empty block.
  explicit Array(int n) {
    if (n > 0) {
      data = std::make_shared_for_overwrite<T[]>(static_cast<size_t>(n));
      length = n;
    }
  }

  T& operator[](int i) const {
    if (!data)
      throw std::invalid_argument("ptr is null");
    if (i < 0 || i >= length) {
      char message[80];
      std::snprintf(message, sizeof message, "length=%d, index=%d", length, i);
      throw std::out_of_range(message);
    }
    return data[i];
  }

  T* get() const { return data.get(); }
  bool operator==(const T* p) const { return data.get() == p; }

  // A block with its own buffer holding a copy of every element; an empty block when this one
  // has no buffer or no elements.
  Array clone() const {
    if (!data || length <= 0)
      return Array();
    Array copy(length);
    std::copy_n(data.get(), length, copy.data.get());
    return copy;
  }

  // Gives the block k elements, keeping the first min(length, k); k of 0 or less empties it.
  void resize(int k) {
    if (k == length)
      return;
    Array bigger(k);
    if (data && bigger.data)
      std::copy_n(data.get(), std::min(length, k), bigger.data.get());
    data = std::move(bigger.data);
    length = bigger.length;
  }
};

}  // namespace sonolink
