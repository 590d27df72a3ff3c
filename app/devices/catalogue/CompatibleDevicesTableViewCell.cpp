/*
 * Builds the picture and the name label once per cell, fills them from the view model in
 * configure() and places them by hand at each layout pass. The view model has to be set before
 * configure(), which returns without touching the labels when there is none.
 */
#include "devices/catalogue/CompatibleDevicesTableViewCell.h"

#include "platform/graphics/Color.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

CompatibleDevicesTableViewCell::CompatibleDevicesTableViewCell()
    : deviceNameLabel(std::make_shared<platform::ui::Label>()),
      deviceImageView(std::make_shared<platform::ui::ImageView>()) {
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceNameLabel->setFont(fontNamed("Lato-Bold", 15));
  deviceNameLabel->setTextColor(*platform::graphics::Color::fromHex("#0A1F44"));
  deviceNameLabel->setNumberOfLines(2);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceNameLabel);
}

void CompatibleDevicesTableViewCell::configure() {
  if (!viewModel)
    return;
  deviceNameLabel->setText(viewModel->deviceName.value_or(""));
  if (viewModel->deviceImageName)
    deviceImageView->setImage(platform::ui::imageNamed(*viewModel->deviceImageName));
}

void CompatibleDevicesTableViewCell::setSelected(bool selected, bool animated) {
  TableViewCell::setSelected(selected, animated);
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
}

// Both frames derive from the content height. At 110 high the picture is a 90 by 90 square from x
// 16 to 106; the name starts at 118 and is the width less 134, which leaves 16 free at the far
// edge. Both are then mirrored within the same width.
void CompatibleDevicesTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // The picture leads (at the right under right-to-left) and the name follows it.
  deviceImageView->setFrame(
      mirroredForLayoutDirection({16, 10, size.height - 20, size.height - 20}, size.width));
  deviceNameLabel->setFrame(mirroredForLayoutDirection(
      {size.height + 8, 0, size.width - size.height - 24, size.height}, size.width));
}

}  // namespace vantaline
