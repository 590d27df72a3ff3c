#include "platform/ui/DatePicker.h"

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

std::string DatePicker::shownText() const {
  DateFormatter formatter;
  formatter.setLocale(locale.value_or(Locale::current()));
  const bool showsDate = datePickerMode != DatePickerMode::time;
  const bool showsTime =
      datePickerMode == DatePickerMode::time || datePickerMode == DatePickerMode::dateAndTime;
  formatter.setDateStyle(showsDate ? DateFormatter::Style::medium : DateFormatter::Style::none);
  formatter.setTimeStyle(showsTime ? DateFormatter::Style::short_ : DateFormatter::Style::none);
  return formatter.string(date_);
}

void DatePicker::draw(graphics::GraphicsContext& ctx, const Rect& rect) {
  Font font = graphics::FontRegistry::shared().systemFont(21);
  const double h = font.lineHeight();
  ctx.setFillColor(Color::white(0.94));
  ctx.fill(graphics::Path::rect(Rect(rect.origin.x, rect.midY() - h, rect.size.width, 2 * h)));
  AttributedString s(shownText(), {font, Color::black()},
                     {TextAlignment::center, LineBreakMode::byTruncatingTail});
  ctx.drawText(s, Rect(rect.origin.x, rect.midY() - h / 2, rect.size.width, h));
}

}  // namespace platform::ui
