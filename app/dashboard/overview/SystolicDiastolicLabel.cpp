/*
 * Builds a vital's value as large coloured digits followed by a small dark unit, and keeps the
 * last value, colour and unit in the label.
 */
#include "dashboard/overview/SystolicDiastolicLabel.h"

#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

platform::graphics::AttributedString pulseValueText(int64_t value,
                                                    const platform::graphics::Color& color,
                                                    const std::string& unit) {
  // A value of -1 means none: with unit "bpm" it gives "-- bpm", while 72 gives "72bpm", without a
  // space.
  platform::graphics::AttributedString text(value == -1 ? "-- " : std::to_string(value),
                                            {WQFonts::latoRegular(28), color});
  text.append(unit, {WQFonts::latoRegular(11), colorFromHexString("#0A1F44", 1)});
  return text;
}

platform::graphics::AttributedString SystolicDiastolicLabel::attributedValue(
    int64_t newValue,
    const platform::graphics::Color& color,
    const std::string& newUnit) {
  value = newValue;
  valueColor = color;
  unit = newUnit;
  return pulseValueText(newValue, color, newUnit);
}

}  // namespace vantaline
