#include "devices/catalogue/CustomDeviceSelectionView.h"

#include <algorithm>
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/CompatibleDevicesTableViewCellViewModel.h"
#include "devices/pairing/ScanData.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

constexpr const char* kPopupScreen = "CUSTOM_ALERT_POPUP_SCREEN";

CustomDeviceOptionTableViewCell::CustomDeviceOptionTableViewCell()
    : deviceImageView(std::make_shared<platform::ui::ImageView>()),
      deviceTitleLabel(std::make_shared<DefaultLabel>()) {
  selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  deviceImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  deviceTitleLabel->setFont(fontNamed("Lato-Bold", 15));
  deviceTitleLabel->setNumberOfLines(2);
  contentView()->addSubview(deviceImageView);
  contentView()->addSubview(deviceTitleLabel);
}

void CustomDeviceOptionTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const auto size = contentView()->bounds().size;
  // The picture leads (at the right under right-to-left) and the name follows it.
  deviceImageView->setFrame(
      mirroredForLayoutDirection({12, 8, size.height - 16, size.height - 16}, size.width));
  deviceTitleLabel->setFrame(mirroredForLayoutDirection(
      {size.height + 4, 0, size.width - size.height - 16, size.height}, size.width));
}

std::shared_ptr<CustomDeviceSelectionView> CustomDeviceSelectionView::create() {
  auto view = std::make_shared<CustomDeviceSelectionView>();
  view->setUp();
  return view;
}

void CustomDeviceSelectionView::setUp() {
  using platform::graphics::Color;
  // 335 pt on a phone (its 20 pt margins off the screen's width); on a pad the side margins
  // leave 67 % of the screen's width to the card.
  const double width =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
          ? platform::ui::Screen::main().bounds().size.width - 2 * padHorizontalMargin(0.67, 20)
          : 335;
  // No height yet: the presenter asks sizeThatFits() for the rows the card holds.
  setFrame({0, 0, width, 0});
  setBackgroundColor(Color::whiteColor());
  layer()->cornerRadius = 8;
  titleTextLabel = std::make_shared<platform::ui::Label>();
  titleTextLabel->setFont(fontNamed("Lato-Bold", 17));
  titleTextLabel->setNumberOfLines(2);
  titleTextLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  deviceOptionsTableView = std::make_shared<platform::ui::TableView>();
  deviceOptionsTableView->registerCell(CustomDeviceOptionTableViewCell::reuseIdentifierName, [] {
    return std::make_shared<CustomDeviceOptionTableViewCell>();
  });
  auto me = std::static_pointer_cast<CustomDeviceSelectionView>(shared_from_this());
  deviceOptionsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  deviceOptionsTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  closeButton = std::make_shared<platform::ui::Button>();
  closeButton->setImage(platform::ui::imageNamed("CloseIcon"));
  // Drawn 36 pt square in the corner; it takes touches 44 pt square.
  closeButton->minimumTouchSize = {44, 44};
  std::weak_ptr<CustomDeviceSelectionView> weak = me;
  closeButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->closeButtonAction();
      },
      "closeButtonAction:");
  addSubview(titleTextLabel);
  addSubview(deviceOptionsTableView);
  addSubview(closeButton);
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.tapToHide = false;
}

void CustomDeviceSelectionView::layoutSubviews() {
  MessageView::layoutSubviews();
  // The card's own width holds the side margins (setUp()).
  const auto size = bounds().size;
  const double width = size.width;
  const double x = 0;
  // The close cross stands in the trailing corner: the top left under right-to-left.
  closeButton->setFrame(mirroredForLayoutDirection({x + width - 40, 4, 36, 36}, width));
  titleTextLabel->setFrame({x + 16, 40, width - 32, 44});
  deviceOptionsTableView->setFrame(
      {x, kTableTop, width, std::max(0.0, size.height - kTableTop - kTableBottom)});
}

int CustomDeviceSelectionView::wholeRowsShown() const {
  const int rows = devices ? static_cast<int>(devices->size()) : 0;
  const auto& screen = platform::ui::Screen::main();
  const auto safe = screen.safeAreaInsets();
  const double room = screen.bounds().size.height - safe.top - safe.bottom - 2 * kScreenMargin -
                      kTableTop - kTableBottom;
  const int fitting = std::max(1, static_cast<int>(std::floor(room / kRowHeight)));
  return std::clamp(rows, 1, fitting);
}

platform::ui::Size CustomDeviceSelectionView::sizeThatFits(platform::ui::Size size) const {
  return {size.width, kTableTop + wholeRowsShown() * kRowHeight + kTableBottom};
}

void CustomDeviceSelectionView::closeButtonAction() {
  WQAnalytics::shared().trackAction("CUSTOM_ALERT_CLOSE_ACTION", kPopupScreen, {});
  platform::ui::MessagePresenter::shared().hide();
}

int CustomDeviceSelectionView::numberOfRowsInSection(platform::ui::TableView&, int) {
  return devices ? static_cast<int>(devices->size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> CustomDeviceSelectionView::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<CustomDeviceOptionTableViewCell>(
      table.dequeueReusableCell(CustomDeviceOptionTableViewCell::reuseIdentifierName, ip));
  if (!cell)
    cell = std::make_shared<CustomDeviceOptionTableViewCell>();
  if (!devices || ip.row < 0 || static_cast<size_t>(ip.row) >= devices->size())
    return cell;
  const ConnectedDevice& device = (*devices)[ip.row];
  ScanData found;
  found.localName = device.deviceLocalName();
  const CompatibleDevicesTableViewCellViewModel model(found, device.isTeleHealth());
  const bool shown =
      model.deviceImageName && (!device.isTeleHealth() || !model.deviceImageName->empty());
  // A reused cell keeps nothing of the device it showed before.
  cell->deviceImageView->setImage(shown ? platform::ui::imageNamed(*model.deviceImageName)
                                        : std::nullopt);
  cell->deviceTitleLabel->setText(shown ? device.displayName() : "");
  return cell;
}

void CustomDeviceSelectionView::didSelectRowAt(platform::ui::TableView&,
                                               platform::ui::IndexPath ip) {
  if (!devices || ip.row < 0 || static_cast<size_t>(ip.row) >= devices->size())
    return;
  const ConnectedDevice device = (*devices)[ip.row];
  WQAnalytics::shared().trackAction("DEVICE_SELECTION_NAME_" + device.displayName(), kPopupScreen,
                                    WQAnalytics::deviceProperties(&device));
  if (!delegate)
    return;
  auto listener = delegate;
  platform::ui::MessagePresenter::shared().hide();
  listener->deviceSelected(ConnectivityManager::shared().isSyncingStatus(), device);
}

}  // namespace vantaline
