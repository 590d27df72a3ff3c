/*
 * Turns a decoded reading into a line of text or a flat run of bytes, both taking the four values
 * in array order.
 */
#include "core/protocol/thermometer/ThermometerData.h"

#include "core/util/Endian.h"

namespace sonolink {

std::string ThermometerData::toString() const {
  std::string text = "model=" + std::to_string(model) + ", sequence=" + std::to_string(sequence) +
                     ", dateTime=" + std::to_string(dateTime) + ", bodyTemp = [ ";
  for (const auto& entry : bodyTemp) {
    text += "{ index=" + std::to_string(entry.index) + ", value=" + std::to_string(entry.value) +
            ", exponent=" + std::to_string(entry.exponent) +
            ", unit=" + std::to_string(entry.unit) + "}, ";
  }
  return text + "]";
}

bytestream& operator<<(bytestream& out, const ThermometerData& data) {
  // The byte-order mark goes first because the rest depends on it; 17 bytes here and 4 x 16 below
  // make 81.
  out << Endian::get() << data.model << data.sequence << data.dateTime;
  for (const auto& entry : data.bodyTemp)
    out << entry.index << entry.value << entry.exponent << entry.unit;
  return out;
}

}  // namespace sonolink
