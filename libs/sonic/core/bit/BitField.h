// BitField: one field of a frame. A field starts where the field before it ends (the first field
// follows the sentinel `null`, of width 0), so a frame is described by chaining its fields in
// order. A field's width is fixed or computed from the bits received (widthFunction). exists()
// tells whether the field and every field before it have fully arrived; getValue reads the field
// de-whitened, getRawValue as it arrived. Fields are built once and never change; they are
// neither copied nor moved, since later fields refer to earlier ones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/bit/BitArray.h"

namespace sonolink {

// A copyable holder of a reference.
template <typename T>
using RefWrapper = std::reference_wrapper<T>;

class BitField {
 public:
  using WidthFunction = std::function<int32_t(const BitField&, const BitArray&)>;

  // The first field of a frame, of a fixed or computed width.
  explicit BitField(int32_t width);
  explicit BitField(WidthFunction widthFunction);
  // A field that starts where previous ends.
  BitField(const BitField& previous, int32_t width);
  BitField(const BitField& previous, WidthFunction widthFunction);

  BitField(const BitField&) = delete;
  BitField& operator=(const BitField&) = delete;

  int32_t start(const BitArray& bits) const;
  int32_t end(const BitArray& bits) const;
  // True when this field and every field before it lie within the bits received.
  bool exists(const BitArray& bits) const;

  // The field's de-whitened value, cut to T (uint8_t, int32_t or uint64_t).
  template <typename T>
  T getValue(const BitArray& bits) const {
    static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, int32_t> ||
                  std::is_same_v<T, uint64_t>);
    return static_cast<T>(bits.getValue(start(bits), end(bits)));
  }
  // The field as it arrived, without de-whitening.
  uint64_t getRawValue(const BitArray& bits) const;

  // The decimal value when the field exists, else "null".
  std::string toString(const BitArray& bits) const;

  // The sentinel before the first field: width 0, its own previous.
  static const BitField null;

  const BitField& previous;
  int32_t width = 0;
  WidthFunction widthFunction;
  // This field and every field before it, first field first.
  std::vector<RefWrapper<const BitField>> fields;
  bool fieldsBuilt = false;

 private:
  struct Sentinel {};
  explicit BitField(Sentinel);
  int32_t widthOf(const BitArray& bits) const;
  void buildFields();
};

}  // namespace sonolink
