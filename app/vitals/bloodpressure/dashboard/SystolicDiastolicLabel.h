// SystolicDiastolicLabel: a label that shows one blood-pressure value with its unit as one text:
// the number (written "--" for -1) in "Lato-Regular" 28 in the value's colour, then a blank and
// the unit in "Lato-Regular" 11 "#0A1F44". It keeps what it shows and draws it again on a
// theme change (the theming code registers it for "themeChange"; it stops observing when it goes
// away). valueAttributedText() builds the same text without a label, for pulse values. Main
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "ui/ThemeObservers.h"

namespace vantaline {

class SystolicDiastolicLabel : public platform::ui::Label, public ThemeChangeObserver {
 public:
  SystolicDiastolicLabel();
  explicit SystolicDiastolicLabel(platform::graphics::Rect frame);
  ~SystolicDiastolicLabel() override;

  int64_t sysDiastolicValue = 0;
  platform::graphics::Color colorValue;
  std::string unitValue;

  // Keeps the three and answers their text; the caller sets it as the attributed text.
  platform::graphics::AttributedString setValue(int64_t value,
                                                const platform::graphics::Color& color,
                                                const std::string& unit);
  platform::graphics::AttributedString makeAttributedText() const;
  // Shows makeAttributedText().
  void themeChangeAction() override;
};

platform::graphics::AttributedString valueAttributedText(int64_t value,
                                                         const platform::graphics::Color& color,
                                                         const std::string& unit);

}  // namespace vantaline
