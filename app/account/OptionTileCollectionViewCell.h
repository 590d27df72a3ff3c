// OptionTileCollectionViewCell: one tile of an option grid (the profile tab, the help menu): an
// icon over a title on the app's blue with rounded corners. An option dictionary gives the title's
// string-table key ("name"), its translator note ("description", never shown) and the picture
// ("image": the region's own version in the grid's folder first, else the app's). A title needs
// both texts and a picture needs its name: without them the tile keeps what it showed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/CollectionView.h"
#include "ui/RegionImageFolder.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class OptionTileCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  const std::string KEY_OPTION_NAME = "name";
  const std::string KEY_OPTION_DESCRIPTION = "description";
  const std::string KEY_OPTION_IMAGE = "image";

  OptionTileCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;

  // Corner radius 4 and the title in Lato-Regular 16.
  void awakeFromNib() override;
  void layoutSubviews() override;

 protected:
  // Fills the tile from the option: the title is `title` of the name key, the picture comes from
  // the folder.
  void fill(const platform::Value& option,
            RegionImageFolder folder,
            const std::function<std::string(const std::string& name)>& title);
};

}  // namespace vantaline
