/*
 * Fills and lays out two temperature rows by hand, without a layout file. The history row takes
 * its reading through setTemperatureReading, which converts and formats it with the view model and
 * then requests a layout pass, because the manual mark's visibility moves the time label. The
 * overview row only arranges its parts; its title text comes from outside. Both compute frames as
 * if reading left to right and mirror them at the end.
 */
#include "vitals/temperature/TemperatureReadingCells.h"

#include <algorithm>
#include <stdexcept>

#include "history/ReadingList.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/HistoryTemperatureViewModel.h"

namespace vantaline {

namespace temperaturecells {

using dashboardcard::addLabel;

// Accepts only signs and digits, so "-18000" goes on to the conversion, while an empty text or one
// like "+05:30" (the colon) counts as offset 0.
int64_t offsetSeconds(const std::string& text) {
  if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
    return 0;
  return platform::Value(text).integerValue();
}

}  // namespace temperaturecells

HistoryTemperatureTableViewCell::HistoryTemperatureTableViewCell() {
  auto& content = *contentView();
  timeLabel = temperaturecells::addLabel(content);
  timeLabel->setNumberOfLines(2);
  timeLabel->setTextAlignment(platform::ui::TextAlignment::center);
  timeLabelWidth = platform::ui::LayoutConstraint::constant(
      timeLabel, platform::ui::LayoutAttribute::width, 140);
  manualReadingLabel = addManualReadingMark(content);
  manualReadingLabel->setTextAlignment(platform::ui::TextAlignment::center);
  temperatureValueLabel = temperaturecells::addLabel(content);
  temperatureValueLabel->setTextAlignment(platform::ui::TextAlignment::center);
  appleHealthDataView = dashboardcard::addHealthStoreMark(content);
  // The frame comes last because layoutSubviews dereferences the labels and marks created above.
  setFrame(platform::ui::Rect(0, 0, 375, 80));
}

// Assign historyTemperatureViewModel before passing a reading: without it this throws, and by then
// the new reading has already replaced the old one. The placeholder needs no view model.
void HistoryTemperatureTableViewCell::setTemperatureReading(std::optional<Temperature> reading) {
  temperatureReading_ = std::move(reading);
  if (!temperatureReading_) {
    // A reused row can still hold the styled text of an earlier reading, so that is cleared before
    // the plain font and text are set.
    timeLabel->setAttributedText(std::nullopt);
    timeLabel->setFont(appFont(FontStyle::bold, 26));
    timeLabel->setText("--");
    temperatureValueLabel->setAttributedText(std::nullopt);
    temperatureValueLabel->setFont(appFont(FontStyle::black, 30));
    temperatureValueLabel->setText("--");
    // The template argument is spelled out because it cannot be deduced from nullptr.
    showReadingMarks<Temperature>(nullptr, *manualReadingLabel, *appleHealthDataView);
    setNeedsLayout();
    return;
  }
  if (!historyTemperatureViewModel)
    throw std::logic_error("HistoryTemperatureTableViewCell: a reading row needs the view model");
  const auto& model = *historyTemperatureViewModel;
  const auto& shown = *temperatureReading_;
  timeLabel->setAttributedText(std::nullopt);
  // Readings are held in Celsius and converted only for display: 37.0 becomes 37.0 * 9 / 5 + 32 =
  // 98.6. The value is a double, so the division keeps its fraction.
  double value = shown.temperatureInCelsius();
  if (!model.temperatureUnitInCelsius)
    value = value * 9 / 5 + 32;
  temperatureValueLabel->setAttributedText(
      model.temperatureText(model.temperatureUnitInCelsius, colorFromHexString("#0A1F44", 1),
                            appFont(FontStyle::black, 30), true, value));
  timeLabel->setFont(appFont(FontStyle::bold, 12));
  timeLabel->setText(model.dateTimeText(
      static_cast<int>(temperaturecells::offsetSeconds(shown.timeZone())), shown.startDate()));
  showReadingMarks(&shown, *manualReadingLabel, *appleHealthDataView);
  setNeedsLayout();
}

void HistoryTemperatureTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const auto bounds = contentView()->bounds();
  // The two columns of the list's heading: 8 points in from each side, 4 apart. Time and value
  // stand centred under their heading, on the row's middle; the manual mark under the time. The
  // heading reads from the leading side, so right to left the time is the right-hand column.
  constexpr double kSide = 8, kGap = 4, kValueHeight = 48;
  // In a row 375 wide and 80 high each column is (375 - 16 - 4) / 2 = 177.5 wide and the value
  // starts at 189.5. With a manual mark the time spans 10 to 50 and the mark 52 to 68; without one
  // the time spans 16 to 64, level with the value.
  const double column = (bounds.width() - 2 * kSide - kGap) / 2;
  const double middle = bounds.height() / 2;
  const bool marked = !manualReadingLabel->isHidden();
  auto place = [&](platform::ui::View& view, const platform::ui::Rect& fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, bounds.width()));
  };
  place(*timeLabel,
        marked ? platform::ui::Rect(kSide, middle - 30, column, 40)
               : platform::ui::Rect(kSide, middle - kValueHeight / 2, column, kValueHeight));
  place(*manualReadingLabel, platform::ui::Rect(kSide, middle + 12, column, 16));
  place(*temperatureValueLabel,
        platform::ui::Rect(kSide + column + kGap, middle - kValueHeight / 2, column, kValueHeight));
  place(*appleHealthDataView, platform::ui::Rect(bounds.width() - 26, middle - 7, 14, 14));
}

OverviewTemperatureCollectionCell::OverviewTemperatureCollectionCell() {
  auto& content = *contentView();
  titleLabel = temperaturecells::addLabel(content, appFont(FontStyle::regular, 13), "#0A1F44");
  bottomSeperatorView = std::make_shared<platform::ui::View>();
  bottomSeperatorView->setBackgroundColor(colorFromHexString("#E0E6ED", 1));
  bottomSeperatorView->setHidden(true);
  content.addSubview(bottomSeperatorView);
  appleHealthDataView = dashboardcard::addHealthStoreMark(content);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  setFrame(platform::ui::Rect(0, 0, 345, 50));
}

void OverviewTemperatureCollectionCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // As the overview's other rows: 21 points in from each side; the mark at the far side.
  constexpr double kSide = 21, kGap = 8, kMark = 14;
  const auto bounds = contentView()->bounds();
  const double width = bounds.width(), height = bounds.height();
  auto place = [width](platform::ui::View& view, const platform::ui::Rect& fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, width));
  };
  const double markX = width - kSide - kMark;
  place(*appleHealthDataView, platform::ui::Rect(markX, (height - kMark) / 2, kMark, kMark));
  // A hidden mark gives its room to the title. At width 345 the mark starts at 310, so the title
  // ends at 302 and is 281 wide; without the mark it ends at 324 and is 303 wide. The lower bound
  // of 0 keeps a very narrow row from producing a negative width.
  const double titleEnd = appleHealthDataView->isHidden() ? width - kSide : markX - kGap;
  place(*titleLabel, platform::ui::Rect(kSide, 0, std::max(0.0, titleEnd - kSide), height - 1));
  // Mirroring moves only the label's frame, so the text inside it has to be aligned to the reading
  // side separately.
  titleLabel->setTextAlignment(platform::ui::View::defaultSemanticContentAttribute() ==
                                       platform::ui::SemanticContentAttribute::forceRightToLeft
                                   ? platform::ui::TextAlignment::right
                                   : platform::ui::TextAlignment::left);
  place(*bottomSeperatorView, platform::ui::Rect(kSide, height - 1, width - 2 * kSide, 1));
}

}  // namespace vantaline
