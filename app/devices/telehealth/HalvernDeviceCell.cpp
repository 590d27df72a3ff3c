/*
 * Builds and lays out table rows that show a picture beside a text. Both cell classes create their
 * own label and image view and pass them to the same two helpers, one for styling at construction
 * and one for frames at each layout pass. The device row also looks its identifier up in the
 * registry's lists and keeps the result as a view model, from which label and picture are filled.
 */
#include "devices/telehealth/HalvernDeviceCell.h"

#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace halverncell {

// An empty name yields no picture without asking the asset lookup.
std::optional<platform::graphics::Image> bundleImage(const std::string& name) {
  return name.empty() ? std::nullopt : platform::ui::imageNamed(name);
}

// A row's picture on the left and its text beside it.
void layOutRow(platform::ui::View& content,
               platform::ui::ImageView& picture,
               platform::ui::Label& text) {
  // In a row of 320 by 80 the picture is 64 by 64 at x = 16, and the text starts at 96 and is 208
  // wide, which leaves 16 free at the right.
  const auto size = content.bounds().size;
  picture.setFrame({16, 8, 64, size.height - 16});
  text.setFrame({96, 8, size.width - 112, size.height - 16});
}

void setUpRow(platform::ui::TableViewCell& cell,
              const std::shared_ptr<platform::ui::ImageView>& picture,
              const std::shared_ptr<platform::ui::Label>& text) {
  cell.selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  text->setFont(appFont(FontStyle::regular, 15));
  text->setTextColor(colorFromHexString("#0A1F44", 1));
  text->setNumberOfLines(2);
  // Keeps the picture's proportions, as its frame grows only in height with the row.
  picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  cell.contentView()->addSubview(picture);
  cell.contentView()->addSubview(text);
}

}  // namespace halverncell

namespace hc = halverncell;

HalvernDeviceCellViewModel::HalvernDeviceCellViewModel(const TeleHealthPairDeviceModel& deviceModel)
    : deviceName(deviceModel.displayName + " - " + deviceModel.name),
      deviceImage(hc::bundleImage(deviceModel.image)) {}

HalvernDeviceCellViewModel::HalvernDeviceCellViewModel(const PairDeviceModel& deviceModel)
    : deviceName(deviceModel.displayName + " - " + deviceModel.name),
      deviceImage(hc::bundleImage(deviceModel.image)) {}

HalvernDeviceCell::HalvernDeviceCell()
    : deviceNameLabel(std::make_shared<platform::ui::Label>()),
      deviceImageView(std::make_shared<platform::ui::ImageView>()) {
  hc::setUpRow(*this, deviceImageView, deviceNameLabel);
}

void HalvernDeviceCell::configure(const std::string& deviceIdentifier) {
  // A reused row shows nothing of the device it showed before.
  viewModel.reset();
  auto& registry = ConnectedDeviceManager::shared();
  for (const auto& model : registry.teleHealthDeviceConfigList())
    if (model && model->identifier == deviceIdentifier) {
      viewModel.emplace(*model);
      break;
    }
  // The second list is searched only if the first gave nothing; in each list the first entry with
  // the identifier wins.
  if (!viewModel)
    for (const auto& model : registry.deviceConfigList())
      if (model && model->identifier == deviceIdentifier) {
        viewModel.emplace(*model);
        break;
      }
  // Both views are set in every case, so a failed lookup clears them.
  deviceNameLabel->setText(viewModel ? viewModel->deviceName.value_or("") : std::string());
  deviceImageView->setImage(viewModel ? viewModel->deviceImage : std::nullopt);
}

void HalvernDeviceCell::layoutSubviews() {
  // The base class goes first, since the frames below are computed from the content view's bounds.
  TableViewCell::layoutSubviews();
  hc::layOutRow(*contentView(), *deviceImageView, *deviceNameLabel);
}

HalvernCell::HalvernCell()
    : optionLabel(std::make_shared<platform::ui::Label>()),
      optionImageView(std::make_shared<platform::ui::ImageView>()) {
  // Has to come before the line limit is lifted, because it sets a limit of two lines.
  hc::setUpRow(*this, optionImageView, optionLabel);
  // A sentence takes the lines it needs; its screen makes the row as high.
  optionLabel->setNumberOfLines(0);
}

void HalvernCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  hc::layOutRow(*contentView(), *optionImageView, *optionLabel);
}

}  // namespace vantaline
