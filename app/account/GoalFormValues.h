// What the goals screen and the goal set-up read and write alike: the weight conversions, the
// plain text of a number, a text's leading whole number and the forms' dark label style.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline::goalform {

inline float poundsToKilograms(float pounds) {
  return Util::conversionKgLbsStLb(Util::unitPound, Util::unitKilogram, 0, pounds);
}

inline float kilogramsToPounds(float kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, kilograms);
}

// The shortest text of the number, without a trailing ".0".
inline std::string plainText(double value) {
  std::string text = shortestDecimalText(value);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    text.erase(text.size() - 2);
  return text;
}

inline long long leadingInteger(const std::string& text) {
  return std::strtoll(text.c_str(), nullptr, 10);
}

inline void styleLabel(const std::shared_ptr<platform::ui::Label>& label,
                       const std::string& text,
                       const char* font,
                       double size) {
  if (!label)
    return;
  label->setText(text);
  label->setFont(fontNamed(font, size));
  label->setTextColor(colorFromHexString("#0A1F44", 1));
}

}  // namespace vantaline::goalform
