// The room a reader sees between the numbered steps of an instruction list: from the bottom of
// one step's text (its pictures included) to the top of the next one's, in the table's points.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace vantaline::instructionsteps {

inline std::vector<double> gapsBetweenSteps(platform::ui::TableView& table) {
  std::vector<double> gaps;
  double bottomAbove = 0;
  const int rows = table.numberOfRowsInSection(0);
  for (int row = 0; row < rows; ++row) {
    auto cell = std::dynamic_pointer_cast<DuskletUsageInstructionsTableViewCell>(
        table.cellForRow({0, row}));
    if (!cell)
      return {};
    cell->layoutIfNeeded();
    const auto& words = *cell->instructionTitleLabel;
    const auto text = words.drawnTextRect();
    const double top = table.rectForRow({0, row}).minY() + words.frame().minY() + text.minY();
    if (row > 0)
      gaps.push_back(top - bottomAbove);
    bottomAbove = top + text.height();
  }
  return gaps;
}

}  // namespace vantaline::instructionsteps
