#include "ui/RandomAnswerListCell.h"

#include <algorithm>

#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {

RandomAnswerListCell::RandomAnswerListCell() {
  answerLabel = std::make_shared<platform::ui::Label>();
  answerLabel->setNumberOfLines(0);
  answerLabel->setFont(appFont(FontStyle::regular, 17));
  answerLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  contentView()->addSubview(answerLabel);
  checkBoxButton = std::make_shared<platform::ui::Button>(platform::ui::Rect(0, 0, 24, 24));
  contentView()->addSubview(checkBoxButton);
  // The box is the cell's own subview and goes with it, so it may call the cell directly.
  checkBoxButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control& sender) {
        if (auto* button = dynamic_cast<platform::ui::Button*>(&sender))
          checkBoxButtonClicked(*button);
      },
      "checkBoxButtonClicked:");
}

void RandomAnswerListCell::checkBoxButtonClicked(platform::ui::Button& button) {
  if (checkBoxButtonClickActionBlock)
    checkBoxButtonClickActionBlock(*this, button);
}

void RandomAnswerListCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto b = bounds();
  checkBoxButton->setFrame(platform::ui::Rect(20, (b.height() - 24) / 2, 24, 24));
  answerLabel->setFrame(platform::ui::Rect(56, 0, std::max(0.0, b.width() - 76), b.height()));
}

}  // namespace vantaline
