/*
 * Drives a paged table of report records and the actions on each row. Page requests carry a
 * generation number; an answer goes through the view model, which calls back didReceiveReportList
 * to redraw the table. E-mailing and retrying share one service call and end in
 * didReceiveResendResponse. Opening a report runs in a chain: ask for its address, check it,
 * remove older files on a background queue, download on the main queue, then share or preview in
 * reportDownloaded. Callbacks hold the screen weakly, so a late answer finds nothing to act on
 * once the screen is gone.
 */
#include "reports/ReportHistoryViewController.h"

#include <cctype>
#include <filesystem>

#include "analytics/WQAnalytics.h"
#include "base/AppLanguage.h"
#include "base/NotificationExtensions.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Storyboard.h"
#include "reports/EmailReportPopUpView.h"
#include "reports/ReportFiles.h"
#include "reports/ReportHistoryCell.h"
#include "reports/ReportServices.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPreviewItem.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/PreviewPresentation.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace reporthistoryscreen {

// Both names serve twice: as the folder a download is stored under and, when older files are
// removed, as part of the path to clear.
constexpr const char* kPremiumFolder = "PremiumReport";
constexpr const char* kStandardFolder = "StandardReport";

// A report's date in milliseconds: 0 when missing or not a whole number.
int64_t milliseconds(const platform::Dictionary& report, const char* key) {
  const platform::Value value = report.get(key);
  return value.isInteger() ? value.longLongValue() : 0;
}

// Unlike milliseconds(), this keeps a missing date apart from a real 0. The file name is built
// from this form, while the download status takes the plain number.
std::optional<int64_t> presentMilliseconds(const platform::Dictionary& report, const char* key) {
  const platform::Value value = report.get(key);
  return value.isInteger() ? std::optional<int64_t>(value.longLongValue()) : std::nullopt;
}

// A report's status when the service sent it as text.
std::optional<std::string> statusOf(const platform::Dictionary& report) {
  const platform::Value status = report.get("status");
  return status.isString() ? std::optional<std::string>(status.stringValue()) : std::nullopt;
}

// Integer division drops the part below a second: 1999 ms becomes 1 s, not 2 s.
platform::Date dayOf(int64_t milliseconds) {
  return platform::Date(static_cast<double>(milliseconds / 1000));
}

// The "MMM dd, yyyy" text of a report's date at the phone's offset, in the app language.
std::string dateText(int64_t milliseconds) {
  const std::string language = appLocalizedLanguage();
  const platform::Date date = dayOf(milliseconds);
  // The offset is asked for at the report's own date, not for now, so a winter report read in
  // summer still gets the winter offset of a zone that changes its clocks.
  const std::string formatted =
      formatDate(date, platform::TimeZone::current().secondsFromGMT(date), language, false);
  return reformatDateString(formatted, language, false, false, false, false);
}

std::string text(const platform::Dictionary& report, const char* key) {
  const platform::Value value = report.get(key);
  return value.isString() ? value.stringValue() : std::string();
}

// A file extension of letters and digits only; anything else counts as none.
std::string extension(const platform::Dictionary& report) {
  // The result becomes part of a path that download() removes, so separators and dots must not get
  // through: "xls" is kept, while "x/ls" or ".xls" gives an empty text. The loop reads unsigned
  // char because std::isalnum is undefined for negative values.
  std::string type = text(report, "fileType");
  for (unsigned char c : type)
    if (!std::isalnum(c))
      return {};
  return type;
}

// Only a boolean true counts as success; a missing entry or the text "true" is a failure.
bool succeeded(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  return success.isBool() && success.boolValue();
}

}  // namespace reporthistoryscreen

namespace rhs = reporthistoryscreen;

// Only the outlets are declared here. self() needs a shared_ptr that already owns the object,
// which a constructor does not have yet, so the delegates are set in viewDidLoad.
ReportHistoryViewController::ReportHistoryViewController() {
  declareOutlet("reportHistoryTableView", reportHistoryTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

// The token is empty when the view never loaded, because the observer is added in viewDidLoad;
// then there is nothing to remove.
ReportHistoryViewController::~ReportHistoryViewController() {
  if (reportReadyObserver_)
    platform::NotificationCenter::defaultCenter().removeObserver(reportReadyObserver_);
}

std::shared_ptr<ReportHistoryViewController> ReportHistoryViewController::self() {
  return std::static_pointer_cast<ReportHistoryViewController>(shared_from_this());
}

void ReportHistoryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The kind of report is read here for the title and again for each page request and download, so
  // reportType has to be set before the view loads and stay the same afterwards.
  setTitle(localized(isStandard() ? "def_standard_reports" : "def_premium_reports"));
  auto screen = self();
  reportHistoryTableView->separatorColor = platform::graphics::Color::clear();
  reportHistoryTableView->showsVerticalScrollIndicator = false;
  reportHistoryTableView->registerCell(ReportHistoryCell::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::TableViewCell>(
        platform::ui::Storyboard::nibNamed(ReportHistoryCell::reuseIdentifier)
            ->instantiateNib(ReportHistoryCell::reuseIdentifier, nullptr));
  });
  reportHistoryTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(screen));
  reportHistoryTableView->setDelegate(
      std::static_pointer_cast<platform::ui::TableViewDelegate>(screen));
  setBackButton();
  // Both delegates are set before the first request below: the view models hand answers over
  // through them, and an answer without a delegate would be lost.
  viewModel->delegate = std::static_pointer_cast<ReportHistoryViewModelDelegate>(screen);
  premiumReportViewModel->downloadReportDelegate =
      std::static_pointer_cast<DownloadReportDelegate>(screen);
  getReportList(true);
  reportHistoryTableView->contentInset.bottom = 10;
  // The notification centre keeps the block. A strong reference in it would keep the screen alive,
  // and the destructor that removes the observer would never run.
  std::weak_ptr<ReportHistoryViewController> weak = screen;
  reportReadyObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::premiumReportReadyNotificationReceived(), platform::Value(),
      platform::DispatchQueue::main(), [weak](const platform::Notification&) {
        if (auto history = weak.lock())
          history->getReportList(false);
      });
}

void ReportHistoryViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  configureNavigationBarAppearance();
}

void ReportHistoryViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  applyPadHorizontalMargin(spaceConstraints, 0.67, 0);
}

void ReportHistoryViewController::getReportList(bool firstTime) {
  if (!firstTime) {
    // The report that is ready is the newest: it stands on the first page.
    viewModel->premiumHistoryReportsList.clear();
    // An empty key asks for the first page. The key must be cleared before requestPage reads it
    // below, or the refresh would continue from the middle of the old list.
    viewModel->nextPaginationKey.clear();
    // Raised before the new request, which copies the new value. For example, a page asked for at
    // generation 0 and answered after a refresh finds 1 and is dropped, while the refresh's own
    // answer carries 1 and is taken.
    ++listGeneration_;
    // The list was just emptied, so the table is told at once; otherwise it would go on counting
    // rows that no longer exist until the answer comes.
    reportHistoryTableView->reloadData();
  }
  requestPage(viewModel->nextPaginationKey);
}

void ReportHistoryViewController::requestPage(const std::string& key) {
  startLoadingIndicator();
  // Marks the page as on its way, so that cellForRowAt does not ask for it again. A refresh simply
  // overwrites the mark of the request it replaces.
  pageAsked_ = key;
  std::weak_ptr<ReportHistoryViewModel> model = viewModel;
  std::weak_ptr<ReportHistoryViewController> weak = self();
  ReportServices::shared()->getReports(
      key, isStandard(),
      [model, weak, generation = listGeneration_](const platform::Dictionary& response) {
        // The generation is compared only while the screen lives. A dropped answer touches neither
        // the loading indicator nor pageAsked_, since both now belong to the newer request.
        auto screen = weak.lock();
        if (screen && screen->listGeneration_ != generation)
          return;
        if (auto owner = model.lock())
          owner->handleReportListResponse(response);
      });
}

void ReportHistoryViewController::didReceiveReportList(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // Cleared before the reload below, because the rows it draws may already ask for the next page,
  // and a later reset would wipe out that new mark.
  pageAsked_.reset();
  // On failure the rows and the pagination key stay as they were. With the mark cleared, showing
  // one of the last rows again repeats the request for the same page.
  if (!viewModel->takeReportListAnswer(response)) {
    showAlert(ReportServices::shared()->localizedErrorMessage(response).value_or(
        localized("def_something_went_wrong")));
    return;
  }
  const bool listed = !viewModel->premiumHistoryReportsList.empty();
  reportHistoryTableView->isScrollEnabled = listed;
  // Holds a localization key, not the shown text. It stays empty until the first successful
  // answer, and the header methods take empty as "no header yet", so "no reports" is not claimed
  // while the first page is still loading.
  placeholderString = listed ? "report_history_title" : "report_history_no_reports_found";
  reportHistoryTableView->reloadData();
}

// --- Table

int ReportHistoryViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return static_cast<int>(viewModel->premiumHistoryReportsList.size());
}

double ReportHistoryViewController::heightForHeaderInSection(platform::ui::TableView&, int) {
  if (placeholderString.empty())
    return 0;
  // With no reports the header fills the height of the view and carries the message alone; with
  // reports it shrinks to a title above the rows. viewForHeaderInSection must choose by the same
  // test, or the header view and its space would differ.
  return viewModel->premiumHistoryReportsList.empty() ? view()->frame().size.height
                                                      : viewModel->reportHistoryHeightConstant;
}

double ReportHistoryViewController::heightForRowAt(platform::ui::TableView& table,
                                                   platform::ui::IndexPath path) {
  // A row beyond the list gets the table's default height instead of reading past the end. For the
  // others the height depends on the status, so a row whose status changes has to be reloaded to
  // be measured again.
  const auto& list = viewModel->premiumHistoryReportsList;
  if (path.row < 0 || static_cast<size_t>(path.row) >= list.size())
    return table.rowHeight;
  const auto* report = list[static_cast<size_t>(path.row)].asDictionary();
  return ReportHistoryCell::height(report ? rhs::statusOf(*report) : std::nullopt,
                                   table.bounds().size.width);
}

std::shared_ptr<platform::ui::View> ReportHistoryViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  if (placeholderString.empty())
    return nullptr;
  const double width = table.frame().size.width;
  const bool listed = !viewModel->premiumHistoryReportsList.empty();
  const double height =
      listed ? viewModel->reportHistoryHeightConstant : view()->frame().size.height;
  auto header = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, width, height));
  header->setBackgroundColor(platform::graphics::Color::whiteColor());
  // As a title the label is inset by 5 on each side, hence width - 10 and height - 10; as the
  // empty message it takes the full width and the table's height.
  const platform::ui::Rect labelFrame =
      listed ? platform::ui::Rect(5, 5, width - 10, height - 10)
             : platform::ui::Rect(0, 0, width, table.frame().size.height);
  auto label = std::make_shared<platform::ui::Label>(labelFrame);
  label->setText(localized(placeholderString));
  label->setFont(fontNamed("Lato-Bold", 20));
  label->setTextColor(platform::graphics::Color::black());
  label->setTextAlignment(platform::ui::TextAlignment::center);
  // Zero means no limit on lines, so a long translation wraps instead of being cut off.
  label->setNumberOfLines(0);
  header->addSubview(label);
  return header;
}

std::shared_ptr<platform::ui::TableViewCell> ReportHistoryViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<ReportHistoryCell>(
      table.dequeueReusableCell(ReportHistoryCell::reuseIdentifier, path));
  const auto& list = viewModel->premiumHistoryReportsList;
  if (!cell || path.row < 0 || static_cast<size_t>(path.row) >= list.size())
    return cell;
  // The dictionary is used without a null check because appendReports lets only dictionaries into
  // the list, and the status changes put dictionaries back.
  configure(*cell, *list[static_cast<size_t>(path.row)].asDictionary(), path.row);
  // One of the last three rows asks for the next page (with fewer than three reports, the first
  // row), once while it is on its way.
  if (static_cast<size_t>(path.row) + 3 >= list.size() && !viewModel->nextPaginationKey.empty() &&
      pageAsked_ != viewModel->nextPaginationKey)
    requestPage(viewModel->nextPaginationKey);
  return cell;
}

// The localized pattern takes the start date first and the end date second, so a translation of it
// has to expect them in that order.
std::string ReportHistoryViewController::periodText(const platform::Dictionary& report) {
  return Utilities::formatted(localized("premium_report_date_formatter"),
                              {rhs::dateText(rhs::milliseconds(report, "fromDate")),
                               rhs::dateText(rhs::milliseconds(report, "toDate"))});
}

// The day and the time both come from the one "createdDate" value; the time is then put into the
// 12 or 24 hour form of the user's profile.
std::string ReportHistoryViewController::generatedText(const platform::Dictionary& report) {
  const int64_t created = rhs::milliseconds(report, "createdDate");
  return dayAndTimeText(
      rhs::dateText(created),
      convertTimeString(shortTimeString(rhs::dayOf(created)), UserProfileManager::is24HourTime(),
                        appLocalizedLanguage()));
}

void ReportHistoryViewController::configure(ReportHistoryCell& cell,
                                            const platform::Dictionary& report,
                                            int row) {
  cell.setBackgroundColor(platform::graphics::Color::clear());
  cell.selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // Cells are reused, so everything that depends on the row is set each time, including back to
  // hidden: a cell that was row 0 may return as row 7.
  cell.upperLineLabel->setHidden(row != 0);
  cell.reportTitle->setText(periodText(report));
  cell.generatedDateLabel->setText(generatedText(report));
  const bool pdf = rhs::text(report, "fileType") == "pdf";
  cell.reportViewButton->setImage(platform::ui::imageNamed(pdf ? "ViewReport" : "Share"));
  // The callbacks carry the record, not the row: a list reloaded meanwhile cannot send them to
  // another report.
  const platform::Value record(report);
  // The table keeps the cell and the screen keeps the table, so a strong reference in these
  // callbacks would form a cycle and the screen would never be freed.
  std::weak_ptr<ReportHistoryViewController> weak = self();
  cell.reportShareButtonClickActionBlock = [weak, record](ReportHistoryCell&,
                                                          platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->emailReport(record);
  };
  cell.reportViewButtonClickActionBlock = [weak, record](ReportHistoryCell&,
                                                         platform::ui::Button&) {
    if (auto screen = weak.lock())
      screen->openReport(record);
  };
  cell.reportRetryButtonClickActionBlock = [weak, record] {
    if (auto screen = weak.lock())
      screen->retryReport(record);
  };
  cell.configure(rhs::statusOf(report));
}

// --- E-mail and retry

void ReportHistoryViewController::emailReport(const platform::Value& report) {
  WQAnalytics::shared().trackAction("EMAIL_HISTORY_REPORT_ACTION", kScreenName, {});
  // The identifier is copied out now and travels with the pop-up, so sending works even if the
  // list is reloaded while the user types.
  const std::string id = ReportHistoryViewModel::reportId(report);
  auto popUp = std::make_shared<EmailReportPopUpView>();
  popUp->popUpTitle->setText(localized("def_share_report"));
  popUp->positiveButton->setTitle(localized("share_report_send"));
  popUp->id = id;
  // Remembered so that didReceiveResendResponse can tell this pop-up from another one that may be
  // on display when the answer comes.
  popUpID = id;
  std::weak_ptr<ReportHistoryViewController> weak = self();
  popUp->didAddEmail = [weak, id](const std::string& email, const std::string& note) {
    auto screen = weak.lock();
    // The pop-up stays above the loading indicator until the answer: a second tap on its send
    // button meanwhile does not e-mail the report again.
    if (!screen || screen->resendOnItsWay_)
      return;
    // Stays set until didReceiveResendResponse clears it, on success and on failure alike, so
    // after a failed send the user can try again.
    screen->resendOnItsWay_ = true;
    screen->view()->endEditing(true);
    screen->startLoadingIndicator();
    std::weak_ptr<ReportHistoryViewModel> model = screen->viewModel;
    // The pop-up checks the address trimmed and hands it on as typed; the service gets the
    // address alone.
    ReportServices::shared()->resendReport(id, note, Utilities::trimmed(email),
                                           [model](const platform::Dictionary& response) {
                                             if (auto owner = model.lock())
                                               owner->handleResendResponse(response);
                                           });
  };
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
}

void ReportHistoryViewController::retryReport(const platform::Value& report) {
  startLoadingIndicator();
  const std::string id = ReportHistoryViewModel::reportId(report);
  const platform::Dictionary* record = report.asDictionary();
  // Read before the marking queued below overwrites it. If the report has no status, the absent
  // value is kept too, and restoring then removes the entry rather than writing an empty one.
  const platform::Value previous = record ? record->get("status") : platform::Value();
  std::weak_ptr<ReportHistoryViewModel> model = viewModel;
  std::weak_ptr<ReportHistoryViewController> weak = self();
  // A retry is the same service call as an e-mail, with an empty note and an empty address.
  ReportServices::shared()->resendReport(
      id, "", "", [model, weak, id, previous](const platform::Dictionary& response) {
        // A retry that did not go through leaves the report as it was; after the marking, which
        // is queued first.
        if (!rhs::succeeded(response))
          platform::DispatchQueue::main()->async([weak, id, previous] {
            auto screen = weak.lock();
            if (screen && screen->viewModel->restoreReportStatus(id, previous))
              screen->reloadReportRow(id);
          });
        if (auto owner = model.lock())
          owner->handleResendResponse(response);
      });
  // Shows the report as in progress without waiting for the answer. The report is looked up by
  // identifier when the block runs, so a list that was emptied or reordered meanwhile is handled:
  // without a match nothing is redrawn.
  platform::DispatchQueue::main()->async([weak, id] {
    auto screen = weak.lock();
    if (screen && screen->viewModel->markReportInProgress(id))
      screen->reloadReportRow(id);
  });
}

// Finds the row by identifier at the time of the call, since sorting or a new page may have moved
// the report since the action began.
void ReportHistoryViewController::reloadReportRow(const std::string& id) {
  const auto& list = viewModel->premiumHistoryReportsList;
  for (size_t row = 0; row < list.size(); ++row)
    if (ReportHistoryViewModel::reportId(list[row]) == id)
      reportHistoryTableView->reloadRows({{0, static_cast<int>(row)}},
                                         platform::ui::TableViewRowAnimation::automatic);
}

void ReportHistoryViewController::didReceiveResendResponse(const platform::Dictionary& response) {
  // Answers to e-mails and to retries both end here.
  resendOnItsWay_ = false;
  platform::ui::ActivityIndicatorOverlay::hide(view());
  auto& presenter = platform::ui::MessagePresenter::shared();
  // Hides only the pop-up whose identifier was remembered last. The test for an empty popUpID
  // keeps a pop-up without an identifier from matching before any e-mail was started.
  if (auto shown = presenter.current(); shown && !popUpID.empty() && shown->id == popUpID)
    presenter.hide();
  showAlert(rhs::succeeded(response)
                ? localized("share_report_success_message")
                : ReportServices::shared()->localizedErrorMessage(response).value_or(
                      localized("def_something_went_wrong")));
}

// --- Files

void ReportHistoryViewController::openReport(const platform::Value& report) {
  WQAnalytics::shared().trackAction("VIEW_HISTORY_REPORT_ACTION", kScreenName, {});
  const platform::Dictionary* record = report.asDictionary();
  // Without a text identifier there is nothing to ask the service for. Returning before the
  // indicator starts matters, because no answer would come to hide it.
  if (!record || !record->get("reportId").isString())
    return;
  startLoadingIndicator();
  std::weak_ptr<ReportHistoryViewController> weak = self();
  // A full copy, because the pointer above leads into the caller's value, which may be gone when
  // the answer arrives.
  const platform::Dictionary kept = *record;
  ReportServices::shared()->viewReport(
      record->get("reportId").stringValue(), [weak, kept](const platform::Dictionary& response) {
        ReportHistoryViewModel::reportURL(response, [weak, kept](std::optional<std::string> url) {
          auto screen = weak.lock();
          if (!screen)
            return;
          // No address: the report cannot be opened now; nothing more is said.
          if (!url) {
            platform::ui::ActivityIndicatorOverlay::hide(screen->view());
            return;
          }
          // The address comes from the service's answer, so it is checked before anything is
          // fetched; a rejected one ends here with the general message, and no file is removed.
          if (!isValidReportAddress(*url)) {
            platform::ui::ActivityIndicatorOverlay::hide(screen->view());
            screen->showAlert(localized("def_something_went_wrong"));
            return;
          }
          screen->download(kept, *url);
        });
      });
}

void ReportHistoryViewController::download(const platform::Dictionary& report,
                                           const std::string& address) {
  DownloadedReportStatus status;
  status.reportType = reportType;
  status.remoteURL = address;
  // Built from the period alone, so two reports with the same dates and type get the same path;
  // the removal below depends on this very name.
  status.fileName = PremiumReportViewModel::reportFileName(
      rhs::presentMilliseconds(report, "fromDate"), rhs::presentMilliseconds(report, "toDate"));
  status.fileType = rhs::extension(report);
  status.folderName = isStandard() ? rhs::kStandardFolder : rhs::kPremiumFolder;
  status.fromDate = rhs::milliseconds(report, "fromDate");
  status.toDate = rhs::milliseconds(report, "toDate");
  // Starts as the temporary folder, a marker for "no file yet" that reportDownloaded recognizes
  // when the download did not replace it.
  status.downloadedURL = platform::ui::fileURLForPath(platform::Sandbox::tmp());
  std::weak_ptr<ReportHistoryViewController> weak = self();
  // Removing files can take time, so it is kept off the main queue. The status is captured by
  // value, because this function has returned by the time the block runs.
  platform::DispatchQueue::global()->async([weak, status] {
    if (weak.expired())
      return;
    (void)Utilities::removeAllFiles(rhs::kPremiumFolder);
    // Two reports of one period share a file name: the earlier one's file is not this report.
    std::error_code ignored;
    // For a standard report named N of type pdf this is Documents/StandardReport/N.pdf. The
    // overload with an error code does not throw on a file system error, and a file that is not
    // there is no error at all, so the download goes on either way.
    std::filesystem::remove(platform::Sandbox::documents() / status.folderName /
                                (status.fileName + "." + status.fileType),
                            ignored);
    // Queued from inside the background block, not beside it, so the download starts only after
    // the removal; the other way round the fresh file could be deleted.
    platform::DispatchQueue::main()->async([weak, status] {
      if (auto screen = weak.lock())
        screen->premiumReportViewModel->downloadReport(status);
    });
  });
}

void ReportHistoryViewController::reportDownloaded(const DownloadedReportStatus& status) {
  // Comes first because each path below shows something of its own: a message, the share sheet or
  // the preview.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // Nothing was written: the status still names the temporary folder, which is no report.
  if (!isDownloadedFile(status.downloadedURL)) {
    showAlert(localized("def_something_went_wrong"));
    return;
  }
  // A spreadsheet ends with the share sheet, so neither the preview's address nor the screen
  // tracking below is touched for it.
  if (status.fileType == "xls") {
    presentReportShareSheet(*this, status.downloadedURL, rhs::dayOf(status.fromDate),
                            rhs::dayOf(status.toDate));
    return;
  }
  WQAnalytics::shared().trackScreen("SHARE_REPORT_DOCUMENT_SCREEN");
  // Must be set before the preview is presented: previewItemAt reads it when the preview asks for
  // its single item.
  previewURL = status.downloadedURL;
  auto screen = self();
  previewController->setDelegate(
      std::static_pointer_cast<platform::ui::PreviewControllerDelegate>(screen));
  previewController->setDataSource(
      std::static_pointer_cast<platform::ui::PreviewControllerDataSource>(screen));
  previewController->tabBarItem().titleTextAttributes[platform::ui::ControlState::normal] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  std::weak_ptr<ReportHistoryViewController> weak = screen;
  setReportTypeTitle(*previewController, isStandard());
  presentReportPreview(applyPreviewNavigationBarAppearance(*this), previewController, "", [weak] {
    if (auto history = weak.lock())
      history->previewControllerWillDone();
  });
}

std::shared_ptr<platform::ui::PreviewItem> ReportHistoryViewController::previewItemAt(
    platform::ui::PreviewController& controller,
    int) {
  // The item takes its title from the controller, so the title has to be set before the preview
  // asks for the item.
  return std::make_shared<CustomPreviewItem>(previewURL.value_or(""), controller.title());
}

void ReportHistoryViewController::previewControllerWillDone() {
  // The orientation lock is reset in the completion, once the preview has been dismissed, not
  // while it is still on screen.
  previewController->dismiss(true, [] { resetOrientationLock(); });
}

}  // namespace vantaline
