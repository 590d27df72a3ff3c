/*
 * Keeps the kit's shared settings in two objects that are created on first use and never
 * destroyed. setUpWithUIConfiguration fills the manager through its own setters; afterwards the
 * getters hand out values or shared pointers copied under the object's mutex. helpLink and the two
 * text methods work on what those getters return and take no lock themselves. The mutexes are not
 * recursive, so code that holds one must not call a getter or setter of the same object. Both
 * objects register a reset that restores their starting values without replacing the object.
 */
#include "interface/KVQManager.h"

#include <algorithm>
#include <utility>

#include "interface/BundleUtils.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "interface/KVQEcgRecordingConfig.h"
#include "interface/ZQCurrentDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/testing/Reset.h"

namespace ritmova {

KVQConfiguration::KVQConfiguration() {
  restoreDefaults();
}

void KVQConfiguration::restoreDefaults() {
  std::lock_guard lock(mutex_);
  supportedDevices_ = {KVQDeviceTypeUnknown, KVQDeviceTypeQuillon, KVQDeviceTypeMobile,
                       KVQDeviceTypeTessaroOne, KVQDeviceTypeBand};
  showRecordingConfirmation_ = false;
}

std::shared_ptr<KVQConfiguration> KVQConfiguration::sharedInstance() {
  // The shared pointer itself is on the heap and never deleted, so the instance outlives the
  // destruction of statics at exit. The constructor is private, which rules out make_shared here.
  static auto* instance = [] {
    auto* created = new std::shared_ptr<KVQConfiguration>(new KVQConfiguration);
    // Restores the values in place, so pointers handed out earlier still refer to the one
    // instance.
    platform::testing::registerReset("ritmova.KVQConfiguration",
                                     [created] { (*created)->restoreDefaults(); });
    return created;
  }();
  return *instance;
}

std::vector<std::string> KVQConfiguration::supportedDevices() const {
  std::lock_guard lock(mutex_);
  return supportedDevices_;
}

void KVQConfiguration::setSupportedDevices(std::vector<std::string> devices) {
  std::lock_guard lock(mutex_);
  supportedDevices_ = std::move(devices);
}

// Compares whole, case-sensitive names; with an empty list no device is supported.
bool KVQConfiguration::isSupportedDevice(const std::string& deviceType) const {
  std::lock_guard lock(mutex_);
  return std::find(supportedDevices_.begin(), supportedDevices_.end(), deviceType) !=
         supportedDevices_.end();
}

bool KVQConfiguration::showRecordingConfirmation() const {
  std::lock_guard lock(mutex_);
  return showRecordingConfirmation_;
}

void KVQConfiguration::setShowRecordingConfirmation(bool show) {
  std::lock_guard lock(mutex_);
  showRecordingConfirmation_ = show;
}

KVQManager& KVQManager::sharedInstance() {
  static KVQManager* manager = [] {
    auto* created = new KVQManager;
    platform::testing::registerReset("ritmova.KVQManager", [created] { created->reset(); });
    return created;
  }();
  return *manager;
}

// Drops the manager's references only: an object held elsewhere lives on, and KVQConfiguration
// returns to its defaults through its own registered reset.
void KVQManager::reset() {
  std::lock_guard lock(mutex_);
  uiConfiguration_.reset();
  ecgFilesDirectory_.reset();
  configuration_.reset();
  links_.reset();
}

// Each setter locks on its own, so another thread can see a set-up that is half done. A repeated
// call replaces the directory and the UI configuration, while links set earlier stay.
KVQManager& KVQManager::setUpWithUIConfiguration(std::shared_ptr<KVQUIConfiguration> configuration,
                                                 platform::Error* error) {
  (void)error;
  KVQManager& manager = sharedInstance();
  const std::string directory = FileManagerZQEcgMonitor::ecgFileDirectory();
  // An empty path is stored as nullopt, so callers have one way to tell that the folder is
  // unknown.
  manager.setEcgFilesDirectory(directory.empty() ? std::nullopt
                                                 : std::optional<std::string>(directory));
  manager.setConfiguration(KVQConfiguration::sharedInstance());
  if (!configuration)
    configuration = std::make_shared<KVQUIConfiguration>();
  // This writes into the caller's object. Only an unset name is filled in; an empty one counts as
  // set and is kept.
  if (!configuration->appName) {
    const platform::Value name =
        platform::Bundle::main().objectForInfoDictionaryKey("CFBundleName");
    // When the bundle has no text under this key, the name stays unset and appNameText answers
    // "(null)".
    if (const std::string* text = name.asString())
      configuration->appName = *text;
  }
  if (!configuration->pulsorMobile6LAlias)
    configuration->pulsorMobile6LAlias = "PulsorMobile 6L";
  // Stored last, so the defaults are already filled in when the manager begins to hand this object
  // out.
  manager.setUiConfiguration(std::move(configuration));
  return manager;
}

void KVQManager::forgetDevice() {
  ZQCurrentDeviceStore::clearStore();
}

std::optional<std::string> KVQManager::version() const {
  auto bundle = BundleUtils::kvq_ritmovakit_bundle();
  if (!bundle)
    return std::nullopt;
  const platform::Value version = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString");
  if (const std::string* text = version.asString())
    return *text;
  return std::nullopt;
}

std::shared_ptr<KVQUIConfiguration> KVQManager::uiConfiguration() const {
  std::lock_guard lock(mutex_);
  return uiConfiguration_;
}

void KVQManager::setUiConfiguration(std::shared_ptr<KVQUIConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  uiConfiguration_ = std::move(configuration);
}

std::optional<std::string> KVQManager::ecgFilesDirectory() const {
  std::lock_guard lock(mutex_);
  return ecgFilesDirectory_;
}

void KVQManager::setEcgFilesDirectory(std::optional<std::string> directory) {
  std::lock_guard lock(mutex_);
  ecgFilesDirectory_ = std::move(directory);
}

std::shared_ptr<KVQConfiguration> KVQManager::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

void KVQManager::setConfiguration(std::shared_ptr<KVQConfiguration> configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = std::move(configuration);
}

std::shared_ptr<KVQWebLinks> KVQManager::links() const {
  std::lock_guard lock(mutex_);
  return links_;
}

void KVQManager::setLinks(std::shared_ptr<KVQWebLinks> links) {
  std::lock_guard lock(mutex_);
  links_ = std::move(links);
}

// A member pointer names the page, so one method serves all the fields of KVQWebLinks.
std::string KVQManager::helpLink(std::optional<std::string> KVQWebLinks::*page) const {
  using Page = std::optional<std::string> KVQWebLinks::*;
  // The table holds functions, not finished addresses, so the host is looked up at the time of the
  // call. A field added to KVQWebLinks needs a row here, or it falls through to the general help
  // page.
  static const std::pair<Page, std::string (*)()> kBuiltIn[] = {
      {&KVQWebLinks::bluetoothNotAuthorized, &VXQURLHelpBluetoothNotAuthorized},
      {&KVQWebLinks::bluetoothError, &VXQURLHelpBluetoothError},
      {&KVQWebLinks::microphoneAccess, &VXQURLHelpMicAccess},
      {&KVQWebLinks::pulsorMobileSingleLead, &VXQURLHelpPulsorMobileSingleLead},
      {&KVQWebLinks::electricalInterference, &VXQURLHelpElectricalInterference},
      {&KVQWebLinks::tooShort, &VXQURLHelpTooShort},
      {&KVQWebLinks::quillonNotFound, &VXQURLHelpQuillonNotFound},
      {&KVQWebLinks::replaceBattery, &VXQURLHelpReplaceBattery},
      {&KVQWebLinks::quillonSixLead, &VXQURLHelpQuillonSixLead},
      {&KVQWebLinks::quillonSingleLead, &VXQURLHelpQuillonSingleLead},
      {&KVQWebLinks::unreadable, &VXQURLHelpUnreadable},
  };
  // One copy of the pointer serves both the test and the read, so a setLinks in between cannot
  // swap the object. An address set to empty text still counts as set and is returned.
  if (const auto set = links(); set && page && (*set).*page)
    return *((*set).*page);
  for (const auto& [known, builtIn] : kBuiltIn) {
    if (known == page)
      return builtIn();
  }
  // Reached for a null page or a field without a row in the table.
  return VXQURLHelp();
}

std::string KVQManager::appNameText() const {
  auto configuration = uiConfiguration();
  return configuration && configuration->appName ? *configuration->appName : "(null)";
}

std::string KVQManager::pulsorMobile6LAliasText() const {
  auto configuration = uiConfiguration();
  return configuration && configuration->pulsorMobile6LAlias ? *configuration->pulsorMobile6LAlias
                                                             : "(null)";
}

}  // namespace ritmova
