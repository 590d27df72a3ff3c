// What the goals screen and the goal set-up read and write alike: the weight conversions, the
// plain text of a number, a text's leading whole number, the forms' dark label style, the weight
// unit choices, an error shown under a field and a weight field cut back to its number.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "account/GoalsViewModel.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "region/RegionSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ErrorView.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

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

// "lb|kg", with "|st" in the EMEA countries: the weight unit control's choices.
inline std::string weightUnitOptions() {
  std::string options = GoalsViewModel::poundLabel() + "|" + GoalsViewModel::kilogramLabel();
  if (UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry()))
    options += "|" + GoalsViewModel::stoneLabel();
  return options;
}

// Shows the message in the error view under a field.
inline void showFieldError(const std::shared_ptr<ErrorView>& view, const std::string& message) {
  if (!view)
    return;
  if (view->errorLabel)
    view->errorLabel->setText(message);
  view->setHidden(false);
}

// The field keeps the number before its unit and stays in editing.
inline void keepNumberAndEdit(const std::shared_ptr<platform::ui::TextField>& field) {
  if (!field)
    return;
  const std::string text = field->text();
  field->setText(text.substr(0, text.find(' ')));
  field->becomeFirstResponder();
}

}  // namespace vantaline::goalform
