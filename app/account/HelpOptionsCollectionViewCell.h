// HelpOptionsCollectionViewCell: one tile of the help menu: an icon over a title on the app's blue
// with rounded corners. The option dictionary gives the title's string-table key ("name"), its
// translator note ("description", never shown) and the picture ("image": the region's own version
// in its "Help" folder first, else the app's). A title needs both texts and a picture needs its
// name: without them the tile keeps what it showed.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class HelpOptionsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  const std::string KEY_OPTION_NAME = "name";
  const std::string KEY_OPTION_DESCRIPTION = "description";
  const std::string KEY_OPTION_IMAGE = "image";

  HelpOptionsCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;

  // Corner radius 4 and the title in Lato-Regular 16.
  void awakeFromNib() override;
  void configure(const platform::Value& option);
  void layoutSubviews() override;
};

}  // namespace vantaline
