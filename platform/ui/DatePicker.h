// DatePicker: a date (and/or time) chooser with an optional minimum and maximum. A date outside
// the range is brought to its nearest end. A person's choice (the harness) sends valueChanged;
// setDate from code sends nothing. The wheel shows the date in its locale (the current one when
// none is set), one column per field: hours, minutes and (for a locale with a 12-hour clock) AM
// and PM for a time; day, month and year for a date.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Control.h"

namespace platform::ui {

enum class DatePickerMode { time = 0, date = 1, dateAndTime = 2, countDownTimer = 3 };

class DatePicker : public Control {
 public:
  DatePicker();
  Date date() const { return date_; }
  void setDate(Date date, bool animated = false);
  std::optional<Date> minimumDate;
  std::optional<Date> maximumDate;
  DatePickerMode datePickerMode = DatePickerMode::dateAndTime;
  int minuteInterval = 1;
  std::optional<Locale> locale;
  // A person's choice: the date within range, then valueChanged.
  void userSetDate(Date date);

  Size intrinsicContentSize() const override { return {noIntrinsicMetric, 216}; }
  // The shown date as the wheel writes it (the locale's short forms for the mode).
  std::string shownText() const;
  // A row of one wheel column: its distance from the chosen row (negative: above), its text, and
  // whether the date it stands for lies in range.
  struct WheelRow {
    int offset = 0;
    std::string text;
    bool inRange = true;
  };
  struct WheelColumn {
    std::vector<WheelRow> rows;
  };
  // The rows nearest the chosen one in each column (up to wheelReach each side), the columns
  // left to right as drawn.
  static constexpr int wheelReach = 4;
  std::vector<WheelColumn> wheelColumns() const;
  // The ink of the wheel's rows that lie outside the range.
  static Color outOfRangeColor();
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;

 private:
  Date clamp(Date d) const;
  std::string textFor(Date date) const;
  Date date_;
};

}  // namespace platform::ui
