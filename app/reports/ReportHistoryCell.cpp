#include "reports/ReportHistoryCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace {

// Where the nib puts the status views below the two date lines, and the gaps around them.
constexpr double kStatusTop = 62;
constexpr double kDatesOnlyHeight = 70;
constexpr double kBottomGap = 14;
constexpr double kFailedRowHeight = 120;
constexpr double kSideInsets = 32;

bool isPending(const std::optional<std::string>& status) {
  return status == "QUEUE" || status == "INPROGRESS";
}

std::string statusText(const std::optional<std::string>& status) {
  if (isPending(status))
    return localized("def_report_shared");
  if (status == "NODATA")
    return localized("no_readings_label");
  return std::string();
}

}  // namespace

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
  // The row's icons are one-colour shapes drawn in the link blue, whichever picture the screen
  // gives the view button: the "Share" picture is a black file, the others blue glyphs.
  for (const auto& button : {reportShareButton, reportViewButton}) {
    button->setTintColor(colorFromHexString("#0168B5", 1));
    button->imageView()->isTemplate = true;
  }
}

void ReportHistoryCell::configure(const std::optional<std::string>& status) {
  const bool failed = status == "FAILED";
  const std::string text = statusText(status);
  reportEmailPendingLabel->setHidden(text.empty());
  reportEmailPendingLabel->setText(text);
  reportFailedView->setHidden(!failed);
  // Only a finished report has a file to e-mail again or open: a pending, failed or empty report
  // offers neither (a failed one offers its retry instead).
  const bool finished = text.empty() && !failed;
  reportShareButton->setHidden(!finished);
  reportViewButton->setHidden(!finished);
  // The box's height constraint is a hairline while the box shows, not the box's own height.
  failedViewHeightConstraints->setConstant(failed ? 0.9 : 0);
}

double ReportHistoryCell::height(const std::optional<std::string>& status, double width) {
  if (status == "FAILED")
    return kFailedRowHeight;
  const std::string text = statusText(status);
  if (text.empty())
    return kDatesOnlyHeight;
  return kStatusTop + heightForLabel(text, fontNamed("Lato-Regular", 13), width - kSideInsets) +
         kBottomGap;
}

void ReportHistoryCell::layoutSubviews() {
  platform::ui::TableViewCell::layoutSubviews();
  // The status text takes the lines it wraps to, so a longer translation is not cut off.
  if (!reportEmailPendingLabel || reportEmailPendingLabel->isHidden())
    return;
  auto frame = reportEmailPendingLabel->frame();
  frame.size.height = heightForLabel(reportEmailPendingLabel->text(),
                                     reportEmailPendingLabel->font(), frame.size.width);
  reportEmailPendingLabel->setFrame(frame);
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
