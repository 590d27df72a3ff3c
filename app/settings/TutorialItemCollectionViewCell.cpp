#include "settings/TutorialItemCollectionViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vantaline {

TutorialItemCollectionViewCell::TutorialItemCollectionViewCell() {
  declareOutlet("iconImageView", iconImageView);
  declareOutlet("titleLabel", titleLabel);
}

void TutorialItemCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  if (iconImageView)
    iconImageView->layer()->cornerRadius = iconCornerRadius;
}

}  // namespace vantaline
