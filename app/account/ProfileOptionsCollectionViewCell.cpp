#include "account/ProfileOptionsCollectionViewCell.h"

#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

ProfileOptionsCollectionViewCell::ProfileOptionsCollectionViewCell() {
  optionImageView = std::make_shared<platform::ui::ImageView>();
  optionNameLabel = std::make_shared<platform::ui::Label>();
  optionNameLabel->setFont(fontNamed("Lato-Bold", 15));
  optionNameLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  optionNameLabel->setNumberOfLines(2);
  optionDescriptionLabel = std::make_shared<platform::ui::Label>();
  optionDescriptionLabel->setFont(fontNamed("Lato-Regular", 12));
  optionDescriptionLabel->setTextColor(colorFromHexString("#7D94AB", 1));
  optionDescriptionLabel->setNumberOfLines(3);
  setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  layer()->cornerRadius = 8;
  layer()->borderWidth = 1;
  layer()->borderColor = colorFromHexString("#E5EFF7", 1);
  contentView()->addSubview(optionImageView);
  contentView()->addSubview(optionNameLabel);
  contentView()->addSubview(optionDescriptionLabel);
}

void ProfileOptionsCollectionViewCell::configure(const platform::Value& option) {
  const platform::Value image = option["image"];
  optionImageView->setImage(image.isString() ? platform::ui::imageNamed(image.stringValue())
                                             : std::nullopt);
  const platform::Value name = option["name"];
  optionNameLabel->setText(name.isString() ? localized(name.stringValue()) : "");
  const platform::Value description = option["description"];
  optionDescriptionLabel->setText(description.isString() ? localized(description.stringValue())
                                                         : "");
  const platform::Value id = option["id"];
  accessibilityIdentifier = id.isString() ? id.stringValue() : "";
  setNeedsLayout();
}

void ProfileOptionsCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  using platform::ui::Rect;
  const double width = bounds().size.width;
  optionImageView->setFrame(Rect(16, 16, 36, 36));
  optionNameLabel->setFrame(Rect(16, 60, width - 32, 40));
  optionDescriptionLabel->setFrame(Rect(16, 100, width - 32, 48));
}

}  // namespace vantaline
