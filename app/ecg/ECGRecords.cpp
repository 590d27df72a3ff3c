/*
 * Adds the schemas of the ECG record kinds to the registry the caller passes in, and keeps nothing
 * itself. The list runs from the devices and files through the parts of a recording to the
 * recording, then the settings, and ends with the cardiogram after its own three parts.
 */
#include "ecg/ECGRecords.h"

#include "data/EKGRecord.h"
#include "data/UserEKGSettings.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "platform/db/Registry.h"

namespace vantaline::ecg {

void registerRecords(platform::db::Registry& registry) {
  registry.add(EKGDevice::schema());
  registry.add(EKGFileObject::schema());
  registry.add(EKGRecordingConfig::schema());
  registry.add(EKGError::schema());
  registry.add(EKGEvaluation::schema());
  registry.add(EKGTokenizedAnalysis::schema());
  registry.add(EKGOverReads::schema());
  registry.add(EKGCategoryData::schema());
  registry.add(EKGCategories::schema());
  registry.add(EKGRecord::schema());
  registry.add(UserEKGSettings::schema());
  registry.add(CardiogramReliabilityIndex::schema());
  registry.add(CardiogramAfibAnalysis::schema());
  registry.add(CardiogramMeasurement::schema());
  registry.add(Cardiogram::schema());
}

}  // namespace vantaline::ecg
