#include "tracking/ZKMTrackingData.h"

#include "api/MBRTCommunicationLibrary.h"
#include "tracking/TrackingParameter.h"
#include "tracking/ZKMTrackingKeys.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

ZKMTrackingData::ZKMTrackingData() : version(MBRTCommunicationLibrary::deviceAccessVersion()) {}

void ZKMTrackingData::setParameterDictionary(const platform::Dictionary& parameters) {
  TrackingParameter::appendAll(param, parameters, TrackingParameter::zkmKeys());
}

void ZKMTrackingData::setParameter(const platform::Value& value,
                                   std::optional<std::string_view> key) {
  if (!key || !TrackingParameter::zkmKeys().contains(*key))
    return;
  if (auto record = TrackingParameter::make(value, key))
    param.push_back(std::move(record));
}

namespace {

// One value written, as the log shows it: prefix, value and, unless told otherwise, ".".
void logValue(const char* prefix, const platform::Value& value, bool period = true) {
  platform::Array message{platform::Value(prefix), value};
  if (period)
    message.emplace_back(".");
  ZKMDebugLog::s("ZKMTrackingData", "makeBQRecord", DebugLog::KIND_MESSAGE, message);
}

}  // namespace

std::shared_ptr<BQRecord> ZKMJlCommandData::makeBQRecord() const {
  logValue("zkm.jlCommand.requestCnt is ", platform::Value(requestCnt));
  logValue("zkm.jlCommand.responseCnt is ", platform::Value(responseCnt));
  logValue("zkm.jlCommand.timeoutCnt is ", platform::Value(timeoutCnt));
  logValue("zkm.jlCommand.jlresponseBrokenCnt is ", platform::Value(jlResponseBrokenCnt));
  logValue("zkm.jlCommand.rspLossCnt is ", platform::Value(rspLossCnt));
  logValue("zkm.jlCommand.mtu is ", platform::Value(mtu), false);
  const auto& k = ZKMTrackingKeys::get().jlCommand();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(requestCnt, k.requestCntStr());
  r->putIntField(responseCnt, k.responseCntStr());
  r->putIntField(timeoutCnt, k.timeoutCntStr());
  r->putIntField(rspLossCnt, k.rspLossCntStr());
  r->putIntField(mtu, k.mtuStr());
  return r;
}

std::shared_ptr<BQRecord> ZKMTrackingData::makeBQRecord() {
  const auto& k = ZKMTrackingKeys::get();
  logValue("zkm.version is ", version ? platform::Value(*version) : platform::Value("nil"));
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putRecordArrayField(param, k.param().category());
  r->putRecordField(jlCommand.makeBQRecord(), k.jlCommand().category());
  r->putIntField(interferenceCnt, k.interferenceStr());
  return r;
}

}  // namespace velmo
