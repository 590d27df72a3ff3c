/*
 * Builds and drives the two instruction screens shown before a migrated device is tested, together
 * with the Skip they share. The opener fills in the models first, because viewDidLoad creates the
 * views and reads the models into them; the layout passes then place the views. Confirming on the
 * watch screen leads either to the telehealth screen or to the data-transfer instructions, and the
 * telehealth screen hands its models on to the pairing steps. Skip on either screen ends in
 * skipDevice, which adds to the skip list of the shared ConnectedDeviceManager and chooses the
 * next screen from the devices still left.
 */
#include "devices/pairing/MigrationInstructionScreens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/pairing/PairingAuthorizationErrorViewController.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "sync/ViewManager.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/HeaderViews.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace migrationinstructions {

// Skip: the device is left out of this run of the app; the list again while devices are left,
// otherwise a new dashboard.
void skipDevice(BaseViewController& screen,
                const SelectedTDMigratedDeviceViewModel& device,
                const std::function<void(bool devicesLeft)>& track) {
  auto& devices = ConnectedDeviceManager::shared();
  // The name goes on the skip list before the remaining devices are asked for, so that the answer
  // can already take this skip into account.
  devices.skippedMigratedDevices.push_back(device.selectedDevice.deviceLocalName());
  auto left = devices.legacyDevicesToMigrate();
  // No list at all counts the same as an empty one: in both cases the migration is over and the
  // dashboard follows.
  const bool devicesLeft = left && !left->empty();
  // The callback runs at once, before any navigation, so the caller can report the outcome while
  // its screen is still in place.
  track(devicesLeft);
  if (devicesLeft) {
    screen.showMigratedDevicesList();
    return;
  }
  // The flag is stored before the tabs are refreshed and the dashboard is built, so code that runs
  // during either step already finds it set.
  auto defaults = platform::UserDefaults::standard();
  defaults->setBool(true, "isPairFlowToDashboard");
  defaults->synchronize();
  ViewManager::shared().refreshAvailableTabs(false);
  BaseViewController::showDashboardAsRoot();
}

// The back button and Skip of both screens.
template <class Screen>
void setUpBar(Screen& screen) {
  screen.setBackButton(colorFromHexString("#7D94AB", 1));
  // The screen holds its navigation item, which holds the button and its closure; a strong pointer
  // here would close that circle and the screen would never be freed. shared_from_this also means
  // that the screen must already be owned by a shared_ptr when this runs, as it is called from
  // viewDidLoad.
  std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.shared_from_this());
  screen.navigationItem().setRightBarButtonItem(screen.barButtonItem(
      localized("def_skip"), WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1), [weak] {
        if (auto self = weak.lock())
          self->skipButtonAction();
      }));
}

}  // namespace migrationinstructions

namespace mi = migrationinstructions;

// --- Telehealth: take a reading first ---

void TelehealthMigrationInstructionViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  tipLabel = std::make_shared<platform::ui::Label>();
  tipLabel->setNumberOfLines(0);
  tipLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  tipLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  instructionImageView = std::make_shared<platform::ui::ImageView>();
  instructionImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  nextPairingButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*nextPairingButton);
  view()->addSubview(instructionImageView);
  view()->addSubview(tipLabel);
  view()->addSubview(nextPairingButton);
  auto me =
      std::static_pointer_cast<TelehealthMigrationInstructionViewController>(shared_from_this());
  connectPairingAction(*nextPairingButton, me,
                       &TelehealthMigrationInstructionViewController::nextButtonClicked,
                       "nextButtonClicked:");
  // A screen shown outside a navigation controller has no bar to reveal, so the pointer is checked
  // first.
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  mi::setUpBar(*this);
  setTitle(localized("td_device_test_status_title"));
  tipLabel->setFont(fontNamed("Lato-Bold", 19));
  // A missing telehealth model is tolerated here: the text stays empty and no image is set. Only
  // Skip insists on a model, and that is the migrated device's view model, not this one.
  tipLabel->setText(selectedDeviceModel ? selectedDeviceModel->migrationInstructionMessage : "");
  instructionImageView->setImage(
      selectedDeviceModel && !selectedDeviceModel->migrationInstructionImage.empty()
          ? platform::ui::imageNamed(selectedDeviceModel->migrationInstructionImage)
          : std::nullopt);
  nextPairingButton->setTitle(localized("telehealth_migration_reading_taken"));
}

// Places image, tip and button from the current bounds and safe area on each layout pass. The
// image is 240 points high and the tip starts 16 below it, hence top + 256. The button is measured
// from the bottom: starting at bottom - 76 with a height of 44, it leaves 32 points under it.
void TelehealthMigrationInstructionViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const auto size = view()->bounds().size;
  const double side = padHorizontalMargin(0.67, 25);
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top + 24;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  instructionImageView->setFrame({side, top, width, 240});
  tipLabel->setFrame({side, top + 256, width, 120});
  nextPairingButton->setFrame({side, bottom - 76, width, 44});
}

// The tap is tracked before the checks, so it is recorded even when the steps screen cannot be
// created or there is no navigation controller and nothing is pushed.
void TelehealthMigrationInstructionViewController::nextButtonClicked() {
  WQAnalytics::shared().trackAction(
      "TELEHEALTH_DEVICE_NEXT_ACTION", kScreenName,
      WQAnalytics::teleHealthDeviceProperties(selectedDeviceModel.get()));
  auto steps = pairingScreen<TeleHealthInstructionsStep1ViewController>(
      "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
  auto* navigation = navigationController();
  if (!steps || !navigation)
    return;
  // All four values are handed over before the push, so the steps screen has them by the time it
  // is loaded for display.
  steps->selectedTelehealthDeviceModel = selectedDeviceModel;
  steps->selectedDeviceViewModel = selectedDeviceViewModel;
  steps->viewType = viewType;
  steps->testingFlowType = testingFlowType;
  navigation->pushViewController(steps, true);
}

void TelehealthMigrationInstructionViewController::skipButtonAction() {
  // Checked before anything is tracked or skipped, because skipDevice takes the view model by
  // reference and reads the device's name from it.
  if (!selectedDeviceViewModel)
    throw std::logic_error(
        "The telehealth migration instruction needs the migrated device's view model");
  const auto properties = WQAnalytics::teleHealthDeviceProperties(selectedDeviceModel.get());
  WQAnalytics::shared().trackAction("TELEHEALTH_MIGRATION_INSTRUCTION_SKIP_ACTION", kScreenName,
                                    properties);
  // The callback is empty because this screen sends one event whatever the outcome, and it has
  // just been sent above.
  mi::skipDevice(*this, *selectedDeviceViewModel, [](bool) {});
}

// --- The watch companion app: uninstall it first ---

const SelectedTDMigratedDeviceViewModel& KVMigrationInstructionsViewController::model() const {
  // The single access point to the required view model. configureContent calls it during
  // viewDidLoad, so a forgotten model shows up as soon as the screen loads and not first at a tap.
  // The returned reference is valid only while selectedDeviceViewModel keeps the same object.
  if (!selectedDeviceViewModel)
    throw std::logic_error(
        "The watch migration instructions need the migrated device's view model");
  return *selectedDeviceViewModel;
}

void KVMigrationInstructionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  // Horizontal scrolling without spacing, together with sizeForItemAt returning the full bounds,
  // makes each instruction exactly one page wide.
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  intructionsCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  // The identifier has to be registered before the first cell is dequeued, and with this class,
  // because cellForItemAt throws for a cell of another type.
  intructionsCollectionView->registerCell(InstructionsCollectionViewCell::identifier, [] {
    return std::make_shared<InstructionsCollectionViewCell>();
  });
  auto me = std::static_pointer_cast<KVMigrationInstructionsViewController>(shared_from_this());
  intructionsCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  intructionsCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  titleLabel = std::make_shared<platform::ui::Label>();
  titleLabel->setNumberOfLines(0);
  titleLabel->setTextAlignment(platform::graphics::TextAlignment::center);
  confirmButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*confirmButton);
  view()->addSubview(intructionsCollectionView);
  view()->addSubview(titleLabel);
  view()->addSubview(confirmButton);
  connectPairingAction(*confirmButton, me,
                       &KVMigrationInstructionsViewController::confirmButtonClicked,
                       "confirmButtonClicked:");
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(false, false);
  mi::setUpBar(*this);
  setTitle(localized("information_title"));
  // Comes last because it writes to the title label, the confirm button and the collection view,
  // which must all exist by now.
  configureContent();
}

void KVMigrationInstructionsViewController::configureContent() {
  instructions = platform::Array{
      platform::Value(platform::Dictionary{{"image", "CorvantaAppImageForInstruction"}})};
  // The image's name is appended to the text and also passed to the builder, which is to put the
  // picture in its place. helpButtonTapped relies on the result: it recognises the hint by the
  // attachment on its run.
  const std::string hint = model().hintButtonImageName;
  const std::string text = replacingAppNamePlaceholder(localized("uninstall_xq_message")) + hint;
  titleLabel->setFont(fontNamed("Lato-Bold", 20));
  titleLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  titleLabel->setAttributedText(
      imageAttributedString(text, {hint}, {hint}, true, -5, {20, 20}, true));
  // This method is public and can run again; without the check each call would add another
  // recognizer and one tap would open several pop-ups. The closure holds the screen weakly because
  // the screen owns the label and the label its recognizer.
  if (titleLabel->gestureRecognizers().empty()) {
    std::weak_ptr<KVMigrationInstructionsViewController> weak =
        std::static_pointer_cast<KVMigrationInstructionsViewController>(shared_from_this());
    titleLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer& tap) {
          if (auto self = weak.lock())
            self->helpButtonTapped(tap);
        }));
  }
  titleLabel->setUserInteractionEnabled(true);
  confirmButton->setTitle(localized("def_next_confirm"));
  // One page needs no finger; more are swiped through.
  intructionsCollectionView->setUserInteractionEnabled(instructions->size() > 1);
}

void KVMigrationInstructionsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // The margin is worked out anew on each layout pass, so it can follow a change of size. Both
  // entries get the same value, and the first one serves for both sides.
  for (double& constant : spaceConstraints)
    constant = padHorizontalMargin(0.67, 25);
  const auto size = view()->bounds().size;
  const double side = spaceConstraints.front();
  const double width = size.width - 2 * side;
  const double top = view()->safeAreaInsets().top + 16;
  const double bottom = size.height - view()->safeAreaInsets().bottom;
  // The whole text: the hint image at its end must stay visible.
  const double textHeight = std::ceil(titleLabel->sizeThatFits({width, 10000}).height);
  titleLabel->setFrame({side, top, width, textHeight});
  const double pageTop = top + textHeight + 16;
  // The pages fill the space between text and button: bottom - 92 is 16 points above the button's
  // top at bottom - 76. With bottom 800 and pageTop 200 the height is 508; with a long text and
  // pageTop 750 it would be -42, which max turns into 0.
  intructionsCollectionView->setFrame({side, pageTop, width, std::max(0.0, bottom - 92 - pageTop)});
  confirmButton->setFrame({side, bottom - 76, width, 44});
  // The cell size follows the collection's bounds, so the cells are asked for again once the new
  // frame is set.
  intructionsCollectionView->reloadData();
}

// Gives 0 while configureContent has not yet filled the optional, so an early query by the
// collection view asks for no cells.
int KVMigrationInstructionsViewController::numberOfItemsInSection(platform::ui::CollectionView&,
                                                                  int) {
  return instructions ? static_cast<int>(instructions->size()) : 0;
}

std::shared_ptr<platform::ui::CollectionViewCell>
KVMigrationInstructionsViewController::cellForItemAt(platform::ui::CollectionView& collection,
                                                     platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<InstructionsCollectionViewCell>(
      collection.dequeueReusableCell(InstructionsCollectionViewCell::identifier, indexPath));
  if (!cell)
    throw std::logic_error(
        "KVMigrationInstructionsViewController shows its steps only in "
        "InstructionsCollectionViewCell");
  // A device without a pair model is allowed: the cell then gets no Bluetooth name at all, as
  // distinct from an empty one.
  const auto& pairModel = model().selectedPairDeviceModel;
  cell->deviceModelName =
      pairModel ? std::optional(pairModel->bluetoothSettingsName) : std::nullopt;
  const auto row = static_cast<size_t>(indexPath.item());
  // A row past the end, or an entry that is not a dictionary, gives a null pointer and so an empty
  // dictionary for the cell, never an access out of range.
  const platform::Dictionary* entry =
      instructions && row < instructions->size() ? (*instructions)[row].asDictionary() : nullptr;
  cell->viewModel.emplace(entry ? *entry : platform::Dictionary());
  // Set for each cell handed out, since reused cells keep their earlier state; the step's number
  // and text are not wanted here because the title label carries the message.
  cell->instructionNumberLabel->setHidden(true);
  cell->instructionLabel->setHidden(true);
  cell->configure();
  return cell;
}

platform::ui::Size KVMigrationInstructionsViewController::sizeForItemAt(
    platform::ui::CollectionView& collection,
    platform::ui::IndexPath) {
  return collection.bounds().size;
}

void KVMigrationInstructionsViewController::helpButtonTapped(platform::ui::GestureRecognizer& tap) {
  auto index = titleLabel->characterIndexAt(tap.locationInView(titleLabel.get()));
  if (!index) {
    tap.setState(platform::ui::GestureRecognizerState::failed);
    return;
  }
  // Walks the runs, adding up their lengths, until one contains the tapped index. With runs of 40
  // and 1, index 39 falls in the first and does nothing, while index 40 falls in the second and
  // opens the explanation if that run has an attachment. This needs the label's index and
  // text.size() to count in the same units.
  const platform::graphics::AttributedString text = titleLabel->attributedText();
  size_t offset = 0;
  for (const auto& run : text.runs()) {
    if (*index >= offset && *index < offset + run.text.size()) {
      if (run.attributes.attachment)
        showUninstallPopup();
      return;
    }
    offset += run.text.size();
  }
}

void KVMigrationInstructionsViewController::showUninstallPopup() {
  auto alert = CustomInfoAlertView::create();
  alert->configure(replacingAppNamePlaceholder(localized("dialog_uninstall_xq_message")), "");
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void KVMigrationInstructionsViewController::confirmButtonClicked() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  const auto& device = model();
  // A telehealth model decides the route: such a device needs a reading taken first, any other
  // goes straight to the data transfer.
  if (const auto& teleHealth = device.selectedTelehealthPairDeviceModel) {
    auto next = pairingScreen<TelehealthMigrationInstructionViewController>(
        "TeleHealthPairing", "TelehealthMigrationInstructionViewController");
    if (!next)
      return;
    next->selectedDeviceModel = teleHealth;
    // The telehealth screen gets a new view model made from the device alone, so changes to it do
    // not reach this screen's model; the data-transfer branch below shares the same object
    // instead.
    next->selectedDeviceViewModel =
        std::make_shared<SelectedTDMigratedDeviceViewModel>(device.selectedDevice);
    // These replace the screen's defaults, add and pairing, and travel on to the pairing steps
    // through nextButtonClicked.
    next->viewType = PairingViewType::migrateTDUser;
    next->testingFlowType = TestingViewType::testing;
    navigation->pushViewController(next, true);
    return;
  }
  auto next = pairingScreen<DataTransferInstructionViewController>(
      "Pairing", "DataTransferInstructionViewController");
  if (!next)
    return;
  next->selectedDeviceViewModel = selectedDeviceViewModel;
  navigation->pushViewController(next, true);
}

void KVMigrationInstructionsViewController::skipButtonAction() {
  const auto& device = model();
  const auto properties = WQAnalytics::deviceProperties(&device.selectedDevice);
  // The event name depends on whether devices are left, which is known only inside skipDevice,
  // hence the callback. It captures by reference, which holds only because skipDevice calls it
  // before returning and does not keep it.
  mi::skipDevice(*this, device, [&](bool devicesLeft) {
    WQAnalytics::shared().trackAction(devicesLeft ? "DATA_TRANSFER_INSTRUCTION_SKIP_TO_NEXT_ACTION"
                                                  : "DATA_TRANSFER_INSTRUCTION_SKIP_ACTION",
                                      kScreenName, properties);
  });
}

}  // namespace vantaline
