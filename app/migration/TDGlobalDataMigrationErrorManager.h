// TDGlobalDataMigrationErrorManager: the resume state of copying the older app's readings, and the
// result codes of the older app's answers.
#pragma once

#include <string>

namespace vantaline {

class TDGlobalDataMigrationErrorManager {
 public:
  static TDGlobalDataMigrationErrorManager& shared();
  // Removes "tdGlobalCurrentCopyingVital", "tdGlobalNumberOfRecordsSavedForCurrentVital" and
  // "tdGlobalTotalNumberOfVitalDataSaved".
  void clearVitalCopyProgress();
  // The address's first query item "result" is "0"; false without one.
  static bool isSuccessResult(const std::string& url);
  // The address's first query item "result" is "-106"; false without one.
  static bool isResultMinus106(const std::string& url);
};

}  // namespace vantaline
