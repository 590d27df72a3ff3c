// PremiumReportViewModel: the view model of the extended health report. It holds the report
// period (the last 30 days up to now when made) and keeps it at most 366 calendar days long, asks
// the web service to generate the report (shown or e-mailed; the answer goes to `delegate`),
// reads the report's descriptive content from "PremiumReport.plist" in the bundle or from the web
// service, and names and fetches report files: downloadReport answers its download delegate once
// per call, on the main queue, also when nothing was written (the status then still names the
// temporary folder). It also holds the characters the questionnaire's free-text fields refuse.
// The report screens give the rotation back with resetOrientationLock() (ui/PreviewPresentation.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "reports/DownloadedReportStatus.h"
#include "ui/PreviewPresentation.h"

namespace vantaline {

// Hears the answers of generateReport, by the delivery asked for.
class EmailReportViewModelDelegate {
 public:
  virtual ~EmailReportViewModelDelegate() = default;
  virtual void didReceiveEmailReportResponse(const platform::Dictionary& response) = 0;
  virtual void didReceiveShowReportResponse(const platform::Dictionary& response) = 0;
};

class DownloadReportDelegate {
 public:
  virtual ~DownloadReportDelegate() = default;
  virtual void reportDownloaded(const DownloadedReportStatus& status) = 0;
};

class PremiumReportViewModel {
 public:
  static constexpr int defaultPeriodDays = 30;
  // The longest step between the first and the last day: a period counts at most 366 days.
  static constexpr int longestSpanDays = 365;

  // The feature lines and the header texts ("mainHeader", "subHeader1Content", "subHeader1").
  struct FeatureContent {
    std::vector<std::string> features;
    platform::Dictionary header;
  };

  // The period ends now and starts 30 calendar days earlier at the same clock time.
  PremiumReportViewModel();

  double textPadding = 10.0;
  std::weak_ptr<EmailReportViewModelDelegate> delegate;
  std::weak_ptr<DownloadReportDelegate> downloadReportDelegate;
  // Kinds of optional question still unanswered (1 family status, 2 education, 3 job
  // description, 4 chronic diseases).
  std::vector<int> randomQuestions;
  std::optional<platform::Date> startDate;
  platform::Date endDate;
  // The calendar days of the period, first and last day included, as the setters last counted.
  int64_t numberOfDays = 0;

  // A start after the end moves the end to a year later (at most now); a period longer than 366
  // days moves the end to a year after the start.
  void setStartDate(platform::Date date);
  // An end before the start, or a period longer than 366 days, moves the start to a year before.
  void setEndDate(platform::Date date);
  // Asks for the extended report of the period, whole days from the first day's midnight to the
  // last day's last second ("fromDate" 0 without a first day).
  void generateReport(const std::string& sendTo, const std::string& notes, bool sendMail);
  // The report's static content in the app language; the completion gets the answer unchanged.
  void fetchPremiumReportContents(std::function<void(const platform::Dictionary&)> completion);
  // "PremiumReport.plist": its dictionaries; one empty dictionary when it is missing or unreadable.
  static std::vector<platform::Dictionary> loadPremiumReports();
  // The content file's first dictionary: its third, first and second "premiumList" lines (those
  // that exist, in that order), and its title, hint and description, localised with the app's
  // name in place. Empty when the file is missing or unreadable.
  static FeatureContent premiumFeatureContent();

  // "premium_report_pdf_file" filled with the period's first and last day (milliseconds read as
  // whole seconds); empty when either is missing.
  static std::string reportFileName(std::optional<int64_t> start, std::optional<int64_t> end);
  // Fetches remoteURL into Documents/folderName/fileName.fileType unless that file is there; the
  // delegate then gets the status with downloadedURL at the file, or left as it was when nothing
  // was written.
  void downloadReport(DownloadedReportStatus status);
};

// The ten digits and the 29 punctuation and symbol characters the questionnaire refuses.
const std::string& questionnaireDisallowedCharacters();
// False when the replacement text holds any refused character.
bool isAllowedQuestionnaireText(std::string_view replacement);

}  // namespace vantaline
