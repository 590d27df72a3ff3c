#include "vitals/bloodpressure/dashboard/SystolicDiastolicLabel.h"

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {
constexpr const char* kUnitColor = "#0A1F44";
}

platform::graphics::AttributedString valueAttributedText(int64_t value,
                                                         const platform::graphics::Color& color,
                                                         const std::string& unit) {
  // A blank between the number and its unit, as the app writes every value with its unit.
  platform::graphics::AttributedString text(value == -1 ? "--" : std::to_string(value),
                                            {WQFonts::latoRegular(28), color});
  text.append(unit.empty() ? unit : " " + unit,
              {WQFonts::latoRegular(11), colorFromHexString(kUnitColor, 1)});
  return text;
}

SystolicDiastolicLabel::SystolicDiastolicLabel()
    : SystolicDiastolicLabel(platform::graphics::Rect()) {}

SystolicDiastolicLabel::SystolicDiastolicLabel(platform::graphics::Rect frame)
    : Label(frame), colorValue(colorFromHexString(kUnitColor, 1)) {}

SystolicDiastolicLabel::~SystolicDiastolicLabel() {
  platform::NotificationCenter::defaultCenter().removeObserver(this,
                                                               notificationname::themeChange());
}

platform::graphics::AttributedString SystolicDiastolicLabel::setValue(
    int64_t value,
    const platform::graphics::Color& color,
    const std::string& unit) {
  sysDiastolicValue = value;
  colorValue = color;
  unitValue = unit;
  return makeAttributedText();
}

platform::graphics::AttributedString SystolicDiastolicLabel::makeAttributedText() const {
  return valueAttributedText(sysDiastolicValue, colorValue, unitValue);
}

void SystolicDiastolicLabel::themeChangeAction() {
  setAttributedText(makeAttributedText());
}

}  // namespace vantaline
