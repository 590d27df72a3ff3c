#include "tracking/ZKMTrackingData.h"

#include "api/MBRTCommunicationLibrary.h"
#include "tracking/TrackingParameter.h"
#include "tracking/ZKMTrackingKeys.h"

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

std::shared_ptr<BQRecord> ZKMJlCommandData::makeBQRecord() const {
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
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putRecordArrayField(param, k.param().category());
  r->putRecordField(jlCommand.makeBQRecord(), k.jlCommand().category());
  r->putIntField(interferenceCnt, k.interferenceStr());
  return r;
}

}  // namespace velmo
