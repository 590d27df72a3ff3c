// AfibReportCalendarCell: one day of the AFib report calendar. Its day label is coloured by the
// day's AFib state: white on red when AFib was detected, white on green when not, dark text in a
// grey ring when no reading was taken. A new cell starts with no reading taken and not selected.
// The label is a square with rounded corners above a thin bottom line.
#pragma once

#include <memory>

#include "platform/ui/CalendarMonthView.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

enum class AfibState { detected, notDetected, measurementNotTaken };

class AfibReportCalendarCell : public platform::ui::CalendarDayCell {
 public:
  explicit AfibReportCalendarCell(platform::ui::Rect frame = platform::ui::Rect(0, 0, 50, 50));

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::View> bottomLineView;
  // The label's top spacing is the free height divided by this.
  double yPosition = 2;
  bool isSelectedDate = false;

  AfibState afibState() const { return afibState_; }
  // Sets the state and colours the day label by it.
  void setAfibState(AfibState state);
  // Colours the day label by afibState.
  void updateAppearance();
  void layoutSubviews() override;

 private:
  void setUpCell();
  AfibState afibState_ = AfibState::measurementNotTaken;
};

}  // namespace vantaline
