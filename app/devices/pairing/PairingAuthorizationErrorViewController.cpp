/*
 * Shows the steps for unlinking a device as pages to swipe through, with page dots, lead-in texts
 * and buttons that depend on the flow. viewDidLoad() builds the views, and configureView() then
 * loads the steps and sets the texts of the flow. While the user swipes, followCentredStep() works
 * out which step is in the middle and updates the dots, the lead-ins and, after a test, the
 * begin-pairing button. testingFlowType chooses the texts and what restart and back do, while
 * viewType chooses how far back the user is taken and what skipping means.
 */
#include "devices/pairing/PairingAuthorizationErrorViewController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "devices/catalogue/CatalogueScreens.h"
#include "devices/mydevices/DataTransferInstructionViewController.h"
#include "devices/pairing/PairingIntroViewController.h"
#include "devices/pairing/PairingScenes.h"
#include "devices/pairing/PairingSupport.h"
#include "devices/pairing/SelectedTDMigratedDeviceViewModel.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "settings/YouTubeSettingsManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/CustomPageControlView.h"
#include "ui/ImageHelpers.h"
#include "ui/Localization.h"
#include "ui/SmallControls.h"
#include "ui/ThemedButtons.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace authorizationerror {

// configureView() picks one of these names for the flow and keeps it in analyticsScreenName, which
// the restart, share and skip actions report later.
constexpr const char* kPairingScreen = "PAIRING_AUTHORIZATION_ERROR_SCREEN";
constexpr const char* kMigrationScreen = "PAIRING_AUTHORIZATION_ERROR_MIGRATION_SCREEN";

}  // namespace authorizationerror

namespace ae = authorizationerror;

// Builds the parts that stay the same for the life of the cell. What differs from step to step is
// set in configure(), since the collection view reuses its cells.
InstructionsCollectionViewCell::InstructionsCollectionViewCell() {
  instructionNumberLabel = centredPairingLabel(FontStyle::bold, 17);
  // The step's number reads as a step: white in a blue disc, the text below it.
  instructionNumberLabel->setTextColor(platform::graphics::Color::whiteColor());
  instructionNumberLabel->setBackgroundColor(colorFromHexString("#0168B5", 1));
  // Clipping makes the label's background follow the rounded layer; with half the side as the
  // radius, the square becomes a disc.
  instructionNumberLabel->setClipsToBounds(true);
  instructionNumberLabel->layer()->cornerRadius = kNumberSide / 2;
  instructionLabel = centredPairingLabel(FontStyle::regular, 15);
  instructionImage = std::make_shared<platform::ui::ImageView>();
  instructionImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  addSubview(instructionImage);
  addSubview(instructionNumberLabel);
  addSubview(instructionLabel);
}

// The step number counts from zero, so the value 2 is shown as "3". That step is the one that
// carries the device's name, both in its text and drawn into its picture. Needs viewModel, and
// deviceModelName where known, to be set beforehand.
void InstructionsCollectionViewCell::configure() {
  if (!viewModel)
    return;
  const auto number = viewModel->instructionNumber;
  std::string text = viewModel->instructionTitle.value_or("");
  if (number) {
    instructionNumberLabel->setText(std::to_string(*number + 1));
    // Without a device name the placeholder stays in the text, whereas the picture below falls
    // back to a fixed name.
    if (*number == 2 && deviceModelName)
      text = replacingEvery(text, devicePlaceholder, *deviceModelName);
  }
  instructionLabel->setText(text);
  const auto image = viewModel->instructionImage
                         ? platform::ui::imageNamed(*viewModel->instructionImage)
                         : std::nullopt;
  if (!image) {
    // A reused cell would otherwise keep the previous step's picture.
    instructionImage->setImage(std::nullopt);
    return;
  }
  // Reached only when the step's own picture was found, so step 4 shows the app icon only if its
  // entry also names a picture that loads. A missing number equals neither 4 nor 2 and gets the
  // plain picture.
  if (number == 4)
    instructionImage->setImage(platform::ui::imageNamed(appIconPicture));
  else if (number == 2)
    instructionImage->setImage(drawingText(*image, deviceModelName.value_or("VELMO"), {14, 84}));
  else
    instructionImage->setImage(image);
}

// The picture takes the upper 60 percent, with the number and the text below it. In a cell 260
// high the picture ends at 156, the disc starts there, and the text starts at 188 and is 72 high,
// which fills the cell exactly.
void InstructionsCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  const auto size = bounds().size;
  instructionImage->setFrame({0, 0, size.width, size.height * 0.6});
  instructionNumberLabel->setFrame(
      {(size.width - kNumberSide) / 2, size.height * 0.6, kNumberSide, kNumberSide});
  instructionLabel->setFrame({0, size.height * 0.6 + 32, size.width, size.height * 0.4 - 32});
}

// Needs a selectedDeviceModel; with only a telehealth model the answer is false and the video
// button stays hidden.
bool PairingAuthorizationErrorViewController::isVideoAvailable() const {
  return selectedDeviceModel &&
         YouTubeSettingsManager::shared().isPairingVideoAvailable(selectedDeviceModel->category);
}

WQAnalytics::PropertyList PairingAuthorizationErrorViewController::deviceProperties() const {
  return pairingModelProperties(selectedDeviceModel);
}

// The order matters: configureView() writes to the labels, the buttons and the page control, so
// they must exist before it runs.
void PairingAuthorizationErrorViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::whiteColor());
  titleLabel = centredPairingLabel(FontStyle::bold, 19);
  instructionDescriptionLabel = centredPairingLabel(FontStyle::regular, 15);
  deviceRemovedMessageLabel = centredPairingLabel(FontStyle::regular, 15);
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  // Without spacing, and with items as large as the collection's bounds, each page of the paging
  // scroll view holds exactly one step. A gap would shift the steps further off centre with every
  // page.
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  intructionsCollectionView =
      std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), layout);
  intructionsCollectionView->isPagingEnabled = true;
  intructionsCollectionView->showsHorizontalScrollIndicator = false;
  // The identifier must be registered before the collection asks for its first cell, because
  // cellForItemAt() dequeues by it.
  intructionsCollectionView->registerCell(InstructionsCollectionViewCell::identifier, [] {
    return std::make_shared<InstructionsCollectionViewCell>();
  });
  auto me = sharedOf(*this);
  intructionsCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(me));
  intructionsCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(me));
  pageControl = std::make_shared<CustomPageControlView>();
  restartPairingButton = std::make_shared<platform::ui::Button>();
  restartPairingButton->setTitleColor(colorFromHexString("#0168B5", 1));
  shareReportButton = std::make_shared<DayGreenNightBlueButton>();
  applyMainButtonLook(*shareReportButton);
  watchPairingvideoButton = std::make_shared<CustomAddOrEditButton>();
  for (const std::shared_ptr<platform::ui::View>& child :
       std::vector<std::shared_ptr<platform::ui::View>>{
           titleLabel, instructionDescriptionLabel, deviceRemovedMessageLabel,
           intructionsCollectionView, pageControl, shareReportButton, restartPairingButton,
           watchPairingvideoButton})
    view()->addSubview(child);
  // The bar button's closure is held by this screen's own navigation item, so a strong pointer in
  // it would keep the screen alive in a cycle.
  std::weak_ptr<PairingAuthorizationErrorViewController> weak = me;
  connectPairingAction(*restartPairingButton, me,
                       &PairingAuthorizationErrorViewController::restartPairingSelected,
                       "restartPairingSelected:");
  connectPairingAction(*shareReportButton, me,
                       &PairingAuthorizationErrorViewController::shareReportSelected,
                       "shareReportSelected:");
  connectPairingAction(*watchPairingvideoButton, me,
                       &PairingAuthorizationErrorViewController::watchPairingVideoButtonAction,
                       "watchPairingVideoButtonAction:");

  // These two flows offer no back button and are left through the buttons on the screen or the bar
  // button on the right.
  if (testingFlowType == TestingViewType::pairingUnmatched) {
    navigationItem().hidesBackButton = true;
    setTitle(localized("device_selection_device_pairing"));
  } else if (testingFlowType == TestingViewType::testing) {
    navigationItem().hidesBackButton = true;
    setTitle(localized("td_device_test_status_title"));
  } else {
    setBackButton(colorFromHexString("#7D94AB", 1));
    setTitle(localized("device_selection_device_pairing"));
  }
  configureView();
  watchPairingvideoButton->setEditTitle("watch_video_trouble_title");
  if (watchPairingvideoButton->isAdd())
    watchPairingvideoButton->showAddMode();
  else
    watchPairingvideoButton->showEditMode();
  watchPairingvideoButton->setHidden(!isVideoAvailable());
  // Only the wording differs: "skip" and "cancel" run the same skipButtonAction(), which looks at
  // viewType again.
  const bool skip = viewType == PairingViewType::add || viewType == PairingViewType::migrateTDUser;
  navigationItem().setRightBarButtonItem(barButtonItem(localized(skip ? "def_skip" : "def_cancel"),
                                                       WQFonts::latoRegular15(),
                                                       colorFromHexString("#0A1F44", 1), [weak] {
                                                         if (auto screen = weak.lock())
                                                           screen->skipButtonAction();
                                                       }));
  // After a test the title already carries the unlink instruction, so both lead-ins stay empty and
  // viewDidLayoutSubviews() gives them no room.
  if (testingFlowType != TestingViewType::pairingAfterTesting) {
    instructionDescriptionLabel->setText(localized("pairing_authorization_unlink_instruction"));
    if (testingFlowType == TestingViewType::pairingUnmatched)
      deviceRemovedMessageLabel->setText(localized("pairing_corrupt_device_deleted_message"));
  }
}

void PairingAuthorizationErrorViewController::configureView() {
  instructions = ConnectedDeviceManager::shared().unlinkDeviceInstructions();
  // A screen without steps would be useless, so a missing resource stops here. Failing early also
  // protects the page count below, which dereferences the list.
  if (!instructions)
    throw std::logic_error("UnlinkDeviceInstructions is missing from the app's resources");
  // Follows the language chosen in the app, so the dots run the same way as the app's texts even
  // when the device is set to another language.
  pageControl->setSemanticContentAttribute(
      appLocalizedLanguage() == "ar" ? platform::ui::SemanticContentAttribute::forceRightToLeft
                                     : platform::ui::SemanticContentAttribute::forceLeftToRight);
  pageControl->numberOfPages = static_cast<int>(instructions->size());
  pageControl->pageIndicatorTintColor = colorFromHexString("#B0BECC", 1);
  pageControl->currentPageIndicatorTintColor = colorFromHexString("#0168B5", 1);
  // The page count and colours are set before the dots are reloaded, and showCurrentPage() comes
  // last because it paints the dot views themselves.
  pageControl->reloadPages();
  showCurrentPage();
  switch (testingFlowType) {
    case TestingViewType::pairingAfterTesting:
      titleLabel->setText(localized("pairing_authorization_unlink_instruction"));
      restartPairingButton->setHidden(true);
      shareReportButton->setTitle(localized("def_next_begin_pairing"));
      // Stays disabled until the user has paged to the last step; followCentredStep() then enables
      // it and restores full opacity.
      shareReportButton->setEnabled(false);
      shareReportButton->setAlpha(0.5);
      break;
    case TestingViewType::testing:
      titleLabel->setText(localized("pairing_authorization_restart_testing"));
      restartPairingButton->setTitle(localized("td_device_test_again"));
      shareReportButton->setTitle(localized("def_share_logs"));
      break;
    case TestingViewType::pairing:
    case TestingViewType::pairingUnmatched:
      titleLabel->setText(localized("telehealth_device_model_pairing_error_message"));
      restartPairingButton->setTitle(localized("pairing_restart_pairing"));
      shareReportButton->setTitle(localized("def_share_logs"));
      break;
  }
  const bool migration = testingFlowType == TestingViewType::testing ||
                         testingFlowType == TestingViewType::pairingAfterTesting;
  // Set before the screen is tracked and before a button can be tapped, because the later actions
  // report this name.
  analyticsScreenName = migration ? ae::kMigrationScreen : ae::kPairingScreen;
  WQAnalytics::shared().trackScreen(analyticsScreenName);
  for (const auto& button : std::vector<std::shared_ptr<platform::ui::Button>>{restartPairingButton,
                                                                               shareReportButton}) {
    button->contentEdgeInsets = {0, 5, 0, 5};
  }
  // A full-offline user sees neither the share-logs button nor, after a test, the begin-pairing
  // button it becomes; back and skip remain.
  if (UserProfileManager::isFullOfflineUser())
    shareReportButton->setHidden(true);
}

// Colours the dots directly: with currentPage at 2, views[2] gets the current-page colour and the
// others the plain one. Has to be called after each change of currentPage.
void PairingAuthorizationErrorViewController::showCurrentPage() {
  for (size_t i = 0; i < pageControl->views.size(); ++i)
    pageControl->views[i]->setBackgroundColor(static_cast<int>(i) == pageControl->currentPage
                                                  ? pageControl->currentPageIndicatorTintColor
                                                  : pageControl->pageIndicatorTintColor);
}

// Stacks the parts from top to bottom, with y as the running position. With a top inset of 44 the
// title starts at 60; if it needs no more than its 52 points, the next part starts at 120, after
// the gap of 8.
void PairingAuthorizationErrorViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  spaceConstraint = padHorizontalMargin(0.67, 25);
  const auto size = view()->bounds().size;
  const double width = size.width - 2 * spaceConstraint;
  double y = view()->safeAreaInsets().top + 16;
  auto place = [&](const std::shared_ptr<platform::ui::View>& part, double height,
                   double gapBelow = 8) {
    part->setFrame({spaceConstraint, y, width, height});
    y += height + gapBelow;
  };
  // A lead-in this flow gives no text takes no room. The reason a device was removed comes
  // before the unlink lead-in, whose colon introduces the steps right under it. The lead-ins
  // keep their room when paging hides them, so the steps stay where they are.
  // A text takes the lines it needs (German titles run to three), at least its usual height.
  auto fitted = [width](const platform::ui::Label& label, double least) {
    // Rounded up so that a fractional height does not cut off the last line: a measured 52.3
    // becomes 53, while 30 is raised to the least height.
    return std::max(least, std::ceil(label.sizeThatFits({width, 10000}).height));
  };
  // An empty label gets height 0 and leaves y alone, so it adds no gap either. The test is on the
  // text and not on the hidden flag, which paging changes.
  auto placeText = [&](const std::shared_ptr<platform::ui::Label>& label, double height) {
    if (label->text().empty())
      label->setFrame({spaceConstraint, y, width, 0});
    else
      place(label, fitted(*label, height));
  };
  place(titleLabel, fitted(*titleLabel, 52));
  placeText(deviceRemovedMessageLabel, 44);
  placeText(instructionDescriptionLabel, 44);
  place(intructionsCollectionView, 260);
  // The page indicator belongs to the steps above it, apart from the buttons below.
  place(pageControl, 12, 24);
  place(shareReportButton, 44);
  place(restartPairingButton, 44);
  place(watchPairingvideoButton, 44);
  view()->layoutIfNeeded();
}

// The same count that configureView() gives the page control, so an item's index is also the index
// of its dot.
int PairingAuthorizationErrorViewController::numberOfItemsInSection(platform::ui::CollectionView&,
                                                                    int) {
  return instructions ? static_cast<int>(instructions->size()) : 0;
}

std::shared_ptr<platform::ui::CollectionViewCell>
PairingAuthorizationErrorViewController::cellForItemAt(platform::ui::CollectionView& collection,
                                                       platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<InstructionsCollectionViewCell>(
      collection.dequeueReusableCell(InstructionsCollectionViewCell::identifier, indexPath));
  // The identifier is registered for this cell class alone, so another type means the registration
  // and this method no longer agree.
  if (!cell)
    throw std::logic_error("The unlink steps are shown only by InstructionsCollectionViewCell");
  // The name of the regular model wins when both models are set.
  if (selectedDeviceModel)
    cell->deviceModelName = selectedDeviceModel->bluetoothSettingsName;
  else if (selectedTelehealthDeviceModel)
    cell->deviceModelName = selectedTelehealthDeviceModel->bluetoothSettingsName;
  // An index past the end or an entry that is not a dictionary gives null, and the cell is then
  // configured from an empty dictionary instead of failing.
  const platform::Dictionary* step =
      instructions && indexPath.item() < static_cast<int>(instructions->size())
          ? (*instructions)[static_cast<size_t>(indexPath.item())].asDictionary()
          : nullptr;
  // Replaces the view model left from the step a reused cell showed before; configure() has to
  // follow for the change to be seen.
  cell->viewModel.emplace(step ? *step : platform::Dictionary());
  cell->configure();
  return cell;
}

// Follows the collection's current bounds, so a page always matches the frame given in
// viewDidLayoutSubviews().
platform::ui::Size PairingAuthorizationErrorViewController::sizeForItemAt(
    platform::ui::CollectionView& collection,
    platform::ui::IndexPath) {
  return collection.bounds().size;
}

void PairingAuthorizationErrorViewController::scrollViewDidScroll(
    platform::ui::ScrollView& scrollView) {
  followCentredStep(scrollView);
}

// Covers the resting position as well, so the dots and the button match the step on which the
// scrolling stops.
void PairingAuthorizationErrorViewController::scrollViewDidEndDecelerating(
    platform::ui::ScrollView& scrollView) {
  followCentredStep(scrollView);
}

// Finds the step under the middle of the visible area. With pages 300 wide and an offset of 440,
// the centre lies at 590, inside the second step (300 to 600), so item 1 is current; from offset
// 450 on it is item 2.
void PairingAuthorizationErrorViewController::followCentredStep(
    platform::ui::ScrollView& scrollView) {
  auto* collection = dynamic_cast<platform::ui::CollectionView*>(&scrollView);
  if (!collection)
    return;
  const auto offset = collection->contentOffset();
  const auto size = collection->bounds().size;
  const platform::ui::Point centre{offset.x + size.width / 2, offset.y + size.height / 2};
  // From the layout, not the cells: while the offset changes the cells are placed only at the
  // next layout pass.
  std::optional<int> item;
  auto layout = collection->collectionViewLayout();
  // The query uses a 1 by 1 square around the centre, which can touch two neighbouring steps, so
  // the exact point decides between them.
  if (layout)
    for (const auto& place :
         layout->layoutAttributesForElementsInRect({centre.x - 0.5, centre.y - 0.5, 1, 1}))
      if (place.frame.contains(centre))
        item = place.indexPath.item();
  // With no step under the centre, as before the first layout or when the list is empty, the dots
  // and buttons keep their state.
  if (!item)
    return;
  pageControl->currentPage = *item;
  showCurrentPage();
  // The lead-ins belong to the first step: they disappear from the second one on and come back
  // when the user pages back.
  instructionDescriptionLabel->setHidden(*item > 0);
  deviceRemovedMessageLabel->setHidden(*item > 0);
  // Unlocks begin-pairing at the last step: with 5 steps, at item 4. Paging back does not lock it
  // again, since having reached the end once is enough.
  if (testingFlowType == TestingViewType::pairingAfterTesting && instructions &&
      *item + 1 == static_cast<int>(instructions->size())) {
    shareReportButton->setEnabled(true);
    shareReportButton->setAlpha(1);
  }
}

// After a test, back goes one screen down; in the other flows it goes to the start of pairing,
// past the attempt that failed.
void PairingAuthorizationErrorViewController::backAction() {
  if (testingFlowType == TestingViewType::pairingAfterTesting) {
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  returnToPairingStart();
}

void PairingAuthorizationErrorViewController::returnToPairingStart() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  const auto stack = navigation->viewControllers();
  // For these two view types the intro screen is given the current model before it is shown again,
  // so it opens for the device that failed. The search runs from the bottom of the stack and takes
  // the first intro; without one the screen stays.
  if (viewType == PairingViewType::halvernAdd || viewType == PairingViewType::halvernEdit) {
    for (const auto& screen : stack) {
      if (auto intro = std::dynamic_pointer_cast<PairingIntroViewController>(screen)) {
        intro->selectedDeviceModel = selectedDeviceModel;
        navigation->popToViewController(intro.get(), true);
        return;
      }
    }
    return;
  }
  // Which of these screens is on the stack depends on how pairing was opened, so all three count
  // as a start.
  popToTopmost(navigation, [](platform::ui::ViewController& screen) {
    return dynamic_cast<PairingIntroViewController*>(&screen) ||
           dynamic_cast<OtherDevicesPairingInstructionViewController*>(&screen) ||
           dynamic_cast<TeleHealthInstructionsStep1ViewController*>(&screen);
  });
}

// Restart means something different in each flow: an unmatched device gets a new pairing screen
// pushed, a test returns to its own first instructions, and the remaining flows return to the
// start of pairing.
void PairingAuthorizationErrorViewController::restartPairingSelected() {
  WQAnalytics::shared().trackAction("PAIRING_RESTART_ACTION", analyticsScreenName,
                                    deviceProperties());
  switch (testingFlowType) {
    case TestingViewType::pairingUnmatched:
      beginPairing();
      return;
    case TestingViewType::testing: {
      // Decides which instruction screen the test began on; the result is captured by value, so
      // the predicate does not depend on this screen.
      const bool teleHealth = selectedTelehealthDeviceModel != nullptr;
      popToTopmost(navigationController(), [teleHealth](platform::ui::ViewController& screen) {
        return teleHealth
                   ? dynamic_cast<TeleHealthInstructionsStep1ViewController*>(&screen) != nullptr
                   : dynamic_cast<DataTransferInstructionViewController*>(&screen) != nullptr;
      });
      return;
    }
    case TestingViewType::pairing:
    case TestingViewType::pairingAfterTesting:
      returnToPairingStart();
      return;
  }
}

// Opens the first pairing screen for a migrated device. A telehealth model takes precedence when
// both models are given, and with neither nothing happens. The fields are set before the push so
// that the new screen has them when its view loads. The flow is handed on only to the telehealth
// screen, the migrated device only to the intro.
void showMigratedDevicePairing(platform::ui::NavigationController& navigation,
                               const std::shared_ptr<PairDeviceModel>& model,
                               const std::shared_ptr<TeleHealthPairDeviceModel>& teleHealthModel,
                               const std::shared_ptr<SelectedTDMigratedDeviceViewModel>& device,
                               TestingViewType flow,
                               const std::optional<ConnectedDevice>& migratedDevice) {
  if (teleHealthModel) {
    auto step = pairingScreen<TeleHealthInstructionsStep1ViewController>(
        "TeleHealthPairing", "TeleHealthInstructionsStep1ViewController");
    if (!step)
      return;
    step->viewType = PairingViewType::migrateTDUser;
    step->selectedTelehealthDeviceModel = teleHealthModel;
    step->selectedDeviceViewModel = device;
    step->testingFlowType = flow;
    navigation.pushViewController(step, true);
    return;
  }
  if (!model)
    return;
  auto intro = pairingScreen<PairingIntroViewController>("Pairing", "PairingIntroViewController");
  if (!intro)
    return;
  intro->selectedDeviceModel = model;
  intro->viewType = PairingViewType::migrateTDUser;
  intro->migratedTDDevice = migratedDevice;
  navigation.pushViewController(intro, true);
}

void PairingAuthorizationErrorViewController::beginPairing() {
  if (auto* navigation = navigationController())
    showMigratedDevicePairing(*navigation, selectedDeviceModel, selectedTelehealthDeviceModel,
                              selectedDeviceViewModel, testingFlowType, migratedTDDevice);
}

// One button with two roles: after a test it begins pairing and is tracked as a restart, otherwise
// it shares the pairing logs. The test on the flow has to match the titles set in configureView().
void PairingAuthorizationErrorViewController::shareReportSelected() {
  if (testingFlowType == TestingViewType::pairingAfterTesting) {
    WQAnalytics::shared().trackAction("PAIRING_RESTART_ACTION", analyticsScreenName,
                                      deviceProperties());
    beginPairing();
    return;
  }
  WQAnalytics::shared().trackAction("SHARING_REPORT_PAIRING_ACTION", analyticsScreenName,
                                    deviceProperties());
  sharePairingLogs(*this);
}

void PairingAuthorizationErrorViewController::watchPairingVideoButtonAction() {
  WQAnalytics::shared().trackAction("WATCH_PAIRING_VIDEO_ACTION", ae::kPairingScreen, {});
  YouTubeSettingsManager::shared().openDevicePairingVideo();
}

// What skipping does depends on viewType: an unmatched pairing is dismissed, a migration moves on
// to the next device or the dashboard, and the remaining types leave through leaveFailedPairing().
void PairingAuthorizationErrorViewController::skipButtonAction() {
  WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", analyticsScreenName, {});
  if (viewType == PairingViewType::pairingUnmatched) {
    dismiss(true);
    return;
  }
  if (viewType == PairingViewType::migrateTDUser) {
    WQAnalytics::shared().trackAction("DEVICE_PAIRING_SKIP_ACTION", analyticsScreenName,
                                      deviceProperties());
    auto& devices = ConnectedDeviceManager::shared();
    // Noted before legacyDevicesToMigrate() is called, so this device is already among the skipped
    // ones when the remaining devices are read.
    if (migratedTDDevice)
      devices.skippedMigratedDevices.push_back(migratedTDDevice->deviceLocalName());
    auto legacy = devices.legacyDevicesToMigrate();
    // A missing list and an empty one both mean that no device is left to migrate; the tabs are
    // then refreshed before the dashboard becomes the root screen.
    if (legacy && !legacy->empty()) {
      showMigratedDevicesList();
      return;
    }
    ViewManager::shared().refreshAvailableTabs(false);
    showDashboardAsRoot();
    return;
  }
  leaveFailedPairing(*this, selectedDeviceModel, viewType == PairingViewType::edit,
                     isVideoAvailable());
}

}  // namespace vantaline
