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
#include "reports/CustomShareSheet.h"
#include "screen/RoutedScreens.h"
#include "sync/LocalizedErrorMessage.h"
#include "ui/CustomPreviewItem.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

namespace dashboardreports {

constexpr const char* kPremiumFolder = "PremiumReport";
constexpr const char* kStandardFolder = "StandardReport";

// The web service's base address: the configured one, else the selected region's.
std::optional<std::string> webServiceBase() {
  if (auto configured = platform::net::NetworkSettings::webServiceBaseURL())
    return configured;
  const auto& region = regionAddresses();
  return region.baseURL ? region.baseURL() : std::nullopt;
}

// A report is fetched only over https or from the web service's own address (same scheme, host
// and port); any other address counts as invalid.
bool isValidReportAddress(const std::string& address) {
  auto url = platform::net::URL::parse(address);
  if (!url)
    return false;
  if (url->scheme() == "https")
    return true;
  auto base = webServiceBase();
  auto service = base ? platform::net::URL::parse(*base) : std::nullopt;
  return service && service->scheme() == url->scheme() && service->host() == url->host() &&
         service->port() == url->port();
}

// A day of the reported period for the mail subject, as the user's region writes dates.
std::string subjectDate(int64_t milliseconds) {
  const std::string language = appLocalizedLanguage();
  const std::string numeric = numericDateString(
      platform::Date(static_cast<double>(milliseconds) / 1000.0), language, isNorthAmericaRegion());
  // The numeric text does not read back with the long template; it then stays as it is rather
  // than leaving the subject without its dates.
  std::string reformatted = reformatDateString(numeric, language, false, false, false, false);
  return reformatted.empty() ? numeric : reformatted;
}

// True when the address names a file that exists (not a folder).
bool isDownloadedFile(const std::string& address) {
  auto path = platform::ui::filePathFromURL(address);
  std::error_code ignored;
  return path && std::filesystem::is_regular_file(*path, ignored);
}

}  // namespace dashboardreports

namespace dr = dashboardreports;

void DashboardViewController::setUpReportModels() {
  auto self = std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  premiumReportViewModel->downloadReportDelegate = self;
  reportHistoryViewModel->delegate = self;
}

void DashboardViewController::handleReportReady(const std::optional<ReportNotificationInfo>& info) {
  if (!WQNotifications::shared().showPremiumReportHistoryScreen || !info || !info->reportURL ||
      !dr::isValidReportAddress(*info->reportURL))
    return;
  if (info->reportType != std::string("pdf")) {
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
  const ReportNotificationInfo report = *info;
  // Cleared as the download starts, so that the notice is fetched once.
  WQNotifications::shared().showPremiumReportHistoryScreen.reset();
  platform::DispatchQueue::global()->async([weak, report] {
    // Extended reports never outlast the next download; a folder that cannot be emptied is
    // passed over.
    (void)Utilities::removeAllFiles(dr::kPremiumFolder);
    platform::DispatchQueue::main()->async([weak, report] {
      auto self = weak.lock();
      if (!self)
        return;
      self->previewURL = report.reportURL;
      const bool premium = report.reportEventType == ReportNotificationInfo::ReportType::premium;
      DownloadedReportStatus status;
      status.reportType = report.reportEventType;
      status.remoteURL = report.reportURL.value_or("");
      status.fileName = PremiumReportViewModel::reportFileName(report.fromDate, report.toDate);
      status.fileType = report.reportType.value_or("");
      status.folderName = premium ? dr::kPremiumFolder : dr::kStandardFolder;
      status.fromDate = report.fromDate.value_or(0);
      status.toDate = report.toDate.value_or(0);
      status.downloadedURL = platform::ui::fileURLForPath(platform::Sandbox::tmp());
      self->premiumReportViewModel->writeReportFile(std::move(status));
    });
  });
}

void DashboardViewController::reportDownloaded(const DownloadedReportStatus& status) {
  std::weak_ptr<DashboardViewController> weak =
      std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  platform::DispatchQueue::main()->async([weak, status] {
    auto self = weak.lock();
    if (!self)
      return;
    platform::ui::ActivityIndicatorOverlay::hide(self->view());
    // Nothing was written: the status still names the temporary folder, which is no report.
    if (!dr::isDownloadedFile(status.downloadedURL)) {
      self->showAlert(localized("def_something_went_wrong"));
      return;
    }
    if (status.fileType == "xls")
      self->showReportShareSheet(status);
    else
      self->showReportPreview(status);
  });
}

void DashboardViewController::showReportShareSheet(const DownloadedReportStatus& status) {
  auto sheet = std::make_shared<CustomShareSheet>(std::vector<platform::ui::ActivityItem>{
      platform::ui::ActivityItem::text(""), platform::ui::ActivityItem::url(status.downloadedURL)});
  sheet->setValue(
      Utilities::formatted(localized("share_report_offline_mail_subject"),
                           {dr::subjectDate(status.fromDate), dr::subjectDate(status.toDate)}),
      "Subject");
  sheet->excludedActivityTypes = {platform::ui::ActivityType::addToReadingList};
  sheet->completionWithItemsHandler = [](std::optional<std::string>, bool) {
    (void)Utilities::removeAllFiles(dr::kStandardFolder);
  };
  const auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    const auto bounds = screen.bounds();
    sheet->modalPresentationStyle = platform::ui::ModalPresentationStyle::popover;
    sheet->popoverAnchor = platform::ui::ActivityViewController::PopoverAnchor{
        view(), platform::ui::Rect(bounds.size.width / 2, bounds.size.height / 2, 0, 0), 0};
  }
  present(sheet, true);
}

void DashboardViewController::showReportPreview(const DownloadedReportStatus& status) {
  WQAnalytics::shared().trackScreen("SHARE_REPORT_DOCUMENT_SCREEN");
  previewURL = status.downloadedURL;
  auto self = std::dynamic_pointer_cast<DashboardViewController>(shared_from_this());
  previewController->setDelegate(self);
  previewController->setDataSource(self);
  std::weak_ptr<DashboardViewController> weak = self;
  auto done = std::make_shared<platform::ui::BarButtonItem>(localized("def_done"),
                                                            [weak](platform::ui::BarButtonItem&) {
                                                              if (auto screen = weak.lock())
                                                                screen->previewControllerWillDone();
                                                            });
  done->style = platform::ui::BarButtonItemStyle::done;
  previewController->navigationItem().setLeftBarButtonItem(done);
  previewController->setTitle(status.reportType == ReportNotificationInfo::ReportType::standard
                                  ? localized("share_report_standard_report")
                                  : localized("def_premium_reports"));
  auto navigation = platform::ui::NavigationController::create(previewController);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  present(navigation, true);
}

std::shared_ptr<platform::ui::PreviewItem> DashboardViewController::previewItemAt(
    platform::ui::PreviewController& controller,
    int) {
  return std::make_shared<CustomPreviewItem>(previewURL.value_or(""), controller.title());
}

void DashboardViewController::previewControllerWillDone() {
  previewController->dismiss(true, [] { resetOrientationLock(); });
}

void DashboardViewController::reportHistoryLoaded(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  platform::Value success = response.get("success");
  if (!(success.isBool() && success.boolValue())) {
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
    return;
  }
  platform::Value key = response.get("nextpaginationKey");
  reportHistoryViewModel->nextPaginationKey = key.isString() ? key.stringValue() : std::string();
  platform::Value data = response.get("data");
  const platform::Array* page = data.asArray();
  if (!page)
    return;
  for (const platform::Value& entry : *page)
    if (!entry.asDictionary())
      return;
  reportHistoryViewModel->appendReportPage(*page);
  reportHistoryViewModel->sortByCreatedDateDescending();
}

void DashboardViewController::reportSent(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  platform::Value success = response.get("success");
  if (success.isBool() && success.boolValue())
    showAlert(localized("share_report_success_message"));
  else
    showAlert(localizedErrorMessage(response).value_or(localized("def_something_went_wrong")));
}

}  // namespace vantaline
