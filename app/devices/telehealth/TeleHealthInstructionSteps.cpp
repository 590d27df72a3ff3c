#include "devices/telehealth/TeleHealthInstructionSteps.h"

#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairingIntroViewController.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
double telehealthPadMargin() {
  const auto& screen = platform::ui::Screen::main();
  const double width = screen.bounds().size.width;
  return screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad
             ? (width - 0.67 * width) / 2
             : 0;
}

TelehealthInstructionViews addTelehealthInstructionViews(BaseViewController& screen,
                                                         std::function<void()> next,
                                                         const char* action) {
  TelehealthInstructionViews views{
      centredPairingLabel(FontStyle::bold, 19), centredPairingLabel(FontStyle::regular, 13),
      std::make_shared<platform::ui::ImageView>(), std::make_shared<platform::ui::Button>()};
  screen.view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  views.picture->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  views.next->setBackgroundColor(colorFromHexString("#0168B5", 1));
  views.next->setTitleColor(platform::graphics::Color::whiteColor());
  views.next->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  views.next->layer()->cornerRadius = 4;
  views.next->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [next = std::move(next)](platform::ui::Control&) { next(); }, action);
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{views.title, views.tip, views.picture,
                                                        views.next})
    screen.view()->addSubview(child);
  return views;
}

void setUpTelehealthInstructionBar(BaseViewController& screen,
                                   bool cancels,
                                   std::function<void()> skip) {
  if (auto* navigation = screen.navigationController())
    navigation->setNavigationBarHidden(false, false);
  screen.setBackButton(colorFromHexString("#7D94AB", 1));
  screen.navigationItem().setRightBarButtonItem(
      screen.barButtonItem(localized(cancels ? "def_cancel" : "def_skip"), WQFonts::latoRegular15(),
                           colorFromHexString("#0A1F44", 1), std::move(skip)));
}

void layOutTelehealthInstructionViews(BaseViewController& screen,
                                      const TelehealthInstructionViews& views,
                                      double margin) {
  const auto size = screen.view()->bounds().size;
  const double side = 24 + margin;
  const double width = size.width - 2 * side;
  const double top = screen.view()->safeAreaInsets().top + 24;
  const double bottom = size.height - screen.view()->safeAreaInsets().bottom;
  const double title = views.title->sizeThatFits({width, 10000}).height;
  views.title->setFrame({side, top, width, title});
  double y = top + title + 16;
  if (!views.tip->isHidden()) {
    const double tip = views.tip->sizeThatFits({width, 10000}).height;
    views.tip->setFrame({side, y, width, tip});
    y += tip + 16;
  }
  const double buttonTop = bottom - 76;
  views.picture->setFrame({side, y, width, std::max(0.0, buttonTop - 16 - y)});
  views.next->setFrame({side, buttonTop, width, 48});
}

std::string telehealthTipAccessibilityLabel() {
  std::string text = localized("legacy_tip_message");
  const std::string placeholder = "PLACEHOLDER_BLUETOOTH";
  if (auto at = text.find(placeholder); at != std::string::npos)
    text.replace(at, placeholder.size(), "Icon");
  return text;
}

void leaveTelehealthPairing(BaseViewController& screen,
                            PairingViewType viewType,
                            const TeleHealthPairDeviceModel& model,
                            const SelectedTDMigratedDeviceViewModel* migratedDevice,
                            bool popWithoutStep2) {
  if (viewType == PairingViewType::edit || viewType == PairingViewType::halvernEdit) {
    screen.dismiss(true);
    return;
  }
  auto& registry = ConnectedDeviceManager::shared();
  if (viewType == PairingViewType::halvernAdd) {
    if (auto next = registry.nextRPMDeviceIndex(model.identifier))
      screen.showHalvernDevicesList(PairingFromView::SignIn, viewType, static_cast<int>(*next));
    else
      screen.goToDashboard(true);
    return;
  }
  if (popWithoutStep2 && model.instructionForStep2.empty()) {
    if (auto* navigation = screen.navigationController())
      navigation->popViewController(true);
    return;
  }
  if (viewType == PairingViewType::migrateTDUser) {
    if (!migratedDevice)
      throw std::logic_error("The migration flow's skip needs the migrated device's view model");
    registry.skippedMigratedDevices.push_back(migratedDevice->selectedDevice.deviceLocalName());
    auto left = registry.legacyDevicesToMigrate();
    if (left && !left->empty()) {
      screen.showMigratedDevicesList();
      return;
    }
  }
  screen.goToDashboard(true);
}

// --- What the steps share ---

TeleHealthInstructionsStepViewController::TeleHealthInstructionsStepViewController()
    : personalDetails(PairingPersonalDetails::make()) {}

const TeleHealthPairDeviceModel& TeleHealthInstructionsStepViewController::model() const {
  if (!selectedTelehealthDeviceModel)
    throw std::logic_error("A telehealth instruction step needs its device model");
  return *selectedTelehealthDeviceModel;
}

bool TeleHealthInstructionsStepViewController::isMigrationTest() const {
  return viewType == PairingViewType::migrateTDUser && testingFlowType == TestingViewType::testing;
}

bool TeleHealthInstructionsStepViewController::withoutStep2() const {
  return model().instructionForStep2.empty();
}

std::string TeleHealthInstructionsStepViewController::navigationTitle() const {
  return localized(isMigrationTest() ? "td_device_test_status_title"
                                     : "device_selection_device_pairing");
}

bool TeleHealthInstructionsStepViewController::barButtonCancels() const {
  return viewType == PairingViewType::edit || viewType == PairingViewType::halvernEdit;
}

void TeleHealthInstructionsStepViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  model();
  std::weak_ptr<TeleHealthInstructionsStepViewController> weak =
      std::static_pointer_cast<TeleHealthInstructionsStepViewController>(shared_from_this());
  const auto views = addTelehealthInstructionViews(
      *this,
      [weak] {
        if (auto self = weak.lock())
          self->nextTap();
      },
      "nextTap:");
  titleLabel = views.title;
  tipLabel = views.tip;
  pairingIntroImageView = views.picture;
  nextButton = views.next;
  setTitle(navigationTitle());
  configureContent();
  setUpTelehealthInstructionBar(*this, barButtonCancels(), [weak] {
    if (auto self = weak.lock())
      self->skipButtonAction();
  });
}

void TeleHealthInstructionsStepViewController::configurePlainStep(const std::string& instruction,
                                                                  const std::string& image) {
  titleLabel->setFont(fontNamed("Lato-Bold", 19));
  tipLabel->setFont(fontNamed("Lato-Regular", 13));
  titleLabel->setText(instruction);
  pairingIntroImageView->setImage(platform::ui::imageNamed(image));
  tipLabel->setAttributedText(model().pairingTipMessage);
  tipLabel->setHidden(true);
  nextButton->setTitle(localized("def_next"));
}

void TeleHealthInstructionsStepViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  const double margin = telehealthPadMargin();
  for (double& constant : spaceConstraints)
    constant = margin;
  layOutTelehealthInstructionViews(*this, {titleLabel, tipLabel, pairingIntroImageView, nextButton},
                                   margin);
}

void TeleHealthInstructionsStepViewController::nextTap() {
  WQAnalytics::shared().trackAction("TELEHEALTH_DEVICE_NEXT_ACTION", screenName(),
                                    WQAnalytics::teleHealthDeviceProperties(&model()));
  showNext();
}

void TeleHealthInstructionsStepViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("CANCEL_ACTION", screenName(), {});
  leaveTelehealthPairing(*this, viewType, model(), selectedDeviceViewModel.get(),
                         dynamic_cast<TeleHealthInstructionsStep3ViewController*>(this) != nullptr);
}

template <class Step>
void TeleHealthInstructionsStepViewController::showStep(const std::string& identifier) {
  auto step = pairingScreen<Step>("TeleHealthPairing", identifier);
  auto* navigation = navigationController();
  if (!step || !navigation)
    return;
  step->viewType = viewType;
  step->selectedTelehealthDeviceModel = selectedTelehealthDeviceModel;
  step->selectedDeviceViewModel = selectedDeviceViewModel;
  step->testingFlowType = testingFlowType;
  navigation->pushViewController(step, true);
}

// --- Step 1 ---

void TeleHealthInstructionsStep1ViewController::configureContent() {
  configurePlainStep(model().instructionForStep1, model().instructionForStep1Image);
}

void TeleHealthInstructionsStep1ViewController::showNext() {
  if (model().category != 0)
    showStep<TeleHealthInstructionsStep3ViewController>(
        "TeleHealthInstructionsStep3ViewController");
  else
    showStep<TeleHealthInstructionsStep2ViewController>(
        "TeleHealthInstructionsStep2ViewController");
}

// --- Step 2 ---

void TeleHealthInstructionsStep2ViewController::configureContent() {
  configurePlainStep(model().instructionForStep2, model().instructionForStep2Image);
}

void TeleHealthInstructionsStep2ViewController::showNext() {
  showStep<TeleHealthInstructionsStep3ViewController>("TeleHealthInstructionsStep3ViewController");
}

// --- Step 3 ---

std::string TeleHealthInstructionsStep3ViewController::navigationTitle() const {
  if (!isMigrationTest() && withoutStep2())
    return localized("legacy_how_to_pair_device");
  return TeleHealthInstructionsStepViewController::navigationTitle();
}

bool TeleHealthInstructionsStep3ViewController::barButtonCancels() const {
  return TeleHealthInstructionsStepViewController::barButtonCancels() || withoutStep2();
}

void TeleHealthInstructionsStep3ViewController::configureContent() {
  descriptionLabel = centredPairingLabel(FontStyle::regular, 15);
  view()->addSubview(descriptionLabel);
  const TeleHealthPairDeviceModel& device = model();
  if (!withoutStep2()) {
    titleLabel->setFont(fontNamed("Lato-Bold", 19));
    tipLabel->setFont(fontNamed("Lato-Regular", 13));
    titleLabel->setText(device.instructionForStep3);
    descriptionLabel->setText(device.instructionMessageForStep3);
    tipLabel->setAttributedText(device.pairingTipMessage);
    tipLabel->accessibilityLabel = telehealthTipAccessibilityLabel();
    nextButton->setTitle(localized("def_next"));
  } else {
    nextButton->setTitle(localized("def_next_begin_pairing"));
    titleLabel->setFont(fontNamed("Lato-Regular", 16));
    titleLabel->setAttributedText(
        iconAttributedString(device.instructionForStep3, "PLACEHOLDER_BLUETOOTH", "BluetoothIcon"));
    descriptionLabel->setHidden(true);
    tipLabel->setHidden(true);
  }
  pairingIntroImageView->setImage(platform::ui::imageNamed(device.instructionForStep3Image));
}

void TeleHealthInstructionsStep3ViewController::viewDidLayoutSubviews() {
  updateBluetoothIconSpacing();
  TeleHealthInstructionsStepViewController::viewDidLayoutSubviews();
  if (descriptionLabel->isHidden()) {
    // The text with the inline icon keeps clear of the sides by the icon inset.
    auto frame = titleLabel->frame();
    const double inset = bluetoothIconConstraints.front();
    titleLabel->setFrame(
        {frame.origin.x + inset, frame.origin.y, frame.size.width - 2 * inset, frame.size.height});
    return;
  }
  // The description sits between the title and the tip, as far from each.
  const auto titleFrame = titleLabel->frame();
  const double width = titleFrame.size.width;
  const double height = descriptionLabel->sizeThatFits({width, 10000}).height;
  const double y = titleFrame.origin.y + titleFrame.size.height + 16;
  descriptionLabel->setFrame({titleFrame.origin.x, y, width, height});
  double below = y + height + 16;
  if (!tipLabel->isHidden()) {
    const double tip = tipLabel->frame().size.height;
    tipLabel->setFrame({titleFrame.origin.x, below, width, tip});
    below += tip + 16;
  }
  const auto picture = pairingIntroImageView->frame();
  const double end = picture.origin.y + picture.size.height;
  pairingIntroImageView->setFrame({picture.origin.x, below, width, std::max(0.0, end - below)});
}

void TeleHealthInstructionsStep3ViewController::updateBluetoothIconSpacing() {
  for (double& constant : bluetoothIconConstraints)
    constant = withoutStep2() ? 0.08 * platform::ui::Screen::main().bounds().size.width : 0;
}

void TeleHealthInstructionsStep3ViewController::showNext() {
  auto intro = pairingScreen<TeleHealthPairingIntroViewController>(
      "TeleHealthPairing", "TeleHealthPairingIntroViewController");
  auto* navigation = navigationController();
  if (!intro || !navigation)
    return;
  // The flow goes on with the intro, so a kit's device keeps its programme's flow.
  intro->viewType = viewType;
  intro->selectedDeviceModel = selectedTelehealthDeviceModel;
  intro->selectedDeviceViewModel = selectedDeviceViewModel;
  intro->testingFlowType = testingFlowType;
  navigation->pushViewController(intro, true);
}

}  // namespace vantaline
