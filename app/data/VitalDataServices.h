// VitalDataServices: what the save and sync paths ask of the app's other parts (cloud opt-in,
// account settings, the review prompt, the telehealth device list, the synchronisation). The app's
// composition root installs the real answers (AppVitalDataServices); VitalDataManager holds them.
// There are no default answers: a manager without installed services fails (MissingServiceError).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/VitalDataCategory.h"

namespace vantaline {

class VitalDataServices {
 public:
  virtual ~VitalDataServices() = default;

  // The cloud-user feature exists and has cloud sync enabled.
  virtual bool isCloudSyncEnabled() = 0;
  // The signed-in user's e-mail address, if any.
  virtual std::optional<std::string> currentUserEmail() = 0;
  // The user's app settings' afibDetectionNotification; nothing when there are no settings.
  virtual std::optional<bool> afibDetectionNotification(const std::string& email) = 0;
  // Counts a data transfer toward the rate-the-app prompt.
  virtual void recordDataTransfer(bool successful) = 0;
  // The telehealth device models' group ids, in list order: (primary, secondary) as texts.
  virtual std::vector<std::pair<std::string, std::string>> teleHealthGroupIds() = 0;
  // The running transfer was started by the user.
  virtual bool isManualSync() = 0;
  // The region code ("EU", "AS", ...) of the selected country in the app's country list; nothing
  // without a selected country or when it is not listed.
  virtual std::optional<std::string> selectedCountryRegionCode() = 0;
  // The selected country belongs to the Asian region.
  virtual bool isAsiaRegionCountry() = 0;

  // Starts the upload of the given categories with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& categories,
                             const std::string& httpMethod) = 0;
  // Starts the upload of the given categories' historic readings.
  virtual void syncAllVitalData(const std::vector<VitalDataCategory>& categories) = 0;
  // Starts the upload of the latest pulse-wave data.
  virtual void uploadPPWData() = 0;
  // Whether the user's ECG recordings are synchronised with the cloud.
  virtual bool isEKGCloudEnabled() = 0;
};

}  // namespace vantaline
