// ZKMRacpDeleteStoredRecordsListener: the answer to a deletion of the records a device stores,
// asked through its record access control point.
#pragma once

namespace velmo {

class ZKMRacpDeleteStoredRecordsListener {
 public:
  virtual ~ZKMRacpDeleteStoredRecordsListener() = default;
  virtual void onDelete(bool isSuccess) = 0;
};

}  // namespace velmo
