// The rows of the blood-pressure guideline explanation screens.
//
// UnderstandReadingCell: one guideline category: a status box (category name, stage and how the
// two values combine) and the systolic and diastolic boxes with their ranges. `details` is one
// entry of the bundled guideline table; configure() reads its text keys ("color", "systolic",
// "diastolic", "status", "stage", "combination"), a missing key or one that is no text counting
// as absent. Without "color" the boxes keep their own colours.
//
// UnderstandReadingInfoCell: the disclaimer row under the categories; showESHDisclaimer() fills
// it with the ESH disclaimer, otherwise it shows the text it was built with. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class UnderstandReadingCell : public platform::ui::TableViewCell {
 public:
  UnderstandReadingCell();

  std::shared_ptr<platform::ui::View> systolicView;
  std::shared_ptr<platform::ui::View> statusView;
  std::shared_ptr<platform::ui::View> diastolicView;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> statusCombinationLabel;
  std::shared_ptr<platform::ui::Label> statusValueLabel;
  std::optional<platform::Dictionary> details;
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Fills the boxes from `details` (nothing without details).
  void configure();
  // A range in white: "Lato-Bold" 15 as a whole, or, for a text with line breaks, its first two
  // non-empty pieces on two lines, each bold when it holds a digit and regular otherwise.
  static platform::graphics::AttributedString valueText(const std::string& text);
  // The status in "Lato-Bold" 15, then on its own line the stage in "Lato-Regular" 13, both
  // "#0A1F44"; no second line for an empty stage.
  static platform::graphics::AttributedString statusText(const std::string& status,
                                                         const std::string& stage);
  // The height the row needs at that width.
  double fittingHeight(double width) const;
  void layoutSubviews() override;
  // The horizontal extent (x and width, in the row's coordinates) of the systolic and of the
  // diastolic box in a row of that width, for headings laid out over them.
  struct ValueColumns {
    double systolicX = 0;
    double diastolicX = 0;
    double width = 0;
  };
  // What the texts of a table need of its columns, each as drawn on one line: its widest
  // joining word ("and/or"; 0 when no row joins its ranges) and the widest word of its ranges.
  struct ColumnNeeds {
    double joiningWord = 0;
    double rangeWord = 0;
  };
  static ColumnNeeds columnNeedsOf(const std::vector<platform::Dictionary>& rows);
  static ValueColumns valueColumns(double width, const ColumnNeeds& needs);
  // Set by the table for each of its rows alike.
  ColumnNeeds columnNeeds;

 private:
  void showValue(platform::ui::Label& label, const char* key);
};

class UnderstandReadingInfoCell : public platform::ui::TableViewCell {
 public:
  UnderstandReadingInfoCell();
  std::shared_ptr<platform::ui::Label> disclaimerMessageLabel;

  void showESHDisclaimer();
  double fittingHeight(double width) const;
  void layoutSubviews() override;
};

}  // namespace vantaline
