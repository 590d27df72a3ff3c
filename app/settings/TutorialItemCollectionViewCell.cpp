/*
 * Fills a tutorial cell from an option dictionary, leaving alone whatever has no outlet or no
 * string value.
 */
#include "settings/TutorialItemCollectionViewCell.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/Localization.h"

namespace vantaline {

TutorialItemCollectionViewCell::TutorialItemCollectionViewCell() {
  declareOutlet("iconImageView", iconImageView);
  declareOutlet("titleLabel", titleLabel);
}

void TutorialItemCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  // The outlet is null when the nib did not connect it.
  if (iconImageView)
    iconImageView->layer()->cornerRadius = iconCornerRadius;
}

void TutorialItemCollectionViewCell::configure(const platform::Dictionary& option) {
  const platform::Value name = option.get("name");
  // The description is only tested, not displayed; unless both values are strings, the title keeps
  // its current text.
  if (titleLabel && name.isString() && option.get("description").isString())
    titleLabel->setText(localized(*name.asString()));
  const platform::Value thumbnail = option.get("thumbnail");
  if (iconImageView && thumbnail.isString())
    iconImageView->setImage(platform::ui::imageNamed(*thumbnail.asString()));
}

}  // namespace vantaline
