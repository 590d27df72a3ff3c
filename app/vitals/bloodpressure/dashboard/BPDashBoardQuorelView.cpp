/*
 * Shows on a button how many single measurements lie behind the latest reading and opens them in a
 * pop-up. The owner sets the view model and then calls reloadView; the constructor's own call
 * finds no view model and leaves the row hidden.
 */
#include "vitals/bloodpressure/dashboard/BPDashBoardQuorelView.h"

#include <string>

#include "base/AnalyticsEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace vantaline {

BPDashBoardQuorelView::BPDashBoardQuorelView(platform::ui::Rect frame) : View(frame) {
  declareOutlet("quorelView", quorelView);
  declareOutlet("quorelButton", quorelButton);
  declareAction("quorelButtonAction:", [this](platform::Object*) { quorelButtonAction(); });
  // If the nib does not load, the outlets stay empty, which is why reloadView tests them.
  if (auto content = loadViewFromNib(*this, "BPDashBoardQuorelView")) {
    content->setFrame(bounds());
    content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    addSubview(content);
  }
  reloadView();
}

void BPDashBoardQuorelView::reloadView() {
  // Without a reading there are no single measurements to open: the row and its button hide.
  const bool hasReading = viewModel && viewModel->latestReading;
  const size_t count = hasReading ? viewModel->latestReading->quorel().size() : 0;
  // This hides the inner content and not the view itself, so whoever lays out the row must also
  // take its room away.
  if (quorelView)
    quorelView->setHidden(count < 1);
  // The title keeps its old count here, which is out of sight while the content is hidden.
  if (!hasReading)
    return;
  if (quorelButton)
    quorelButton->setTitle(localized("bp_quorel_individual_readings_title") + " (" +
                           std::to_string(count) + ")");
}

void BPDashBoardQuorelView::quorelButtonAction() {
  showQuorelPopup();
}

void BPDashBoardQuorelView::showQuorelPopup() {
  analyticsEvents().trackAction("QUOREL_SHOW_POPUP_ACTION", screenName);
  auto popup = std::make_shared<QuorelView>();
  if (viewModel && viewModel->latestReading)
    popup->configure(*viewModel->latestReading);
  popup->popupConfig.shouldAutorotate = false;
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

}  // namespace vantaline
