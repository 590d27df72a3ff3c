// HelpOptionsCollectionViewCell: one tile of the help menu; its picture comes from the region's
// "Help" folder first.
#pragma once

#include "account/OptionTileCollectionViewCell.h"

namespace vantaline {

class HelpOptionsCollectionViewCell : public OptionTileCollectionViewCell {
 public:
  void configure(const platform::Value& option);
};

}  // namespace vantaline
