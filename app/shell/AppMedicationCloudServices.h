// AppMedicationCloudServices: the medication screens' uploads, downloads and error texts answered
// by the cloud data manager.
#pragma once

#include "medication/MedicationCloudServices.h"

namespace vantaline {

// Holds no data members, so the adapter carries nothing over from one call to the next. Every
// method is marked override, so a signature that drifts from the base interface fails to compile.
class AppMedicationCloudServices : public MedicationCloudServices {
 public:
  void postMedicationReadings(const platform::Array& readings,
                              ResponseCompletion completion) override;
  void downloadProcessedMedicationReadings(int64_t from,
                                           int64_t to,
                                           ResponseCompletion completion) override;
  void downloadMedicationReadings(ResponseCompletion completion) override;
  void sendMedicationDetails(const platform::Array& records,
                             ResponseCompletion completion) override;
  std::string errorMessageKey(const std::string& code) override;
  // The optional lets a caller tell a missing text from an empty one, which the plain string of
  // errorMessageKey cannot do.
  std::optional<std::string> localizedErrorMessage(const platform::Dictionary& response) override;
  void startWatchTransferIfPaired() override;
  void syncMedicationDetailsAndTracking() override;
  void syncDevices() override;
};

}  // namespace vantaline
