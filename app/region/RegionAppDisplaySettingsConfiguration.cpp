/*
 * Turns a region's display table into fixed flags and layouts, and hands the selected region's
 * result to readers. The constructors read every key through helpers that carry a default, so an
 * empty table still gives a complete configuration. Layout texts take one of two paths: a strict
 * one that knows only EXTENDED and STANDARD, and a full one that also accepts COMPRESSED.
 * selected() joins this to the region settings manager, and isHeartEducationEnabled() adds the
 * user's profile and a stored default to the region's flag.
 */
#include "region/RegionAppDisplaySettingsConfiguration.h"

#include "data/CurrentUser.h"

#include "data/UserProfile.h"
#include "network/WebService.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionValues.h"

namespace vantaline {

namespace displaysettings {

const platform::Dictionary& tableOrEmpty(const platform::Dictionary& configuration,
                                         std::string_view key) {
  // Static, because the function returns a reference: the empty table has to outlive the call.
  static const platform::Dictionary empty;
  const platform::Dictionary* table = regionvalues::object(configuration, key);
  return table ? *table : empty;
}

// The strict path: "COMPRESSED" gives STANDARD here, whereas anyOrStandard keeps it. Choose
// between the two by whether the screen has a compressed layout.
FeatureType extendedOrStandard(const platform::Dictionary& table, std::string_view key) {
  return featureTypeFrom(regionvalues::optionalText(table, key));
}

// The full path: a text that matches none of the three names, such as "extended" in lower case,
// gives no value and so ends as STANDARD.
FeatureType anyOrStandard(const platform::Dictionary& table, std::string_view key) {
  return featureType(regionvalues::text(table, key)).value_or(FeatureType::STANDARD);
}

}  // namespace displaysettings

std::string_view rawValue(FeatureType type) {
  switch (type) {
    case FeatureType::EXTENDED:
      return "EXTENDED";
    case FeatureType::STANDARD:
      return "STANDARD";
    case FeatureType::COMPRESSED:
      return "COMPRESSED";
  }
  // Reached only by a value outside the three enumerators, so that every path returns a text.
  return "STANDARD";
}

std::optional<FeatureType> featureType(std::string_view raw) {
  // Searches through rawValue(), so the names are spelled in one place and both directions agree.
  // A new layout has to be added to this list as well as to the switch, or its text will not be
  // recognised.
  for (FeatureType type : {FeatureType::EXTENDED, FeatureType::STANDARD, FeatureType::COMPRESSED})
    if (rawValue(type) == raw)
      return type;
  return std::nullopt;
}

FeatureType featureTypeFrom(const std::optional<std::string>& text) {
  // An absent text compares unequal to "EXTENDED", so it needs no check of its own.
  return text == "EXTENDED" ? FeatureType::EXTENDED : FeatureType::STANDARD;
}

// "CARDIOGRAM" is read here as a Boolean that shows or hides the card, not as a layout. The
// cardiogram layout is not set from the table and keeps its STANDARD from the declaration.
RegionAppDisplayDashboardFeatures::RegionAppDisplayDashboardFeatures(
    const platform::Dictionary& table)
    : bloodPressure(displaysettings::extendedOrStandard(table, "BLOODPRESSURE")),
      activity(displaysettings::extendedOrStandard(table, "ACTIVITY")),
      weight(displaysettings::extendedOrStandard(table, "WEIGHT")),
      sleep(displaysettings::extendedOrStandard(table, "SLEEP")),
      muscleFat(displaysettings::extendedOrStandard(table, "MUSCLE_FAT")),
      overview(displaysettings::extendedOrStandard(table, "OVERVIEW")),
      temperature(displaysettings::extendedOrStandard(table, "TEMPERATURE")),
      oxygen(displaysettings::extendedOrStandard(table, "OXYGEN")),
      cardiogramShown(regionvalues::boolean(table, "CARDIOGRAM", true)) {}

// Unlike the dashboard, these screens take the full path, and "CARDIOGRAM" is a layout text here.
RegionAppDisplayHistoryFeatures::RegionAppDisplayHistoryFeatures(const platform::Dictionary& table)
    : bloodPressure(displaysettings::anyOrStandard(table, "BLOODPRESSURE")),
      activity(displaysettings::anyOrStandard(table, "ACTIVITY")),
      weight(displaysettings::anyOrStandard(table, "WEIGHT")),
      sleep(displaysettings::anyOrStandard(table, "SLEEP")),
      ekg(displaysettings::anyOrStandard(table, "EKG")),
      temperature(displaysettings::anyOrStandard(table, "TEMPERATURE")),
      oxygen(displaysettings::anyOrStandard(table, "OXYGEN")),
      cardiogram(displaysettings::anyOrStandard(table, "CARDIOGRAM")) {}

// Defaults differ by key, so an empty table does not switch everything off: deleting the account
// stays on while help videos stay off. An absent "DASHBOARD_FEATURE" and an empty one give the
// same layouts, and only hasDashboardFeatures tells them apart; the history pair works likewise.
// The bundle suffix is always appended, so the default becomes "Assets.bundle" and a region text
// must not include it.
RegionAppDisplaySettingsConfiguration::RegionAppDisplaySettingsConfiguration(
    const platform::Dictionary& c)
    : isZLTEnabled(regionvalues::boolean(c, "ZLT", false)),
      dashboardOverviewDisplayEnabled(
          regionvalues::boolean(c, "DASHBOARD_OVERVIEW_SECTION", false)),
      watchSettingsDateFormatEnabled(regionvalues::boolean(c, "WATCH_SETTINGS_DATE_FORMAT", false)),
      watchSettingsTimeFormatEnabled(regionvalues::boolean(c, "WATCH_SETTINGS_TIME_FORMAT", true)),
      watchSettingsDistanceFormatEnabled(
          regionvalues::boolean(c, "WATCH_SETTINGS_DISTANCE_FORMAT", true)),
      watchPairingVideoOptIn(regionvalues::boolean(c, "WATCH_PAIRING_VIDEO_OPT_IN", false)),
      medicalConditionsEnabled(regionvalues::boolean(c, "MEDICAL_CONDITIONS", true)),
      bloodPressureAddEnabled(regionvalues::boolean(c, "BLOODPRESSURE_ADD", true)),
      weightAddEnabled(regionvalues::boolean(c, "WEIGHT_ADD", true)),
      helpVideosEnabled(regionvalues::boolean(c, "HELP_VIDEOS", false)),
      deleteAccountEnabled(regionvalues::boolean(c, "DELETE_ACCOUNT", true)),
      termsAgreementAvailability(regionvalues::boolean(c, "TERMS_AGREEMENT", true)),
      assetBundle(regionvalues::text(c, "ASSETS_BUNDLE", "Assets") + ".bundle"),
      showInstructionManual(regionvalues::boolean(c, "HELP_INSTRUCTION_MANUALS", false)),
      profilePictureEnabled(regionvalues::boolean(c, "ACCOUNT_PROFILE_PICTURE", false)),
      accountOptIn(regionvalues::boolean(c, "ACCOUNT_OPT_IN", false)),
      accountResendVerification(regionvalues::boolean(c, "ACCOUNT_RESEND_VERIFICATION", false)),
      navigationFeature(displaysettings::anyOrStandard(c, "NAVIGATION_FEATURE")),
      insightFeature(displaysettings::extendedOrStandard(c, "INSIGHT_FEATURE")),
      dashboardFeatures(displaysettings::tableOrEmpty(c, "DASHBOARD_FEATURE")),
      hasDashboardFeatures(regionvalues::object(c, "DASHBOARD_FEATURE") != nullptr),
      historyFeatures(displaysettings::tableOrEmpty(c, "HISTORY_FEATURE")),
      hasHistoryFeatures(regionvalues::object(c, "HISTORY_FEATURE") != nullptr),
      symptomFeatureAvailable(regionvalues::boolean(c, "SYMPTOMS_FEATURE", false)),
      bloodPressureGoalsEnabled(regionvalues::boolean(c, "BLOODPRESSURE_GOALS", false)),
      menuRearrangeEnabled(regionvalues::boolean(c, "REARRANGE_MENU", false)),
      devicePairingVideoAvailable(regionvalues::boolean(c, "DEVICE_PAIRING_VIDEO_FEATURE", false)),
      hideDisabledVitalFeature(regionvalues::boolean(c, "HIDE_DISABLED_VITALS_FEATURE", true)),
      isCardiogramAvailable(regionvalues::boolean(c, "CARDIOGRAM_AVAILABLE", false)),
      isHeartEducationAvailable(regionvalues::boolean(c, "HEART_EDUCATION_FEATURE", false)),
      isAccountSettingsPrivacyPolicyEnabled(
          regionvalues::boolean(c, "ACCOUNT_SETTINGS_PRIVACY_POLICY", false)),
      ideaFeatureAvailability(regionvalues::boolean(c, "IDEA_FEATURE", true)),
      shopFeatureAvailability(regionvalues::boolean(c, "SHOP_FEATURE", true)),
      activeUpsellFeatureAvailability(regionvalues::boolean(c, "ACTIVE_UPSELL_FEATURE", true)) {}

std::shared_ptr<const RegionAppDisplaySettingsConfiguration>
RegionAppDisplaySettingsConfiguration::selected() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->appDisplayConfiguration)
    return std::shared_ptr<const RegionAppDisplaySettingsConfiguration>(
        settings, &*settings->appDisplayConfiguration);
  // Reading the section can therefore have a side effect: each call that finds no section asks for
  // the logout again. The caller still gets a usable object and never null.
  WebService::forceLogoutIfLoggedIn();
  return std::make_shared<const RegionAppDisplaySettingsConfiguration>(platform::Dictionary());
}

bool isHeartEducationEnabled() {
  // The region's flag comes first and rules out the rest: without it neither the profile nor the
  // stored default is looked at.
  if (!RegionAppDisplaySettingsConfiguration::selected()->isHeartEducationAvailable)
    return false;
  auto profile = currentuser::currentUserProfile();
  // The profile may be absent, so it is tested before its flag. A missing profile or a false flag
  // does not settle the answer; the stored default below then decides.
  if (profile && profile->isHeartEducationArticleAvailable())
    return true;
  return platform::UserDefaults::standard()->boolForKey("cmsArticleAvailable");
}

}  // namespace vantaline
