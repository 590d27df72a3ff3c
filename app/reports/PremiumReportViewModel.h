// PremiumReportViewModel: the view model of the health report screens with their report period
// (the last 30 days up to now when made), and the characters the questionnaire's free-text fields
// refuse.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Date.h"

namespace vantaline {

class PremiumReportViewModelDelegate {
 public:
  virtual ~PremiumReportViewModelDelegate() = default;
};

class DownloadReportDelegate {
 public:
  virtual ~DownloadReportDelegate() = default;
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
};

// The ten digits and the 29 punctuation and symbol characters the questionnaire refuses.
const std::string& questionnaireDisallowedCharacters();
// False when the replacement text holds any refused character.
bool isAllowedQuestionnaireText(std::string_view replacement);

}  // namespace vantaline
