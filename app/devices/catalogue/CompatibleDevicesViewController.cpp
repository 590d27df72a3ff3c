/*
 * Lists the view model's device models and takes a tapped one through a chain of checks to the
 * next pairing screen. A tap goes straight to selectDeviceModel(), or first through the consent
 * screen, whose answer comes back in didProceed() with the model inside it. selectDeviceModel()
 * refuses or routes, and the show methods hand the model and the view type to the screen they
 * push. The view type has to be set before the view loads, since the bar button's title is chosen
 * then.
 */
#include "devices/catalogue/CompatibleDevicesViewController.h"

#include <charconv>

#include "analytics/WQAnalytics.h"
#include "devices/catalogue/CompatibleDevicesTableViewCell.h"
#include "devices/catalogue/FindingDeviceSeriesViewController.h"
#include "devices/catalogue/LegacyDevicesPairingInstructionViewController.h"
#include "devices/catalogue/PulseOximeterPairingInstructionViewController.h"
#include "devices/catalogue/WeightScalePairingSelectionViewController.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sync/ViewManager.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace compatibledevices {

using platform::graphics::Color;

// The whole text has to parse as the number 6: "6" and "06" match, while "", "6a", " 6" and "+6"
// do not, because from_chars takes neither leading blanks nor a plus sign and the end pointer must
// reach the end of the text. The included group is compared as text, so "02" is no match for "2".
bool isPulseOximeter(const PairDeviceModel& model) {
  int group = 0;
  const std::string& text = model.deviceGroupIDKey;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), group);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() && group == 6 &&
         model.deviceGroupIncludedGroupIDKey == "2";
}

}  // namespace compatibledevices

namespace cd = compatibledevices;

// Made here so that the pointer is set before viewDidLoad() and selectDeviceModel() dereference
// it, which they do without a null test.
CompatibleDevicesViewController::CompatibleDevicesViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

void CompatibleDevicesViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(cd::Color::whiteColor());
  // shared_from_this() needs a shared_ptr that already owns the controller, so this wiring cannot
  // move to the constructor. The bar button's closure gets the weak pointer: a strong one would
  // make the controller's own navigation item keep it alive.
  auto me = std::static_pointer_cast<CompatibleDevicesViewController>(shared_from_this());
  std::weak_ptr<CompatibleDevicesViewController> weak = me;
  compatibleDevicesTableView = std::make_shared<platform::ui::TableView>();
  compatibleDevicesTableView->registerCell(CompatibleDevicesTableViewCell::reuseIdentifierName, [] {
    return std::make_shared<CompatibleDevicesTableViewCell>();
  });
  compatibleDevicesTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  compatibleDevicesTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(me));
  view()->addSubview(compatibleDevicesTableView);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  setTitle(localized("pairing_compatible_products"));
  setBackButton(*cd::Color::fromHex("#7D94AB"));
  compatibleDevicesTableView->separatorColor = cd::Color::clear();
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  navigationItem().setRightBarButtonItem(
      barButtonItem(localized(viewType == PairingViewType::add ? "def_skip" : "def_cancel"),
                    WQFonts::latoRegular15(), *cd::Color::fromHex("#0A1F44"), [weak] {
                      if (auto self = weak.lock())
                        self->skipButtonAction();
                    }));
}

// The margin comes off both sides, which keeps the table centred. The height loses both safe area
// insets: with 800 high, 50 at the top and 34 at the bottom, the table starts at 50 and is 716
// high.
void CompatibleDevicesViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  const double margin = padHorizontalMargin(0.67, 0);
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  compatibleDevicesTableView->setFrame(
      {margin, top, size.width - 2 * margin, size.height - top - view()->safeAreaInsets().bottom});
}

void CompatibleDevicesViewController::skipButtonAction() {
  if (viewType == PairingViewType::edit) {
    dismiss(true);
    return;
  }
  // Every view type but edit gets here, those labelled Cancel included. The tabs are refreshed
  // before the dashboard becomes the root.
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

int CompatibleDevicesViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.deviceModels.size());
}

// A row outside the model list still gets a cell, only without configure(), so the table is never
// handed a null one.
std::shared_ptr<platform::ui::TableViewCell> CompatibleDevicesViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<CompatibleDevicesTableViewCell>(
      table.dequeueReusableCell(CompatibleDevicesTableViewCell::reuseIdentifierName, ip));
  if (!cell)
    cell = std::make_shared<CompatibleDevicesTableViewCell>();
  if (ip.row >= 0 && static_cast<size_t>(ip.row) < viewModel.deviceModels.size()) {
    cell->viewModel = CompatibleDevicesTableViewCellViewModel(*viewModel.deviceModels[ip.row]);
    cell->configure();
  }
  return cell;
}

std::shared_ptr<platform::ui::View> CompatibleDevicesViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  return makeSeriesHeaderView(table);
}

// The label's 50 points plus 5 above and below fill the 60 that heightForHeaderInSection()
// reports; a change to one of these heights needs the other. The width is taken from the table
// when the header is made.
std::shared_ptr<platform::ui::View> CompatibleDevicesViewController::makeSeriesHeaderView(
    platform::ui::TableView& table) {
  const double width = table.bounds().size.width;
  auto header = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, width, 60});
  header->setBackgroundColor(cd::Color::whiteColor());
  auto label = std::make_shared<platform::ui::Label>(platform::ui::Rect{15, 5, width - 30, 50});
  label->setText(localized("def_know_device_series"));
  label->setNumberOfLines(2);
  label->setLineBreakMode(platform::graphics::LineBreakMode::byTruncatingTail);
  label->adjustsFontSizeToFitWidth = true;
  label->setFont(fontNamed("Lato-Bold", 15));
  label->setTextColor(*cd::Color::fromHex("#0168B5"));
  label->setTextAlignment(platform::graphics::TextAlignment::center);
  // The label has to accept touches for the tap recognizer added below to fire.
  label->setUserInteractionEnabled(true);
  // Weak, because the recognizer ends up inside the table this controller owns, and a strong
  // capture would close a cycle.
  std::weak_ptr<CompatibleDevicesViewController> weak =
      std::static_pointer_cast<CompatibleDevicesViewController>(shared_from_this());
  label->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock())
          self->checkDeviceSeries();
      }));
  header->addSubview(label);
  return header;
}

void CompatibleDevicesViewController::checkDeviceSeries() {
  // The tap is recorded even when the finder cannot be made or there is no navigation controller
  // to push it on.
  WQAnalytics::shared().trackAction("FIND_DEVICES_SERIES_ACTION", kScreen, {});
  auto finder = pairingScreen<FindingDeviceSeriesViewController>(
      "OtherDevicesPairing", "FindingDeviceSeriesViewController");
  if (auto* navigation = navigationController(); finder && navigation)
    navigation->pushViewController(finder, true);
}

void CompatibleDevicesViewController::didSelectRowAt(platform::ui::TableView&,
                                                     platform::ui::IndexPath ip) {
  if (ip.row < 0 || static_cast<size_t>(ip.row) >= viewModel.deviceModels.size())
    return;
  const auto& model = viewModel.deviceModels[ip.row];
  if (!isPPWConsentNeeded(model->deviceSeries)) {
    selectDeviceModel(model);
    return;
  }
  // The model travels inside the callback object and returns through didProceed(), so nothing is
  // selected until the user agrees. It has to be stored as a shared_ptr to PairDeviceModel, the
  // exact type didProceed() casts to.
  PPWConsentScreenCallbackObject object;
  object.index = ip.row;
  object.other = model;
  showPPWConsent(
      object, std::static_pointer_cast<CompatibleDevicesViewController>(shared_from_this()), *this);
}

// Two nested casts unwrap the answer: first the callback object, then the model in its "other"
// field. The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
// unexpected object is ignored.
void CompatibleDevicesViewController::didProceed(const std::any& object) {
  const auto* callback = std::any_cast<PPWConsentScreenCallbackObject>(&object);
  if (!callback)
    return;
  const auto* model = std::any_cast<std::shared_ptr<PairDeviceModel>>(&callback->other);
  if (model && *model)
    selectDeviceModel(*model);
}

void CompatibleDevicesViewController::didGoBack(const std::any&) {
  if (auto* navigation = navigationController())
    navigation->popViewController(false);
}

// The order of the checks decides the outcome: refusals come first, then models that are not
// primary, then the pulse oximeter, then the personal details. selectedDeviceModel is set before
// them all, so it also holds a model that was refused.
void CompatibleDevicesViewController::selectDeviceModel(
    const std::shared_ptr<PairDeviceModel>& model) {
  if (!model)
    return;
  selectedDeviceModel = model;
  auto& analytics = WQAnalytics::shared();
  const auto properties = pairingModelProperties(model);
  const bool watchPaired = UserProfileManager::hasPairedKorvaneWatch(true);
  const bool samePaired = UserProfileManager::hasPairedDevice(model->deviceGroupIncludedGroupIDKey,
                                                              model->deviceGroupIDKey, false);
  // Category 3 with the same group pair already paired is refused with repairMessage; category 1
  // in that state passes unless it is a watch model and a watch is paired. A watch model of
  // category 2 or up is also refused for another paired watch, and then shows its own
  // repairMessage.
  if ((model->category >= 2 && samePaired) ||
      (isWatchIncludedGroup(model->deviceGroupIncludedGroupIDKey) && watchPaired)) {
    analytics.trackAction("SAME_DEVICE_CONNECTED", kScreen, properties);
    showAlert(model->category >= 2 ? model->repairMessage
                                   : localized("device_already_paired_message"));
    return;
  }
  auto database = platform::db::Database::open();
  // Both levels are tested because the query below dereferences the result twice.
  if (!database || !*database) {
    // Without the database the telehealth devices cannot be ruled out: the user stays here.
    LogManager::addLog("", "Compatible devices: the database could not be opened");
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  auto telehealth = ConnectedDevice::devices(-1, 1, 1, true, **database);
  if (telehealth && !telehealth->empty()) {
    analytics.trackAction("SAME_DEVICE_CONNECTED", "PAIRING_DEVICE_SELECTION_SCREEN", properties);
    showAlert(localized("def_remove_paired_telehealth_pairing_message"));
    return;
  }
  analytics.trackAction("DEVICE_SELECTION_NAME_" + model->displayName, kScreen, properties);
  // Tested before the pulse oximeter and the personal details, so a model that is not primary goes
  // to its instructions whatever its group or the stored details.
  if (!model->isPrimary) {
    showInstructions(model->isLegacy ? "LegacyDevicesPairingInstructionViewController"
                                     : "OtherDevicesPairingInstructionViewController",
                     model);
    return;
  }
  // Leaves before the details check: a primary pulse oximeter is never sent to the personal
  // details from here.
  if (cd::isPulseOximeter(*model)) {
    showPulseOximeterPairingInstruction(model);
    return;
  }
  // The details as stored now: the user may have given them since the list opened.
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  // What counts as complete depends on the model, so the same user can go straight to the intro
  // for one model and to the details screen for another.
  if (personalDetails->hasRequiredDetails(*model)) {
    showPairingIntro(model);
    return;
  }
  showPairingPersonalDetails(*this, model, viewType);
}

// Both identifiers are looked up as the same screen type, so one set of fields serves the legacy
// and the current instructions. Without a screen or a navigation controller nothing is pushed and
// the list stays.
void CompatibleDevicesViewController::showInstructions(
    const std::string& identifier,
    const std::shared_ptr<PairDeviceModel>& model) {
  auto screen = pairingScreen<OtherDevicesPairingInstructionViewController>("OtherDevicesPairing",
                                                                            identifier);
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  // The fields are filled before the push, since pushing can load the view and the screen may read
  // them then.
  screen->selectedDeviceModel = model;
  screen->viewType = viewType;
  screen->pairingWith = PairingWith::selectedDevice;
  screen->pairingFromCompatibleList = true;
  navigation->pushViewController(screen, true);
}

void CompatibleDevicesViewController::showPulseOximeterPairingInstruction(
    const std::shared_ptr<PairDeviceModel>& model) {
  auto screen = pairingScreen<PulseOximeterPairingInstructionViewController>(
      "Pairing", "PulseOximeterPairingInstructionViewController");
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  screen->selectedDeviceModel = model;
  screen->viewType = viewType;
  navigation->pushViewController(screen, true);
}

void CompatibleDevicesViewController::showPairingIntro(
    const std::shared_ptr<PairDeviceModel>& model) {
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  auto* navigation = navigationController();
  if (!intro || !navigation)
    return;
  intro->selectedDeviceModel = model;
  // The intro is given just two view types: add stays add, and any other value is passed on as
  // edit. The instruction screens above receive the view type unchanged.
  intro->viewType = viewType != PairingViewType::add ? PairingViewType::edit : PairingViewType::add;
  navigation->pushViewController(intro, true);
}

}  // namespace vantaline
