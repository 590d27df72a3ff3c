#include "core/bit/BitField.h"

#include <utility>

namespace sonolink {

const BitField BitField::null{BitField::Sentinel{}};

BitField::BitField(Sentinel) : previous(*this) {
  fieldsBuilt = true;
}

BitField::BitField(int32_t width) : BitField(null, width) {}

BitField::BitField(WidthFunction widthFunction) : BitField(null, std::move(widthFunction)) {}

BitField::BitField(const BitField& previous, int32_t width) : previous(previous), width(width) {
  buildFields();
}

BitField::BitField(const BitField& previous, WidthFunction widthFunction)
    : previous(previous), widthFunction(std::move(widthFunction)) {
  buildFields();
}

// Filled when the field is built: the fields before it are built already (a field can only follow
// a field that exists), and the sentinel is recognised by its address alone.
void BitField::buildFields() {
  if (&previous != &null)
    fields = previous.fields;
  fields.emplace_back(*this);
  fieldsBuilt = true;
}

int32_t BitField::widthOf(const BitArray& bits) const {
  return widthFunction ? widthFunction(*this, bits) : width;
}

int32_t BitField::start(const BitArray& bits) const {
  return &previous == &null ? 0 : previous.end(bits);
}

int32_t BitField::end(const BitArray& bits) const {
  if (this == &null)
    return 0;
  return start(bits) + widthOf(bits);
}

bool BitField::exists(const BitArray& bits) const {
  const int32_t size = bits.size();
  for (const BitField& field : fields) {
    if (field.end(bits) > size)
      return false;
  }
  return true;
}

uint64_t BitField::getRawValue(const BitArray& bits) const {
  return bits.getRawValue(start(bits), end(bits));
}

std::string BitField::toString(const BitArray& bits) const {
  return exists(bits) ? std::to_string(getValue<uint64_t>(bits)) : "null";
}

}  // namespace sonolink
