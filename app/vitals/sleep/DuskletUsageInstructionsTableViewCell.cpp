#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {
platform::graphics::Font stepFont() {
  return fontNamed("Lato-Regular", 15);
}
}  // namespace

DuskletUsageInstructionsTableViewCell::DuskletUsageInstructionsTableViewCell()
    : instructionNumberLabel(std::make_shared<platform::ui::Label>()),
      instructionTitleLabel(std::make_shared<platform::ui::Label>()) {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  instructionNumberLabel->setFont(fontNamed("Lato-Bold", 15));
  instructionNumberLabel->setTextColor(*platform::graphics::Color::fromHex("#0168B5"));
  instructionTitleLabel->setFont(stepFont());
  instructionTitleLabel->setTextColor(*platform::graphics::Color::fromHex("#0A1F44"));
  instructionTitleLabel->setNumberOfLines(0);
  contentView()->addSubview(instructionNumberLabel);
  contentView()->addSubview(instructionTitleLabel);
}

namespace {
// The step's inset from the leading edge (beside the number) and its room above and below.
constexpr double kDuskletStepInset = 28;
constexpr double kDuskletStepMargin = 6;
}  // namespace

double DuskletUsageInstructionsTableViewCell::rowHeightFitting(
    const platform::graphics::AttributedString& step,
    double width,
    double oneLineRow) {
  // Measured as the cell draws it: in its title label's font, which the step's plain runs take.
  platform::ui::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(stepFont());
  const double textWidth = std::max(1.0, width - kDuskletStepInset);
  measure.setText("1");
  const double oneLine = measure.sizeThatFits({textWidth, 100000}).height;
  measure.setAttributedText(step);
  const double lines = measure.sizeThatFits({textWidth, 100000}).height;
  // The text stands in the middle of its row: the same room above and below every step.
  const double room = std::max(2 * kDuskletStepMargin, oneLineRow - oneLine);
  return lines + room;
}

void DuskletUsageInstructionsTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // The number stands at the leading edge, the step beside it: on the right under right-to-left.
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  instructionTitleLabel->setFrame({rightToLeft ? 0.0 : kDuskletStepInset, kDuskletStepMargin,
                                   size.width - kDuskletStepInset,
                                   size.height - 2 * kDuskletStepMargin});
  // The number reads on the baseline of its step's first line, also when a picture in that line
  // makes it taller or the step wraps over several lines.
  const double numberHeight = instructionNumberLabel->intrinsicContentSize().height;
  const double numberX = rightToLeft ? size.width - 24 : 0;
  instructionNumberLabel->setFrame({numberX, 6, 24, numberHeight});
  const auto stepBaseline = instructionTitleLabel->firstBaseline();
  const auto numberBaseline = instructionNumberLabel->firstBaseline();
  if (stepBaseline && numberBaseline)
    instructionNumberLabel->setFrame(
        {numberX, 6 + *stepBaseline - *numberBaseline, 24, numberHeight});
  else
    instructionNumberLabel->setFrame({numberX, 6, 24, size.height - 12});
  instructionNumberLabel->setTextAlignment(rightToLeft ? platform::ui::TextAlignment::right
                                                       : platform::ui::TextAlignment::left);
}

void DuskletUsageInstructionsTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // The number's place follows the step's first line, which the next step may move.
  setNeedsLayout();
}

}  // namespace vantaline
