// VitalDataServices: what the save and sync paths ask of the app's other parts (cloud opt-in,
// account settings, the review prompt, the telehealth device list, the synchronisation). The app's
// composition root installs the real answers; VitalDataManager holds them. The defaults answer as
// a phone with nothing set up: cloud sync off, no user, no telehealth models, and they start no
// upload.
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
  virtual bool isCloudSyncEnabled() { return false; }
  // The signed-in user's e-mail address, if any.
  virtual std::optional<std::string> currentUserEmail() { return std::nullopt; }
  // The user's app settings' afibDetectionNotification; nothing when there are no settings.
  virtual std::optional<bool> afibDetectionNotification(const std::string& /*email*/) {
    return std::nullopt;
  }
  // Counts a data transfer toward the rate-the-app prompt.
  virtual void recordDataTransfer(bool /*successful*/) {}
  // The telehealth device models' group ids, in list order: (primary, secondary) as texts.
  virtual std::vector<std::pair<std::string, std::string>> teleHealthGroupIds() { return {}; }
  // The running transfer was started by the user.
  virtual bool isManualSync() { return false; }
  // The region code ("EU", "AS", ...) of the selected country in the app's country list; nothing
  // without a selected country or when it is not listed.
  virtual std::optional<std::string> selectedCountryRegionCode() { return std::nullopt; }
  // The selected country belongs to the Asian region.
  virtual bool isAsiaRegionCountry() { return false; }

  // Starts the upload of the given categories with the HTTP method.
  virtual void syncVitalData(const std::vector<VitalDataCategory>& /*categories*/,
                             const std::string& /*httpMethod*/) {}
  // Starts the upload of the given categories' historic readings.
  virtual void syncAllVitalData(const std::vector<VitalDataCategory>& /*categories*/) {}
  // Starts the upload of the latest pulse-wave data.
  virtual void uploadPPWData() {}
  // Whether the user's ECG recordings are synchronised with the cloud.
  virtual bool isEKGCloudEnabled() { return false; }
};

}  // namespace vantaline
