// ZKMTrackingData: the device-access layer's part ("zkm") of the tracking record of one
// connection: its parameters, the link-command counters and how often another app got in the
// way.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "tracking/BQRecord.h"
#include "tracking/TrackingParameter.h"

namespace velmo {

struct ZKMJlCommandData {
  int64_t requestCnt = 0;
  int64_t responseCnt = 0;
  int64_t timeoutCnt = 0;
  int64_t jlResponseBrokenCnt = 0;
  int64_t rspLossCnt = 0;
  // The link's block length.
  int64_t mtu = 0;
  void setMtu(int64_t value) { mtu = value; }

  std::shared_ptr<BQRecord> makeBQRecord() const;
};

class ZKMTrackingData : public TrackingParameterList<&TrackingParameter::zkmKeys> {
 public:
  // version is the device-access layer's version text.
  ZKMTrackingData();

  // The record of this part; "param" is written also when empty.
  std::shared_ptr<BQRecord> makeBQRecord();

  std::optional<std::string> version;
  ZKMJlCommandData jlCommand;
  int64_t interferenceCnt = 0;
};

}  // namespace velmo
