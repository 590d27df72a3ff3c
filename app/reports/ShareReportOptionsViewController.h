// ShareReportOptionsViewController: the choice between the standard report (the share report
// screen, with the opener's vital and dates) and the extended health report: straight to its
// period selection when the questionnaire and the profile hold what it needs (a questionnaire, a
// profile, a birth date, the family history, at least one condition and a gender), else to its
// information screen. Made from the storyboard "PremiumReport". Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Date.h"
#include "screen/BaseViewController.h"
#include "screen/RoutedScreens.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class ShareReportOptionsViewController : public BaseViewController {
 public:
  static constexpr const char* kScreenName = "SHARE_REPORT_OPTION_SCREEN";
  static constexpr double kPadSpacingFactor = 0.57;

  ShareReportOptionsViewController();

  std::shared_ptr<platform::ui::Button> standardReportButton;
  std::shared_ptr<platform::ui::Button> premiumReportButton;
  ShareType viewType = ShareType::All;
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void backAction() override;
  // On a tablet every spacing becomes (W - 0.57 W) / 2 of the main screen's width W.
  void adjustSpacingForPad();
  void openStandardReport();
  void openExtendedReport();
  // The questionnaire and profile hold all the extended report's period selection needs.
  static bool isQuestionnaireAnswered();
};

}  // namespace vantaline
