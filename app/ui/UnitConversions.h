// UnitType: the measurement units that screens map the profile's unit texts to.
// UnitConversions: the process-wide holder that unit-converting screens take before converting
// with the conversion operations of Util; it holds nothing itself.
#pragma once

#include <cstdint>

namespace vantaline {

enum class UnitType { centimeter, feetInch, inch, feet, kilogram, pound, stones, hour, minute };

class UnitConversions {
 public:
  // Made on first use, never released.
  static UnitConversions& shared();

  // The automatic stride in whole centimetres: 45 % of the height in centimetres, rounded half up
  // (inches are first converted with Util's stride conversion). A height of 0 or less gives -1
  // when exactly one device configuration is known, else 0; a height that is not a number, is
  // infinite or gives a stride beyond the 64-bit range gives 0.
  int64_t calculateStride(float height, bool inInches) const;

 private:
  UnitConversions() = default;
};

}  // namespace vantaline
