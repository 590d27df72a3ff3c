// RegionSettings: one region configuration, built from the merged JSON of a region default file
// and a country file. Immutable once built; readers share it. A section is read only when its
// value is a JSON object (otherwise it is absent); within a section a value of the wrong kind
// takes the key's default (see RegionValues.h). Required parts of the web-service, analytics, AWS
// and consent-credential sections stop the app when missing, naming what was expected.
// The section classes here each have a constructor from the section's table; an empty table gives
// the defaults (or stops the app, for the required parts).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "region/RegionAPIConfiguration.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "region/RegionAppSupportConfiguration.h"

namespace vantaline {

class InsightDisplayConfiguration;
class OneTrustCredential;
class RegionZLTAPIConfiguration;

// "ANALYTICS_CONFIGURATION": "IOS" (required, "Expected Configuration for IOS Platform") / "PROD"
// (required object of texts, "Expected Analytics key") / "KEY", the analytics project token. An
// empty token comes from the build setting ANALYTICS_KEY.
class RegionAnalyticsConfiguration {
 public:
  explicit RegionAnalyticsConfiguration(const platform::Dictionary& configuration);
  // A section whose key is empty.
  static RegionAnalyticsConfiguration defaultConfiguration();
  std::string key;

 private:
  RegionAnalyticsConfiguration() = default;
};

// "AWS_CONFIGURATION": "PROD" (required object of texts, "Expected AWS file configuration") /
// "FILE", the name of the cloud messaging set-up file.
class RegionAWSConfiguration {
 public:
  explicit RegionAWSConfiguration(const platform::Dictionary& configuration);
  static RegionAWSConfiguration defaultConfiguration();
  std::string file;
};

// "PUSH_IN_APP_CONFIGURATION": "PROD" (required object of texts, "Expected key configuration") /
// "KEY", the application id of the push and in-app messaging client; empty when missing.
class RegionPushInAppConfiguration {
 public:
  explicit RegionPushInAppConfiguration(const platform::Dictionary& configuration);
  // The section built from {"PROD": {"KEY": ""}}.
  static RegionPushInAppConfiguration defaultConfiguration();
  std::string key;
};

// "LANGUAGE_CONFIGURATION": the app's languages (names of localisation folders), the languages of
// the policy pages and of the ECG screens.
class RegionLanguageConfiguration {
 public:
  explicit RegionLanguageConfiguration(const platform::Dictionary& configuration);
  std::string fallbackLanguage;
  std::vector<std::string> supportedLanguages;
  std::string policyFallbackLanguage;
  std::vector<std::string> policySupportedLanguages;
  std::string ekgFallbackLanguage;
  std::vector<std::string> ekgSupportedLanguages;
};

// "DEVICES_CONFIGURATION": the devices and measurements the region offers.
class RegionDevicesConfiguration {
 public:
  explicit RegionDevicesConfiguration(const platform::Dictionary& configuration);
  // ECG is offered: isEKGEnabled, and the signed-in user is not a user from "CA" whose profile
  // carries an app version.
  bool isEKGFeatureAvailable() const;

  // Pairs [device group id, included group id] as decimal texts.
  std::vector<std::vector<std::string>> supportedDevices;
  bool migrationSupportEnabled;
  bool isTelehealthAvailable;
  bool isEKGEnabled;
  std::vector<std::string> supportedEKGDevices;
  bool isOxygenAvailable;
  bool isTemperatureAvailable;
};

// "BP_CONFIGURATION": switches of the blood-pressure logic and the classification guideline.
class RegionBPConfiguration {
 public:
  explicit RegionBPConfiguration(const platform::Dictionary& configuration);
  bool bpAverageLogicEnabled;
  bool bpPulsatingLogicEnabled;
  std::string bpGuidelines;
};

// "UNITS_CONFIGURATION": default units. "TEMPERATURE_UNIT_DEFAULT" is a text: exactly "celsius"
// gives 0, any other text 1 (Fahrenheit), anything else 0.
class RegionUnitsConfiguration {
 public:
  explicit RegionUnitsConfiguration(const platform::Dictionary& configuration);
  std::string defaultWeightUnit;
  std::string defaultHeightUnit;
  std::string defaultDistanceUnit;
  int defaultTemperatureUnit;
  std::vector<std::string> availableWeightUnits;
};

// "APP_CONFIGURATION" / "INSIGHTS": the insight screens' display switches, and the same object
// read as the insight display table (only when all its values are texts).
class RegionInsightConfiguration {
 public:
  explicit RegionInsightConfiguration(const platform::Dictionary& configuration);
  std::optional<RegionAppDisplaySettingsConfiguration> displayConfiguration;
  std::shared_ptr<const InsightDisplayConfiguration> insightDisplayConfiguration;
};

// "APP_CONFIGURATION" / "EKG": ECG recordings of the region are stored in the cloud.
class RegionEKGConfiguration {
 public:
  explicit RegionEKGConfiguration(const platform::Dictionary& configuration);
  bool isEKGCloudAvailable;
};

// "APP_CONFIGURATION".
class RegionAppConfiguration {
 public:
  explicit RegionAppConfiguration(const platform::Dictionary& configuration);
  std::string medicineListName;
  std::optional<RegionInsightConfiguration> insightConfiguration;
  std::optional<RegionEKGConfiguration> ekgConfiguration;
};

struct RegionSettings {
  // Reads the top-level keys in this order; a fatal section stops the app before later ones.
  explicit RegionSettings(const platform::Dictionary& configuration);

  // The country code the configuration was built for (upper-cased by the normal build).
  std::string regionCode;
  // The name, without extension, of the region's video configuration file.
  std::string youtubeConfigFile;
  std::optional<RegionAPIConfiguration> apiConfigurations;
  std::optional<RegionAWSConfiguration> awsConfiguration;
  std::optional<RegionAnalyticsConfiguration> analyticsConfiguration;
  std::optional<RegionPushInAppConfiguration> pushInAppConfiguration;
  std::optional<RegionAppDisplaySettingsConfiguration> appDisplayConfiguration;
  std::optional<RegionLanguageConfiguration> languageConfiguration;
  std::optional<RegionDevicesConfiguration> devicesConfiguration;
  std::optional<RegionAppSupportConfiguration> appSupportConfiguration;
  std::optional<RegionBPConfiguration> bpConfiguration;
  std::optional<RegionUnitsConfiguration> unitsConfiguration;
  std::optional<RegionAppConfiguration> appConfiguration;
  std::shared_ptr<const RegionZLTAPIConfiguration> zltApiConfigurations;
  bool oneTrustEnabled;
  bool ppwConsentRequired;
  std::shared_ptr<const OneTrustCredential> oneTrustCredential;
  bool isCloudCapable;
  // The region's premium features ("PREMIUM_FEATURES"): feature key to Boolean; empty when the
  // region has none.
  platform::Dictionary premiumFeatures;
};

}  // namespace vantaline
