// HistoricInsightTableViewCell: one insight card of the historic insights list: the vital's icon
// and the title in the vital's colour, the message read from HTML, the "more" arrow (no action)
// and, for a blood-pressure card on the daily view, the day's average pressure in a 200-point
// area (collapsed to 0 otherwise). The card is raised on the daily view of a day that opens a week
// or a month (below the tiles), else flat on alternately white and clear rows. Cards after the
// first have no top margin. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CustomTextView;
class HistoricInsightViewModel;

class HistoricInsightTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoricInsightTableViewCell";
  static constexpr double averageViewShownHeight = 200;
  static constexpr double averageViewHiddenHeight = 0;
  static constexpr double margin = 16;
  static constexpr double cornerRadius = 8;

  HistoricInsightTableViewCell();

  // Fills the cell with card `index` of the view model; an index past the cards changes nothing.
  void configure(size_t index, HistoricInsightViewModel& viewModel);
  // The height the card needs at that width, as last configured.
  double fittingHeight(double width) const;
  void layoutSubviews() override;

  std::shared_ptr<platform::ui::ImageView> titleImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::View> averageView;
  std::shared_ptr<platform::ui::Label> averageValueLabel;
  std::shared_ptr<platform::ui::Button> moreButton;
  std::shared_ptr<platform::ui::View> backView;
  std::shared_ptr<CustomTextView> messageTextView;
  std::shared_ptr<platform::ui::LayoutConstraint> averageViewHeightConstant;
  // The card's margins; the one identified "top" is the top margin.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> contentViewConstraints;
  // The order in which assistive technologies read the card.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  // Sets the average area's height for an average shown or hidden.
  void showAverage(bool shown);

 private:
  void applyStyle(bool raised, size_t index);
  double messageHeight(double width) const;
  double constant(const char* identifier) const;
};

}  // namespace vantaline
