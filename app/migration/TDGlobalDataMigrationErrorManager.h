// TDGlobalDataMigrationErrorManager: the progress of copying the older app's readings.
#pragma once

namespace vantaline {

class TDGlobalDataMigrationErrorManager {
 public:
  static TDGlobalDataMigrationErrorManager& shared();
  // Removes "tdGlobalCurrentCopyingVital", "tdGlobalNumberOfRecordsSavedForCurrentVital" and
  // "tdGlobalTotalNumberOfVitalDataSaved".
  void clearCopyProgress();
};

}  // namespace vantaline
