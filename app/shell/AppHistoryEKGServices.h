// AppHistoryEKGServices: the ECG history rows' services answered by the ECG data manager and the
// ECG kit's recording of a stored record.
#pragma once

#include "ecg/history/HistoryEKGViewController.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"

namespace vantaline {

class AppHistoryEKGServices : public HistoryEKGServices {
 public:
  void prepareEKGFiles(const EKGRecord& record) override;
  EKGRecordSummary summary(const EKGRecord& record) override;
  std::vector<EKGRecordSummary> summaries(const std::vector<EKGRecord>& records) override;
  void drawTrace(platform::ui::View& container,
                 const EKGRecord& record,
                 int64_t xScale,
                 int64_t yScale) override;
};

// The ECG history screen's device pop-up of a blood-pressure reading: the device-model dialog.
HistoryEKGScreenServices historyEKGScreenServices();

}  // namespace vantaline
