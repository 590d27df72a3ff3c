/*
 * Supplies the bodies of the text methods. Entries of KVQ_LOCALIZED_TEXTS are expanded by macro
 * into plain look-ups through localizedText. Entries of KVQ_LOCALIZED_FORMATS get just a key
 * constant from the macro, and their methods are written by hand because each needs its own names
 * filled in, taken from KVQManager at the time of the call.
 */
#include "interface/KVQLocalizedString.h"

#include <optional>
#include <vector>

#include "interface/BundleUtils.h"
#include "interface/KVQManager.h"
#include "interface/KVQStringFormat.h"

namespace ritmova {

namespace {
std::string localizedText(const char* key) {
  return BundleUtils::kvq_localizedStringForkey(key, "").value_or("");
}

// The looked-up format localizedFormatFilled with the texts; empty without a kit bundle.
std::string localizedFormatFilled(const char* key, const std::vector<std::string>& values) {
  // The look-up may give nothing, so the format is tested before it is dereferenced. The values
  // have to be listed in the order of the placeholders.
  const auto format = BundleUtils::kvq_localizedStringForkey(key, "");
  return format ? kvqFormat(*format, values) : std::string();
}

// The looked-up format with the app's name at every placeholder; empty without a kit bundle.
std::string localizedFormatWithAppName(const char* key) {
  const auto format = BundleUtils::kvq_localizedStringForkey(key, "");
  // Suits formats that name the app several times, since one name serves all placeholders and
  // their number need not be known here.
  return format ? kvqFormatEvery(*format, KVQManager::sharedInstance().appNameText())
                : std::string();
}

namespace localized_format_keys {
// Makes one constant per format, named like its method. The separate namespace matters: inside a
// member of KVQLocalizedString the bare name would find the method, so the uses below are
// qualified.
#define KVQ_DEFINE_LOCALIZED_KEY(method, key) constexpr const char* method = key;
KVQ_LOCALIZED_FORMATS(KVQ_DEFINE_LOCALIZED_KEY)
#undef KVQ_DEFINE_LOCALIZED_KEY
}  // namespace localized_format_keys

std::string localizedAppName() {
  return KVQManager::sharedInstance().appNameText();
}

std::string localizedDeviceAlias() {
  return KVQManager::sharedInstance().pulsorMobile6LAliasText();
}
}  // namespace

// The entry (cancel, "Cancel") becomes a definition of KVQLocalizedString::cancel() that returns
// localizedText("Cancel").
#define KVQ_DEFINE_LOCALIZED_TEXT(method, key) \
  std::string KVQLocalizedString::method() {   \
    return localizedText(key);                 \
  }
KVQ_LOCALIZED_TEXTS(KVQ_DEFINE_LOCALIZED_TEXT)
#undef KVQ_DEFINE_LOCALIZED_TEXT

std::string KVQLocalizedString::cannotDetectSignsOfHeartAttack() {
  return localizedFormatWithAppName(localized_format_keys::cannotDetectSignsOfHeartAttack);
}

std::string KVQLocalizedString::grantBluetoothAccessFor6L() {
  return localizedFormatFilled(localized_format_keys::grantBluetoothAccessFor6L,
                               {localizedDeviceAlias()});
}

std::string KVQLocalizedString::grantBluetoothAccessInSettingsFor6L() {
  // The key names the app first and the device second; swapping the two values would still compile
  // but exchange the names in the sentence.
  return localizedFormatFilled(localized_format_keys::grantBluetoothAccessInSettingsFor6L,
                               {localizedAppName(), localizedDeviceAlias()});
}

std::string KVQLocalizedString::turnOnBluetoothFromTheSettingsApp() {
  return localizedFormatFilled(localized_format_keys::turnOnBluetoothFromTheSettingsApp,
                               {localizedDeviceAlias()});
}

std::string KVQLocalizedString::connectToYourPulsorMobile6L() {
  return localizedFormatFilled(localized_format_keys::connectToYourPulsorMobile6L,
                               {localizedDeviceAlias()});
}

std::string KVQLocalizedString::tapConnectToSearchForYourPulsor() {
  return localizedFormatFilled(localized_format_keys::tapConnectToSearchForYourPulsor,
                               {localizedDeviceAlias()});
}

std::string KVQLocalizedString::pulsorMobileUsesHighFrequencySoundUnableToAccessMicrophone() {
  return localizedFormatWithAppName(
      localized_format_keys::pulsorMobileUsesHighFrequencySoundUnableToAccessMicrophone);
}

std::string KVQLocalizedString::audioErrorCouldNotRecordText() {
  // This key holds three placeholders, and each receives the app's name.
  return localizedFormatWithAppName(localized_format_keys::audioErrorCouldNotRecordText);
}

}  // namespace ritmova
