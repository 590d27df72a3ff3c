#include "reports/ShareReportOptionsViewController.h"

#include "analytics/WQAnalytics.h"
#include "data/UserProfile.h"
#include "data/UserQuestionnaire.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"

namespace vantaline {

ShareReportOptionsViewController::ShareReportOptionsViewController() {
  declareOutlet("standardReportButton", standardReportButton);
  declareOutlet("premiumReportButton", premiumReportButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("standardButtonClicked:", [this](platform::Object*) { openStandardReport(); });
  declareAction("premiumReportClicked:", [this](platform::Object*) { openExtendedReport(); });
}

namespace sharereportoptions {

void setTabBarHidden(platform::ui::ViewController& screen, bool hidden) {
  if (auto* tabs = screen.tabBarController()) {
    tabs->isTabBarHidden = hidden;
    tabs->view()->setNeedsLayout();
  }
}

}  // namespace sharereportoptions

void ShareReportOptionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  sharereportoptions::setTabBarHidden(*this, true);
  setTitle(localized("def_share_report"));
  setBackButton();
  if (standardReportButton)
    standardReportButton->setTitle(localized("share_report_standard_report"));
  if (premiumReportButton)
    premiumReportButton->setTitle(localized("share_report_premium_report"));
  adjustSpacingForPad();
}

void ShareReportOptionsViewController::adjustSpacingForPad() {
  if (!mainScreenIsPad())
    return;
  const double width = platform::ui::Screen::main().bounds().size.width;
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant((width - kPadSpacingFactor * width) / 2);
}

void ShareReportOptionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The history tab's root shows the bar again as it goes.
  sharereportoptions::setTabBarHidden(*this, true);
}

void ShareReportOptionsViewController::backAction() {
  sharereportoptions::setTabBarHidden(*this, false);
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void ShareReportOptionsViewController::openStandardReport() {
  WQAnalytics::shared().trackAction("STANDARD_REPORT_ACTION", kScreenName, {});
  showShareReport(startDate, endDate, viewType, false);
}

bool ShareReportOptionsViewController::isQuestionnaireAnswered() {
  const auto latest = UserQuestionnaire::latest();
  if (!latest || !*latest)
    return false;
  const auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!profile || profile->dateOfBirth().empty())
    return false;
  const UserQuestionnaire& questionnaire = **latest;
  // The questions are passed with a condition from the list or only typed ones.
  const bool hasConditions =
      !questionnaire.diseasesList().empty() || !questionnaire.otherDiseasesList().empty();
  return !questionnaire.geneticCvd().empty() && hasConditions && !profile->gender().empty();
}

void ShareReportOptionsViewController::openExtendedReport() {
  WQAnalytics::shared().trackAction("PREMIUM_REPORT_ACTION", kScreenName, {});
  if (isQuestionnaireAnswered())
    showReportDateSelection(false);
  else
    showReportInfo();
}

}  // namespace vantaline
