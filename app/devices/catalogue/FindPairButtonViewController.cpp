#include "devices/catalogue/FindPairButtonViewController.h"

#include "platform/graphics/Color.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

platform::graphics::AttributedString FindPairButtonViewController::messageText(
    const std::string& message) {
  return imageAttributedString(message, {"Transfer", "Bluetooth"},
                               {"DeviceTransferIcon", "DeviceBluetoothIcon"}, false, 0, {30, 30},
                               true);
}

void FindPairButtonViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setFont(fontNamed("Lato-Regular", 15));
  transferButtonImageView = std::make_shared<platform::ui::ImageView>();
  bluetoothButtonImageView = std::make_shared<platform::ui::ImageView>();
  view()->addSubview(titleLabel);
  for (const auto& image : {transferButtonImageView, bluetoothButtonImageView}) {
    image->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    view()->addSubview(image);
  }
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("legacy_how_to_pair_device"));
  titleLabel->setAttributedText(messageText(localized("find_pair_button_message")));
  transferButtonImageView->setImage(platform::ui::imageNamed("DeviceWithTransferIcon"));
  bluetoothButtonImageView->setImage(platform::ui::imageNamed("DeviceWithBluetoothIcon"));
  setBackButton(*platform::graphics::Color::fromHex("#7D94AB"));
}

void FindPairButtonViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double width = size.width - 2 * margin;
  const double top = view()->safeAreaInsets().top;
  titleLabel->setFrame({margin, top + 16, width, 100});
  transferButtonImageView->setFrame({margin, top + 132, width / 2 - 8, 200});
  bluetoothButtonImageView->setFrame({margin + width / 2 + 8, top + 132, width / 2 - 8, 200});
}

}  // namespace vantaline
