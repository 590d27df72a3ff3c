// CloudDataManager: the upload of an ECG recording's files.
#include "network/VitalDataRequestType.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

// Packs a recording's measurement date, its two file strings and an optional image into one
// uploadEKGRecords request and passes it on with the completion.
void CloudDataManager::uploadEKGFiles(double measurementDate,
                                      const std::string& originalFile,
                                      const std::string& enhancedFile,
                                      const std::optional<std::string>& imageFile,
                                      ResponseCompletion completion) {
  VitalDataRequestType::Payload payload;
  payload.measurementDate = measurementDate;
  payload.originalFile = originalFile;
  payload.enhancedFile = enhancedFile;
  // The optional is copied as it is, so a recording without an image stays distinct from one with
  // an empty string.
  payload.imageFile = imageFile;
  performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::uploadEKGRecords, std::move(payload)),
      std::move(completion));
}

}  // namespace vantaline
