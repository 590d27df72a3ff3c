/*
 * Draws one calendar day as a square label over a one-point bottom line. Setup gives the fixed
 * font and colours, layout gives the geometry and border shape, and the AFib state gives the label
 * its text, fill and border colours. The two parts are independent: a state change needs no new
 * layout, and a layout pass keeps the colours.
 */
#include "vitals/bloodpressure/AfibReportCalendarCell.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

AfibReportCalendarCell::AfibReportCalendarCell(platform::ui::Rect frame)
    : CalendarDayCell(frame),
      dateLabel(std::make_shared<platform::ui::Label>()),
      bottomLineView(std::make_shared<platform::ui::View>()) {
  setUpCell();
}

void AfibReportCalendarCell::setUpCell() {
  dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  dateLabel->setFont(appFont(FontStyle::regular, 14));
  dateLabel->setTextAlignment(platform::ui::TextAlignment::center);
  dateLabel->setClipsToBounds(true);
  addSubview(dateLabel);
  bottomLineView->setBackgroundColor(colorFromHexString("#EFF5FA", 1));
  addSubview(bottomLineView);
}

void AfibReportCalendarCell::layoutSubviews() {
  CalendarDayCell::layoutSubviews();
  auto b = bounds();
  // The 16 points are shared by both sides: 50 by 50 bounds give a 34-point label at x 8, and y 8
  // with yPosition 2. Bounds under 16 points give side 0, not a negative size.
  double side = std::max(0.0, std::min(b.size.width, b.size.height) - 16);
  // Zero or a negative yPosition would divide by zero or push the label upwards, so 2, which
  // centres it, stands in.
  double divisor = yPosition > 0 ? yPosition : 2;
  dateLabel->setFrame({(b.size.width - side) / 2, (b.size.height - side) / divisor, side, side});
  bottomLineView->setFrame({0, b.size.height - 1, b.size.width, 1});
  dateLabel->layer()->borderWidth = 1;
  dateLabel->layer()->cornerRadius = 8;
}

void AfibReportCalendarCell::setAfibState(AfibState state) {
  afibState_ = state;
  updateAppearance();
}

void AfibReportCalendarCell::updateAppearance() {
  using platform::graphics::Color;
  // Each case sets all three colours, so nothing of an earlier state stays when a cell changes
  // state.
  switch (afibState_) {
    case AfibState::detected:
      dateLabel->setTextColor(colorFromHexString("#ffffff", 1));
      dateLabel->setBackgroundColor(colorFromHexString("#BF1919", 1));
      dateLabel->layer()->borderColor = Color::clear();
      break;
    case AfibState::notDetected:
      dateLabel->setTextColor(colorFromHexString("#ffffff", 1));
      dateLabel->setBackgroundColor(colorFromHexString("#009E6A", 1));
      dateLabel->layer()->borderColor = Color::clear();
      break;
    case AfibState::measurementNotTaken:
      dateLabel->setTextColor(colorFromHexString("#0A1F44", 1));
      dateLabel->setBackgroundColor(Color::clear());
      dateLabel->layer()->borderColor = colorFromHexString("#7A91AA", 1);
      break;
  }
}

}  // namespace vantaline
