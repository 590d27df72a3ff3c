// TutorialItemCollectionViewCell: a cell of the tutorials list (an icon and a title); set up from
// its nib, the icon gets rounded corners. configure() shows the option's localised "name" (with
// "description" as the translator's comment) when both are texts, and its "thumbnail" picture.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"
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
  void configure(const platform::Dictionary& option);
};

}  // namespace vantaline
