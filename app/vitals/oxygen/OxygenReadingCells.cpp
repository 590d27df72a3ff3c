#include "vitals/oxygen/OxygenReadingCells.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "history/ReadingList.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

namespace oxygencells {

constexpr const char* kTextColor = "#0A1F44";
using dashboardcard::addLabel;

}  // namespace oxygencells

const char* oxygenStatusColor(int64_t oxygenLevel, bool hasStoredReading) {
  return hasStoredReading && oxygenLevel < 90 ? "#FF6B00" : "#80C029";
}

HistoryBloodOxygenTableViewCell::HistoryBloodOxygenTableViewCell() {
  auto& content = *contentView();
  oxygenLabel = oxygencells::addLabel(content);
  pulseLabel = oxygencells::addLabel(content);
  timeLabel = oxygencells::addLabel(content);
  timeLabel->setNumberOfLines(2);
  manualReadingLabel = addManualReadingMark(content);
  appleHealthDataView = dashboardcard::addHealthStoreMark(content);
  setFrame(platform::ui::Rect(0, 0, 375, 64));
}

void HistoryBloodOxygenTableViewCell::configure() {
  using platform::graphics::Color;
  if (!bloodOxygenReading) {
    timeOnOneLine_.clear();
    timeOnTwoLines_.clear();
    for (auto* label : {timeLabel.get(), oxygenLabel.get(), pulseLabel.get()}) {
      label->setAttributedText(std::nullopt);
      label->setText("--");
      label->setFont(appFont(FontStyle::bold, 28));
    }
    oxygenLabel->setTextColor(colorFromHexString(oxygencells::kTextColor, 1));
    showReadingMarks<BloodOxygen>(nullptr, *manualReadingLabel, *appleHealthDataView);
    setNeedsLayout();
    return;
  }
  if (!historyBloodOxygenViewModel)
    throw std::logic_error("HistoryBloodOxygenTableViewCell: a reading row needs the view model");
  const auto& reading = *bloodOxygenReading;
  // Rows exist only while a valid reading is stored: the model's latest reading answers the
  // colour rule's question without a query per row.
  const bool stored = historyBloodOxygenViewModel->latestReading.has_value();
  oxygenLabel->setAttributedText(
      oxygenValueText(reading.oxygenLevel(), false,
                      colorFromHexString(oxygenStatusColor(reading.oxygenLevel(), stored), 1),
                      appFont(FontStyle::black, 30)));
  timeLabel->setAttributedText(std::nullopt);
  const int timeZone = static_cast<int>(platform::Value(reading.timeZone()).integerValue());
  const auto in24Hours = historyBloodOxygenViewModel->rowsTimeIn24Hours();
  timeOnOneLine_ = readingDateTimeText(timeZone, reading.startDate(), " ", in24Hours);
  timeOnTwoLines_ = readingDateTimeText(timeZone, reading.startDate(), "\n", in24Hours);
  timeLabel->setText(timeOnOneLine_);
  timeLabel->setFont(appFont(FontStyle::bold, 12));
  showReadingMarks(&reading, *manualReadingLabel, *appleHealthDataView);
  pulseLabel->setAttributedText(oxygenValueText(reading.pulse(), true,
                                                colorFromHexString(oxygencells::kTextColor, 1),
                                                appFont(FontStyle::black, 30)));
  setNeedsLayout();
}

void HistoryBloodOxygenTableViewCell::layoutSubviews() {
  SwipeTableViewCell::layoutSubviews();
  const auto bounds = contentView()->bounds();
  // The columns read from the leading side as the list's heading does: right to left the time is
  // the right-hand column.
  auto place = [&](platform::ui::View& view, const platform::ui::Rect& fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, bounds.width()));
  };
  const double column = bounds.width() / 3;
  place(*timeLabel, platform::ui::Rect(16, 8, column - 8, 32));
  if (!timeOnOneLine_.empty()) {
    const double oneLine =
        platform::graphics::AttributedString(timeOnOneLine_, {timeLabel->font()}).size().width;
    timeLabel->setText(oneLine <= timeLabel->bounds().width() ? timeOnOneLine_ : timeOnTwoLines_);
  }
  place(*manualReadingLabel, platform::ui::Rect(16, 40, column - 8, 16));
  // The header's columns: 8 points in from each side, 4 between.
  const double headerColumn = (bounds.width() - 2 * 8 - 2 * 4) / 3;
  place(*oxygenLabel, platform::ui::Rect(8 + headerColumn + 4, 8, headerColumn, 48));
  place(*pulseLabel, platform::ui::Rect(8 + 2 * (headerColumn + 4), 8, headerColumn, 48));
  for (auto* label : {oxygenLabel.get(), pulseLabel.get()})
    label->setTextAlignment(platform::ui::TextAlignment::center);
  place(*appleHealthDataView, platform::ui::Rect(bounds.width() - 26, 25, 14, 14));
}

OverviewOxygenCollectionCell::OverviewOxygenCollectionCell() {
  auto& content = *contentView();
  oxygenSeperatorLineView = std::make_shared<platform::ui::View>();
  oxygenSeperatorLineView->setBackgroundColor(colorFromHexString("#E0E6ED", 1));
  content.addSubview(oxygenSeperatorLineView);
  const auto font = appFont(FontStyle::regular, 13);
  oxygenTitleLabel = oxygencells::addLabel(content, font, oxygencells::kTextColor);
  oxygeVvalueLabel = oxygencells::addLabel(content, font, oxygencells::kTextColor);
  appleHealthDataView = dashboardcard::addHealthStoreMark(content);
  setFrame(platform::ui::Rect(0, 0, 345, 53));
}

void OverviewOxygenCollectionCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  // As the overview's other rows: 21 points in from each side, a separator along the foot. The
  // value stands at the far side, the mark just before it, the title takes what is left.
  constexpr double kSide = 21, kGap = 8, kMark = 14;
  const auto bounds = contentView()->bounds();
  const double width = bounds.width(), height = bounds.height();
  const bool rightToLeft = platform::ui::View::defaultSemanticContentAttribute() ==
                           platform::ui::SemanticContentAttribute::forceRightToLeft;
  auto place = [width](platform::ui::View& view, const platform::ui::Rect& fromLeft) {
    view.setFrame(mirroredForLayoutDirection(fromLeft, width));
  };
  const double valueWidth =
      std::min(std::ceil(oxygeVvalueLabel->intrinsicContentSize().width), width / 2 - kSide);
  const double valueX = width - kSide - valueWidth;
  place(*oxygeVvalueLabel, platform::ui::Rect(valueX, 0, valueWidth, height - 1));
  const double markX = valueX - kGap - kMark;
  place(*appleHealthDataView, platform::ui::Rect(markX, (height - kMark) / 2, kMark, kMark));
  const double titleEnd = appleHealthDataView->isHidden() ? valueX - kGap : markX - kGap;
  place(*oxygenTitleLabel,
        platform::ui::Rect(kSide, 0, std::max(0.0, titleEnd - kSide), height - 1));
  oxygenTitleLabel->setTextAlignment(rightToLeft ? platform::ui::TextAlignment::right
                                                 : platform::ui::TextAlignment::left);
  oxygeVvalueLabel->setTextAlignment(rightToLeft ? platform::ui::TextAlignment::left
                                                 : platform::ui::TextAlignment::right);
  place(*oxygenSeperatorLineView, platform::ui::Rect(kSide, height - 1, width - 2 * kSide, 1));
}

void UnderstandOxygenReadingsViewController::loadView() {
  auto root = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 375, 667));
  root->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = oxygencells::addLabel(*root);
  titleLabel->setFont(appFont(FontStyle::black, 24));
  normalOxygenRangeLabel = oxygencells::addLabel(*root);
  outsideNormalOxygenRangeLabel = oxygencells::addLabel(*root);
  disclaimerReadingMessageLabel = oxygencells::addLabel(*root);
  for (auto* label : {normalOxygenRangeLabel.get(), outsideNormalOxygenRangeLabel.get(),
                      disclaimerReadingMessageLabel.get()}) {
    label->setNumberOfLines(0);
    label->setFont(appFont(FontStyle::regular, 15));
  }
  spaceConstraints = std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>{
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::leading, 20),
      platform::ui::LayoutConstraint::constant(root, platform::ui::LayoutAttribute::trailing, 20)};
  setView(root);
}

void UnderstandOxygenReadingsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_understanding_your_reading"));
  setBackButton(colorFromHexString("#7D94AB", 1));
  setUpTexts();
}

void UnderstandOxygenReadingsViewController::setUpTexts() {
  titleLabel->setText(localized("def_spo2"));
  normalOxygenRangeLabel->setText(localized("normal_oxygen_label"));
  outsideNormalOxygenRangeLabel->setText(localized("outside_normal_oxygen_label"));
  disclaimerReadingMessageLabel->setText(localized("oxygen_understand_reading_disclaimer_message"));
}

void UnderstandOxygenReadingsViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  if (mainScreenIsPad() && spaceConstraints)
    for (const auto& constraint : *spaceConstraints)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  double margin = 20;
  if (spaceConstraints && !spaceConstraints->empty())
    margin = spaceConstraints->front()->constant();
  auto root = view();
  const double width = root->bounds().width() - 2 * margin;
  double y = 24;
  for (auto* label : {titleLabel.get(), normalOxygenRangeLabel.get(),
                      outsideNormalOxygenRangeLabel.get(), disclaimerReadingMessageLabel.get()}) {
    const auto size = label->sizeThatFits(platform::ui::Size(width, 10'000));
    label->setFrame(platform::ui::Rect(margin, y, width, size.height));
    y += size.height + 20;
  }
}

}  // namespace vantaline
