// The read state a request for stored readings leaves in the proprietary-mode session: the
// resume information of each user (built from the last transferred sequence numbers for the
// older request form, copied from the caller's objects for the resume form; the caller's objects
// are never changed) and the request flags.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;
class MBRTResume;

struct MBRTJlpReadArguments {
  std::vector<std::shared_ptr<MBRTResume>> resumeInfos;
  std::vector<int64_t> userIDs;
  int64_t transferParameter = 0;

  // The older request form: for each user, every data index gets "nextSequenceNo"
  // ((L + M) mod M) + 1 from its last transferred number L (or -1 when L < 0 or M = 0) and its
  // highest sequence number M. Oldest first when fromOldData, else newest first; every record
  // when forcedAll.
  static MBRTJlpReadArguments forReadMeasurement(
      const MBRTMemoryMapAnalyzer& analyzer,
      const std::vector<int64_t>& userIDs,
      const std::function<int64_t(int64_t)>& lastSequenceNumber,
      bool fromOldData,
      bool forcedAll);

  // The resume form: copies of the resume objects through their text, in order, null elements
  // (and anything that is not a resume) skipped; the users are those of the copies.
  static MBRTJlpReadArguments forReadMeasurementRsm(const platform::Value& transferParameter,
                                                    const platform::Array& resumeInfos);
};

}  // namespace velmo
