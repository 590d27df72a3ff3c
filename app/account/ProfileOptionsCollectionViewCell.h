// ProfileOptionsCollectionViewCell: one tile of the profile grid: an icon and a title on the app's
// blue with rounded corners. The option dictionary gives the title's string-table key ("name"),
// its translator note ("description", never shown), the picture ("image", the region's own
// version in its "Profile" folder first) and the identifier ("id"). The application-settings tile
// (id 4) reads "app_settings_title" while no watch-type monitor is active. A title needs both
// texts and a picture needs its name: without them the tile keeps what it showed.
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

class ProfileOptionsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  const std::string KEY_OPTION_NAME = "name";
  const std::string KEY_OPTION_DESCRIPTION = "description";
  const std::string KEY_OPTION_IMAGE = "image";
  const std::string KEY_OPTION_ID = "id";

  ProfileOptionsCollectionViewCell();

  std::shared_ptr<platform::ui::ImageView> iconImageView;
  std::shared_ptr<platform::ui::Label> titleLabel;

  // Corner radius 4 and the title font, as the tile's interface file loads.
  void awakeFromNib() override;
  void configure(const platform::Value& option);
  void layoutSubviews() override;
};

}  // namespace vantaline
