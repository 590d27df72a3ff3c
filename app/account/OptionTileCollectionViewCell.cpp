/*
 * Builds a grid tile in code and fills it from an option dictionary, for subclasses that choose
 * the picture folder and the title function. The constructor makes both subviews and applies the
 * fixed styling; fill then changes content and asks for a layout pass, in which layoutSubviews
 * places icon and title from the tile's current bounds.
 */
#include "account/OptionTileCollectionViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

OptionTileCollectionViewCell::OptionTileCollectionViewCell() {
  iconImageView = std::make_shared<platform::ui::ImageView>();
  iconImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setTextColor(colorFromHexString("#FFFFFF", 1));
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  titleLabel->setNumberOfLines(2);
  contentView()->addSubview(iconImageView);
  contentView()->addSubview(titleLabel);
  // A tile built in code is not loaded from a nib, so the radius and font are applied here;
  // titleLabel must already exist.
  OptionTileCollectionViewCell::awakeFromNib();
}

void OptionTileCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  layer()->cornerRadius = 4;
  titleLabel->setFont(fontNamed("Lato-Regular", 16));
}

void OptionTileCollectionViewCell::fill(
    const platform::Value& option,
    RegionImageFolder folder,
    const std::function<std::string(const std::string& name)>& title) {
  setBackgroundColor(colorFromHexString("#0168B5", 1));
  const platform::Value name = option[KEY_OPTION_NAME];
  // The description is required but goes no further than this test.
  if (name.isString() && option[KEY_OPTION_DESCRIPTION].isString()) {
    titleLabel->setText(title(name.stringValue()));
    titleLabel->accessibilityLabel = titleLabel->text() + localized("def_button");
  }
  const platform::Value image = option[KEY_OPTION_IMAGE];
  if (image.isString())
    iconImageView->setImage(AppIconsManager::shared().image(image.stringValue(), folder));
  setNeedsLayout();
}

// The icon above the middle, the title below it.
void OptionTileCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  using platform::ui::Rect;
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  const double icon = 40;
  // In a tile 100 wide and 120 high the icon takes x 30 to 70 and y 16 to 56, and the title starts
  // at y 64, which leaves 8 points between them.
  iconImageView->setFrame(Rect((width - icon) / 2, height / 2 - icon - 4, icon, icon));
  titleLabel->setFrame(Rect(8, height / 2 + 4, width - 16, 44));
}

}  // namespace vantaline
