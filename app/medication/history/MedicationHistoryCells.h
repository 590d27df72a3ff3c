// The medication calendar's day: DayState, the adherence of one day (every due dose taken, some,
// none on a day that is over, or nothing to judge), and MedicationHistoryCalendarCollectionCell,
// the day cell that draws it as a rounded square.
#pragma once

#include <memory>

#include "platform/foundation/Date.h"
#include "platform/graphics/Color.h"
#include "platform/ui/CalendarMonthView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class DayState { complete, halfComplete, incomplete, Default };

// The day's state (the date is the start of a day): the doses of the medications due that day and
// of those with intakes that day, deleted ones included, over [its start, the next day's start).
// Taken: the entries with status "consumed"; expected: the entries, or a medication's frequencyDay
// when it has none. Nothing taken is Default when nothing was expected or the day is today.
DayState adherenceDayState(platform::Date day);

// The edge of a day state's square and of its legend chip: the light yellow of a partly taken day
// is edged in a dark gold that stands out from the white page; the other fills need no edge.
platform::graphics::Color dayStateEdgeColour(DayState state);

class MedicationHistoryCalendarCollectionCell : public platform::ui::CalendarDayCell {
 public:
  explicit MedicationHistoryCalendarCollectionCell(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 50, 44));

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::View> bottomLineView;
  double yPosition = 2;
  DayState dayState = DayState::incomplete;
  bool isSelectedDate = false;

  void setupViews();
  void applyDayState();
  void layoutSubviews() override;
};

}  // namespace vantaline
