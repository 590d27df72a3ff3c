#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "ui/WQFonts.h"

namespace vantaline {

DuskletUsageInstructionsTableViewCell::DuskletUsageInstructionsTableViewCell()
    : instructionNumberLabel(std::make_shared<platform::ui::Label>()),
      instructionTitleLabel(std::make_shared<platform::ui::Label>()) {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  instructionNumberLabel->setFont(fontNamed("Lato-Bold", 15));
  instructionNumberLabel->setTextColor(*platform::graphics::Color::fromHex("#0168B5"));
  instructionTitleLabel->setFont(fontNamed("Lato-Regular", 15));
  instructionTitleLabel->setTextColor(*platform::graphics::Color::fromHex("#0A1F44"));
  instructionTitleLabel->setNumberOfLines(0);
  contentView()->addSubview(instructionNumberLabel);
  contentView()->addSubview(instructionTitleLabel);
}

void DuskletUsageInstructionsTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // The number stands at the leading edge, the step beside it: on the right under right-to-left.
  const bool rightToLeft = effectiveUserInterfaceLayoutDirection() ==
                           platform::ui::UserInterfaceLayoutDirection::rightToLeft;
  instructionNumberLabel->setFrame({rightToLeft ? size.width - 24 : 0, 6, 24, size.height - 12});
  instructionTitleLabel->setFrame({rightToLeft ? 0.0 : 28.0, 6, size.width - 28, size.height - 12});
  instructionNumberLabel->setTextAlignment(rightToLeft ? platform::ui::TextAlignment::right
                                                       : platform::ui::TextAlignment::left);
}

}  // namespace vantaline
