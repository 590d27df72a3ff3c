// AppEKGRecordingServices: the ECG recording screens' services answered by the vital-data
// manager, the device connectivity, the device registry and the region's video settings.
#pragma once

#include "ecg/recording/EKGRecordingServices.h"

namespace vantaline {

class AppEKGRecordingServices : public EKGRecordingServices {
 public:
  std::optional<EKGRecord> makeRecord(const platform::Dictionary& recording) override;
  bool isTransferRunning() override;
  void stopAllAutoDataTransfer() override;
  void scanDevicesToAddAutoSyncDataTransfer() override;
  bool isCombinedMonitorPaired(const std::string& includedGroupID, bool anyState) override;
  bool hasActiveTelehealthDevice() override;
  std::string duetraVideoId() override;
};

}  // namespace vantaline
