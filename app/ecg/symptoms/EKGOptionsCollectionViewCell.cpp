/*
 * Binds the chip's title label to its nib outlet and registers the factory that builds chips from
 * that nib.
 */
#include "ecg/symptoms/EKGOptionsCollectionViewCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace vantaline {

EKGOptionsCollectionViewCell::EKGOptionsCollectionViewCell() {
  declareOutlet("lblTitle", lblTitle);
}

void EKGOptionsCollectionViewCell::registerIn(platform::ui::CollectionView& collectionView) {
  collectionView.registerCell(reuseIdentifier, [] {
    auto cell = platform::ui::Storyboard::nibNamed(reuseIdentifier)
                    ->instantiateNib(reuseIdentifier, nullptr);
    // The cast gives null for another kind of object, and a plain cell then takes its place.
    if (auto chip = std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell))
      return chip;
    return std::make_shared<platform::ui::CollectionViewCell>();
  });
}

}  // namespace vantaline
