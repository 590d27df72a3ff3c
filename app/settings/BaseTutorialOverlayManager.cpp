#include "settings/BaseTutorialOverlayManager.h"

namespace vantaline {

std::string rawValue(TutorialScreenName name) {
  using N = TutorialScreenName;
  switch (name) {
    case N::weightDashboard:
      return "WEIGHT_DASHBOARD";
    case N::bloodPressureDashboard:
      return "BLOOD_PRESSURE_DASHBOARD";
    case N::activityDashboard:
      return "ACTIVITY_DASHBOARD";
    case N::weightHistory:
      return "WEIGHT_HISTORY";
    case N::syncDashboard:
      return "SYNC_DASHBOARD";
    case N::history:
      return "HISTORY";
    case N::bpHistory:
      return "BP_HISTORY";
    case N::ekgHistory:
      return "EKG_HISTORY";
    case N::sleepHistory:
      return "SLEEP_HISTORY";
    case N::editMenu:
      return "EDIT_MENU";
    case N::dailyOverviewDashboard:
      return "DAILY_OVERVIEW_DASHBOARD";
    case N::symptomsDashboard:
      return "SYMPTOMS_DASHBOARD";
    case N::bloodPressureEKGDashboard:
      return "BLOOD_PRESSURE_EKG_DASHBOARD";
    case N::temperatureDashboard:
      return "TEMPERATURE_DASHBOARD";
  }
  return "";
}

}  // namespace vantaline
