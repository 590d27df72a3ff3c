#include "medication/capwell/CapwellVerifyAddressController.h"

#include "medication/capwell/CapwellLinkServices.h"
#include "medication/capwell/ShippingAddressViewModel.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"

namespace vantaline {

VerificationAddressCell::VerificationAddressCell() {
  addressLabel = std::make_shared<platform::ui::Label>();
  addressLabel->setNumberOfLines(0);
  selectAddressButton = std::make_shared<platform::ui::Button>();
  addSubview(addressLabel);
  addSubview(selectAddressButton);
  selectAddressButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [this](platform::ui::Control&) { selectAddressButtonAction(); },
      "selectAddressButtonAction:");
}

void VerificationAddressCell::selectAddressButtonAction() {
  if (rowSelectionClicked)
    rowSelectionClicked();
}

void VerificationAddressCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  const auto size = bounds().size;
  selectAddressButton->setFrame({16, (size.height - 24) / 2, 24, 24});
  addressLabel->setFrame({52, 8, size.width - 68, size.height - 16});
}

void CapwellVerifyAddressController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  tableView = std::make_shared<platform::ui::TableView>();
  tableView->setDataSource(
      std::static_pointer_cast<CapwellVerifyAddressController>(shared_from_this()));
  confirmAddressButton = std::make_shared<DayGreenNightBlueButton>();
  confirmAddressButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  confirmAddressButton->layer()->cornerRadius = 4;
  view()->addSubview(tableView);
  view()->addSubview(confirmAddressButton);
  std::weak_ptr<CapwellVerifyAddressController> weak =
      std::static_pointer_cast<CapwellVerifyAddressController>(shared_from_this());
  confirmAddressButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->confirmAddressButtonAction();
      },
      "confirmAddressButtonAction:");
  confirmAddressButton->setTitle(localized("smart_cap_confirm_selected_address"));
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("smart_cap_verify_your_address_title"));
  setBackButton();
  tableView->reloadData();
}

void CapwellVerifyAddressController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (viewModel)
    viewModel->addressList.clear();
}

void CapwellVerifyAddressController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const auto insets = view()->safeAreaInsets();
  confirmAddressButton->setFrame({16, size.height - insets.bottom - 64, size.width - 32, 48});
  tableView->setFrame({0, insets.top, size.width, size.height - insets.top - insets.bottom - 80});
}

int CapwellVerifyAddressController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return viewModel ? static_cast<int>(viewModel->addressList.size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> CapwellVerifyAddressController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath) {
  if (auto cell = std::dynamic_pointer_cast<VerificationAddressCell>(
          table.dequeueReusableCell("VerificationAddressCell")))
    return cell;
  return std::make_shared<VerificationAddressCell>();
}

void CapwellVerifyAddressController::confirmAddressButtonAction() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (!monitor || !monitor->isReachable()) {
    showAlert(localized(CapwellLinkServices::shared()->errorMessageKey(
        "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER")));
    return;
  }
  startLoadingIndicator();
  // No request confirms an address: the confirmation ends here, not placed.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  showAlert(localized("def_something_went_wrong"));
}

}  // namespace vantaline
