// MBRTJlpSettings: reading a proprietary-mode device's setting read index and turning it into the
// device-setting dictionary and the unsent-count dictionary. It sends the single-access reads that
// cover the pointer area and the setting blocks in as few commands as the link allows, appends each
// answer, checks and decodes the index through the memory-map analyzer, adds the items the session
// knows itself (SBCC fault, iBeacon values, revisions) to section "0", and reports to the
// application's callbacks on the session's handler queue.
//
// The session (MBRTJlpDevice) owns one of these and implements MBRTJlpSettingsHost for it. The
// actions setArgGetDeviceSetting, setArgGetUnsentNum and initReadIndex only set session fields and
// stay with the session. Every failure inside the communication is posted as
// "INNER_EVT_COMMUNICATE_ERROR" through the host.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "api/ErrorInfo.h"
#include "link/ZKMJLCommand.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"
#include "session/MBRTJlpCommandHost.h"

namespace velmo {

class MBRTJlpAccessCommands;
class MBRTOnCheckUnsendDataCallback;
class MBRTOnGetDeviceSettingCallback;
class Status;

class MBRTJlpSettings {
 public:
  // Codes posted by the actions.
  static constexpr int64_t RESULT_BLOCK_DIVISION = 1;
  static constexpr int64_t RESULT_CONVERT = 13;
  // Answered with unsent counts that cannot be told: the empty dictionary alone would read as
  // "nothing to send".
  static constexpr int64_t RESULT_UNKNOWN_UNSENT = 1;

  MBRTJlpSettings(MBRTJlpSettingsHost& host, MBRTJlpAccessCommands& commands)
      : host_(host), commands_(commands) {}

  // Sends the reads of the whole read index; stops early when the status asks to stop.
  void readReadIndex(Status* status);
  // Appends the data of one answered read to mReadIndexBinary.
  void storeReadIndex(const ZKMJLCommand& command);
  // Converts, checks and decodes mReadIndexBinary into mReadDeviceSetting.
  void parseReadIndex();
  // Queue the reports of the pending requests with the session's current result.
  void onGetDeviceSetting(const std::weak_ptr<MBRTOnGetDeviceSettingCallback>& callback);
  void onGetUnsentNum(const std::weak_ptr<MBRTOnCheckUnsendDataCallback>& callback);

  // The records of a data type not yet transferred; negative when it cannot be told.
  int64_t getUnsentNum(int64_t dataType, const platform::Data& readIndex) const;
  // A copy with the session's own items added to section "0"; nullopt for nullopt.
  std::optional<platform::Dictionary> addDeviceInfoWithDictionary(
      const std::optional<platform::Dictionary>& deviceSetting) const;
  // The sections of the requested users (all without a user list) and section "0".
  platform::Dictionary makeDeviceSetting(const platform::Dictionary& decoded) const;
  // Data-type key -> unsent count; nullopt when a count cannot be told.
  std::optional<platform::Dictionary> makeUnsentNumDic() const;

 private:
  MBRTJlpSettingsHost& host_;
  MBRTJlpAccessCommands& commands_;
};

}  // namespace velmo
