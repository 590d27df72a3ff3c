// ProfileViewModel: the options of the profile tab, read from the bundle table "ProfileOptions"
// (an array of dictionaries, in display order; a missing or malformed table gives no options)
// when the model is made, and filtered by the region and the user's state held in
// ProfileOptionParameter, which is computed once with the model. Each filter starts from the
// list already filtered, so an option once removed stays away for the model's life. Main thread
// only.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct ProfileOptionParameter {
  // The selected region's display flag (false without one).
  bool medicalConditionsEnabled = false;
  // The selected region offers the ECG (false without a devices configuration).
  bool isEkgAvailable = false;
  // The selected country's region code is "NA".
  bool isUserRegionNorthAmerica = false;
  // The older app generation is installed: the app can open "tandry://".
  bool isGlobalAppInstalled = false;

  static ProfileOptionParameter makeCurrent();
};

class ProfileViewModel {
 public:
  static constexpr const char* KEY_PROFILE_IDENTIFIER = "identifier";
  static constexpr const char* KEY_PROFILE_NAME = "name";
  static constexpr const char* IDENTIFIER_PROFILE_MEDICAL_CONDITIONS =
      "MedicalConditionsViewController";
  static constexpr const char* IDENTIFIER_EKG_SETTINGS = "EKGSettingViewController";
  static constexpr const char* IDENTIFIER_PROFILE_MIGRATE_DATE =
      "TDGlobalMigrateDataViewController";
  static constexpr const char* IDENTIFIER_PROFILE_APP_WATCH_SETTINGS =
      "AppAndWatchSettingsViewController";
  static constexpr const char* IDENTIFIER_PROFILE_CONNECTED_DEVICES =
      "ConnectedDeviceViewController";

  ProfileViewModel();

  platform::Array profileOptions;
  ProfileOptionParameter profileOptionParameter;

  // Reads the table into profileOptions (empty when missing or not an array of dictionaries).
  void loadProfileOptions();
  // Drops medical conditions, terms (unless the consent platform is active), ECG settings and the
  // older app's migration as the parameter says; the result replaces profileOptions.
  const platform::Array& filterProfileOptions(const platform::Array& options,
                                              bool isConsentPlatformActive);
  // The option "canMoveToAppSettings" (else "canMoveToConnectedDevices") asks for, when such an
  // option is listed: that flag is cleared and the identifier answered. None otherwise (the flag
  // stays set).
  std::optional<std::string> pendingNavigationIdentifier();
};

// "canMoveToAppSettings" or "canMoveToConnectedDevices" is set.
bool isSettingsNavigationPending();
// Something the user changed has not reached the cloud yet (profile records, reminder settings,
// daily tags or readings), for a cloud user; false for anyone else.
bool hasUnsyncedDataForLogout();

}  // namespace vantaline
