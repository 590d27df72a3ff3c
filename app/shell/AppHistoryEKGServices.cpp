#include "shell/AppHistoryEKGServices.h"

#include "RitmovaKitLite.h"

#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"

namespace vantaline {

void AppHistoryEKGServices::prepareEKGFiles(const EKGRecord& record) {
  EKGDataManager::shared().prepareEKGFiles(record);
}

EKGRecordSummary AppHistoryEKGServices::summary(const EKGRecord& record) {
  EKGRecordSummary out;
  if (auto audio = record.audioFile())
    out.audioFileURL = audio->url();
  if (auto categories = record.categories())
    out.categories = *categories;
  out.overReadCount = record.overReads().size();
  if (auto evaluation = record.evaluationResult()) {
    out.hasEvaluationResult = true;
    out.averageHeartRate = evaluation->averageHeartRate();
    out.isTooShortOrUnreadable = EKGDataManager::isTooShortOrUnreadable(evaluation);
  }
  if (auto kit = EKGConnectivityManager::shared().kitRecord(record)) {
    if (auto evaluation = kit->evaluationResult()) {
      out.algorithmResultTitle = evaluation->algorithmResultTitle();
      out.algorithmResultColor = evaluation->algorithmResultColor();
    }
  }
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
    container.addSubview(trace);
  }
  trace->setFrame(container.bounds());
  trace->configure(record, xScale, yScale);
}

}  // namespace vantaline
