/*
 * Builds the device catalogues from bundled property lists and keeps them, together with the
 * running automatic transfers, in one process-wide manager. A list getter returns a copy of the
 * kept list, building it on first use; the raw entries of completeDeviceConfigList() feed
 * deviceConfigList(), which narrows them to the pairs the services report as supported. One mutex
 * guards the kept lists, the services and the transfer map. setServices() has to come before the
 * first list that depends on the services, and a list once built stays until its setter or reset()
 * replaces it.
 */
#include "devices/registry/ConnectedDeviceManager.h"

#include <algorithm>

#include "base/MissingService.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"

namespace vantaline {

namespace devicecatalogue {

// A bundle property list whose root is an array of dictionaries; none for anything else.
std::optional<platform::Array> dictionaries(const std::string& name) {
  // One entry that is not a dictionary rejects the whole list. The loaders below rely on this when
  // they dereference entry.asDictionary() without a check.
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return std::nullopt;
  auto root = platform::PropertyList::parseFile(*path);
  if (!root || !root->isArray())
    return std::nullopt;
  for (const platform::Value& entry : *root->asArray())
    if (!entry.isDictionary())
      return std::nullopt;
  return *root->asArray();
}

std::string text(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  return value && value->isString() ? *value->asString() : std::string();
}

bool occursIn(const std::vector<std::string>& pair, const std::string& text) {
  return std::find(pair.begin(), pair.end(), text) != pair.end();
}

// Every trade mark sign (U+2122) removed.
std::string withoutTradeMark(std::string text) {
  // The three bytes are the sign in UTF-8. The search resumes where a sign was cut out, so a
  // second one directly behind it is found too.
  static const std::string sign = "\xE2\x84\xA2";
  size_t at = 0;
  while ((at = text.find(sign, at)) != std::string::npos)
    text.erase(at, sign.size());
  return text;
}

}  // namespace devicecatalogue

namespace dc = devicecatalogue;

ConnectedDeviceManager& ConnectedDeviceManager::shared() {
  // The instance is created once, on first use, and is never deleted, so references to it and the
  // pointer captured by the reset hook stay valid for the life of the process.
  static ConnectedDeviceManager* instance = [] {
    auto* made = new ConnectedDeviceManager();
    platform::testing::registerReset("vantaline.ConnectedDeviceManager", [made] { made->reset(); });
    return made;
  }();
  return *instance;
}

void ConnectedDeviceManager::reset() {
  // Declared outside the locked block, so the transfers swapped into it are let go when reset()
  // returns and not under mutex_. Their destructors can then reach code that takes the mutex.
  AutoDataTransferList transfers;
  {
    std::lock_guard lock(mutex_);
    services_.reset();
    completeDeviceConfigList_.reset();
    deviceConfigList_.reset();
    teleHealthDeviceConfigList_.reset();
    otherDevicesConfigList_.reset();
    transfers.swap(autoDataTransferConnectionList_);
  }
  autoSyncRestartIfNeeded = false;
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  manualDataTransferConnection.reset();
  rpmKitEligibleDevicesList.reset();
  skippedMigratedDevices.clear();
}

void ConnectedDeviceManager::setServices(std::shared_ptr<DeviceRegistryServices> services) {
  std::lock_guard lock(mutex_);
  services_ = std::move(services);
}

std::shared_ptr<DeviceRegistryServices> ConnectedDeviceManager::services() const {
  std::lock_guard lock(mutex_);
  return requireService(services_, "DeviceRegistryServices");
}

std::string ConnectedDeviceManager::localizedString(const std::string& key) const {
  return services()->localizedString(key);
}

bool ConnectedDeviceManager::isEMEA() const {
  return services()->isEMEACountry();
}

// --- Lists: built outside the lock (building reads the services), kept by the first builder ---

platform::Array ConnectedDeviceManager::completeDeviceConfigList() {
  {
    std::lock_guard lock(mutex_);
    if (completeDeviceConfigList_)
      return *completeDeviceConfigList_;
  }
  platform::Array built = readDeviceModelsList();
  std::lock_guard lock(mutex_);
  if (!completeDeviceConfigList_)
    completeDeviceConfigList_ = std::move(built);
  return *completeDeviceConfigList_;
}

// The entries have to be dictionaries, because loadDeviceConfigList() dereferences them unchecked.
// A deviceConfigList_ that is already built is not rebuilt from the new list.
void ConnectedDeviceManager::setCompleteDeviceConfigList(platform::Array list) {
  std::lock_guard lock(mutex_);
  completeDeviceConfigList_ = std::move(list);
}

ConnectedDeviceManager::PairDeviceModelList ConnectedDeviceManager::deviceConfigList() {
  {
    std::lock_guard lock(mutex_);
    if (deviceConfigList_)
      return *deviceConfigList_;
  }
  // loadDeviceConfigList() calls completeDeviceConfigList() and services(), which both lock
  // mutex_; that is why the lock above ends with its block. If two threads build at once, the
  // check after relocking drops the later result.
  PairDeviceModelList built = loadDeviceConfigList();
  std::lock_guard lock(mutex_);
  if (!deviceConfigList_)
    deviceConfigList_ = std::move(built);
  return *deviceConfigList_;
}

void ConnectedDeviceManager::setDeviceConfigList(PairDeviceModelList list) {
  std::lock_guard lock(mutex_);
  deviceConfigList_ = std::move(list);
}

ConnectedDeviceManager::TeleHealthDeviceModelList
ConnectedDeviceManager::teleHealthDeviceConfigList() {
  {
    std::lock_guard lock(mutex_);
    if (teleHealthDeviceConfigList_)
      return *teleHealthDeviceConfigList_;
  }
  TeleHealthDeviceModelList built = loadTeleHealthDeviceConfigList();
  std::lock_guard lock(mutex_);
  if (!teleHealthDeviceConfigList_)
    teleHealthDeviceConfigList_ = std::move(built);
  return *teleHealthDeviceConfigList_;
}

void ConnectedDeviceManager::setTeleHealthDeviceConfigList(TeleHealthDeviceModelList list) {
  std::lock_guard lock(mutex_);
  teleHealthDeviceConfigList_ = std::move(list);
}

ConnectedDeviceManager::PairDeviceModelList ConnectedDeviceManager::otherDevicesConfigList() {
  {
    std::lock_guard lock(mutex_);
    if (otherDevicesConfigList_)
      return *otherDevicesConfigList_;
  }
  PairDeviceModelList built = loadOtherDevicesConfigList();
  std::lock_guard lock(mutex_);
  if (!otherDevicesConfigList_)
    otherDevicesConfigList_ = std::move(built);
  return *otherDevicesConfigList_;
}

void ConnectedDeviceManager::setOtherDevicesConfigList(PairDeviceModelList list) {
  std::lock_guard lock(mutex_);
  otherDevicesConfigList_ = std::move(list);
}

ConnectedDeviceManager::AutoDataTransferList
ConnectedDeviceManager::autoDataTransferConnectionList() const {
  // The copy lets callers walk the transfers while entries are removed, as
  // stopAllAutoDataTransfer() does, and its shared pointers keep each transfer alive meanwhile.
  std::lock_guard lock(mutex_);
  return autoDataTransferConnectionList_;
}

void ConnectedDeviceManager::setAutoDataTransferConnection(
    const std::string& serialID,
    std::shared_ptr<AutomationDataTransfer> transfer) {
  std::lock_guard lock(mutex_);
  autoDataTransferConnectionList_[serialID] = std::move(transfer);
}

void ConnectedDeviceManager::removeAutoDataTransferConnection(const std::string& serialID) {
  // Declared before the lock and so destroyed after it: if this was the last reference, the
  // transfer's destructor runs with mutex_ released. Swapping the two lines would run it under the
  // lock.
  std::shared_ptr<AutomationDataTransfer> removed;
  std::lock_guard lock(mutex_);
  auto it = autoDataTransferConnectionList_.find(serialID);
  if (it == autoDataTransferConnectionList_.end())
    return;
  removed = std::move(it->second);
  autoDataTransferConnectionList_.erase(it);
}

// --- Catalogue ---

platform::Array ConnectedDeviceManager::readDeviceModelsList() {
  return dc::dictionaries("DeviceModels").value_or(platform::Array());
}

ConnectedDeviceManager::PairDeviceModelList ConnectedDeviceManager::loadDeviceConfigList() {
  const platform::Array complete = completeDeviceConfigList();
  const bool emea = isEMEA();
  PairDeviceModelList entries;
  for (const std::vector<std::string>& pair : services()->supportedDevices()) {
    for (const platform::Value& entry : complete) {
      platform::Dictionary dictionary = *entry.asDictionary();
      // Both IDs have to occur in the supported pair, whichever place they take. For the pair
      // {"4", "7"}, an entry with group 4 and included group 7 is kept and one with 4 and 9 is
      // skipped. The loop goes on after a match, so one pair can bring in several entries.
      if (!dc::occursIn(pair, dc::text(dictionary, "deviceGroupIncludedGroupIDKey")) ||
          !dc::occursIn(pair, dc::text(dictionary, "deviceGroupIDKey")))
        continue;
      if (emea)
        if (const platform::Value* name = dictionary.find("displayName"); name && name->isString())
          dictionary.set("displayName", dc::withoutTradeMark(*name->asString()));
      entries.push_back(std::make_shared<PairDeviceModel>(
          dictionary, PairDeviceModel::deviceName(dictionary, emea)));
    }
  }
  return entries;
}

ConnectedDeviceManager::TeleHealthDeviceModelList
ConnectedDeviceManager::loadTeleHealthDeviceConfigList() {
  const platform::Array file =
      dc::dictionaries("TeleHealthDeviceModels").value_or(platform::Array());
  const bool emea = isEMEA();
  TeleHealthDeviceModelList entries;
  for (const std::vector<std::string>& pair : services()->supportedDevices()) {
    for (const platform::Value& entry : file) {
      const platform::Dictionary& dictionary = *entry.asDictionary();
      std::string name = dc::text(dictionary, "userDisplayName");
      if (emea)
        name = dc::withoutTradeMark(name);
      auto model = std::make_shared<TeleHealthPairDeviceModel>(dictionary, name);
      if (dc::occursIn(pair, model->deviceGroupIncludedGroupIDKey) &&
          dc::occursIn(pair, model->deviceGroupIDKey)) {
        entries.push_back(std::move(model));
        break;
      }
    }
  }
  // Stable, so entries of equal category keep the order of the supported pairs: categories 3, 1, 3
  // become 1, 3, 3 with the two 3s in their earlier order. teleHealthModelOfIncludedGroup()
  // returns the first match in this order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a->category < b->category; });
  return entries;
}

ConnectedDeviceManager::PairDeviceModelList ConnectedDeviceManager::loadOtherDevicesConfigList() {
  const bool emea = isEMEA();
  PairDeviceModelList entries;
  // No supported pairs are consulted here, so each entry becomes a model. value_or() returns the
  // array by value, and the loop keeps that temporary alive until it ends.
  for (const platform::Value& entry :
       dc::dictionaries("OtherDeviceModels").value_or(platform::Array())) {
    const platform::Dictionary& dictionary = *entry.asDictionary();
    entries.push_back(std::make_shared<PairDeviceModel>(
        dictionary, PairDeviceModel::deviceName(dictionary, emea)));
  }
  return entries;
}

std::optional<platform::Array> ConnectedDeviceManager::unlinkDeviceInstructions() {
  // Read anew on each call. Unlike the loaders, it passes on the missing value, so a caller can
  // tell an unreadable list from an empty one.
  return dc::dictionaries("UnlinkDeviceInstructions");
}

}  // namespace vantaline
