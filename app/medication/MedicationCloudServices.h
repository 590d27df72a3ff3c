// MedicationCloudServices: what the medication screens ask of the cloud synchronisation, which
// sits above them: sending intake records (the answer's intakes stored as synchronised, the sent
// ones cleared), downloading the intakes of a period or of every day, the error table's texts and
// the medication-detail upload and the watch transfer after a saved schedule, and the start of the
// medication and device synchronisations. The composition root
// installs the app's answers; a holder without them fails (MissingServiceError).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

class MedicationCloudServices : public ServiceHolder<MedicationCloudServices> {
 public:
  static constexpr const char* serviceName = "MedicationCloudServices";
  virtual ~MedicationCloudServices() = default;

  // Posts the intake dictionaries in one request; an accepted answer removes the stored intakes
  // sent and stores the answer's ones as synchronised before the completion hears it. The
  // completion runs on the main queue with the response.
  virtual void postMedicationReadings(const platform::Array& readings,
                                      ResponseCompletion completion) = 0;
  // The processed intakes of [from, to] (ms), stored in place of today's when the period is
  // today. The completion runs on the main queue.
  virtual void downloadProcessedMedicationReadings(int64_t from,
                                                   int64_t to,
                                                   ResponseCompletion completion) = 0;
  // Every intake since the stored cursor; the completion runs on the main queue.
  virtual void downloadMedicationReadings(ResponseCompletion completion) = 0;
  // Sends medication upload dictionaries as a medication-detail upload; the answer's schedules
  // are stored before the completion (main queue) hears it.
  virtual void sendMedicationDetails(const platform::Array& records,
                                     ResponseCompletion completion) = 0;
  // The message key the error table gives for a code; empty when it has none.
  virtual std::string errorMessageKey(const std::string& code) = 0;
  // The user's text of a refused answer; none for an accepted or undecided one.
  virtual std::optional<std::string> localizedErrorMessage(
      const platform::Dictionary& response) = 0;
  // A transfer with the paired watch, when there is one (the saved medication's reminders).
  virtual void startWatchTransferIfPaired() = 0;
  // Starts the medication-detail synchronisation, then the upload of the waiting intakes.
  virtual void syncMedicationDetailsAndTracking() = 0;
  // Starts the device synchronisation, unless the user keeps all data on the phone.
  virtual void syncDevices() = 0;
};

}  // namespace vantaline
