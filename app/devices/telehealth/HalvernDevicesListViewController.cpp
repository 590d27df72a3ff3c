/*
 * Lists the programme's unpaired devices and leads from the first of them to its next screen.
 * Views are built in viewDidLoad; refreshScreen then refills the list on each appearance, and
 * updateDescription stores in nextViewType whether the button leads to personal details or
 * straight to pairing. A tap runs through nextTap and proceed, which act on that stored choice, so
 * the list and the choice have to be refreshed together. pairingStep picks the pairing screen from
 * the registry's two catalogues, and personalDetailsFinished enters there as well.
 */
#include "devices/telehealth/HalvernDevicesListViewController.h"

#include <algorithm>
#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "devices/catalogue/LegacyDevicesPairingInstructionViewController.h"
#include "devices/catalogue/OtherDevicesPairingInstructionViewController.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/HalvernDeviceCell.h"
#include "devices/telehealth/TeleHealthInstructionSteps.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace halvernlist {

// Works on both catalogues, whose model types differ. The first match wins, null entries are
// skipped, and an unknown identifier gives a null pointer, so callers test the result.
template <class List>
auto find(const List& list, const std::string& identifier) -> typename List::value_type {
  for (const auto& model : list)
    if (model && model->identifier == identifier)
      return model;
  return nullptr;
}

}  // namespace halvernlist

namespace hl = halvernlist;

// The position counts paired devices too, because it indexes the full programme order. With ids A,
// B, C, D of which B and D are unpaired, position 2 looks at C and D and lists D; position 0 takes
// the registry's unpaired list in the order it comes.
void HalvernDevicesListViewModel::loadDevices(int64_t from) {
  // Cleared before the early returns, so an out-of-range position leaves an empty list and not the
  // previous one.
  devicesIDsList.clear();
  auto& registry = ConnectedDeviceManager::shared();
  const std::vector<std::string> ids = registry.rpmDeviceIdentifiers();
  const std::vector<std::string> unpaired = registry.unpairedRPMDeviceIdentifiers();
  if (from == 0) {
    devicesIDsList = unpaired;
    return;
  }
  // A position before the start lists nothing, as one past the end does.
  if (from < 0 || from >= static_cast<int64_t>(ids.size()))
    return;
  // The range check has to come first: a negative position cast to size_t would become a huge
  // index.
  for (size_t at = static_cast<size_t>(from); at < ids.size(); ++at)
    if (std::find(unpaired.begin(), unpaired.end(), ids[at]) != unpaired.end())
      devicesIDsList.push_back(ids[at]);
}

// Creating the details here lets refreshScreen and updateDescription dereference them without a
// null check.
HalvernDevicesListViewController::HalvernDevicesListViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

void HalvernDevicesListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto heading = makeDeviceListHeading(localized("halvern_pairing_title"), "");
  titleLabel = heading.title;
  subtitleLabel = heading.subtitle;
  descriptionLabel = heading.description;
  deviceListTableView = std::make_shared<platform::ui::TableView>();
  deviceListTableView->rowHeight = 80;
  deviceListTableView->registerCell(HalvernDeviceCell::identifier,
                                    [] { return std::make_shared<HalvernDeviceCell>(); });
  // shared_from_this needs a controller already owned by a shared_ptr, so this wiring cannot move
  // to the constructor.
  auto me = std::static_pointer_cast<HalvernDevicesListViewController>(shared_from_this());
  deviceListTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(me));
  pairingButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*pairingButton);
  connectPairingAction(*pairingButton, me, &HalvernDevicesListViewController::nextTap, "nextTap:");
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{titleLabel, subtitleLabel, descriptionLabel,
                                                        deviceListTableView, pairingButton})
    view()->addSubview(child);
}

void HalvernDevicesListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  refreshScreen();
}

// Texts are stacked from the top, the button is fixed to the bottom, and the table takes what is
// left. With bottom at 800 and y at 200 the table is 508 high and ends at 708, 16 above the
// button, which spans 724 to 768.
void HalvernDevicesListViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  for (double& constant : spaceConstraints)
    constant = padHorizontalMargin(0.67, 16);
  const auto size = view()->bounds().size;
  const double side = spaceConstraints.front();
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top + 16;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  // The height limit of 10000 lets the text wrap freely, so the measured height is what the whole
  // title needs at this width.
  const double title = titleLabel->sizeThatFits({width, 10000}).height;
  titleLabel->setFrame({side, top, width, title});
  double y = top + title + 8;
  subtitleLabel->setFrame({side, y, width, 22});
  // The subtitle's 22 plus a gap of 8.
  y += 30;
  const double description = descriptionLabel->sizeThatFits({width, 10000}).height;
  descriptionLabel->setFrame({side, y, width, description});
  y += description + 8;
  // On a short screen the texts can reach below the table's lower edge; the maximum keeps the
  // height from turning negative.
  deviceListTableView->setFrame({0, y, size.width, std::max(0.0, bottom - 92 - y)});
  pairingButton->setFrame({side, bottom - 76, width, 44});
}

// The order matters: the details are filled in before updateDescription tests them, and the list
// is loaded before the table, the count and the button's choice read it.
void HalvernDevicesListViewController::refreshScreen() {
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  PairingPersonalDetails::populateFromSignedInUser(*personalDetails);
  setTitle(localized("halvern_pairing_title"));
  // The bar button stores this closure, so a weak pointer keeps it from holding the screen alive.
  std::weak_ptr<HalvernDevicesListViewController> weak =
      std::static_pointer_cast<HalvernDevicesListViewController>(shared_from_this());
  // The label follows pairingType while skipButtonAction follows viewType, so an opener has to set
  // the two to match.
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized(pairingType == PairingViewType::halvernAdd ? "def_skip" : "def_cancel"),
      WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
  navigationItem().hidesBackButton = true;
  viewModel.loadDevices(rpmDeviceIndexToPair);
  deviceListTableView->reloadData();
  // The count carries its own leading space: three devices are passed as " 3".
  subtitleLabel->setText(Utilities::formatted(
      localized("halvern_pairing_label"), {" " + std::to_string(viewModel.devicesIDsList.size())}));
  updateDescription();
  // The new description may wrap to another number of lines, which moves the table's top edge.
  view()->setNeedsLayout();
}

// The plain pairing texts and choice are set first, so each early return below leaves a complete
// state, also after an earlier refresh had chosen personalDetails.
void HalvernDevicesListViewController::updateDescription() {
  descriptionLabel->setText(localized("halvern_pairing_details_with_two_device"));
  pairingButton->setTitle(localized("def_next_pairing"));
  nextViewType = NextViewType::pairing;
  if (viewModel.devicesIDsList.empty())
    return;
  auto model = hl::find(ConnectedDeviceManager::shared().deviceConfigList(),
                        viewModel.devicesIDsList.front());
  // Details are asked for when the first device is an ordinary catalogue model, primary, not
  // legacy and lacking some of them. A device known only to the telehealth catalogue is not found
  // here and goes straight to pairing.
  if (!model || !model->isPrimary || model->isLegacy || personalDetails->hasRequiredDetails(*model))
    return;
  pairingButton->setTitle(localized("device_selection_next_your_details"));
  descriptionLabel->setText(localized("halvern_device_description_text"));
  nextViewType = NextViewType::personalDetails;
}

int HalvernDevicesListViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel.devicesIDsList.size());
}

std::shared_ptr<platform::ui::TableViewCell> HalvernDevicesListViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<HalvernDeviceCell>(
      table.dequeueReusableCell(HalvernDeviceCell::identifier, indexPath));
  if (!cell)
    throw std::logic_error("The programme's devices are shown only by HalvernDeviceCell");
  const auto row = static_cast<size_t>(indexPath.row);
  // A row beyond the list configures the cell with an empty identifier, which avoids reading past
  // the vector.
  cell->configure(row < viewModel.devicesIDsList.size() ? viewModel.devicesIDsList[row]
                                                        : std::string());
  return cell;
}

// With nothing listed the tap is ignored and not tracked; front() on an empty vector would be
// undefined.
void HalvernDevicesListViewController::nextTap() {
  if (viewModel.devicesIDsList.empty())
    return;
  WQAnalytics::shared().trackAction("NEXT_ACTION", kScreen, {});
  proceed(ConnectivityManager::shared().isSyncingStatus(), viewModel.devicesIDsList.front());
}

// A running transfer stops both routes with an alert and leaves nextViewType as it is, so a later
// tap takes the same route.
void HalvernDevicesListViewController::proceed(bool isSyncing,
                                               const std::string& deviceIdentifier) {
  if (isSyncing) {
    showAlert(localized("def_readings_transfer_wait"));
    return;
  }
  if (nextViewType == NextViewType::pairing) {
    pairingStep(deviceIdentifier);
    return;
  }
  // Only a catalogue model leads to the personal details.
  if (auto device = hl::find(ConnectedDeviceManager::shared().deviceConfigList(), deviceIdentifier))
    showPersonalDetails(device);
}

// Calls pairingStep and not proceed, because nextViewType may still say personalDetails and would
// open the details again.
void HalvernDevicesListViewController::personalDetailsFinished() {
  if (!viewModel.devicesIDsList.empty())
    pairingStep(viewModel.devicesIDsList.front());
}

// The telehealth catalogue is asked first, so an identifier present in both gets the telehealth
// instructions. Legacy is tested before primary, so a model with both flags gets the legacy
// screen. An identifier in neither catalogue opens nothing.
void HalvernDevicesListViewController::pairingStep(const std::string& deviceIdentifier) {
  auto& registry = ConnectedDeviceManager::shared();
  if (auto telehealth = hl::find(registry.teleHealthDeviceConfigList(), deviceIdentifier)) {
    showTeleHealthInstructions(telehealth);
    return;
  }
  auto model = hl::find(registry.deviceConfigList(), deviceIdentifier);
  if (!model)
    return;
  if (model->isLegacy)
    showOtherDevicesInstructions(model, true);
  else if (model->isPrimary)
    showPairingIntro(model);
  else
    showOtherDevicesInstructions(model, false);
}

// Ignores a null screen or an absent navigation controller, which spares callers the second check.
void HalvernDevicesListViewController::push(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  auto* navigation = navigationController();
  if (screen && navigation)
    navigation->pushViewController(screen, true);
}

void HalvernDevicesListViewController::showTeleHealthInstructions(
    const std::shared_ptr<TeleHealthPairDeviceModel>& model) {
  auto step = pairingScreen<TeleHealthInstructionsStep1ViewController>(
      "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
  if (!step)
    return;
  // The fields are set before the push, so the screen has its model and flow by the time it
  // appears.
  step->viewType = pairingType;
  step->selectedTelehealthDeviceModel = model;
  push(step);
}

void HalvernDevicesListViewController::showPairingIntro(
    const std::shared_ptr<PairDeviceModel>& model) {
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  if (!intro)
    return;
  intro->selectedDeviceModel = model;
  intro->viewType = pairingType;
  push(intro);
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
}

void HalvernDevicesListViewController::showOtherDevicesInstructions(
    const std::shared_ptr<PairDeviceModel>& model,
    bool legacy) {
  // The flag changes just the scene name; both scenes are handled through one type and receive the
  // same fields.
  auto screen = legacy ? pairingScreen<OtherDevicesPairingInstructionViewController>(
                             "OtherDevicesPairing", "LegacyDevicesPairingInstructionViewController")
                       : pairingScreen<OtherDevicesPairingInstructionViewController>(
                             "OtherDevicesPairing", "OtherDevicesPairingInstructionViewController");
  if (!screen)
    return;
  screen->selectedDeviceModel = model;
  // The flow is derived from where the list was opened, not from pairingType: Profile gives
  // halvernEdit, any other origin halvernAdd.
  screen->viewType = viewType == PairingFromView::Profile ? PairingViewType::halvernEdit
                                                          : PairingViewType::halvernAdd;
  screen->pairingWith = PairingWith::selectedDevice;
  screen->pairingFromCompatibleList = true;
  push(screen);
}

void HalvernDevicesListViewController::showPersonalDetails(
    const std::shared_ptr<PairDeviceModel>& device) {
  const bool bodyComposition = device->category == 1;
  if (!bodyComposition) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(true, "personalDetailsShownInRPMFlow");
    defaults->synchronize();
  }
  auto screen = pairingScreen<BaseViewController>(
      "Profile", bodyComposition ? "PersonalDetailsForBodyCompositionViewController"
                                 : "PersonalDetailsViewController");
  // The two scenes are driven through their common PersonalDetailsTarget interface; a scene that
  // lacks it is not pushed.
  auto target = std::dynamic_pointer_cast<PersonalDetailsTarget>(screen);
  if (!target)
    return;
  constexpr int initial = 0;
  constexpr int pair = 2;
  const bool profile = viewType == PairingFromView::Profile;
  if (bodyComposition) {
    target->setPairingTarget(device, initial);
    // This screen is passed as the delegate, so control returns through personalDetailsFinished.
    target->setPairingFlow(
        PairingViewType::halvernAdd,
        std::static_pointer_cast<HalvernDevicesListViewController>(shared_from_this()));
  } else {
    // From Profile this gives value 2 with halvernEdit, otherwise 0 with halvernAdd. No delegate
    // is passed, so this branch does not rely on personalDetailsFinished.
    target->setPairingTarget(device, profile ? pair : initial);
    target->setPairingFlow(profile ? PairingViewType::halvernEdit : PairingViewType::halvernAdd,
                           {});
  }
  push(screen);
}

// Opened from Profile, the flow is dismissed; from any other origin there is a dashboard to go on
// to. Each way is tracked under its own action name.
void HalvernDevicesListViewController::skipButtonAction() {
  if (viewType == PairingFromView::Profile) {
    WQAnalytics::shared().trackAction("CANCEL_ACTION", kScreen, {});
    dismiss(true);
    return;
  }
  WQAnalytics::shared().trackAction("SKIP_ACTION", kScreen, {});
  goToDashboard(true);
}

}  // namespace vantaline
