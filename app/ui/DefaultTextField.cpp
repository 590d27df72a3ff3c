#include "ui/DefaultTextField.h"

#include <cmath>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/graphics/GraphicsContext.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

DefaultTextField::DefaultTextField() : DefaultTextField(platform::ui::Rect()) {}

DefaultTextField::DefaultTextField(platform::ui::Rect frame) : ThemeObservingView(frame) {}

void DefaultTextField::setBorderColorDay(std::optional<platform::graphics::Color> color) {
  borderColorDay_ = color;
  applyStyle();
}

void DefaultTextField::setBorderColorNight(std::optional<platform::graphics::Color> color) {
  borderColorNight_ = color;
  applyStyle();
}

void DefaultTextField::setStringColor(platform::graphics::Color color) {
  stringColor_ = color;
  applyStyle();
}

void DefaultTextField::applyStyle() {
  setPlaceholder(localized(placeholder()));
  textColor = themedviews::hex("#0A1F44");
  if (borderColorDay_)
    setBorderColor(*this, borderColorDay_);
  autocorrectionType = platform::ui::TextAutocorrectionType::no;
  textContentType = "one-time-code";
}

void DefaultTextField::awakeFromNib() {
  applyStyle();
}

void DefaultTextField::prepareForInterfaceBuilder() {
  applyStyle();
}

void DefaultTextField::themeChangeAction() {
  applyStyle();
}

bool DefaultTextField::setInspectableValue(const std::string& key, const platform::Value& value) {
  if (key == "borderColorDay")
    setBorderColorDay(themedviews::colorValue(value));
  else if (key == "borderColorNight")
    setBorderColorNight(themedviews::colorValue(value));
  else if (key == "stringColor")
    setStringColor(
        themedviews::colorValue(value).value_or(platform::graphics::Color::whiteColor()));
  else
    return TextField::setInspectableValue(key, value);
  return true;
}

SuffixTextField::SuffixTextField() {
  addTarget(
      platform::ui::ControlEvent::editingChanged,
      [this](platform::ui::Control&) { textFieldDidChange(); }, "textFieldDidChangeWithSender:");
  setClipsToBounds(false);
}

void SuffixTextField::textFieldDidChange() {
  // Every edit marks the field for drawing again, so the suffix already follows the text.
}

std::optional<platform::ui::Rect> SuffixTextField::suffixRect() const {
  if (!suffix || suffix->empty() || text().empty())
    return std::nullopt;
  const platform::graphics::TextAttributes attributes(font(), textColor);
  const auto textSize = platform::graphics::AttributedString(text(), attributes).size();
  const auto suffixSize = platform::graphics::AttributedString(*suffix, attributes).size();
  const auto f = frame();
  // One blank between the number and its unit, as every weight the app writes has.
  // (Measured between two letters: a blank at the end of a text takes no room.)
  const double blank = platform::graphics::AttributedString("0 0", attributes).size().width -
                       platform::graphics::AttributedString("00", attributes).size().width;
  const auto text = textRect();
  double x = 0;
  switch (textAlignment) {
    case platform::ui::TextAlignment::center:
      x = text.midX() + textSize.width * 0.5 + blank;
      break;
    case platform::ui::TextAlignment::right:
      // Right-aligned text ends where the field's text room ends: the unit stands before it, a
      // blank apart.
      x = text.maxX() - textSize.width - blank - suffixSize.width;
      break;
    default:
      x = text.minX() + textSize.width + blank;
  }
  const double y = f.size.height * 0.5 - std::ceil(textSize.height * 0.5);
  return platform::ui::Rect(x, y, suffixSize.width, textSize.height);
}

void SuffixTextField::draw(platform::graphics::GraphicsContext& context,
                           const platform::ui::Rect& rect) {
  DefaultTextField::draw(context, rect);
  setClipsToBounds(false);
  if (auto where = suffixRect())
    context.drawText(platform::graphics::AttributedString(*suffix, {font(), textColor}), *where);
}

void doneButtonTapped(platform::ui::TextField& field) {
  field.resignFirstResponder();
}

void cancelButtonTapped(platform::ui::TextField& field) {
  doneButtonTapped(field);
}

}  // namespace vantaline
