// TutorialItemCollectionViewCell: a cell of the tutorials list (an icon and a title); set up from
// its nib, the icon gets rounded corners.
#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class TutorialItemCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr double iconCornerRadius = 4;

  TutorialItemCollectionViewCell();
  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;

  void awakeFromNib() override;
};

}  // namespace vantaline
