// EKGRecordingServices: what the ECG recording screens ask of the layers above them: storing a
// finished recording through the vital-data manager, whether a blood-pressure transfer is running,
// pausing and resuming the automatic transfers while the combined monitor records, and the
// region's instruction video of the combined monitor. The composition root installs the app's
// answers; a holder without them fails (MissingServiceError).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/EKGRecord.h"
#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class EKGRecordingServices : public ServiceHolder<EKGRecordingServices> {
 public:
  static constexpr const char* serviceName = "EKGRecordingServices";

  virtual ~EKGRecordingServices() = default;

  // A new EKGRecord made of the recording dictionary and stored; none when the write failed.
  virtual std::optional<EKGRecord> makeRecord(const platform::Dictionary& recording) = 0;
  // A blood-pressure transfer from a paired monitor is running now.
  virtual bool isTransferRunning() = 0;
  virtual void stopAllAutoDataTransfer() = 0;
  virtual void scanDevicesToAddAutoSyncDataTransfer() = 0;
  // A device of group "0" and that included group is stored, active or not, of any app when
  // anyState; else only an active one of this app. False when the database cannot be opened
  // (logged).
  virtual bool isCombinedMonitorPaired(const std::string& includedGroupID, bool anyState) = 0;
  // An active telehealth device of this app is stored (any transfer state). False when the
  // database cannot be opened (logged).
  virtual bool hasActiveTelehealthDevice() = 0;
  // The region's video identifier of the combined monitor; empty without a video configuration.
  virtual std::string duetraVideoId() = 0;
};

}  // namespace vantaline
