// ProfileOptionsCollectionViewCell: one tile of the profile grid; its picture comes from the
// region's "Profile" folder first and the option's identifier is "id". The application-settings
// tile (id 4) reads "app_settings_title" while no watch-type monitor is active.
#pragma once

#include <string>

#include "account/OptionTileCollectionViewCell.h"

namespace vantaline {

class ProfileOptionsCollectionViewCell : public OptionTileCollectionViewCell {
 public:
  const std::string KEY_OPTION_ID = "id";

  void configure(const platform::Value& option);
};

}  // namespace vantaline
