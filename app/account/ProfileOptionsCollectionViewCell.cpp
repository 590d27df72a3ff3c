#include "account/ProfileOptionsCollectionViewCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "region/AppIconsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace profileoption {

// The application-settings tile.
constexpr int64_t kAppSettingsOption = 4;

}  // namespace profileoption

ProfileOptionsCollectionViewCell::ProfileOptionsCollectionViewCell() {
  iconImageView = std::make_shared<platform::ui::ImageView>();
  iconImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setTextColor(colorFromHexString("#FFFFFF", 1));
  titleLabel->setTextAlignment(platform::ui::TextAlignment::center);
  titleLabel->setNumberOfLines(2);
  contentView()->addSubview(iconImageView);
  contentView()->addSubview(titleLabel);
  awakeFromNib();
}

void ProfileOptionsCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  layer()->cornerRadius = 4;
  titleLabel->setFont(fontNamed("Lato-Regular", 16));
}

void ProfileOptionsCollectionViewCell::configure(const platform::Value& option) {
  setBackgroundColor(colorFromHexString("#0168B5", 1));
  const platform::Value name = option[KEY_OPTION_NAME];
  if (name.isString() && option[KEY_OPTION_DESCRIPTION].isString()) {
    const platform::Value id = option[KEY_OPTION_ID];
    const bool appSettings =
        id.isInteger() && id.longLongValue() == profileoption::kAppSettingsOption;
    const std::string title = appSettings && !UserProfileManager::hasPairedKorvaneWatch(true)
                                  ? localized("app_settings_title")
                                  : localized(name.stringValue());
    titleLabel->setText(title);
    titleLabel->accessibilityLabel = titleLabel->text() + localized("def_button");
  }
  const platform::Value image = option[KEY_OPTION_IMAGE];
  if (image.isString())
    iconImageView->setImage(
        AppIconsManager::shared().image(image.stringValue(), RegionImageFolder::profile));
  setNeedsLayout();
}

void ProfileOptionsCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  using platform::ui::Rect;
  const double width = bounds().size.width;
  const double height = bounds().size.height;
  const double icon = 40;
  iconImageView->setFrame(Rect((width - icon) / 2, height / 2 - icon - 4, icon, icon));
  titleLabel->setFrame(Rect(8, height / 2 + 4, width - 16, 44));
}

}  // namespace vantaline
