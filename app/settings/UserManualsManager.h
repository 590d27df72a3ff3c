// UserManualsManager: the instruction manuals of the devices the user can own, from the catalogue
// "UserManual" (a JSON array in the main bundle), and the addresses of their documents.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

// One catalogue entry; texts are "" and lists empty when their key is missing or of another kind.
// The document addresses are templates holding "COUNTRY_CODE" and "APP_LOCALE".
struct UserManual {
  explicit UserManual(const platform::Dictionary& entry);
  std::string deviceType;
  std::vector<std::string> deviceIDs;
  std::string deviceName;
  std::vector<std::string> deviceRegion;
  std::string deviceManual;
  std::string appManual;
  std::string cautions;
  // A localisation key.
  std::string disclaimerMessage;
  // The class name of the screen with the usage instructions.
  std::string usageInstructionScreen;
};

// The manuals a list screen shows, fetched once when the screen is made.
class UserManualViewModel {
 public:
  std::vector<UserManual> userManualList;
};

enum class UserManualKind { deviceManual = 0, appManual = 1, cautions = 2 };

class UserManualsManager {
 public:
  static UserManualsManager& shared();

  // The manuals of the user's region (that of the profile's country, "NA" without one), sorted
  // by device name without regard to case; empty when the catalogue is missing or malformed.
  std::vector<UserManual> userManuals() const;
  // The document's address in the profile's country and the app language (both escaped), with
  // "?timestamp=" and the whole seconds of now appended; none without a manual, a profile
  // country or a template, and none unless the address is an http(s) one.
  std::optional<std::string> manualURL(const std::optional<UserManual>& manual,
                                       UserManualKind kind) const;

  // The combined blood-pressure and ECG monitor's manual: the North-American edition in the
  // region "NA", the international one elsewhere.
  std::string tessaroInstructionManualUrl() const;
};

}  // namespace vantaline
