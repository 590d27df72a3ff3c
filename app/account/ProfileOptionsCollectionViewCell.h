// ProfileOptionsCollectionViewCell: one option of the profile grid: its icon ("image", a bundle
// picture), its title ("name") and its description ("description"), both string-table keys; "id"
// becomes the cell's accessibility identifier. Missing entries show nothing.
#pragma once

#include <memory>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class ProfileOptionsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  ProfileOptionsCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> optionImageView;
  std::shared_ptr<platform::ui::Label> optionNameLabel;
  std::shared_ptr<platform::ui::Label> optionDescriptionLabel;

  void configure(const platform::Value& option);
  void layoutSubviews() override;
};

}  // namespace vantaline
