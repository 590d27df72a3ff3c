#include "reports/ReportHistoryCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"

namespace vantaline {

ReportHistoryCell::ReportHistoryCell() {
  declareOutlet("reportShareButton", reportShareButton);
  declareOutlet("reportViewButton", reportViewButton);
  declareOutlet("reportTitle", reportTitle);
  declareOutlet("upperLineLabel", upperLineLabel);
  declareOutlet("generatedDateLabel", generatedDateLabel);
  declareOutlet("reportEmailPendingLabel", reportEmailPendingLabel);
  declareOutlet("reportFailedView", reportFailedView);
  declareOutlet("reportRetryButton", reportRetryButton);
  declareOutlet("failedLabel", failedLabel);
  declareOutlet("failedViewHeightConstraints", failedViewHeightConstraints);
  declareAction("shareReportButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      shareReportButtonClicked(*button);
  });
  declareAction("viewReportButtonClicked:", [this](platform::Object* sender) {
    if (auto* button = dynamic_cast<platform::ui::Button*>(sender))
      viewReportButtonClicked(*button);
  });
  declareAction("reportGenerationRetryButtonClicked:",
                [this](platform::Object*) { reportGenerationRetryButtonClicked(); });
}

void ReportHistoryCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  failedLabel->setText(localized("report_generation_failed"));
  reportRetryButton->setTitle(localized("report_generation_retry"));
  const auto& title = reportRetryButton->titleLabel();
  title->setNumberOfLines(0);
  title->adjustsFontSizeToFitWidth = true;
  title->minimumScaleFactor = 0.5;
  title->setTextAlignment(platform::ui::TextAlignment::center);
  reportFailedView->setHidden(true);
  reportEmailPendingLabel->setHidden(true);
}

void ReportHistoryCell::configure(const std::optional<std::string>& status) {
  const bool pending = status == "QUEUE" || status == "INPROGRESS";
  const bool noData = status == "NODATA";
  const bool failed = status == "FAILED";
  reportEmailPendingLabel->setHidden(!pending && !noData);
  reportEmailPendingLabel->setText(pending  ? localized("def_report_shared")
                                   : noData ? localized("no_readings_label")
                                            : std::string());
  reportFailedView->setHidden(!failed);
  // The box's height constraint is a hairline while the box shows, not the box's own height.
  failedViewHeightConstraints->setConstant(failed ? 0.9 : 0);
}

void ReportHistoryCell::shareReportButtonClicked(platform::ui::Button& button) {
  if (reportShareButtonClickActionBlock)
    reportShareButtonClickActionBlock(*this, button);
}

void ReportHistoryCell::viewReportButtonClicked(platform::ui::Button& button) {
  if (reportViewButtonClickActionBlock)
    reportViewButtonClickActionBlock(*this, button);
}

void ReportHistoryCell::reportGenerationRetryButtonClicked() {
  if (reportRetryButtonClickActionBlock)
    reportRetryButtonClickActionBlock();
}

}  // namespace vantaline
