// DuskletUsageInstructionsTableViewCell: one numbered step of an instruction list: the number on
// the left and the step's text beside it, wrapping over as many lines as it needs.
#pragma once

#include <memory>

#include "platform/graphics/AttributedString.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class DuskletUsageInstructionsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifierName = "DuskletUsageInstructionsTableViewCell";

  DuskletUsageInstructionsTableViewCell();

  std::shared_ptr<platform::ui::Label> instructionNumberLabel;
  std::shared_ptr<platform::ui::Label> instructionTitleLabel;

  // The height of a row that shows `step` in a table `width` wide: the step's lines and the room
  // above and below them, at least `minimum`.
  static double rowHeightFitting(const platform::graphics::AttributedString& step,
                                 double width,
                                 double minimum);

  void layoutSubviews() override;
  // A cell taken again lays its number out anew for the step it is given next.
  void prepareForReuse() override;
};

}  // namespace vantaline
