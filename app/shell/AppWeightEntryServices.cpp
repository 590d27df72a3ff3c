/*
 * Reports whether the shared vital-data manager returned a record, and drops the record itself.
 */
#include "shell/AppWeightEntryServices.h"

#include "sync/VitalDataManager.h"

namespace vantaline {

bool AppWeightEntryServices::makeRecord(const Weight& reading) {
  return VitalDataManager::shared().makeRecord(reading, VitalDataCategory::weight).has_value();
}

}  // namespace vantaline
