// AfibReportCalendarCell: one day of the AFib report calendar. Its day label is coloured by the
// day's AFib state: white on red when AFib was detected, white on green when not, dark text in a
// grey ring when no reading was taken. A new cell starts with no reading taken and not selected.
#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

enum class AfibState { detected, notDetected, measurementNotTaken };

class AfibReportCalendarCell : public platform::ui::CollectionViewCell {
 public:
  explicit AfibReportCalendarCell(platform::ui::Rect frame = platform::ui::Rect());

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::View> bottomLineView;
  double yPosition = 2;
  AfibState afibState = AfibState::measurementNotTaken;
  bool isSelectedDate = false;

  // Colours the day label by afibState.
  void applyAfibStateColours();

 private:
  void setupViews();
};

}  // namespace vantaline
