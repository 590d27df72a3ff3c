#include "ecg/dashboard/EKGReadingViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "base/BuildSettings.h"
#include "ecg/dashboard/EKGDeviceSelectionServices.h"
#include "ecg/dashboard/PulsorMobileViewController.h"
#include "ecg/recording/EKGRecordingServices.h"
#include "ecg/recording/EKGVelmoDuetraIntroViewController.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/EKGBaseViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace ekgreadingscreen {

constexpr const char* kScreen = "EKG_DEVICE_LIST_SCREEN";

void track(const char* action, const WQAnalytics::PropertyList& properties = {}) {
  WQAnalytics::shared().trackAction(action, kScreen, properties);
}

// The recorder maker's shop; the host is a setting, the path is the shop's redirect.
constexpr const char* kShopHostSetting = "EKG_BUY_DEVICE_HOST";
constexpr const char* kShopHost = "https://www.tandry.example/";
constexpr const char* kShopPath = "app-redirect/app_buy_device-ios-velmo";

bool isEMEA() {
  return UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
}

}  // namespace ekgreadingscreen

EKGReadingViewModel::EKGReadingViewModel()
    : ekgDeviceConfigList(EKGDeviceManager::shared().availableEKGDevices()) {}

EKGDeviceModelTableViewCell::EKGDeviceModelTableViewCell() {
  using platform::ui::Rect;
  backView = std::make_shared<platform::ui::View>(Rect(16, 4, 343, 72));
  backView->layer()->cornerRadius = 8;
  contentView()->addSubview(backView);
  ekgDeviceImageView = std::make_shared<platform::ui::ImageView>();
  ekgDeviceImageView->setFrame(Rect(12, 8, 56, 56));
  backView->addSubview(ekgDeviceImageView);
  ekgDeviceName = std::make_shared<platform::ui::Label>(Rect(80, 8, 250, 56));
  ekgDeviceName->setFont(fontNamed("Lato-Bold", 16));
  backView->addSubview(ekgDeviceName);
}

void EKGDeviceModelTableViewCell::setEkgDeviceModel(std::optional<EKGDeviceModel> model) {
  ekgDeviceModel_ = std::move(model);
  if (!ekgDeviceModel_)
    return;
  ekgDeviceName->setText(ekgDeviceModel_->name);
  ekgDeviceImageView->setImage(ekgDeviceModel_->deviceImage());
  setLocalizedTextAlignment(*ekgDeviceName, platform::ui::TextAlignment::left);
}

void EKGReadingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  using platform::ui::Rect;
  navigationItem().title = localized("def_ekg");
  auto root = view();
  const double width = root->bounds().size.width;
  const double height = root->bounds().size.height;
  ekgReadingViewTitleLabel = std::make_shared<platform::ui::Label>(Rect(16, 16, width - 32, 56));
  ekgReadingViewTitleLabel->setText(localized("select_ekg_device_title"));
  ekgReadingViewTitleLabel->setNumberOfLines(2);
  root->addSubview(ekgReadingViewTitleLabel);
  ekgDeviceListTableView =
      std::make_shared<platform::ui::TableView>(Rect(0, 80, width, height - 280));
  auto self = std::dynamic_pointer_cast<EKGReadingViewController>(shared_from_this());
  ekgDeviceListTableView->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
  ekgDeviceListTableView->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
  ekgDeviceListTableView->registerCell(EKGDeviceModelTableViewCell::reuseIdentifier, [] {
    return std::make_shared<EKGDeviceModelTableViewCell>();
  });
  root->addSubview(ekgDeviceListTableView);
  doNotHaveDeviceLabel =
      std::make_shared<platform::ui::Label>(Rect(16, height - 190, width - 32, 24));
  doNotHaveDeviceLabel->setText(localized("do_not_have_ekg_device_label"));
  // The question heads the buy link, centred over it as the link is.
  doNotHaveDeviceLabel->setTextAlignment(platform::ui::TextAlignment::center);
  root->addSubview(doNotHaveDeviceLabel);
  buyEKGDeviceButton = std::make_shared<platform::ui::Button>();
  buyEKGDeviceButton->setFrame(Rect(16, height - 162, width - 32, 28));
  buyEKGDeviceButton->setTitleColor(colorFromHexString("#2B66B0", 1));
  // A text link on a line of 28 pt: the finger's target is 44 pt high.
  buyEKGDeviceButton->minimumTouchSize = {44, 44};
  buyEKGDeviceButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak = std::weak_ptr<EKGReadingViewController>(self)](platform::ui::Control&) {
        if (auto screen = weak.lock())
          screen->buyEKGDeviceButtonAction();
      });
  root->addSubview(buyEKGDeviceButton);
  proceedButton = std::make_shared<platform::ui::Button>();
  proceedButton->setFrame(Rect(16, height - 112, width - 32, 48));
  proceedButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  proceedButton->layer()->cornerRadius = 24;
  proceedButton->setTitleColor(colorFromHexString("#FFFFFF", 1));
  // Inactive and dimmed until a row is chosen.
  proceedButton->setUserInteractionEnabled(false);
  proceedButton->setAlpha(0.5);
  std::weak_ptr<EKGReadingViewController> weak = self;
  proceedButton->addTarget(platform::ui::ControlEvent::touchUpInside,
                           [weak](platform::ui::Control&) {
                             if (auto screen = weak.lock())
                               screen->proceedActionButton();
                           });
  root->addSubview(proceedButton);
  setUpView();
}

// The foot of the screen follows the room the view has under the navigation bar: Proceed stands
// 16 points above the bottom (and above the safe area), the link and its question above it, the
// list takes what is left.
void EKGReadingViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  using platform::ui::Rect;
  const auto bounds = view()->bounds();
  const double width = bounds.size.width;
  const double proceedY = bounds.size.height - view()->safeAreaInsets().bottom - 16 - 48;
  proceedButton->setFrame(Rect(16, proceedY, width - 32, 48));
  buyEKGDeviceButton->setFrame(Rect(16, proceedY - 50, width - 32, 28));
  doNotHaveDeviceLabel->setFrame(Rect(16, proceedY - 78, width - 32, 24));
  const double top = ekgDeviceListTableView->frame().minY();
  ekgDeviceListTableView->setFrame(Rect(0, top, width, std::max(0.0, proceedY - 88 - top)));
}

void EKGReadingViewController::setUpView() {
  ekgReadingViewTitleLabel->setFont(fontNamed("Lato-Bold", 20));
  doNotHaveDeviceLabel->setFont(fontNamed("Lato-Regular", 17));
  proceedButton->setTitle(localized("def_proceed") + "  ");
  proceedButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  buyEKGDeviceButton->setTitle(localized("buy_ekg_device_link") + "  ");
  buyEKGDeviceButton->titleLabel()->setFont(fontNamed("Lato-Bold", 17));
  const auto navy = colorFromHexString("#0A1F44", 1);
  std::weak_ptr<EKGReadingViewController> weak =
      std::dynamic_pointer_cast<EKGReadingViewController>(shared_from_this());
  auto cancel = barButtonItem(localized("def_cancel"), WQFonts::latoRegular15(), navy, [weak] {
    if (auto screen = weak.lock())
      screen->cancelButtonAction();
  });
  cancel->tintColor = navy;
  navigationItem().rightBarButtonItems = {cancel};
}

int EKGReadingViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return viewModel.ekgDeviceConfigList ? static_cast<int>(viewModel.ekgDeviceConfigList->size())
                                       : 0;
}

std::shared_ptr<platform::ui::TableViewCell> EKGReadingViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<EKGDeviceModelTableViewCell>(
      table.dequeueReusableCell(EKGDeviceModelTableViewCell::reuseIdentifier));
  if (!cell)
    cell = std::make_shared<EKGDeviceModelTableViewCell>();
  const EKGDeviceModel& model = viewModel.ekgDeviceConfigList->at(indexPath.row);
  cell->setEkgDeviceModel(model);
  cell->backView->setBackgroundColor(platform::graphics::Color::clear());
  cell->accessibilityLabel = model.name + localized("def_button");
  return cell;
}

void EKGReadingViewController::didSelectRowAt(platform::ui::TableView& table,
                                              platform::ui::IndexPath indexPath) {
  proceedButton->setUserInteractionEnabled(true);
  proceedButton->setAlpha(1);
  const int old = selectedIndex;
  selectedIndex = indexPath.row;
  auto cell = std::dynamic_pointer_cast<EKGDeviceModelTableViewCell>(table.cellForRow(indexPath));
  if (!cell)
    return;
  cell->backView->setBackgroundColor(colorFromHexString("#CCE1F0", 1));
  if (old != selectedIndex && old >= 0)
    if (auto previous = std::dynamic_pointer_cast<EKGDeviceModelTableViewCell>(
            table.cellForRow(platform::ui::IndexPath{0, old})))
      previous->backView->setBackgroundColor(platform::graphics::Color::clear());
  table.scrollToRow(indexPath, platform::ui::TableViewScrollPosition::none, true);
}

void EKGReadingViewController::cancelButtonAction() {
  ekgreadingscreen::track("EKG_DEVICE_CANCEL_SELECT_ACTION");
  dismiss(true);
}

void EKGReadingViewController::proceedActionButton() {
  ekgreadingscreen::track("EKG_DEVICE_PROCEED_SELECT_ACTION");
  const auto& list = viewModel.ekgDeviceConfigList;
  // Only a row that was chosen and is still in the list.
  if (!list || selectedIndex < 0 || selectedIndex >= static_cast<int>(list->size()))
    return;
  const EKGDeviceModel chosen = (*list)[selectedIndex];
  const auto properties = WQAnalytics::ecgDeviceProperties(&chosen);
  ekgreadingscreen::track("EKG_DEVICE_SELECT_ACTION", properties);
  if (chosen.category != 0) {
    showNext("PulsorMobileViewController", chosen, false);
    return;
  }
  auto services = EKGRecordingServices::shared();
  if (services->isCombinedMonitorPaired(ekgreadingscreen::isEMEA() ? "593" : "337", false)) {
    for (const auto& entry : *list)
      if (entry.identifier == "RQ-4410T-Z" || entry.secondaryIdentifier == "RQ-4410T_E3") {
        showNext("EKGVelmoDuetraIntroViewController", entry, true);
        return;
      }
    return;
  }
  if (services->hasActiveTelehealthDevice()) {
    ekgreadingscreen::track("EKG_DEVICE_SELECT_ACTION", properties);
    showAlert(localized("def_remove_paired_telehealth_pairing_message"));
    return;
  }
  showDuetraPairing(chosen);
}

void EKGReadingViewController::showDuetraPairing(const EKGDeviceModel& model) {
  const std::string& key =
      ekgreadingscreen::isEMEA() ? model.secondaryIdentifier : model.identifier;
  const auto& services = EKGDeviceSelectionServices::shared();
  auto intro = services.pairingIntroduction ? services.pairingIntroduction(key) : nullptr;
  if (intro && navigationController())
    navigationController()->pushViewController(intro, true);
}

void EKGReadingViewController::buyEKGDeviceButtonAction() {
  ekgreadingscreen::track("EKG_DEVICE_SELECT_BUY_ACTION");
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (monitor && monitor->isReachable()) {
    std::string host =
        BuildSettings::valueOr(ekgreadingscreen::kShopHostSetting, ekgreadingscreen::kShopHost);
    if (host.empty() || host.back() != '/')
      host += '/';
    openExternalURL(host + ekgreadingscreen::kShopPath);
    return;
  }
  const auto& report = EKGBaseViewController::reportServices();
  showAlert(report.noConnectionMessage ? report.noConnectionMessage() : localized(""));
}

void EKGReadingViewController::showNext(const char* className,
                                        const EKGDeviceModel& model,
                                        bool paired) {
  auto storyboard = platform::ui::Storyboard::named("EKGRecording");
  auto screen = storyboard ? storyboard->instantiateViewController(className) : nullptr;
  if (!screen || !navigationController())
    return;
  if (auto intro = std::dynamic_pointer_cast<EKGVelmoDuetraIntroViewController>(screen)) {
    intro->selectDeviceElement = model;
    intro->isDevicePairedInRecordingFlow = paired;
  }
  if (auto intro = std::dynamic_pointer_cast<PulsorMobileViewController>(screen))
    intro->selectDeviceElement = model;
  navigationController()->pushViewController(screen, true);
}

}  // namespace vantaline
