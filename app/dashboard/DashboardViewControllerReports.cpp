// The dashboard's handling of report-ready notices: the report file fetched from the web service
// into Documents, previewed (a PDF) or handed to the share sheet (a spreadsheet), and the answers
// of the report-history view model.
#include <filesystem>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "base/AppLanguage.h"
#include "dashboard/DashboardViewController.h"
#include "network/RegionAddresses.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URL.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "reports/ReportFiles.h"
#include "screen/RoutedScreens.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/CustomPreviewItem.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

namespace dashboardreports {

// Emptied by handleReportReady before each download it starts, so nothing meant to last may be
// kept in this folder.
constexpr const char* kPremiumFolder = "PremiumReport";
// Not emptied here: standard reports stay from one download to the next.
constexpr const char* kStandardFolder = "StandardReport";

}  // namespace dashboardreports

namespace dr = dashboardreports;

// Makes this screen the receiver of both models' answers. It uses shared_from_this, so the screen
// must already be owned by a shared_ptr; calling it from the constructor would fail.
void DashboardViewController::setUpReportModels() {
  auto self = std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  premiumReportViewModel->downloadReportDelegate = self;
  reportHistoryViewModel->delegate = self;
}

// Entry point for a report-ready notice. It goes on only if showPremiumReportHistoryScreen is set
// and the notice carries an address that passes isValidReportAddress; otherwise it returns
// silently.
void DashboardViewController::handleReportReady(const std::optional<ReportNotificationInfo>& info) {
  if (!WQNotifications::shared().showPremiumReportHistoryScreen || !info || !info->reportURL ||
      !isValidReportAddress(*info->reportURL))
    return;
  // Only "pdf" reports are downloaded here. For the others the user first makes a choice: type
  // "400" leads to the date selection, any other type to the share dialog.
  if (info->reportType != "pdf") {
    if (info->type == "400")
      showReportDateSelection(true);
    else
      showShareReport(std::nullopt, std::nullopt, ShareType::All, true);
    return;
  }
  std::weak_ptr<DashboardViewController> weak =
      std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak] {
    if (auto self = weak.lock())
      self->startLoadingIndicator();
  });
  previewController->setDelegate(weak);
  // A copy, because `info` is a reference and the queued blocks run after this method has
  // returned.
  const ReportNotificationInfo report = *info;
  // Cleared as the download starts, so that the notice is fetched once.
  WQNotifications::shared().showPremiumReportHistoryScreen.reset();
  // The folder is emptied off the main queue, and the download is started only from the block
  // queued after that. Started side by side, the clearing could delete the newly written file.
  platform::DispatchQueue::global()->async([weak, report] {
    // Extended reports never outlast the next download; a folder that cannot be emptied is
    // passed over.
    (void)Utilities::removeAllFiles(dr::kPremiumFolder);
    platform::DispatchQueue::main()->async([weak, report] {
      auto self = weak.lock();
      if (!self)
        return;
      // Holds the remote address for now; showReportPreview replaces it with the local file before
      // anything is previewed.
      self->previewURL = report.reportURL;
      const bool premium = report.reportEventType == ReportNotificationInfo::ReportType::premium;
      DownloadedReportStatus status;
      status.reportType = report.reportEventType;
      status.remoteURL = report.reportURL.value_or("");
      status.fileName = PremiumReportViewModel::reportFileName(report.fromDate, report.toDate);
      status.fileType = report.reportType;
      // The same test on the event type picks the folder: a premium notice goes to PremiumReport,
      // and every other event type to StandardReport.
      status.folderName = premium ? dr::kPremiumFolder : dr::kStandardFolder;
      status.fromDate = report.fromDate;
      status.toDate = report.toDate;
      status.downloadedURL = platform::ui::fileURLForPath(platform::Sandbox::tmp());
      self->premiumReportViewModel->downloadReport(std::move(status));
    });
  });
}

// Receives the finished status, successful or not. The work moves to the main queue because it
// changes views, with the status copied and the screen held weakly in case it closes meanwhile.
void DashboardViewController::reportDownloaded(const DownloadedReportStatus& status) {
  std::weak_ptr<DashboardViewController> weak =
      std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak, status] {
    auto self = weak.lock();
    if (!self)
      return;
    // Hidden before the file is checked, so a failed download does not leave the indicator on the
    // screen.
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    // Nothing was written: the status still names the temporary folder, which is no report.
    if (!isDownloadedFile(status.downloadedURL)) {
      self->showAlert(localized("def_something_went_wrong"));
      return;
    }
    // Only "xls" goes to the share sheet; any other file type is treated as previewable.
    if (status.fileType == "xls")
      self->showReportShareSheet(status);
    else
      self->showReportPreview(status);
  });
}

void DashboardViewController::showReportShareSheet(const DownloadedReportStatus& status) {
  // The status keeps its dates in milliseconds and Date takes seconds: 1500 becomes 1.5. Dividing
  // by 1000.0 and not by 1000 keeps the fraction.
  presentReportShareSheet(*this, status.downloadedURL,
                          platform::Date(static_cast<double>(status.fromDate) / 1000.0),
                          platform::Date(static_cast<double>(status.toDate) / 1000.0));
}

void DashboardViewController::showReportPreview(const DownloadedReportStatus& status) {
  WQAnalytics::shared().trackScreen("SHARE_REPORT_DOCUMENT_SCREEN");
  // Must be set before the preview is presented, since previewItemAt reads it when the controller
  // asks for its item.
  previewURL = status.downloadedURL;
  auto self = std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  previewController->setDelegate(self);
  previewController->setDataSource(self);
  std::weak_ptr<DashboardViewController> weak = self;
  // The title also comes before presenting: previewItemAt copies it from the controller into the
  // item.
  setReportTypeTitle(*previewController,
                     status.reportType == ReportNotificationInfo::ReportType::standard);
  // The closing action holds the screen weakly, so a preview that keeps it does not keep the
  // dashboard alive.
  presentReportPreview(*this, previewController, "", [weak] {
    if (auto screen = weak.lock())
      screen->previewControllerWillDone();
  });
}

// The index is ignored because there is one document at a time: each request gets the current
// previewURL.
std::shared_ptr<platform::ui::PreviewItem> DashboardViewController::previewItemAt(
    platform::ui::PreviewController& controller,
    int) {
  return std::make_shared<CustomPreviewItem>(previewURL.value_or(""), controller.title());
}

void DashboardViewController::previewControllerWillDone() {
  // The orientation lock is lifted only once the dismissal has completed, so the screen does not
  // rotate under the closing preview.
  previewController->dismiss(true, [] { resetOrientationLock(); });
}

// The view model judges the answer. If it refuses it, the user sees the message found in the
// response, or the general text when there is none.
void DashboardViewController::didReceiveReportList(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (!reportHistoryViewModel->takeReportListAnswer(response))
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
}

void DashboardViewController::didReceiveResendResponse(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  platform::Value success = response.get("success");
  // Success must be a Bool that is true; a missing field or a value of another type is reported as
  // a failure.
  if (success.isBool() && success.boolValue())
    showAlert(localized("share_report_success_message"));
  else
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
}

}  // namespace vantaline
