#include "region/RegionSettings.h"

#include "data/CurrentUser.h"

#include "base/BuildSettings.h"
#include "base/FatalError.h"
#include "data/UserProfile.h"
#include "region/InsightDisplayConfiguration.h"
#include "region/OneTrustCredential.h"
#include "region/RegionValues.h"
#include "region/RegionZLTAPIConfiguration.h"

namespace vantaline {

namespace regionsettings {

template <class Section>
std::optional<Section> section(const platform::Dictionary& configuration, std::string_view key) {
  const platform::Dictionary* table = regionvalues::object(configuration, key);
  return table ? std::optional<Section>(Section(*table)) : std::nullopt;
}

template <class Section>
std::shared_ptr<const Section> sharedSection(const platform::Dictionary& configuration,
                                             std::string_view key) {
  const platform::Dictionary* table = regionvalues::object(configuration, key);
  return table ? std::make_shared<const Section>(*table) : nullptr;
}

}  // namespace regionsettings

RegionAnalyticsConfiguration::RegionAnalyticsConfiguration(
    const platform::Dictionary& configuration) {
  const platform::Dictionary* platformSettings = regionvalues::object(configuration, "IOS");
  if (!platformSettings)
    fatalError("Expected Configuration for IOS Platform");
  const platform::Dictionary* production = regionvalues::objectOfTexts(*platformSettings, "PROD");
  if (!production)
    fatalError("Expected Analytics key");
  key = regionvalues::text(*production, "KEY");
  if (key.empty())
    key = BuildSettings::value(BuildSettings::analyticsKey);
}

RegionAnalyticsConfiguration RegionAnalyticsConfiguration::defaultConfiguration() {
  return RegionAnalyticsConfiguration();
}

RegionAWSConfiguration::RegionAWSConfiguration(const platform::Dictionary& configuration) {
  const platform::Dictionary* production = regionvalues::objectOfTexts(configuration, "PROD");
  if (!production)
    fatalError("Expected AWS file configuration");
  file = regionvalues::text(*production, "FILE");
}

RegionAWSConfiguration RegionAWSConfiguration::defaultConfiguration() {
  return RegionAWSConfiguration(
      platform::Dictionary{{"PROD", platform::Dictionary{{"FILE", platform::Value("")}}}});
}

RegionPushInAppConfiguration::RegionPushInAppConfiguration(
    const platform::Dictionary& configuration) {
  const platform::Dictionary* production = regionvalues::objectOfTexts(configuration, "PROD");
  if (!production)
    fatalError("Expected key configuration");
  key = regionvalues::text(*production, "KEY");
}

RegionPushInAppConfiguration RegionPushInAppConfiguration::defaultConfiguration() {
  return RegionPushInAppConfiguration(
      platform::Dictionary{{"PROD", platform::Dictionary{{"KEY", platform::Value("")}}}});
}

RegionLanguageConfiguration::RegionLanguageConfiguration(const platform::Dictionary& c)
    : fallbackLanguage(regionvalues::text(c, "FALLBACK", "en-US")),
      supportedLanguages(regionvalues::texts(c, "SUPPORTED")) {
  static const platform::Dictionary empty;
  const platform::Dictionary* policy = regionvalues::object(c, "POLICY_LANGUAGE");
  policyFallbackLanguage = regionvalues::text(policy ? *policy : empty, "FALLBACK");
  policySupportedLanguages = regionvalues::texts(policy ? *policy : empty, "SUPPORTED");
  const platform::Dictionary* ekg = regionvalues::object(c, "EKG_LANGUAGE");
  ekgFallbackLanguage = regionvalues::text(ekg ? *ekg : empty, "FALLBACK");
  ekgSupportedLanguages = regionvalues::texts(ekg ? *ekg : empty, "SUPPORTED");
}

RegionDevicesConfiguration::RegionDevicesConfiguration(const platform::Dictionary& c)
    : migrationSupportEnabled(regionvalues::boolean(c, "MIGRATION_SUPPORT", false)),
      isTelehealthAvailable(regionvalues::boolean(c, "TELEHEALTH_AVAILABILITY", false)),
      isEKGEnabled(regionvalues::boolean(c, "EKG_AVAILABILITY", false)),
      supportedEKGDevices(regionvalues::texts(c, "SUPPORTED_EKG_DEVICES")),
      isOxygenAvailable(regionvalues::boolean(c, "OXYGEN_AVAILABILITY", false)),
      isTemperatureAvailable(regionvalues::boolean(c, "TEMPERATURE_AVAILABILITY", false)) {
  if (const platform::Value* devices = c.find("SUPPORTED_DEVICES")) {
    if (const platform::Array* list = devices->asArray()) {
      std::vector<std::vector<std::string>> pairs;
      bool allLists = true;
      for (const auto& entry : *list) {
        auto pair = regionvalues::textList(entry);
        if (!pair) {
          allLists = false;
          break;
        }
        pairs.push_back(std::move(*pair));
      }
      if (allLists)
        supportedDevices = std::move(pairs);
    }
  }
}

bool RegionDevicesConfiguration::isEKGFeatureAvailable() const {
  if (!isEKGEnabled)
    return false;
  if (!currentuser::isUserCountry("CA"))
    return true;
  auto profile = currentuser::currentUserProfile();
  return !(profile && !profile->appVersion().empty());
}

RegionBPConfiguration::RegionBPConfiguration(const platform::Dictionary& c)
    : bpAverageLogicEnabled(regionvalues::boolean(c, "BP_AVERAGING_LOGIC", false)),
      bpPulsatingLogicEnabled(regionvalues::boolean(c, "BP_PULSATING_LOGIC", false)),
      bpGuidelines(regionvalues::text(c, "BP_GUIDELINES", "AHA")) {}

RegionUnitsConfiguration::RegionUnitsConfiguration(const platform::Dictionary& c)
    : defaultWeightUnit(regionvalues::text(c, "WEIGHT_UNIT_DEFAULT", "lbs")),
      defaultHeightUnit(regionvalues::text(c, "HEIGHT_UNIT_DEFAULT", "feet")),
      defaultDistanceUnit(regionvalues::text(c, "DISTANCE_UNIT_DEFAULT", "mile")),
      defaultTemperatureUnit(0),
      availableWeightUnits(regionvalues::texts(c, "AVAILABLE_WEIGHT_UNITS", {"lbs", "kg"})) {
  if (auto temperature = regionvalues::optionalText(c, "TEMPERATURE_UNIT_DEFAULT"))
    defaultTemperatureUnit = *temperature == "celsius" ? 0 : 1;
}

RegionInsightConfiguration::RegionInsightConfiguration(const platform::Dictionary& c)
    : displayConfiguration(
          regionsettings::section<RegionAppDisplaySettingsConfiguration>(c,
                                                                         "DISPLAY_CONFIGURATION")) {
  const platform::Dictionary* texts = regionvalues::objectOfTexts(c, "DISPLAY_CONFIGURATION");
  insightDisplayConfiguration =
      std::make_shared<const InsightDisplayConfiguration>(texts ? *texts : platform::Dictionary());
}

RegionEKGConfiguration::RegionEKGConfiguration(const platform::Dictionary& c)
    : isEKGCloudAvailable(regionvalues::boolean(c, "CLOUD_AVAILABLE", false)) {}

RegionAppConfiguration::RegionAppConfiguration(const platform::Dictionary& c)
    : medicineListName(regionvalues::text(c, "MEDICINES_LIST", "MedicinesList-v1.0")),
      insightConfiguration(regionsettings::section<RegionInsightConfiguration>(c, "INSIGHTS")),
      ekgConfiguration(regionsettings::section<RegionEKGConfiguration>(c, "EKG")) {}

RegionSettings::RegionSettings(const platform::Dictionary& c)
    : youtubeConfigFile(regionvalues::text(c, "YOUTUBE_CONFIGURATION")),
      apiConfigurations(regionsettings::section<RegionAPIConfiguration>(c, "API_CONFIGURATION")),
      awsConfiguration(regionsettings::section<RegionAWSConfiguration>(c, "AWS_CONFIGURATION")),
      analyticsConfiguration(
          regionsettings::section<RegionAnalyticsConfiguration>(c, "ANALYTICS_CONFIGURATION")),
      pushInAppConfiguration(
          regionsettings::section<RegionPushInAppConfiguration>(c, "PUSH_IN_APP_CONFIGURATION")),
      appDisplayConfiguration(
          regionsettings::section<RegionAppDisplaySettingsConfiguration>(c,
                                                                         "DISPLAY_CONFIGURATION")),
      languageConfiguration(
          regionsettings::section<RegionLanguageConfiguration>(c, "LANGUAGE_CONFIGURATION")),
      devicesConfiguration(
          regionsettings::section<RegionDevicesConfiguration>(c, "DEVICES_CONFIGURATION")),
      appSupportConfiguration(
          regionsettings::section<RegionAppSupportConfiguration>(c, "APP_SUPPORT_CONFIGURATION")),
      bpConfiguration(regionsettings::section<RegionBPConfiguration>(c, "BP_CONFIGURATION")),
      unitsConfiguration(
          regionsettings::section<RegionUnitsConfiguration>(c, "UNITS_CONFIGURATION")),
      appConfiguration(regionsettings::section<RegionAppConfiguration>(c, "APP_CONFIGURATION")),
      zltApiConfigurations(
          regionsettings::sharedSection<RegionZLTAPIConfiguration>(c, "ZLT_API_CONFIGURATION")),
      oneTrustEnabled(regionvalues::boolean(c, "IS_ONETRUST_ENABLED", false)),
      ppwConsentRequired(regionvalues::boolean(c, "IS_PPW_CONSENT_REQUIRED", false)),
      oneTrustCredential(
          regionsettings::sharedSection<OneTrustCredential>(c, "ONETRUST_CONFIGURATION")),
      isCloudCapable(regionvalues::boolean(c, "IS_CLOUD_CAPABLE", false)) {
  if (const platform::Dictionary* premium = regionvalues::object(c, "PREMIUM_FEATURES"))
    premiumFeatures = *premium;
}

}  // namespace vantaline
