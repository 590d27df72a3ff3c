#include "vitals/bloodpressure/AfibReportCalendarCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"

namespace vantaline {

AfibReportCalendarCell::AfibReportCalendarCell(platform::ui::Rect frame)
    : dateLabel(std::make_shared<platform::ui::Label>()),
      bottomLineView(std::make_shared<platform::ui::View>()) {
  setFrame(frame);
  setupViews();
}

void AfibReportCalendarCell::setupViews() {
  contentView()->addSubview(dateLabel);
  contentView()->addSubview(bottomLineView);
}

void AfibReportCalendarCell::applyAfibStateColours() {
  using platform::graphics::Color;
  switch (afibState) {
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
