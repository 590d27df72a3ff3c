#include "ecg/results/EKGResultsViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/VitalDataCategory.h"
#include "ecg/EKGRecordParts.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/WQFonts.h"

namespace vantaline {

void EKGResultsViewController::track(const std::string& action) const {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

void EKGResultsViewController::positiveButtonActionInView(CustomAlertView&) {
  track("RESULT_PULSORMOBILE_CONFIRM_USER_ME_YES_ACTION");
  storeGuestUser(false);
}

void EKGResultsViewController::destructiveButtonActionInView(CustomAlertView&) {
  track("RESULT_PULSORMOBILE_CONFIRM_USER_ME_NO_ACTION");
  storeGuestUser(true);
}

void EKGResultsViewController::viewWillAppear(bool animated) {
  EKGResultBaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(colorFromHexString("#F3F5F3", 1.0));
  std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
  navigationItem().setRightBarButtonItem(barButtonItem(
      localized("def_done"), WQFonts::latoRegular15(), colorFromHexString("#0168B5", 1.0), [weak] {
        if (auto self = std::dynamic_pointer_cast<EKGResultsViewController>(weak.lock()))
          self->doneButtonAction();
      }));
  navigationItem().hidesBackButton = true;
  configureNavigationBarAppearance();
  showNavigationLogo();
}

void EKGResultsViewController::didPressInvertEcg() {
  if (!viewModel || !viewModel->ekgRecord || !viewModel->ekgRecord->evaluationResult())
    return;
  const bool inverted = viewModel->ekgRecord->evaluationResult()->isInverted();
  track(inverted ? "EKG_GRAPH_INVERT_OFF_ACTION" : "EKG_GRAPH_INVERT_ON_ACTION");
  changeStoredRecord([inverted](EKGRecord& record) {
    if (auto evaluation = record.evaluationResult()) {
      evaluation->setIsInverted(!inverted);
      record.setEvaluationResult(evaluation);
    }
  });
}

void EKGResultsViewController::didPressLearnMore() {
  track("RESULT_PULSORMOBILE_LEARN_MORE_ACTION");
  if (!viewModel)
    return;
  if (auto link = viewModel->learnMoreLink())
    openExternalURL(*link);
}

void EKGResultsViewController::doneButtonAction() {
  track("RESULT_EKG_DONE_ACTION");
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::ekg}, "POST");
  platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation",
                                                     platform::Value(kDashboardTileTag));
  if (auto* navigation = navigationController())
    navigation->dismiss(false);
}

}  // namespace vantaline
