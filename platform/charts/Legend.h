// Legend: the key of a chart, a row of coloured forms with the data sets' labels (or custom
// entries), drawn below the content. It takes room from the content when it is enabled and has
// entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

namespace platform::charts {

enum class LegendForm { none, empty, defaultForm, square, circle, line };
enum class LegendHorizontalAlignment { left, center, right };
enum class LegendVerticalAlignment { top, center, bottom };
enum class LegendOrientation { horizontal, vertical };

struct LegendEntry {
  std::string label;
  LegendForm form = LegendForm::defaultForm;
  double formSize = NAN;  // NAN: the legend's
  std::optional<graphics::Color> formColor;
};

class Legend {
 public:
  bool enabled = true;
  LegendHorizontalAlignment horizontalAlignment = LegendHorizontalAlignment::left;
  LegendVerticalAlignment verticalAlignment = LegendVerticalAlignment::bottom;
  LegendOrientation orientation = LegendOrientation::horizontal;
  LegendForm form = LegendForm::square;
  double formSize = 8;
  double formToTextSpace = 3;
  double xEntrySpace = 6;
  double xOffset = 5;
  double yOffset = 3;
  std::optional<graphics::Font> font;  // absent: the system font at 10 points
  graphics::Color textColor = graphics::Color::black();

  // Custom entries replace the ones computed from the data sets.
  void setCustom(std::vector<LegendEntry> entries) { custom_ = std::move(entries); }
  void resetCustom() { custom_.reset(); }
  bool isLegendCustom() const { return custom_.has_value(); }
  const std::optional<std::vector<LegendEntry>>& customEntries() const { return custom_; }

 private:
  std::optional<std::vector<LegendEntry>> custom_;
};

}  // namespace platform::charts
