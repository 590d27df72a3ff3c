#include "shell/AppHistoryEKGServices.h"

#include "RitmovaKitLite.h"

#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDataManager.h"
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

}  // namespace vantaline
