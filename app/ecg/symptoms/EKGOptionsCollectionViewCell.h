// EKGOptionsCollectionViewCell: one option chip of the option editor: a rounded box with the
// option's title. Its look is the nib "EKGOptionsCollectionViewCell"; the editor sets the title and
// its accessibility label. The chip keeps no state of its own.
#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"

namespace platform::ui {
class Label;
}

namespace vantaline {

class EKGOptionsCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "EKGOptionsCollectionViewCell";
  EKGOptionsCollectionViewCell();
  // Registers the chip's nib under its reuse identifier (a nib scene of another class gives
  // plain cells).
  static void registerIn(platform::ui::CollectionView& collectionView);

  std::shared_ptr<platform::ui::Label> lblTitle;
};

}  // namespace vantaline
