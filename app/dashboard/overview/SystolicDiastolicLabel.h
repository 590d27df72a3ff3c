// SystolicDiastolicLabel: a label that shows one blood-pressure value with its unit: the value
// (written "-- " for -1) in "Lato-Regular" 28 in the value's colour, followed by the unit in
// "Lato-Regular" 11 "#0A1F44". attributedValue() keeps what it was given and answers the text;
// the caller sets it as the label's attributed text. pulseValueText() makes the same text for a
// pulse. Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"

namespace vantaline {

class SystolicDiastolicLabel : public platform::ui::Label {
 public:
  platform::graphics::AttributedString attributedValue(int64_t value,
                                                       const platform::graphics::Color& color,
                                                       const std::string& unit);

  int64_t value = -1;
  platform::graphics::Color valueColor = platform::graphics::Color::black();
  std::string unit;
};

platform::graphics::AttributedString pulseValueText(int64_t value,
                                                    const platform::graphics::Color& color,
                                                    const std::string& unit);

}  // namespace vantaline
