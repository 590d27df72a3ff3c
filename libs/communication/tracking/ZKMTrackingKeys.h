// ZKMTrackingKeys: the key texts of the device-access layer's part ("zkm") of a tracking record.
// Read-only after creation.
#pragma once

namespace velmo {

class ZKMParam {
 public:
  const char* category() const { return "param"; }
  const char* keyStr() const { return "key"; }
  const char* valueStr() const { return "value"; }
};

class ZKMJlCommand {
 public:
  const char* category() const { return "jlcommand"; }
  const char* requestCntStr() const { return "requestCnt"; }
  const char* responseCntStr() const { return "responseCnt"; }
  const char* timeoutCntStr() const { return "timeoutCnt"; }
  const char* rspLossCntStr() const { return "rspLossCnt"; }
  const char* mtuStr() const { return "mtu"; }
  const char* jlResponseBrokenCntStr() const { return "jlResponseBrokenCnt"; }
};

class ZKMTrackingKeys {
 public:
  // The shared key table, made on first use.
  static const ZKMTrackingKeys& get();

  const char* category() const { return "zkm"; }
  const char* versionStr() const { return "version"; }
  const char* interferenceStr() const { return "interferenceCnt"; }
  const ZKMParam& param() const { return param_; }
  const ZKMJlCommand& jlCommand() const { return jlCommand_; }

 private:
  ZKMParam param_;
  ZKMJlCommand jlCommand_;
};

}  // namespace velmo
