// RewardsTableViewCell: one category row of the rewards earnings: the category's picture and name,
// how often the user measured, the points earned, the share of the category's maximum as text
// and as a bar in the category's colour. Loaded from the nib "RewardsTableViewCell".
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "rewards/RewardInfo.h"

namespace platform::ui {
class ImageView;
class Label;
class ProgressView;
}  // namespace platform::ui

namespace vantaline {

class RewardsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "RewardsTableViewCell";

  RewardsTableViewCell();

  // The disc of the category's colour, with the category's picture inset inside it so that a
  // square picture keeps its corners.
  std::shared_ptr<platform::ui::View> categoryDiscView;
  std::shared_ptr<platform::ui::ImageView> categoryImageView;
  std::shared_ptr<platform::ui::Label> categoryName;
  std::shared_ptr<platform::ui::Label> percentageValueLabel;
  std::shared_ptr<platform::ui::ProgressView> progressView;
  std::shared_ptr<platform::ui::Label> timesMeasuredLabel;
  std::shared_ptr<platform::ui::Label> pointsEarnedLabel;
  // The points of a row without a value.
  std::string defaultStringValue = "--";

  // A cell of the nib.
  static std::shared_ptr<RewardsTableViewCell> fromNib();
  // Fills the cell from the row and its category's look; a row without a category leaves the
  // cell as it was, one without a look shows its texts and bar only.
  void configure(const RewardInfo& row);
};

void registerRewardsTableViewCell();

}  // namespace vantaline
