// EKGOverReadViewModel: what one clinician over-read of a recording shows: the analysis text,
// the recommendation and colour of its severity (matched against the upper-cased severity), the
// definitions of its findings in their order, and the report document. The report's location
// (Documents/EKGAnalysisReport/<key without ".pdf">.pdf) is known at once; the file is fetched in
// the background when it is not there yet, and a request to open it waits until it is. A key that
// is not a single file name, or an address that is not a web address, gives no location. Main
// thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ecg/EKGRecordParts.h"
#include "platform/graphics/Color.h"

namespace vantaline {

class EKGOverReadViewModel {
 public:
  static constexpr const char* reportFolder = "EKGAnalysisReport";

  EKGOverReadViewModel() = default;
  explicit EKGOverReadViewModel(const EKGOverReads& ekgOverRead);

  std::string reportAnalysisStatus;
  std::string recommendationDescription;
  platform::graphics::Color backgroundColor = platform::graphics::Color::clear();
  std::vector<AnalysisReportDescriptionModel> analysisReportDescriptionItems;
  // The report file's URL ("file://..."), when the over-read has a usable report.
  std::optional<std::string> pdfURL;
  std::optional<EKGOverReads> ekgOverRead;

  // Calls open with pdfURL now when the file is there, or once its fetch has written it; nothing
  // without a location or when the fetch fails.
  void openWhenReady(std::function<void(const std::string& url)> open) const;

 private:
  void loadRecommendation();
  void loadAnalysisDescriptions();
  void loadReport();
};

}  // namespace vantaline
