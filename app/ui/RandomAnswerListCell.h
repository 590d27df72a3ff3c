// RandomAnswerListCell: one tickable answer of a list, its text beside a check box. The owner sets
// the text, the box's picture ("CheckboxSelected" or "CheckboxDeselected") and what a tap on the
// box does; a tap without a block does nothing. Made in code; main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class RandomAnswerListCell : public platform::ui::TableViewCell {
 public:
  using ActionBlock = std::function<void(RandomAnswerListCell& cell, platform::ui::Button& button)>;

  RandomAnswerListCell();
  std::shared_ptr<platform::ui::Label> answerLabel;
  std::shared_ptr<platform::ui::Button> checkBoxButton;
  ActionBlock checkBoxButtonClickActionBlock;

  // The box's action.
  void checkBoxButtonClicked(platform::ui::Button& button);
  void layoutSubviews() override;
};

}  // namespace vantaline
