#include "platform/ui/DatePicker.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"

namespace platform::ui {

DatePicker::DatePicker() : date_(Clock::now()) {}

Date DatePicker::clamp(Date d) const {
  if (minimumDate && d < *minimumDate)
    return *minimumDate;
  if (maximumDate && d > *maximumDate)
    return *maximumDate;
  return d;
}

void DatePicker::setDate(Date date, bool) {
  date_ = clamp(date);
}

void DatePicker::userSetDate(Date date) {
  date_ = clamp(date);
  sendActions(ControlEvent::valueChanged);
}

}  // namespace platform::ui

namespace platform::ui {

Color DatePicker::outOfRangeColor() {
  return Color::white(0.78);
}

std::string DatePicker::shownText() const {
  return textFor(date_);
}

std::string DatePicker::textFor(Date date) const {
  DateFormatter formatter;
  formatter.setLocale(locale.value_or(Locale::current()));
  const bool showsDate = datePickerMode != DatePickerMode::time;
  const bool showsTime =
      datePickerMode == DatePickerMode::time || datePickerMode == DatePickerMode::dateAndTime;
  formatter.setDateStyle(showsDate ? DateFormatter::Style::medium : DateFormatter::Style::none);
  formatter.setTimeStyle(showsTime ? DateFormatter::Style::short_ : DateFormatter::Style::none);
  return formatter.string(date);
}

// The wheel shows the chosen date in a band across the middle and, above and below it, the
// neighbouring choices (a day apart for dates, a minute interval apart otherwise) as far as they
// fit, fainter the further they are from the middle. Choices out of range stay on the wheel, as
// every row of a wheel does, in a pale grey that says they cannot be taken.
void DatePicker::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  Font font = graphics::FontRegistry::shared().systemFont(21);
  const double h = font.lineHeight();
  const double row = 1.5 * h;
  ctx.setFillColor(Color::white(0.94));
  ctx.fill(graphics::Path::rect(Rect(rect.origin.x, rect.midY() - row / 2, rect.size.width, row)));
  const double step =
      datePickerMode == DatePickerMode::date ? 86400.0 : 60.0 * std::max(1, minuteInterval);
  const int reach = static_cast<int>((rect.size.height / 2 - row / 2) / row);
  auto drawAt = [&](Date date, int offset) {
    const double alpha = offset == 0 ? 1.0 : std::max(0.25, 0.7 - 0.15 * (std::abs(offset) - 1));
    const Color ink = clamp(date) == date ? Color::white(0, alpha) : outOfRangeColor();
    AttributedString s(textFor(date), {font, ink},
                       {TextAlignment::center, LineBreakMode::byTruncatingTail});
    ctx.drawText(s, Rect(rect.origin.x, rect.midY() + offset * row - h / 2, rect.size.width, h));
  };
  for (int d = 1; d <= reach; ++d)
    for (int sign : {-1, 1}) {
      drawAt(date_.addingTimeInterval(sign * d * step), sign * d);
    }
  drawAt(date_, 0);
}

}  // namespace platform::ui
