/*
 * Shows the single measurements of a reading as text rows below a title. configure() rebuilds the
 * labels and sets the height constraint, and applyEmbeddedLayout() then places those labels within
 * the current bounds. Both take their measures from QuorelView, so height and rows agree; after a
 * new configure() the layout has to run again, because the new labels have no frames yet.
 */
#include "vitals/bloodpressure/history/HistoryQuorelView.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

HistoryQuorelView::HistoryQuorelView() : titleLabel(std::make_shared<platform::ui::Label>()) {
  // Starts with no views attached and a constant of 0, so the list takes no height until
  // configure() sets one.
  quorelViewHeightConstraint = std::make_shared<platform::ui::LayoutConstraint>(
      nullptr, platform::ui::LayoutAttribute::height, platform::ui::LayoutRelation::equal, nullptr,
      platform::ui::LayoutAttribute::notAnAttribute, 1.0, 0.0);
  titleLabel->setFont(fontNamed("Lato-Bold", 13));
  titleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  addSubview(titleLabel);
}

void HistoryQuorelView::configure(const BloodPressure& reading) {
  // The superview holds the labels too, so clearing the vector alone would leave the former rows
  // on screen.
  for (auto& label : rowLabels)
    label->removeFromSuperview();
  rowLabels.clear();
  auto subReadings = reading.quorel();
  // Measurements with the same number keep the order in which the reading lists them, because the
  // sort is stable.
  std::stable_sort(subReadings.begin(), subReadings.end(), [](const auto& a, const auto& b) {
    return a.consecutiveMeasurement() < b.consecutiveMeasurement();
  });
  titleLabel->setText(localized("def_quorel"));
  const int offset = static_cast<int>(integerValue(reading.timeZone()));
  for (const auto& sub : subReadings) {
    auto label = std::make_shared<platform::ui::Label>();
    label->setFont(fontNamed("Lato-Regular", 13));
    label->setTextColor(colorFromHexString("#0A1F44", 1));
    // A measurement of 120 over 80 with pulse 65 ends in "120/80   65" after its time.
    label->setText(readingDateTimeText(offset, sub.startDate()) + "   " +
                   std::to_string(sub.systolic()) + "/" + std::to_string(sub.diastolic()) + "   " +
                   std::to_string(sub.pulse()));
    addSubview(label);
    rowLabels.push_back(label);
  }
  quorelViewHeightConstraint->setConstant(
      QuorelView::viewHeight(subReadings.size(), isViewForHistory));
}

void HistoryQuorelView::applyEmbeddedLayout() {
  const double width = bounds().width();
  const double header = QuorelView::headerHeight(isViewForHistory);
  titleLabel->setFrame({0, 0, width, header});
  // Rows follow the title without gaps: with 30-point rows, the third one (i = 2) starts 60 points
  // below the header.
  for (size_t i = 0; i < rowLabels.size(); ++i)
    rowLabels[i]->setFrame(
        {0, header + QuorelView::rowHeight * static_cast<double>(i), width, QuorelView::rowHeight});
}

}  // namespace vantaline
