// BuildSettings: the app's settings of the build, read at run time so that no key or credential is
// shipped in a bundled file: the environment variable "VANTALINE_" + name when it is set and not
// empty, else the entry `name` of the settings file "vantaline.settings" in the sandbox's Library
// folder (one "name=value" a line, blanks around both ignored, "#" starts a comment line), else
// the built-in default (empty for keys and credentials). Values are never logged.
#pragma once

#include <string>

namespace vantaline {

class BuildSettings {
 public:
  static constexpr const char* fileName = "vantaline.settings";

  // Keys and credentials, empty unless set.
  static constexpr const char* analyticsKey = "ANALYTICS_KEY";
  static constexpr const char* videoApiKey = "VIDEO_API_KEY";
  static constexpr const char* consentCdnLocation = "CONSENT_CDN_LOCATION";
  static constexpr const char* consentDomainIdentifier = "CONSENT_DOMAIN_IDENTIFIER";
  // The key that signs consent tokens (JwtTokenEncoder): 43 base64url characters.
  static constexpr const char* consentSigningKey = "CONSENT_SIGNING_KEY";
  // "0" or "false" turns the analytics service off; on otherwise.
  static constexpr const char* analyticsEnabled = "ANALYTICS_ENABLED";
  // The operator's mailbox and hosted pages, with built-in defaults.
  static constexpr const char* supportEmail = "SUPPORT_EMAIL";
  static constexpr const char* privacyPolicyURL = "PRIVACY_POLICY_URL";
  static constexpr const char* eulaURL = "EULA_URL";
  static constexpr const char* studyPolicyURL = "STUDY_POLICY_URL";
  static constexpr const char* faqURL = "FAQ_URL";
  static constexpr const char* ekgShopURL = "EKG_SHOP_URL";
  // The app's store page: the address the store identifier is appended to, and the identifier.
  static constexpr const char* appStoreURL = "APP_STORE_URL";
  static constexpr const char* appStoreIdentifier = "APP_STORE_ID";
  // The partner ECG app's store page, offered to migrated users with ECG data.
  static constexpr const char* partnerEcgAppStoreURL = "PARTNER_ECG_APP_STORE_URL";
  // The password of the older app's export archive: 64 hexadecimal characters, empty unless set.
  static constexpr const char* migrationArchivePassword = "MIGRATION_ARCHIVE_PASSWORD";

  // The legal pages and the regulatory labelling, with built-in placeholder defaults.
  static constexpr const char* doNotSellURL = "DO_NOT_SELL_URL";
  static constexpr const char* financialIncentiveFormURL = "FINANCIAL_INCENTIVE_FORM_URL";
  static constexpr const char* customerPhoneNumber = "CUSTOMER_PHONE_NUMBER";
  static constexpr const char* manufacturerName = "MANUFACTURER_NAME";
  static constexpr const char* manufacturerAddress = "MANUFACTURER_ADDRESS";
  static constexpr const char* manufacturerCountryCode = "MANUFACTURER_COUNTRY_CODE";
  static constexpr const char* manufacturerWebAddress = "MANUFACTURER_WEB_ADDRESS";
  static constexpr const char* euRepresentativeAddress = "EU_REPRESENTATIVE_ADDRESS";
  static constexpr const char* euRepresentativeCountry = "EU_REPRESENTATIVE_COUNTRY";
  static constexpr const char* euRepresentativeCountryCode = "EU_REPRESENTATIVE_COUNTRY_CODE";
  static constexpr const char* ukImporterName = "UK_IMPORTER_NAME";
  static constexpr const char* ukImporterStreet = "UK_IMPORTER_STREET";
  static constexpr const char* ukImporterDistrict = "UK_IMPORTER_DISTRICT";
  static constexpr const char* ukImporterTown = "UK_IMPORTER_TOWN";
  static constexpr const char* ukImporterPostcode = "UK_IMPORTER_POSTCODE";
  static constexpr const char* ukImporterCountry = "UK_IMPORTER_COUNTRY";
  static constexpr const char* ukImporterCountryCode = "UK_IMPORTER_COUNTRY_CODE";
  static constexpr const char* udiGTIN = "UDI_GTIN";

  static std::string value(const std::string& name);
  // The value when it is not empty, else the fallback.
  static std::string valueOr(const std::string& name, const std::string& fallback);
  static bool isAnalyticsEnabled();
};

}  // namespace vantaline
