// The base screen's plain presenters of device screens: the migrated devices pushed, the
// temperature instructions and the oxygen recording presented in a styled navigation controller.
#include "devices/oximeter/OxygenRecordingViewController.h"
#include "devices/pairing/TDMigratedDevicesListViewController.h"
#include "migration/TDGlobalMigrationManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"
#include "vitals/temperature/HowToTakeReadingInstructionsViewController.h"

namespace vantaline {

namespace devicepresenters {

// The screen of that class from the storyboard, or nullptr when it gives another class.
template <class T>
std::shared_ptr<T> instantiateScreen(const std::string& storyboard, const std::string& className) {
  // The storyboard is asked whether it holds the class before anything is instantiated, so a
  // missing storyboard or screen also ends in nullptr and the callers show nothing.
  auto board = platform::ui::Storyboard::named(storyboard);
  if (!board || !board->contains(className))
    return nullptr;
  return board->instantiate<T>(className);
}

// Wraps the screen in a navigation controller of its own, styles the bar before it appears, and
// presents the whole full screen.
void presentStyled(platform::ui::ViewController& from,
                   const std::shared_ptr<platform::ui::ViewController>& screen) {
  auto navigation = BaseNavigationController::make(screen);
  auto bar = navigation->navigationBar();
  bar->barTintColor = colorFromHexString("#ffffff", 1);
  bar->titleTextAttributes = {WQFonts::latoRegular15(), colorFromHexString("#0A1F44", 1)};
  // An empty image stands in for the bar's default shadow.
  bar->shadowImage = platform::graphics::Image();
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  std::shared_ptr<platform::ui::ViewController> presenter;
  // The screen's own navigation controller presents when there is one; otherwise the migration
  // manager's current one is used. If neither exists nothing is presented.
  if (auto* own = from.navigationController())
    presenter = own->shared_from_this();
  else
    presenter = TDGlobalMigrationManager::currentNavigationController();
  if (presenter)
    presenter->present(navigation, true, [] {});
}

}  // namespace devicepresenters

// This screen joins the current navigation stack, unlike the two below, so it needs this screen to
// have a navigation controller and has no fallback.
void BaseViewController::showMigratedDevicesList() {
  auto screen = devicepresenters::instantiateScreen<TDMigratedDevicesListViewController>(
      "Pairing", "TDMigratedDevicesListViewController");
  if (!screen)
    return;
  if (auto* navigation = navigationController())
    navigation->pushViewController(screen, true);
}

// Goes through presentStyled, so it can appear even when this screen has no navigation controller
// of its own.
void BaseViewController::showTemperatureReadingInstructions() {
  if (auto screen = devicepresenters::instantiateScreen<HowToTakeReadingInstructionsViewController>(
          "TemperatureRecording", "HowToTakeReadingInstructionsViewController"))
    devicepresenters::presentStyled(*this, screen);
}

void BaseViewController::showOxygenRecording() {
  if (auto screen = devicepresenters::instantiateScreen<OxygenRecordingViewController>(
          "OxygenRecording", "OxygenRecordingViewController"))
    devicepresenters::presentStyled(*this, screen);
}

}  // namespace vantaline
