#include "ecg/results/EKGResultsViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/VitalDataCategory.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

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

void EKGResultsViewController::doneButtonAction() {
  track("RESULT_EKG_DONE_ACTION");
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::ekg}, "POST");
  platform::NotificationCenter::defaultCenter().post("dashboardResetOrientation",
                                                     platform::Value(kDashboardTileTag));
  if (auto* navigation = navigationController())
    navigation->dismiss(false);
}

}  // namespace vantaline
