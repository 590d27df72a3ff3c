// PremiumReportViewModel: the view model of the health report screens with their report period
// (the last 30 days up to now when made), and the characters the questionnaire's free-text fields
// refuse. It also names and fetches report files: writeReportFile answers its download delegate
// once per call, on the main queue, also when nothing was written (the status then still names
// the temporary folder). The report screens give the rotation back with resetOrientationLock()
// (ui/PreviewPresentation.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"
#include "reports/DownloadedReportStatus.h"
#include "ui/PreviewPresentation.h"

namespace vantaline {

class PremiumReportViewModelDelegate {
 public:
  virtual ~PremiumReportViewModelDelegate() = default;
};

class DownloadReportDelegate {
 public:
  virtual ~DownloadReportDelegate() = default;
  virtual void reportDownloaded(const DownloadedReportStatus& status) = 0;
};

struct ReportQuestion {
  std::string text;
};

class PremiumReportViewModel {
 public:
  static constexpr int defaultPeriodDays = 30;

  // The period ends now and starts 30 calendar days earlier at the same clock time.
  PremiumReportViewModel();

  double textPadding = 10.0;
  std::weak_ptr<PremiumReportViewModelDelegate> delegate;
  std::weak_ptr<DownloadReportDelegate> downloadReportDelegate;
  std::vector<ReportQuestion> randomQuestions;
  platform::Date startDate;
  platform::Date endDate;
  int64_t numberOfDays = 0;

  // "premium_report_pdf_file" filled with the period's first and last day (milliseconds read as
  // whole seconds); empty when either is missing.
  static std::string reportFileName(std::optional<int64_t> start, std::optional<int64_t> end);
  // Fetches remoteURL into Documents/folderName/fileName.fileType unless that file is there; the
  // delegate then gets the status with downloadedURL at the file, or left as it was when nothing
  // was written.
  void writeReportFile(DownloadedReportStatus status);
};

// The ten digits and the 29 punctuation and symbol characters the questionnaire refuses.
const std::string& questionnaireDisallowedCharacters();
// False when the replacement text holds any refused character.
bool isAllowedQuestionnaireText(std::string_view replacement);

}  // namespace vantaline
