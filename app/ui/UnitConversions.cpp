/*
 * Estimates a stride from a height, turning away unusable input before and after the arithmetic.
 */
#include "ui/UnitConversions.h"

#include <cmath>

#include "base/units/Util.h"
#include "ui/ComponentContext.h"

namespace vantaline {

UnitConversions& UnitConversions::shared() {
  static UnitConversions* instance = new UnitConversions();
  return *instance;
}

int64_t UnitConversions::calculateStride(float height, bool inInches) const {
  if (std::isnan(height))
    return 0;
  if (height <= 0)
    return componentContext().deviceConfigurations() == 1 ? -1 : 0;
  if (inInches)
    height = Util::conversionStrideInchToCm(height);
  // 175 cm gives 78.75 + 0.5 = 79.25, cut to 79.
  const float stride = height * 45.0f * 0.01f + 0.5f;
  // Tested before the cast, because converting an out-of-range float to an integer is undefined.
  if (!std::isfinite(stride) || stride >= 9.2e18f)
    return 0;
  return static_cast<int64_t>(stride);
}

}  // namespace vantaline
