// AppHistoryWeightServices: the extended weight history's services answered by the cloud data
// manager, its error-code table, the log and the connected-device pop-up.
#pragma once

#include "vitals/weight/HistoryWeightServices.h"

namespace vantaline {

class AppHistoryWeightServices : public HistoryWeightServices {
 public:
  void uploadSingleReading(const Weight& reading,
                           std::function<void(const platform::Dictionary&)> completion) override;
  std::string errorMessageKey(const std::string& code) override;
  void logUploadFailure(const platform::Dictionary& response, const Weight& reading) override;
  void showDeviceModel(const Weight& reading, std::function<void()> dismissed) override;
};

}  // namespace vantaline
