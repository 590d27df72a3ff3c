// UnitType: the measurement units that screens map the profile's unit texts to.
// UnitConversions: the process-wide holder that unit-converting screens take before converting
// with the conversion operations of Util; it holds nothing itself.
#pragma once

namespace vantaline {

enum class UnitType { centimeter, feetInch, inch, feet, kilogram, pound, stones, hour, minute };

class UnitConversions {
 public:
  // Made on first use, never released.
  static UnitConversions& shared();

 private:
  UnitConversions() = default;
};

}  // namespace vantaline
