/*
 * Lists the scales of the device catalogue and takes the chosen one towards pairing. viewDidLoad
 * fills deviceModels through scaleModels, and the table callbacks index that vector by row, so its
 * order is the order on screen. A tap passes two gates, personal details first and a running
 * transfer second, before the intro screen is pushed. showPairingPersonalDetails is a free
 * function that takes the screen to push from, so other pairing screens can share it.
 */
#include "devices/catalogue/WeightScalePairingSelectionViewController.h"

#include <algorithm>
#include "devices/catalogue/PairingFlowExit.h"

#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/DeviceModelTableViewCell.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/NavigationController.h"
#include "screen/PersonalDetailsTarget.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

// Returns true only once the details screen has been pushed; a null model, a screen without a
// navigation controller or a details screen that can't be made gives false and leaves the
// navigation as it was. The add flow passes 0 as the info view type, every other flow 2.
bool showPairingPersonalDetails(BaseViewController& from,
                                const std::shared_ptr<PairDeviceModel>& model,
                                PairingViewType viewType) {
  auto* navigation = from.navigationController();
  if (!model || !navigation)
    return false;
  const int infoViewType = viewType != PairingViewType::add ? 2 : 0;
  // Category 1 (body composition) has details of its own.
  auto screen = pairingScreen<BaseViewController>(
      "Profile", model->category == 1 ? "PersonalDetailsForBodyCompositionViewController"
                                      : "PersonalDetailsViewController");
  // The cast gives null both for a missing screen and for one that doesn't implement
  // PersonalDetailsTarget, so one test covers the two cases.
  auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(screen);
  if (!target)
    return false;
  target->setPairingTarget(model, infoViewType);
  navigation->pushViewController(screen, true);
  return true;
}

// Made here because viewDidLoad and didSelectRowAt dereference personalDetails without a check.
WeightScalePairingSelectionViewController::WeightScalePairingSelectionViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

std::vector<std::shared_ptr<PairDeviceModel>>
WeightScalePairingSelectionViewController::scaleModels(
    const std::vector<std::shared_ptr<PairDeviceModel>>& catalogue) {
  std::vector<std::shared_ptr<PairDeviceModel>> scales;
  // Null entries are dropped in this step, which is why the partition below can dereference each
  // model untested.
  std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(scales),
               [](const auto& model) { return model && model->category == 1; });
  // Primary models move to the front and both groups keep their catalogue order; a plain partition
  // could shuffle them. With B and D primary, A, B, C, D becomes B, D, A, C.
  std::stable_partition(scales.begin(), scales.end(),
                        [](const auto& model) { return model->isPrimary; });
  return scales;
}

void WeightScalePairingSelectionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  using platform::graphics::Color;
  view()->setBackgroundColor(Color::whiteColor());
  auto me = std::static_pointer_cast<WeightScalePairingSelectionViewController>(shared_from_this());
  std::weak_ptr<WeightScalePairingSelectionViewController> weak = me;
  weightScaleTableView = std::make_shared<platform::ui::TableView>();
  weightScaleTableView->registerCell(DeviceModelTableViewCell::reuseIdentifierName,
                                     [] { return std::make_shared<DeviceModelTableViewCell>(); });
  weightScaleTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  weightScaleTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  view()->addSubview(weightScaleTableView);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("compatible_device_selection_screen_title"));
  setBackButton(*Color::fromHex("#7D94AB"));
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  navigationItem().setRightBarButtonItem(
      barButtonItem(localized(viewType == PairingViewType::add ? "def_skip" : "def_cancel"),
                    WQFonts::latoRegular15(), *Color::fromHex("#0A1F44"), [weak] {
                      if (auto self = weak.lock())
                        self->skipButtonAction();
                    }));
  // The catalogue is read once, as the view loads; a later change to it doesn't alter these rows.
  // The models are shared with the catalogue, not copied.
  for (auto& model : scaleModels(ConnectedDeviceManager::shared().deviceConfigList()))
    deviceModels.push_back(model);
}

void WeightScalePairingSelectionViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  // The table starts 8 below the top inset and ends at the bottom one: height 800 with insets 47
  // and 34 gives a top of 55 and a height of 711, ending at 766.
  weightScaleTableView->setFrame({margin, top + 8, size.width - 2 * margin,
                                  size.height - top - 8 - view()->safeAreaInsets().bottom});
}

int WeightScalePairingSelectionViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                     int) {
  return static_cast<int>(deviceModels.size());
}

std::shared_ptr<platform::ui::TableViewCell>
WeightScalePairingSelectionViewController::cellForRowAt(platform::ui::TableView& table,
                                                        platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<DeviceModelTableViewCell>(
      table.dequeueReusableCell(DeviceModelTableViewCell::reuseIdentifierName));
  if (!cell)
    cell = std::make_shared<DeviceModelTableViewCell>();
  if (ip.row >= 0 && static_cast<size_t>(ip.row) < deviceModels.size())
    cell->setDeviceModel(deviceModels[ip.row]);
  cell->backView->setBackgroundColor(platform::graphics::Color::clear());
  return cell;
}

void WeightScalePairingSelectionViewController::didSelectRowAt(platform::ui::TableView&,
                                                               platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= deviceModels.size())
    return;
  const auto model = deviceModels[ip.row];
  selectedDeviceModel = model;
  // The details as stored now: the user may have given them since the list opened.
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  // Only a model for two or more users needs the details up front: with noOfUsers 1 the tap goes
  // on even if they are missing, with 4 it opens the details screen. The tap ends here whether or
  // not that screen could be pushed, so pairing never goes on without them.
  if (model->noOfUsers >= 2 && !personalDetails->hasRequiredDetails(*model)) {
    showPairingPersonalDetails(*this, model, viewType);
    return;
  }
  // While a transfer runs the user gets an alert and stays on the list; a new tap repeats all the
  // checks.
  if (ConnectivityManager::shared().isSyncingStatus()) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  auto* navigation = navigationController();
  if (!intro || !navigation)
    return;
  intro->selectedDeviceModel = model;
  intro->viewType = viewType;
  navigation->pushViewController(intro, true);
}

void WeightScalePairingSelectionViewController::skipButtonAction() {
  // Only the edit flow closes its presentation here. View type dashboard also takes the route
  // through leavePairingFlowForDashboard, unlike on the pulse oximeter screen, where it dismisses.
  if (viewType == PairingViewType::edit) {
    dismiss(true);
    return;
  }
  leavePairingFlowForDashboard();
}

}  // namespace vantaline
