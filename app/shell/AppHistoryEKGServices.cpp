#include "shell/AppHistoryEKGServices.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "RitmovaKitLite.h"

#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"

namespace vantaline {

void AppHistoryEKGServices::prepareEKGFiles(const EKGRecord& record) {
  EKGDataManager::shared().prepareEKGFiles(record);
}

namespace historyekgsummaries {

// The kit's result title and colour by determination: the same for every recording of a list.
using ResultThemes =
    std::unordered_map<std::string, std::pair<std::string, platform::graphics::Color>>;

EKGRecordSummary summary(const EKGRecord& record, ResultThemes& themes) {
  EKGRecordSummary out;
  if (auto audio = record.audioFile())
    out.audioFileURL = audio->url();
  if (auto categories = record.categories())
    out.categories = *categories;
  out.overReadCount = record.overReads().size();
  const auto evaluation = record.evaluationResult();
  if (evaluation) {
    out.hasEvaluationResult = true;
    out.averageHeartRate = evaluation->averageHeartRate();
    out.isTooShortOrUnreadable = EKGDataManager::isTooShortOrUnreadable(evaluation);
  }
  // The kit recording's evaluation is the stored one's: only whether the kit takes the record's
  // configuration is asked, not the whole recording (its file paths) built.
  if (EKGConnectivityManager::kitConfiguration(record)) {
    const std::string determination = evaluation ? evaluation->paiResult() : std::string();
    auto theme = themes.find(determination);
    if (theme == themes.end()) {
      const auto kit = EKGConnectivityManager::kitEvaluation(evaluation);
      theme = themes
                  .emplace(determination,
                           std::pair{kit->algorithmResultTitle(), kit->algorithmResultColor()})
                  .first;
    }
    out.algorithmResultTitle = theme->second.first;
    out.algorithmResultColor = theme->second.second;
  }
  return out;
}

}  // namespace historyekgsummaries

EKGRecordSummary AppHistoryEKGServices::summary(const EKGRecord& record) {
  historyekgsummaries::ResultThemes themes;
  return historyekgsummaries::summary(record, themes);
}

std::vector<EKGRecordSummary> AppHistoryEKGServices::summaries(
    const std::vector<EKGRecord>& records) {
  historyekgsummaries::ResultThemes themes;
  std::vector<EKGRecordSummary> out;
  out.reserve(records.size());
  for (const auto& record : records)
    out.push_back(historyekgsummaries::summary(record, themes));
  return out;
}

void AppHistoryEKGServices::drawTrace(platform::ui::View& container,
                                      const EKGRecord& record,
                                      int64_t xScale,
                                      int64_t yScale) {
  std::shared_ptr<EKGFileView> trace;
  for (const auto& subview : container.subviews())
    if ((trace = std::dynamic_pointer_cast<EKGFileView>(subview)))
      break;
  if (!trace) {
    trace = EKGFileView::create(container.bounds());
    // The row is drawn before the list gives it its width: the trace follows its container.
    trace->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    container.addSubview(trace);
  }
  trace->setFrame(container.bounds());
  trace->configure(record, xScale, yScale);
}

}  // namespace vantaline
