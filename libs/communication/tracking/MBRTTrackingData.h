// MBRTTrackingData: the session layer's part ("mbrt") of a tracking record: the library version,
// the device name, whether the user cancelled, the end result's code, the transfer mode and the
// memory-map monitor's findings. Made by a session when it sends its record.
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

struct MBRTMonitorData {
  int64_t parityError = 0;
  std::optional<std::string> parityErrorBinary = "";
  int64_t checkSumError = 0;
  std::vector<std::string> checkSumErrorBinary;

  std::shared_ptr<BQRecord> makeBQRecord() const;
};

class MBRTTrackingData : public TrackingParameterList<&TrackingParameter::mbrtKeys> {
 public:
  MBRTTrackingData() = default;

  // The record of this part; "param" is written also when empty.
  std::shared_ptr<BQRecord> makeBQRecord();

  std::optional<std::string> version = "";
  std::optional<std::string> deviceName = "";
  bool cancel = false;
  uint64_t errorCodeNo = 0;
  std::optional<std::string> errorCodeStr = "";
  std::optional<std::string> transferMode = "";
  MBRTMonitorData monitor;
};

}  // namespace velmo
