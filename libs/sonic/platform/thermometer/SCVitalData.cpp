/*
 * Gives a reading as a decimal number, with value as the digits and exponent as the power of ten
 * (365 and -1 make 36.5), or as one line of text.
 */
#include "sonolink/SCVitalData.h"

#include <cinttypes>
#include <cstdio>

#include "platform/foundation/DecimalNumber.h"

namespace sonolink {

std::shared_ptr<platform::DecimalNumber> SCVitalData::toDecimal() const {
  return std::make_shared<platform::DecimalNumber>(static_cast<uint64_t>(value()),
                                                   static_cast<int16_t>(exponent()), false);
}

std::string SCVitalData::toString() const {
  // Large enough for the worst case: 29 characters of labels, four numbers of up to 20 characters
  // and the end mark make 110.
  char text[128];
  std::snprintf(text, sizeof text,
                "index=%" PRId64 " value=%" PRId64 " exponent=%" PRId64 " unit=%" PRId64, index(),
                value(), exponent(), unit());
  return text;
}

}  // namespace sonolink
