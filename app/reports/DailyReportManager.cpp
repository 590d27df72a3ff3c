#include "reports/DailyReportManager.h"

#include "platform/ui/Storyboard.h"
#include "reports/DailyReportPopup.h"
#include "screen/BaseNavigationController.h"
#include "ui/TopViewController.h"

namespace vantaline {

DailyReportManager& DailyReportManager::shared() {
  static DailyReportManager* instance = new DailyReportManager();
  return *instance;
}

void DailyReportManager::presentDailyReport() {
  auto root = keyWindowRootViewController();
  auto board = platform::ui::Storyboard::named("DailyReport");
  if (!root || !board || !board->contains("DailyReportViewController"))
    return;
  auto screen = board->instantiateViewController("DailyReportViewController");
  if (!screen)
    return;
  auto navigation = BaseNavigationController::make(screen);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  root->present(navigation, true);
}

bool DailyReportManager::hasPendingDailyReport() const {
  return DailyReportPopup().makeViewController() != nullptr;
}

}  // namespace vantaline
