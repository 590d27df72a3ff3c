/*
 * Builds the device-access layer's record from values that its owner has filled in.
 * ZKMTrackingData::makeBQRecord writes the version, the parameters and the interference count, and
 * nests the record that ZKMJlCommandData makes from its counters. Field names come from the shared
 * ZKMTrackingKeys table, and log lines go to this layer's own log.
 */
#include "tracking/ZKMTrackingData.h"

#include <utility>

#include "api/MBRTCommunicationLibrary.h"
#include "tracking/TrackingLog.h"
#include "tracking/ZKMTrackingKeys.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

// The version is read once, at construction; a later change to the public field is what the record
// will show.
ZKMTrackingData::ZKMTrackingData() : version(MBRTCommunicationLibrary::deviceAccessVersion()) {}

namespace {
void logZkmValue(const char* prefix, platform::Value value, bool period = true) {
  TrackingLog<ZKMDebugLog>::value("ZKMTrackingData", prefix, std::move(value), period);
}
}  // namespace

// Reads the counters without resetting them, so a second call reports the same totals plus
// whatever was counted since.
std::shared_ptr<BQRecord> ZKMJlCommandData::makeBQRecord() const {
  logZkmValue("zkm.jlCommand.requestCnt is ", platform::Value(requestCnt));
  logZkmValue("zkm.jlCommand.responseCnt is ", platform::Value(responseCnt));
  logZkmValue("zkm.jlCommand.timeoutCnt is ", platform::Value(timeoutCnt));
  logZkmValue("zkm.jlCommand.jlresponseBrokenCnt is ", platform::Value(jlResponseBrokenCnt));
  logZkmValue("zkm.jlCommand.rspLossCnt is ", platform::Value(rspLossCnt));
  logZkmValue("zkm.jlCommand.mtu is ", platform::Value(mtu), false);
  const auto& k = ZKMTrackingKeys::get().jlCommand();
  auto r = std::make_shared<BQRecord>();
  r->putIntField(requestCnt, k.requestCntStr());
  r->putIntField(responseCnt, k.responseCntStr());
  r->putIntField(timeoutCnt, k.timeoutCntStr());
  r->putIntField(rspLossCnt, k.rspLossCntStr());
  r->putIntField(mtu, k.mtuStr());
  return r;
}

// The version is logged first; the counter lines follow when the nested record is built. The
// parameters and the interference count go into the record without a log line.
std::shared_ptr<BQRecord> ZKMTrackingData::makeBQRecord() {
  const auto& k = ZKMTrackingKeys::get();
  logZkmValue("zkm.version is ", TrackingLog<ZKMDebugLog>::text(version));
  auto r = std::make_shared<BQRecord>();
  r->putStringField(version, k.versionStr());
  r->putRecordArrayField(param, k.param().category());
  r->putRecordField(jlCommand.makeBQRecord(), k.jlCommand().category());
  r->putIntField(interferenceCnt, k.interferenceStr());
  return r;
}

}  // namespace velmo
