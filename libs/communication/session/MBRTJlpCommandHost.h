// MBRTJlpCommandHost: what the command, settings and log units of a proprietary-mode session
// need of the session (MBRTJlpDevice) that owns them. The session implements it; the getters answer
// its fields at the time of the call, the setters change them, and the actions are the session's
// own: sending through the JL link, posting events, queueing on the handler queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "api/ErrorInfo.h"
#include "link/ZKMJLCommand.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;

// What the command units need of the session. The getters answer the session's fields at the
// time of the call.
class MBRTJlpCommandHost {
 public:
  virtual ~MBRTJlpCommandHost() = default;
  virtual platform::Dictionary jlpModelSection() const = 0;       // mModelSection
  virtual platform::Dictionary jlpMemoryMapSection() const = 0;   // getMemoryMapSection
  virtual platform::Dictionary jlpParameter() const = 0;          // mParameter
  virtual platform::Dictionary jlpDeviceSetting() const = 0;      // mDeviceSetting
  virtual platform::Dictionary jlpReadDeviceSetting() const = 0;  // mReadDeviceSetting
  virtual ErrorInfo jlpErrorInfo() const = 0;                     // mErrorInfo
  virtual int64_t jlpUserCancelRequest() const = 0;               // mUserCancelRequest
  virtual std::shared_ptr<MBRTMemoryMapAnalyzer> jlpMemoryMapAnalyzer() const = 0;
  // getMaxCommandSize of the JL link; 0 when the session has no link.
  virtual int64_t jlpMaxCommandSize() const = 0;
  // The session's send: hands the command to the link and, when the link took it, adds it to the
  // JL request list.
  virtual ErrorInfo jlpSendJlCommand(const std::shared_ptr<ZKMJLCommand>& command) = 0;
  // Raises "INNER_EVT_COMMUNICATE_ERROR" asynchronously with the error as its argument.
  virtual void jlpPostCommunicateError(const ErrorInfo& error) = 0;
  // mAccessEndCommand = the access end just sent.
  virtual void jlpSetAccessEndCommand(const std::shared_ptr<ZKMJLCommand>& command) = 0;
  // The time-setting difference is stored before a delayed access end (saveTimeSettingDiff).
  virtual void jlpSaveTimeSettingDiff() = 0;
  // Milliseconds to wait before the access end (getDelayTimeSendAccessEnd).
  virtual int64_t jlpDelayTimeSendAccessEnd() = 0;
};

// What the settings unit needs beyond the commands.
class MBRTJlpSettingsHost : public MBRTJlpCommandHost {
 public:
  virtual platform::Data jlpReadIndexBinary() const = 0;  // mReadIndexBinary
  virtual void jlpSetReadIndexBinary(const platform::Data& value) = 0;
  virtual void jlpSetReadDeviceSetting(
      const platform::Dictionary& value) = 0;  // mReadDeviceSetting
  // mUserIDs; nullopt for every user.
  virtual std::optional<std::vector<int64_t>> jlpUserIDs() const = 0;
  virtual bool jlpIsEnableCheckSBCC() const = 0;   // mIsEnableCheckSBCC
  virtual bool jlpIsIllegalEquipment() const = 0;  // mIsIllegalEquipment
  virtual void jlpSetIllegalEquipment(bool value) = 0;
  // A copy of mDeviceDetails taken under its lock.
  virtual platform::Dictionary jlpDeviceDetails() const = 0;
  virtual bool jlpLatestDataFlag() const = 0;  // mLatestDataFlag
  // The last transferred sequence number of a data type (measurement transfer).
  virtual int64_t jlpLastSequenceNumber(int64_t dataType) const = 0;
  // Records a checksum failure for telemetry (checkSumTracking with its index string).
  virtual void jlpCheckSumTracking(std::string_view indexString) = 0;
  // Queues a block on the handler queue "MBRTJlpDeviceHandler" (postMBRTHandler).
  virtual void jlpPostHandler(std::function<void()> block) = 0;
};

}  // namespace velmo
