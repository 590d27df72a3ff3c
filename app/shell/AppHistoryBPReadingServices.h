// AppHistoryBPReadingServices: the blood-pressure history screens' services answered by the cloud
// data manager, its error-code table, the log and the connected-device pop-up.
#pragma once

#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"

namespace vantaline {

class AppHistoryBPReadingServices : public HistoryBPReadingServices {
 public:
  void uploadSingleReading(const BloodPressure& reading,
                           std::function<void(const platform::Dictionary&)> completion) override;
  std::string errorMessageKey(const std::string& code) override;
  void logUploadFailure(const platform::Dictionary& response,
                        const BloodPressure& reading) override;
  void showDeviceModel(const BloodPressure& reading, bool shouldAutorotate) override;
  bool hasPairedPPWDevice() override;
};

}  // namespace vantaline
