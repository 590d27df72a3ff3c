// RegionAppDisplaySettingsConfiguration: the display section ("DISPLAY_CONFIGURATION") of a region
// configuration: which screens and features the region's users see and which layouts they get.
// Built from one table, immutable, never fails: a missing key, or a value of another kind (the
// string "false" is no Boolean), takes the key's default. FeatureType names a screen family's
// layout. selected() is how readers take the section: the selected region's, or, when the settings
// or the section are missing, the defaults after asking the web client to sign a signed-in user
// out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace vantaline {

enum class FeatureType { EXTENDED, STANDARD, COMPRESSED };

// "EXTENDED", "STANDARD", "COMPRESSED".
std::string_view rawValue(FeatureType type);
// Exactly one of the three strings; nullopt for any other.
std::optional<FeatureType> featureType(std::string_view rawValue);
// A display text of the region configuration: EXTENDED exactly for "EXTENDED", STANDARD for any
// other text (also "COMPRESSED") and for none. Compared whole and case-sensitively.
FeatureType featureTypeFrom(const std::optional<std::string>& text);

// The layout of each dashboard tile: EXTENDED exactly for the string "EXTENDED", else STANDARD.
struct RegionAppDisplayDashboardFeatures {
  explicit RegionAppDisplayDashboardFeatures(const platform::Dictionary& configuration);
  FeatureType bloodPressure;
  FeatureType activity;
  FeatureType weight;
  FeatureType sleep;
  FeatureType muscleFat;
  FeatureType overview;
  FeatureType temperature;
  FeatureType oxygen;
  FeatureType cardiogram = FeatureType::STANDARD;
  // The partner cardiogram card is shown: "CARDIOGRAM" when it is a Bool, else true.
  bool cardiogramShown = true;
};

// The layout of each history screen: the value of that name, else STANDARD.
struct RegionAppDisplayHistoryFeatures {
  explicit RegionAppDisplayHistoryFeatures(const platform::Dictionary& configuration);
  FeatureType bloodPressure;
  FeatureType activity;
  FeatureType weight;
  FeatureType sleep;
  FeatureType ekg;
  FeatureType temperature;
  FeatureType oxygen;
  FeatureType cardiogram;
};

class RegionAppDisplaySettingsConfiguration {
 public:
  explicit RegionAppDisplaySettingsConfiguration(const platform::Dictionary& configuration);

  // The selected region settings' section, or one built from an empty table (after
  // WebService::forceLogoutIfLoggedIn()) when the settings or the section are missing.
  static std::shared_ptr<const RegionAppDisplaySettingsConfiguration> selected();

  bool isZLTEnabled;
  bool dashboardOverviewDisplayEnabled;
  bool watchSettingsDateFormatEnabled;
  bool watchSettingsTimeFormatEnabled;
  bool watchSettingsDistanceFormatEnabled;
  bool watchPairingVideoOptIn;
  bool medicalConditionsEnabled;
  bool bloodPressureAddEnabled;
  bool weightAddEnabled;
  bool helpVideosEnabled;
  bool deleteAccountEnabled;
  bool termsAgreementAvailability;
  // The region's image bundle: "ASSETS_BUNDLE" (default "Assets") followed by ".bundle".
  std::string assetBundle;
  bool showInstructionManual;
  bool profilePictureEnabled;
  bool accountOptIn;
  bool accountResendVerification;
  // The tab bar's layout: "EXTENDED", "STANDARD" or "COMPRESSED"; anything else STANDARD.
  FeatureType navigationFeature;
  FeatureType insightFeature;
  RegionAppDisplayDashboardFeatures dashboardFeatures;
  // The region gives its dashboard layouts ("DASHBOARD_FEATURE"); without them dashboardFeatures
  // holds the defaults.
  bool hasDashboardFeatures;
  RegionAppDisplayHistoryFeatures historyFeatures;
  // The region gives its history layouts ("HISTORY_FEATURE"); without them historyFeatures holds
  // the defaults and the history tab opens each vital's usual screen.
  bool hasHistoryFeatures;
  bool symptomFeatureAvailable;
  bool bloodPressureGoalsEnabled;
  bool menuRearrangeEnabled;
  bool devicePairingVideoAvailable;
  bool hideDisabledVitalFeature;
  bool isCardiogramAvailable;
  bool isHeartEducationAvailable;
  bool isAccountSettingsPrivacyPolicyEnabled;
  bool ideaFeatureAvailability;
  bool shopFeatureAvailability;
  bool activeUpsellFeatureAvailability;
};

// The display section's isHeartEducationAvailable (taken by selected()) and either the signed-in
// user's profile flag isHeartEducationArticleAvailable or the Boolean user default
// "cmsArticleAvailable".
bool isHeartEducationEnabled();

}  // namespace vantaline
