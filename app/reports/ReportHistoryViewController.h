// ReportHistoryViewController: the reports of one kind (standard or premium) that the web service
// made for the user, newest first ("createdDate"), fetched page by page: the next page is asked
// for when the row three before the end of the list shows. Per report: e-mail it again (the
// e-mail pop-up, "/premium-report/resend"), open its file (a spreadsheet "xls" goes to the share
// sheet, any other to the preview; the file is fetched anew into Documents/"PremiumReport" or
// "StandardReport"), or ask again for a failed one. "PremiumReportReadyNotificationReceived"
// reloads the list from its first page.
//
// Made from the storyboard "PremiumReport"; the opener sets reportType before the view loads.
// Main thread only; the old files are removed on a background queue before a fetch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ReportNotificationInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/TableView.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/ReportHistoryViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class ReportHistoryCell;

class ReportHistoryViewController : public BaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public platform::ui::PreviewControllerDataSource,
                                    public platform::ui::PreviewControllerDelegate,
                                    public ReportHistoryViewModelDelegate,
                                    public DownloadReportDelegate {
 public:
  static constexpr const char* kScreenName = "REPORTS_HISTORY_SCREEN";

  ReportHistoryViewController();
  ~ReportHistoryViewController() override;

  std::shared_ptr<platform::ui::TableView> reportHistoryTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  ReportNotificationInfo::ReportType reportType = ReportNotificationInfo::ReportType::premium;
  const std::shared_ptr<ReportHistoryViewModel> viewModel =
      std::make_shared<ReportHistoryViewModel>();
  const std::shared_ptr<PremiumReportViewModel> premiumReportViewModel =
      std::make_shared<PremiumReportViewModel>();
  // The report identifier of the e-mail pop-up last shown.
  std::string popUpID;
  std::string placeholderString;
  const std::shared_ptr<platform::ui::PreviewController> previewController =
      std::make_shared<platform::ui::PreviewController>();
  std::optional<std::string> previewURL;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillLayoutSubviews() override;

  // Asks for the list: a refresh (not the first time) empties it and starts from the first page.
  void getReportList(bool firstTime);
  void emailReport(const platform::Value& report);
  void openReport(const platform::Value& report);
  void retryReport(const platform::Value& report);

  // --- Table
  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path) override;
  double heightForHeaderInSection(platform::ui::TableView& table, int) override;
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath path) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& table,
                                                             int) override;

  // --- Answers
  void didReceiveReportList(const platform::Dictionary& response) override;
  void didReceiveResendResponse(const platform::Dictionary& response) override;
  void reportDownloaded(const DownloadedReportStatus& status) override;

  // --- Preview
  int numberOfPreviewItems(platform::ui::PreviewController&) override { return 1; }
  std::shared_ptr<platform::ui::PreviewItem> previewItemAt(platform::ui::PreviewController&,
                                                           int index) override;
  void previewControllerWillDone();

  // The texts of a report's row: its period ("premium_report_date_formatter") and when it was
  // asked for (its day, ", ", its time in the user's clock).
  static std::string periodText(const platform::Dictionary& report);
  static std::string generatedText(const platform::Dictionary& report);

 private:
  bool isStandard() const { return reportType == ReportNotificationInfo::ReportType::standard; }
  void requestPage(const std::string& key);
  void reloadReportRow(const std::string& reportId);
  void configure(ReportHistoryCell& cell, const platform::Dictionary& report, int row);
  void download(const platform::Dictionary& report, const std::string& address);
  std::shared_ptr<ReportHistoryViewController> self();

  platform::NotificationCenter::Token reportReadyObserver_;
  // The key of the page asked for and not yet answered, so that a row shown again asks once.
  std::optional<std::string> pageAsked_;
  // Counts the reloads from the first page: an answer to a page asked for before the last reload
  // belongs to a list that is gone and is dropped.
  uint64_t listGeneration_ = 0;
  // An e-mail of a listed report asked for and not yet answered.
  bool resendOnItsWay_ = false;
};

}  // namespace vantaline
