// ThermometerData: one reading decoded from a thermometer's frame: the model, the frame's sequence
// number, when the frame began, and four values (unit, kind of reading with the temperature in
// thousandths of a degree, the temperature to show in tenths, the body temperature). A plain
// record, all zero when made; the decoder and whoever receives it share it through a shared
// pointer.
#pragma once

#include <cstdint>
#include <string>

#include "core/util/bytestream.h"

namespace sonolink {

struct BodyTempValue {
  // The kind of value, a code of the maker's vital-data scheme.
  int32_t index = 0;
  // The number is value x 10 to the power exponent.
  int32_t value = 0;
  int32_t exponent = 0;
  // 0x3000 degrees Celsius, 0x3010 degrees Fahrenheit, 0 none.
  int32_t unit = 0;
};

struct ThermometerData {
  static constexpr int COUNT_BODYTEMP = 4;

  int32_t model = 0;
  int32_t sequence = 0;
  // When the frame's first bit arrived, seconds since 1970-01-01 UTC.
  int64_t dateTime = 0;
  BodyTempValue bodyTemp[COUNT_BODYTEMP];

  // "model=2, sequence=5, dateTime=..., bodyTemp = [ { index=4867, value=0, ...}, ... ]".
  std::string toString() const;
};

// Writes the host's byte order (one byte), then every field in the host's byte order: 81 bytes.
bytestream& operator<<(bytestream& out, const ThermometerData& data);

}  // namespace sonolink
