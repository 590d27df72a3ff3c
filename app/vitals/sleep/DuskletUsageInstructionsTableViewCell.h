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

  // The height of a row that shows `step` in a table `width` wide, the step set in the cell's
  // own font: a step of one plain line stands in a row `oneLineRow` high, and a taller step (more
  // lines, a picture in a line) adds only what it is taller, so every step of a list keeps the
  // same room above and below it (at least the cell's own margins).
  static double rowHeightFitting(const platform::graphics::AttributedString& step,
                                 double width,
                                 double oneLineRow);

  void layoutSubviews() override;
  // A cell taken again lays its number out anew for the step it is given next.
  void prepareForReuse() override;
};

}  // namespace vantaline
