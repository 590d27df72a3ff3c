#include "analytics/WQAnalytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "reports/PremiumReportViewControllers.h"
#include "ui/Localization.h"

namespace vantaline {

PremiumReportInfoViewController::PremiumReportInfoViewController() {
  declareOutlet("nextInformationButton", nextInformationButton);
  declareAction("premiumReportsInfoButtonAction:",
                [this](platform::Object*) { premiumReportsInfoButtonAction(); });
}

void PremiumReportInfoViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (nextInformationButton)
    nextInformationButton->setTitle(localized("questionnaire_next_information_label"),
                                    platform::ui::ControlState::normal);
}

void PremiumReportInfoViewController::premiumReportsInfoButtonAction() {
  WQAnalytics::shared().trackAction("NEXT_SHOW_MANDATORY_INFO_ACTION", "PREMIUM_REPORT_INFO_SCREEN",
                                    {});
  auto* navigation = navigationController();
  auto questions = platform::ui::Storyboard::named("PremiumReport")
                       ->instantiateViewController("PremiumReportMandatoryFieldViewController");
  if (!navigation || !questions ||
      questions->className() != "PremiumReportMandatoryFieldViewController")
    return;
  navigation->pushViewController(questions, true);
}

}  // namespace vantaline
