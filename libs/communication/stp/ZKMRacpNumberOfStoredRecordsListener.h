// ZKMRacpNumberOfStoredRecordsListener: the answer to a count of the records a device stores,
// asked through its record access control point.
#pragma once

#include <cstdint>

namespace velmo {

class ZKMRacpNumberOfStoredRecordsListener {
 public:
  virtual ~ZKMRacpNumberOfStoredRecordsListener() = default;
  virtual void onGet(int32_t numberOfStoredRecords, bool isSuccess) = 0;
};

}  // namespace velmo
