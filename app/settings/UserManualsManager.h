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
  // The languages of the cautions document, and the one used when the app language is not among
  // them.
  std::vector<std::string> supportedLocales;
  std::string fallbackLocale;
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

  // The catalogue read afresh and passed through filterAndSort(); empty when it is missing or
  // malformed.
  std::vector<UserManual> userManuals() const;
  // The document's address: the template of `kind` with the profile's country and the document
  // language (both lower-cased and escaped) put in, and "?timestamp=" with the whole seconds of
  // now appended; none without a manual, a profile country or a template, and none unless the
  // address is an http(s) one. Device and app manuals are in the app language (the phone's
  // preferred one when nobody is signed in) when the region offers it, else in the region's
  // fallback; cautions in the app language when the manual lists it, else in its fallback locale.
  std::optional<std::string> manualURL(const std::optional<UserManual>& manual,
                                       UserManualKind kind) const;

  // The combined blood-pressure and ECG monitor's manual template (placeholders kept) for the
  // selected country's region: the "EU" entry of group "593" in the regions "EU", "ME" and "AF",
  // the "NA" entry of group "337" in "NA"; none elsewhere or without such an entry.
  std::optional<std::string> duetraDeviceManualTemplate() const;
  // That template as an address in the user's country and language, as `manualURL` makes it.
  std::optional<std::string> duetraDeviceManualURL() const;

  // The manuals of the user's region (that of the profile's country, "NA" without one or for a
  // country not listed) whose devices the selected region supports, sorted by device name without
  // regard to case (equal names keep their order).
  static std::vector<UserManual> filterAndSort(std::vector<UserManual> manuals);
  static std::vector<UserManual> manuals(std::vector<UserManual> manuals,
                                         const std::string& region);
  static std::vector<UserManual> supportedManuals(
      std::vector<UserManual> manuals,
      const std::vector<std::string>& supportedEKGDevices,
      const std::vector<std::vector<std::string>>& supportedDevices);
  // "EKG": the first or second id is a supported ECG device; "OTHERS": one supported device list
  // holds both ids. An entry with fewer than two ids, or of another type, is not supported.
  static bool isSupported(const UserManual& manual,
                          const std::vector<std::string>& supportedEKGDevices,
                          const std::vector<std::vector<std::string>>& supportedDevices);
};

}  // namespace vantaline
