#include "devices/pairing/DeviceModelTableViewCell.h"

#include "devices/registry/PairDeviceModel.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

DeviceModelTableViewCell::DeviceModelTableViewCell()
    : deviceImageView(std::make_shared<platform::ui::ImageView>()),
      deviceName(std::make_shared<platform::ui::Label>()),
      backView(std::make_shared<platform::ui::View>()) {
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceName->setFont(appFont(FontStyle::bold, 15));
  deviceName->setTextColor(*platform::graphics::Color::fromHex("#0A1F44"));
  deviceName->setNumberOfLines(2);
  backView->layer()->cornerRadius = 4;
  contentView()->addSubview(backView);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceName);
}

void DeviceModelTableViewCell::setDeviceModel(std::shared_ptr<PairDeviceModel> model) {
  deviceModel_ = std::move(model);
  if (!deviceModel_)
    return;
  deviceName->setText(deviceModel_->displayName);
  deviceImageView->setImage(platform::ui::imageNamed(deviceModel_->image));
}

void DeviceModelTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  backView->setFrame({8, 4, size.width - 16, size.height - 8});
  // The picture leads (at the right under right-to-left) and the name follows it.
  deviceImageView->setFrame(
      mirroredForLayoutDirection({20, 10, size.height - 20, size.height - 20}, size.width));
  deviceName->setFrame(mirroredForLayoutDirection(
      {size.height + 12, 0, size.width - size.height - 28, size.height}, size.width));
}

}  // namespace vantaline
