// ConnectedDeviceManager: lookups over the catalogue and the user's records, the kit lists, the
// app marker, the cloud's device list and the stops of automatic transfers.
#include <algorithm>

#include "base/units/Util.h"
#include "data/Record.h"
#include "devices/registry/AutomationDataTransfer.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "medication/SmartCapDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline {

namespace devicelookups {

// The device group and included group of a local name (lower-cased first); -1 for a name without
// the group digits.
std::pair<int32_t, int32_t> groupsOf(const std::string& localName) {
  platform::Dictionary ids =
      Util::getDeviceGroupIds(ConnectedDevice::lowercasedLocalName(localName));
  auto number = [&](const char* key) {
    platform::Value value = ids.get(key);
    return value.isNumber() ? value.intValue() : 0;
  };
  return {number(Util::deviceGroupIDKey), number(Util::deviceGroupIncludedGroupIDKey)};
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The first telehealth entry whose main or secondary included group is that number.
template <typename List>
typename List::value_type teleHealthModelOfIncludedGroup(const List& list, int32_t includedGroup) {
  // The device group is not compared, so entries that share the number are told apart by list
  // order alone: the first one wins.
  for (const auto& model : list)
    if (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == includedGroup ||
        Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == includedGroup)
      return model;
  return nullptr;
}

}  // namespace devicelookups

namespace dl = devicelookups;

std::shared_ptr<platform::db::Database> ConnectedDeviceManager::userDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("ConnectedDeviceManager: ",
                       "The user's database did not open: " + database.error().description());
    return nullptr;
  }
  return *database;
}

// --- Catalogue lookups ---

std::shared_ptr<PairDeviceModel> ConnectedDeviceManager::pairDeviceModel(
    const std::string& localName) {
  const auto [group, included] = dl::groupsOf(localName);
  // The device group has to match together with either included group. A name with groups 5 and 12
  // finds a model with "5" and "12", and also one with "5" whose secondary included group is "12";
  // list order decides between them.
  for (const auto& model : deviceConfigList())
    if (Record::integerFromText(model->deviceGroupIDKey) == group &&
        (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == included ||
         Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == included))
      return model;
  return nullptr;
}

std::shared_ptr<PairDeviceModel> ConnectedDeviceManager::thermometerDeviceModel() {
  const PairDeviceModelList list = deviceConfigList();
  // Two passes: the first finds the identifier of the primary category 19 model, the second
  // returns the first model that carries it. That can be an entry which is not primary itself and
  // stands earlier in the list.
  std::string identifier;
  for (const auto& model : list)
    if (model->isPrimary && model->category == 19) {
      identifier = model->identifier;
      break;
    }
  for (const auto& model : list)
    if (model->identifier == identifier)
      return model;
  return nullptr;
}

std::optional<platform::Dictionary> ConnectedDeviceManager::thermometerDeviceInfo() {
  auto model = thermometerDeviceModel();
  if (!model)
    return std::nullopt;
  return platform::Dictionary{{"deviceLocalName", ConnectedDevice::thermometerLocalName},
                              {"displayName", model->displayName},
                              {"identifier", model->identifier},
                              {"uuid", ConnectedDevice::thermometerLocalName}};
}

std::optional<std::string> ConnectedDeviceManager::deviceModelName(const std::string& localName) {
  const int32_t included =
      Util::getDeviceGroupIncludedId(ConnectedDevice::lowercasedLocalName(localName));
  // The telehealth list is asked first and by included group alone, so its name wins over a
  // catalogue model that fits the same local name. Only the catalogue branch below picks the field
  // by region.
  if (auto model = dl::teleHealthModelOfIncludedGroup(teleHealthDeviceConfigList(), included))
    return model->name;
  auto model = pairDeviceModel(localName);
  if (!model)
    return std::nullopt;
  return isEMEA() ? model->displayName : model->name;
}

// --- Registry lookups ---

bool ConnectedDeviceManager::containsDuetraDevice(const std::vector<ConnectedDevice>& devices) {
  return std::any_of(devices.begin(), devices.end(), [this](const ConnectedDevice& device) {
    return isDuetraDevice(device.deviceLocalName());
  });
}

// No value means that the database did not open or the query gave none; an empty list means that
// the filter left no device.
std::optional<std::vector<ConnectedDevice>> ConnectedDeviceManager::devicesForTransfer(
    int autoSync) {
  auto database = userDatabase();
  if (!database)
    return std::nullopt;
  auto devices = ConnectedDevice::devices(autoSync, 1, -1, true, *database);
  if (!devices)
    return std::nullopt;
  std::vector<ConnectedDevice> kept;
  for (ConnectedDevice& device : *devices) {
    const std::string name = device.deviceLocalName();
    if (!isGroupSixSubgroupTwoDevice(name) && !isThermometerModel(name, ""))
      kept.push_back(std::move(device));
  }
  return kept;
}

std::optional<std::vector<ConnectedDevice>> ConnectedDeviceManager::legacyDevicesToMigrate() {
  auto database = userDatabase();
  if (!database)
    return std::nullopt;
  auto devices = ConnectedDevice::activeDevicesFromOtherApps(*database);
  // An empty query result gives no value, while a list whose devices are all skipped below comes
  // back empty. Callers have to expect both.
  if (!devices || devices->empty())
    return std::nullopt;
  std::vector<ConnectedDevice> kept;
  for (ConnectedDevice& device : *devices) {
    const std::string name = device.deviceLocalName();
    if (std::find(skippedMigratedDevices.begin(), skippedMigratedDevices.end(), name) !=
        skippedMigratedDevices.end())
      continue;
    if (isGroupSixSubgroupTwoDevice(name))
      continue;
    kept.push_back(std::move(device));
  }
  return kept;
}

// --- Remote patient monitoring kit ---

std::vector<std::map<std::string, std::string>> ConnectedDeviceManager::rpmKitDevices() {
  // Parsed again on each call. A missing, unreadable or malformed list gives an empty result, so
  // one value that is not text drops the whole kit.
  auto path = platform::Bundle::main().pathForResource("RPMDevices", "plist");
  if (!path)
    return {};
  auto root = platform::PropertyList::parseFile(*path);
  if (!root || !root->isArray())
    return {};
  // An array of dictionaries of texts, or nothing.
  std::vector<std::map<std::string, std::string>> devices;
  for (const platform::Value& entry : *root->asArray()) {
    if (!entry.isDictionary())
      return {};
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : *entry.asDictionary()) {
      if (!value.isString())
        return {};
      texts[key] = *value.asString();
    }
    devices.push_back(std::move(texts));
  }
  return devices;
}

std::vector<std::string> ConnectedDeviceManager::rpmDeviceIdentifiers() {
  if (!rpmKitEligibleDevicesList || rpmKitEligibleDevicesList->empty())
    return {};
  const auto devices = rpmKitDevices();
  std::vector<std::string> identifiers;
  // The result follows the order of the eligible names, not that of the kit list, and
  // nextRPMDeviceIndex() counts positions in it. Names without a kit entry or an identifier are
  // left out: with A, B and C eligible and B not listed, the identifiers of A and C come back.
  for (const std::string& name : *rpmKitEligibleDevicesList) {
    auto device = std::find_if(devices.begin(), devices.end(), [&](const auto& texts) {
      auto it = texts.find("name");
      return it != texts.end() && it->second == name;
    });
    if (device == devices.end())
      continue;
    if (auto identifier = device->find("identifier"); identifier != device->end())
      identifiers.push_back(identifier->second);
  }
  return identifiers;
}

std::vector<std::string> ConnectedDeviceManager::unpairedRPMDeviceIdentifiers() {
  std::vector<std::string> identifiers = rpmDeviceIdentifiers();
  auto database = userDatabase();
  // Without records nothing can be ruled out, so the full kit comes back as unpaired.
  if (!database)
    return identifiers;
  auto devices = ConnectedDevice::devices(-1, 1, -1, true, *database);
  if (!devices)
    return identifiers;
  const TeleHealthDeviceModelList teleHealth = teleHealthDeviceConfigList();
  const PairDeviceModelList catalogue = deviceConfigList();
  // The group texts (device group, included group) of the model with that identifier.
  auto groupTexts =
      [&](const std::string& identifier) -> std::optional<std::pair<std::string, std::string>> {
    for (const auto& model : teleHealth)
      if (model->identifier == identifier)
        return std::pair{model->deviceGroupIDKey, model->deviceGroupIncludedGroupIDKey};
    for (const auto& model : catalogue)
      if (model->identifier == identifier)
        return std::pair{model->deviceGroupIDKey, model->deviceGroupIncludedGroupIDKey};
    return std::nullopt;
  };
  for (const ConnectedDevice& device : *devices) {
    const int32_t included = dl::groupsOf(device.deviceLocalName()).second;
    // The copy is needed because std::erase() changes identifiers while the loop holds a reference
    // to an element. With a reference into the same vector, the value being compared could shift
    // during the erase.
    const std::vector<std::string> current = identifiers;
    for (const std::string& identifier : current) {
      auto groups = groupTexts(identifier);
      if (!groups)
        continue;
      if (Record::integerFromText(groups->second) == included &&
          Record::integerFromText(groups->first) == device.deviceGroupID()) {
        // A record takes off at most one identifier. If A and B share their groups, one such
        // device removes A and leaves B, and a second one removes B.
        std::erase(identifiers, identifier);
        break;
      }
    }
  }
  return identifiers;
}

std::optional<int64_t> ConnectedDeviceManager::nextRPMDeviceIndex(const std::string& identifier) {
  const std::vector<std::string> kit = rpmDeviceIdentifiers();
  const auto n = static_cast<int64_t>(kit.size());
  const auto u = static_cast<int64_t>(unpairedRPMDeviceIdentifiers().size());
  auto found = std::find(kit.begin(), kit.end(), identifier);
  if (n == 0 || found == kit.end())
    return std::nullopt;
  const int64_t k = (found - kit.begin()) + 1;
  if (k >= u)
    return std::nullopt;
  if (k < n - u)
    return k;
  return k - (n - u);
}

// --- App marker ---

std::string ConnectedDeviceManager::appMarker(const platform::Dictionary& deviceInfo) {
  const platform::Value* name = deviceInfo.find(localNameKey);
  if (!name || !name->isString())
    return ConnectedDevice::thisAppMarker;
  auto database = userDatabase();
  if (!database)
    return ConnectedDevice::thisAppMarker;
  auto record = ConnectedDevice::device(*name->asString(), false, *database);
  if (!record)
    return ConnectedDevice::thisAppMarker;
  const std::string app = record->app();
  // A record that already carries this app's marker keeps its text as it is; otherwise the marker
  // is added after a comma. With the marker M, "X" becomes "X,M" and "X,M" stays, so repeated
  // calls do not grow it.
  if (app.find(ConnectedDevice::thisAppMarker) != std::string::npos)
    return app;
  if (!app.empty())
    return app + "," + ConnectedDevice::thisAppMarker;
  return ConnectedDevice::thisAppMarker;
}

// --- The cloud's device list ---

void ConnectedDeviceManager::saveCloudDeviceList(const platform::Array& deviceList) {
  auto database = userDatabase();
  if (!database)
    return;
  const bool olderAppUser = services()->currentUserAppRoot() == std::optional<std::string>("TD");
  const auto supported =
      olderAppUser ? services()->supportedDevices() : std::vector<std::vector<std::string>>();
  // The user-number step: the record's own user number joins its list.
  auto includeOwnUserNumber = [](ConnectedDevice& record) {
    // With users {1, 2} and own number 3 the list becomes {1, 2, 3} and the record counts as
    // paired with several users. If the number is already listed, neither the list nor the flag is
    // touched.
    std::vector<int64_t> users = record.userNumbers();
    if (std::find(users.begin(), users.end(), record.userNumberInDevice()) == users.end()) {
      users.push_back(record.userNumberInDevice());
      record.setUserNumberList(users);
      record.setDevicePairedWithMultiUsers(true);
    }
  };
  // The name a device of this app comes down with is the one its phones showed and sent, a name
  // the user gave it included; the record's own filling takes the catalogue's name, which stands
  // only for the devices of the older app.
  auto keepGivenName = [](ConnectedDevice& record, const platform::Dictionary& attributes) {
    const std::string app = attributes.get("app").stringOr("");
    if (app.find(ConnectedDevice::thisAppMarker) == std::string::npos)
      return;
    // displayName is tried before name, and an empty text counts as not given. The value is kept
    // in a local because the name pointer points into it.
    for (const char* key : {"displayName", "name"}) {
      const platform::Value given = attributes.get(key);
      if (const std::string* name = given.asString(); name && !name->empty()) {
        record.setDisplayName(*name);
        return;
      }
    }
  };
  for (const platform::Value& entry : deviceList) {
    const platform::Dictionary* dictionary = entry.asDictionary();
    const platform::Value attributesValue =
        dictionary ? dictionary->get("attributes") : platform::Value();
    const platform::Dictionary* attributes = attributesValue.asDictionary();
    const platform::Value nameValue =
        attributes ? attributes->get("deviceLocalName") : platform::Value();
    // From here on dictionary and attributes are not null: a text value can only have come through
    // both. The unchecked dereferences below depend on this test.
    if (!nameValue.isString())
      continue;
    const std::string localName = *nameValue.asString();
    const bool isThermometer =
        !localName.empty() && localName == ConnectedDevice::thermometerLocalName;

    if (olderAppUser) {
      const auto [group, included] = dl::groupsOf(localName);
      // Group first, then included group: the whole pair is compared, so the order has to match
      // that of the supported pairs. Groups 4 and 7 give {"4", "7"}, which does not equal {"7",
      // "4"}.
      const std::vector<std::string> pair{std::to_string(group), std::to_string(included)};
      const bool isSupported =
          std::find(supported.begin(), supported.end(), pair) != supported.end();
      // This test comes first so that these devices are skipped even if their pair is supported. A
      // thermometer that came with another app value gets past both tests, since it needs no
      // supported pair.
      if (attributes->get("app") == platform::Value("TD") &&
          (isGroupSixSubgroupTwoDevice(localName) || isThermometer))
        continue;
      if (!isSupported && !isThermometer)
        continue;
    }

    const std::string lower = ConnectedDevice::lowercasedLocalName(localName);
    // What the user changed here since the device last went up (its name, the automatic-transfer
    // switch) stays, and waits for the next device upload, which also learns of an unpairing
    // made elsewhere.
    std::optional<ConnectedDevice> pending;
    // Read before markUpdated() stores the cloud's version of the device, and kept as a detached
    // copy for the comparison further down.
    if (dl::startsWith(lower, devicePrefix) || lower == ConnectedDevice::thermometerLocalName)
      if (auto held = ConnectedDevice::device(lower, false, *database); held && !held->isSynced())
        pending = ConnectedDevice(held->detachedCopy());
    ConnectedDevice record;
    if (dl::startsWith(lower, devicePrefix)) {
      if (pairDeviceModel(lower)) {
        record.update(*dictionary);
        // Users known only here must survive the cloud's list. Cloud {1} and stored {1, 2} give
        // {1, 2}; without the merge the record would go on with {1}.
        if (auto stored = ConnectedDevice::activeDevice(lower, *database)) {
          std::vector<int64_t> users = record.userNumbers();
          for (int64_t user : stored->userNumbers())
            if (std::find(users.begin(), users.end(), user) == users.end())
              users.push_back(user);
          record.setUserNumberList(users);
        }
        includeOwnUserNumber(record);
      } else if (dl::teleHealthModelOfIncludedGroup(teleHealthDeviceConfigList(),
                                                    Util::getDeviceGroupIncludedId(lower))) {
        record.update(*dictionary);
      } else {
        continue;
      }
    } else if (lower == ConnectedDevice::thermometerLocalName) {
      record.update(*dictionary);
      if (auto stored = ConnectedDevice::activeDevice(lower, *database)) {
        std::vector<int64_t> users = record.userNumbers();
        users.push_back(stored->userNumberInDevice());
        record.setUserNumberList(users);
      }
      includeOwnUserNumber(record);
    } else {
      // Any name with neither the device prefix nor the thermometer's name is taken as a cap. It
      // is saved with status 0 and skips the naming and pending steps below, which work on a
      // ConnectedDevice.
      auto cap = SmartCapDevice::fromCloudDictionary(*dictionary);
      cap.setConnectedStatus(0);
      SmartCapDevice::save(std::move(cap), *database);  // a failed write is logged
      continue;
    }
    // The order matters: update() has filled in the record, the cloud's given name goes over that,
    // and a name changed here goes last and wins.
    keepGivenName(record, *attributes);
    if (pending) {
      bool changedHere = false;
      if (!pending->displayName().empty() && pending->displayName() != record.displayName()) {
        record.setDisplayName(pending->displayName());
        changedHere = true;
      }
      if (pending->autoSync() != record.autoSync()) {
        record.setAutoSync(pending->autoSync());
        changedHere = true;
      }
      // Only a real difference marks the record for another upload. If the cloud already has both
      // values, the synced state that update() left is kept.
      if (changedHere)
        record.setIsSynced(false);
    }
    if (auto stored = record.markUpdated(*database); !stored)
      LogManager::addLog("ConnectedDeviceManager: ",
                         "Cloud device not stored: " + stored.error().description());
  }
}

// --- Stopping automatic transfers ---

void ConnectedDeviceManager::stopAutoDataTransfer(const std::string& serialID,
                                                  std::function<void()> completion) {
  LogManager::addLog("",
                     "ConnectedDeviceManager: Stop Auto Data Transfer with serialID " + serialID);
  std::shared_ptr<AutomationDataTransfer> transfer;
  {
    // The lock covers only the lookup. The transfer is called after it is released, because the
    // completion takes mutex_ again in removeAutoDataTransferConnection(), and the copied pointer
    // keeps the object alive once its entry is gone.
    std::lock_guard lock(mutex_);
    auto it = autoDataTransferConnectionList_.find(serialID);
    if (it != autoDataTransferConnectionList_.end())
      transfer = it->second;
  }
  // With no transfer registered the completion runs at once, on the calling thread and before this
  // method returns; otherwise it runs later on the main queue. Callers must cope with both.
  if (!transfer) {
    if (completion)
      completion();
    return;
  }
  // The entry is removed before the completion runs, so a completion that starts a new transfer or
  // rescans does not find the ended one. The serial ID is captured by value, since the caller's
  // string may be gone by then.
  transfer->stopAutoDataTransfer(serialID, [serialID, completion = std::move(completion)] {
    shared().removeAutoDataTransferConnection(serialID);
    if (completion)
      completion();
  });
}

void ConnectedDeviceManager::stopAutoDataTransfer(const std::string& serialID,
                                                  const ConnectedDevice& device,
                                                  bool readAllData,
                                                  bool notify) {
  // The completion can run after the caller's record is gone, so it works on a detached copy.
  ConnectedDevice copy(device.detachedCopy());
  stopAutoDataTransfer(serialID, [copy, readAllData, notify] {
    shared().startManualDataTransfer(copy, readAllData, notify);
  });
}

void ConnectedDeviceManager::stopAutoDataTransferAndRescan(const std::string& serialID) {
  stopAutoDataTransfer(serialID, [] { shared().scanDevicesToAddAutoSyncDataTransfer(); });
}

void ConnectedDeviceManager::stopAllAutoDataTransfer() {
  LogManager::addLog("", "ConnectedDeviceManager: Stop All Auto Data Transfer");
  // The loop walks a copy of the map, so a completion that removes its entry does not disturb it.
  // The method returns without waiting for the stops to finish.
  for (const auto& [serialID, transfer] : autoDataTransferConnectionList())
    stopAutoDataTransfer(serialID, [] {});
}

}  // namespace vantaline
