// ConnectedDeviceManager: the device-kind tests, the queries over the user's records, the record
// changes and the transfer triggers.
#include <algorithm>

#include "base/units/Util.h"
#include "data/Record.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "medication/SmartCapDevice.h"
#include "platform/db/Database.h"
#include "platform/foundation/UUID.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace deviceregistry {

// Device group and included group of the lower-cased name; -1 for a name without the digits.
std::pair<int32_t, int32_t> groups(const std::string& localName) {
  // Lower-casing first lets callers pass a name in the case the device advertises it; the tests
  // and queries built on this function therefore need not normalise it themselves.
  platform::Dictionary ids =
      Util::getDeviceGroupIds(ConnectedDevice::lowercasedLocalName(localName));
  // An entry that is missing or not a number reads as 0. Since 0 is also a real device group
  // (isDuetraDevice tests for it), callers compare the included group as well and don't rely on
  // the group alone.
  auto number = [&](const char* key) {
    platform::Value value = ids.get(key);
    return value.isNumber() ? value.intValue() : 0;
  };
  // The order is device group, then included group. The registry's text-based queries take the two
  // the other way round, so unpack this pair with care.
  return {number(Util::deviceGroupIDKey), number(Util::deviceGroupIncludedGroupIDKey)};
}

}  // namespace deviceregistry

namespace dr = deviceregistry;

// --- Device kinds ---

bool ConnectedDeviceManager::isThermometerModel(const std::string& localName,
                                                const std::string& identifier) {
  // The name alone settles it when it is the thermometer's registered name. The empty check keeps
  // a device without a name from matching by accident.
  if (!localName.empty() && localName == ConnectedDevice::thermometerLocalName)
    return true;
  if (identifier.empty())
    return false;
  // The first primary category-19 entry of the region's catalogue decides, and the search ends
  // there whether or not the identifier matches. A later category-19 entry is never compared, so
  // catalogue order matters.
  for (const auto& model : deviceConfigList())
    if (model->isPrimary && model->category == 19)
      return model->identifier == identifier;
  return false;
}

// Tests the included group alone, not the device group. startWatchTransferIfPaired lists the same
// three numbers, so a new watch model has to be added in both places.
bool ConnectedDeviceManager::isKorvaneWatchDevice(const ConnectedDevice& device) {
  const int32_t included = Util::getDeviceGroupIncludedId(device.deviceLocalName());
  return included == 336 || included == 592 || included == 80;
}

// The answer depends on the region as well as the name: a name with group 0 and included group 337
// is accepted outside EMEA and refused inside it, where only 593 counts.
bool ConnectedDeviceManager::isDuetraDevice(const std::string& localName) {
  const auto [group, included] = dr::groups(localName);
  return group == 0 && included == (isEMEA() ? 593 : 337);
}

bool ConnectedDeviceManager::isGroupSixSubgroupTwoDevice(const std::string& localName) {
  const auto [group, included] = dr::groups(localName);
  return group == 6 && included == 2;
}

bool ConnectedDeviceManager::isScale530Or531(const std::string& localName) {
  const auto [group, included] = dr::groups(localName);
  return group == 1 && (included == 530 || included == 531);
}

// Takes the text between the first and second "_", or up to the end without a second one, and cuts
// it to eight characters: "x_12345678ab_y" gives "12345678". A piece of seven characters or fewer,
// as in "x_1234567", gives none.
std::optional<std::string> ConnectedDeviceManager::modelCode(const std::string& fromLocalName) {
  const size_t first = fromLocalName.find('_');
  if (first == std::string::npos)
    return std::nullopt;
  const size_t second = fromLocalName.find('_', first + 1);
  const std::string piece = fromLocalName.substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (piece.size() <= 7)
    return std::nullopt;
  return piece.substr(0, 8);
}

// The first character is tested before the second, so "f3" gives -1 and not 3, while "a3" gives 3.
// A key shorter than two characters gives none, even a lone "f".
std::optional<int> ConnectedDeviceManager::dataCategory(const std::string& forDataKey) {
  if (forDataKey.size() < 2)
    return std::nullopt;
  if (forDataKey[0] == 'f')
    return -1;
  if (forDataKey[0] == 'e')
    return -2;
  if (forDataKey[1] >= '0' && forDataKey[1] <= '9')
    return forDataKey[1] - '0';
  return std::nullopt;
}

// --- Registry queries ---

bool ConnectedDeviceManager::hasPairedPPWDevice(bool includeInactive, bool anyRecord) {
  auto database = userDatabase();
  if (!database)
    return false;
  // With anyRecord, any record that ppwDevices finds is enough and includeInactive plays no part.
  // Without such a record the search goes on to the device series below.
  if (anyRecord && ConnectedDevice::ppwDevices(*database))
    return true;
  auto devices = ConnectedDevice::devices(-1, includeInactive ? -1 : 1, -1, true, *database);
  return devices && std::any_of(devices->begin(), devices->end(),
                                [](const ConnectedDevice& d) { return d.deviceSeries() == "ppw"; });
}

bool ConnectedDeviceManager::hasMultiUserDevice(const std::string& includedGroupID,
                                                const std::string& groupID) {
  auto database = userDatabase();
  if (!database)
    return false;
  auto devices = ConnectedDevice::devicesWithZQMarker(*database);
  if (!devices)
    return false;
  // The ids are compared as integers, so differences in how the texts are written, such as leading
  // zeros, don't matter.
  const int64_t included = Record::integerFromText(includedGroupID);
  const int64_t group = Record::integerFromText(groupID);
  for (const ConnectedDevice& device : *devices) {
    const auto [deviceGroup, deviceIncluded] = dr::groups(device.deviceLocalName());
    if (deviceIncluded != included || deviceGroup != group)
      continue;
    // Either sign is enough: the record's own multi-user flag or more than one user number stored
    // on it. A matching record with neither doesn't end the search, as another record of the same
    // model may qualify.
    if (device.devicePairedWithMultiUsers() || device.userNumbers().size() > 1)
      return true;
  }
  return false;
}

bool ConnectedDeviceManager::hasRegisteredDevice(int64_t ofCategory, int teleHealth) {
  auto database = userDatabase();
  if (!database)
    return false;
  auto devices = ConnectedDevice::devices(-1, 1, teleHealth, true, *database);
  if (!devices)
    return false;
  // Read once before the loop, so that all devices are judged against the same telehealth list
  // even if another thread assigns a new one meanwhile.
  const TeleHealthDeviceModelList teleHealthModels = teleHealthDeviceConfigList();
  for (const ConnectedDevice& device : *devices) {
    const std::string name = device.deviceLocalName();
    // The thermometer is skipped, so it never makes its category count as registered here.
    if (!name.empty() && name == ConnectedDevice::thermometerLocalName)
      continue;
    // Matches on the included group only, main or secondary, and the first entry in list order
    // wins.
    auto teleHealthCategory = [&]() -> std::optional<int64_t> {
      const int32_t included =
          Util::getDeviceGroupIncludedId(ConnectedDevice::lowercasedLocalName(name));
      for (const auto& model : teleHealthModels)
        if (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == included ||
            Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == included)
          return model->category;
      return std::nullopt;
    };
    auto catalogueCategory = [&]() -> std::optional<int64_t> {
      auto model = pairDeviceModel(name);
      return model ? std::optional(model->category) : std::nullopt;
    };
    std::optional<int64_t> category;
    // With -1 the telehealth list has precedence: a device found in both lists counts under its
    // telehealth category only, and the catalogue is asked just when the first lookup gives none.
    if (teleHealth == -1) {
      category = teleHealthCategory();
      if (!category)
        category = catalogueCategory();
    } else if (teleHealth == 0) {
      category = catalogueCategory();
    } else if (teleHealth == 1) {
      category = teleHealthCategory();
    }
    // An empty category never equals a number, so devices without a model, and any teleHealth
    // value other than -1, 0 or 1, lead to false.
    if (category == ofCategory)
      return true;
  }
  return false;
}

// An active record of the given local name lifts the category rule at the end. Without a name,
// without such a record or without a database, a model of category 0 or 1 is reported as not
// paired even when hasPairedDevice found one, while a model of category 2 or above follows
// hasPairedDevice.
bool ConnectedDeviceManager::isDeviceModelPaired(const PairDeviceModel& model,
                                                 const std::optional<std::string>& localName,
                                                 bool useSecondaryGroup) {
  const std::string& included = useSecondaryGroup ? model.secondaryDeviceGroupIncludedGroupIDKey
                                                  : model.deviceGroupIncludedGroupIDKey;
  const bool paired = UserProfileManager::hasPairedDevice(included, model.deviceGroupIDKey, false);
  if (localName) {
    auto database = userDatabase();
    if (database && ConnectedDevice::activeDevice(*localName, true, *database))
      return paired;
  }
  // Monitors and scales (categories 0 and 1) count only as the advertising device itself.
  return paired && model.category > 1;
}

bool ConnectedDeviceManager::hasBCMDevicePaired() {
  // A catalogue of exactly one entry answers false before the database is opened, whatever records
  // the user has.
  if (deviceConfigList().size() == 1)
    return false;
  auto database = userDatabase();
  if (!database)
    return false;
  return ConnectedDevice::pairedDevices("272", "1", -1, true, *database) ||
         ConnectedDevice::pairedDevices("520", "1", -1, true, *database);
}

bool ConnectedDeviceManager::hasOnlyBCMDevicePaired() {
  if (deviceConfigList().size() == 1)
    return false;
  auto database = userDatabase();
  if (!database)
    return false;
  // The count takes in inactive records too: one active scale and one removed monitor make two,
  // and the answer is false. The query after it then requires the single record to be active.
  auto all = ConnectedDevice::devices(-1, -1, -1, false, *database);
  if (!all || all->size() != 1)
    return false;
  return ConnectedDevice::pairedDevices("272", "1", 1, false, *database) ||
         ConnectedDevice::pairedDevices("520", "1", 1, false, *database);
}

std::vector<std::string> ConnectedDeviceManager::registeredDeviceNames() {
  auto database = userDatabase();
  if (!database)
    return {};
  auto devices = ConnectedDevice::devices(-1, 1, -1, true, *database);
  if (!devices)
    return {};
  const bool emea = isEMEA();
  std::vector<std::string> names;
  // One name per record, in query order and without removing duplicates: two telehealth devices
  // give "Telehealth" twice.
  for (const ConnectedDevice& device : *devices)
    names.push_back(device.isTeleHealth() ? "Telehealth"
                    : emea                ? device.deviceModel()
                                          : device.name());
  return names;
}

// A database that does not open gives the plain marker, the same answer as for a new device.
std::string ConnectedDeviceManager::registeredDevice(const platform::Dictionary& deviceInfo) {
  const std::string marker = ConnectedDevice::thisAppMarker;
  const platform::Value* name = deviceInfo.find(localNameKey);
  if (!name || !name->isString())
    return marker;
  auto database = userDatabase();
  if (!database)
    return marker;
  auto stored = ConnectedDevice::device(name->stringValue(), false, *database);
  if (!stored || stored->app().empty())
    return marker;
  // A text search, so a marker already present at any position leaves the value unchanged; this
  // keeps repeated uploads from adding it again. "ABC" becomes "ABC,TDM", and "ABC,TDM" stays as
  // it is.
  if (stored->app().find(marker) != std::string::npos)
    return stored->app();
  return stored->app() + "," + marker;
}

// Asks for 337 in every region, unlike isDuetraDevice, which expects 593 in EMEA countries.
std::optional<ConnectedDevice> ConnectedDeviceManager::groupZeroSubgroup337Device() {
  auto database = userDatabase();
  if (!database)
    return std::nullopt;
  auto devices = ConnectedDevice::pairedDevices("337", "0", 1, false, *database);
  // front() needs a list that is not empty: the query has to answer none, not an empty list, when
  // nothing matches.
  return devices ? std::optional(devices->front()) : std::nullopt;
}

std::optional<ConnectedDevice> ConnectedDeviceManager::groupSixSubgroupTwoDevice() {
  auto database = userDatabase();
  if (!database)
    return std::nullopt;
  auto devices = ConnectedDevice::pairedDevices("2", "6", -1, false, *database);
  return devices ? std::optional(devices->front()) : std::nullopt;
}

std::string ConnectedDeviceManager::userNumberText(const std::string& localName,
                                                   int64_t userNumber) {
  auto database = userDatabase();
  // The range check comes before the letter lookup, so a number such as 0 or 27 never reaches it
  // and is returned as decimal text. A database that does not open has the same result.
  if (database && userNumber >= 1 && userNumber <= 26) {
    auto device = ConnectedDevice::device(localName, true, *database);
    if (device && device->deviceGroupIncludedGroupID() == 279)
      return Utilities::alphabet(userNumber).back();
  }
  return std::to_string(userNumber);
}

// markDeviceSynced later compares an uploaded dictionary with a fresh toDictionary of the record,
// so a caller should hand back the dictionary it got here without changing its values.
std::vector<platform::Dictionary> ConnectedDeviceManager::unsyncedDeviceDictionaries() {
  std::vector<platform::Dictionary> dictionaries;
  for (const ConnectedDevice& device : ConnectedDevice::unsyncedDevices())
    dictionaries.push_back(device.toDictionary());
  return dictionaries;
}

std::vector<ConnectedDevice> ConnectedDeviceManager::devicesWithCataloguePriority(
    const std::vector<ConnectedDevice>& devices) {
  const TeleHealthDeviceModelList teleHealthModels = teleHealthDeviceConfigList();
  std::vector<ConnectedDevice> copies;
  for (const ConnectedDevice& device : devices) {
    const std::string name = device.deviceLocalName();
    const int32_t included =
        Util::getDeviceGroupIncludedId(ConnectedDevice::lowercasedLocalName(name));
    std::optional<int64_t> priority;
    // The first telehealth entry with the included group wins; the catalogue is consulted only
    // when there is none.
    for (const auto& model : teleHealthModels)
      if (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == included ||
          Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == included) {
        priority = model->priorityOfTransfer;
        break;
      }
    if (!priority)
      if (auto model = pairDeviceModel(name))
        priority = model->priorityOfTransfer;
    // A device without a model is left out, so the result can be shorter than the input and
    // positions in the two lists need not correspond. The remaining devices keep their order.
    if (!priority)
      continue;
    // The priority is set on a detached copy, so the stored record stays unchanged and no write is
    // needed.
    ConnectedDevice copy(device.detachedCopy());
    copy.setPriorityOfTransfer(*priority);
    copies.push_back(std::move(copy));
  }
  return copies;
}

// The five lists run in parallel: index i describes the same device in each, so every pass of the
// loop must add exactly one element to all of them. With a device given, only that one is listed;
// otherwise the active records are, and all lists stay empty when there are none or the database
// does not open.
ConnectedDeviceManager::LibraryMigrationLists ConnectedDeviceManager::libraryMigrationLists(
    const std::optional<ConnectedDevice>& device) {
  std::vector<ConnectedDevice> devices;
  if (device) {
    devices.push_back(*device);
  } else if (auto database = userDatabase()) {
    devices = ConnectedDevice::devices(-1, 1, -1, true, *database).value_or(devices);
  }
  LibraryMigrationLists lists;
  for (const ConnectedDevice& each : devices) {
    lists.deviceUIDs.push_back(each.serialId());
    // The given device's own Bluetooth uuid is passed as an empty text; in a listing of all
    // records each uuid is kept.
    lists.bleUUIDs.push_back(device && device->uuid() == each.uuid() ? std::string() : each.uuid());
    lists.localNames.push_back(each.deviceLocalName());
    lists.profiles.push_back(platform::Value(0));
    lists.iBeacons.push_back(each.proximityUUID());
  }
  return lists;
}

bool ConnectedDeviceManager::buildDeviceBeacons() {
  auto devices = devicesForTransfer(1);
  // The empty check is needed because all_of is true for an empty list, which would report beacons
  // for a user without devices.
  if (!devices || devices->empty())
    return false;
  return std::all_of(devices->begin(), devices->end(), [](const ConnectedDevice& device) {
    return platform::UUID::fromString(device.proximityUUID()).has_value();
  });
}

// --- Record changes ---

bool ConnectedDeviceManager::deleteDeviceFromDatabase(const std::string& localName) {
  LogManager::addLog("", "Delete device from local database - " + localName);
  auto database = userDatabase();
  return database && ConnectedDevice::deactivate(localName, *database);
}

bool ConnectedDeviceManager::deleteDeviceRecords(const std::string& localName) {
  LogManager::addLog("", "Delete device from local database - " + localName);
  auto database = userDatabase();
  if (!database)
    return false;
  auto stored = ConnectedDevice::device(localName, false, *database);
  // Nothing to delete counts as success, so repeating the call after a completed deletion returns
  // true again.
  if (!stored)
    return true;
  auto written = database->write([&] { database->remove(*stored); });
  if (!written)
    LogManager::addLog("ConnectedDeviceManager: ",
                       "Device not deleted: " + written.error().description());
  return written.has_value();
}

void ConnectedDeviceManager::disableAutoSync(const std::string& localName) {
  auto database = userDatabase();
  if (!database)
    return;
  auto stored = ConnectedDevice::device(localName, true, *database);
  if (!stored)
    return;
  // The change is made through a detached copy inside the write. A failed write is only logged,
  // and the caller isn't told.
  ConnectedDevice copy(stored->detachedCopy());
  if (auto written = database->write([&] { copy.disableAutoSync(*database); }); !written)
    LogManager::addLog("ConnectedDeviceManager: ",
                       "Auto sync not turned off: " + written.error().description());
}

std::optional<ConnectedDevice> ConnectedDeviceManager::updateDevice(
    const std::string& localName,
    const platform::Dictionary& transferInfo) {
  auto database = userDatabase();
  if (!database)
    return std::nullopt;
  auto stored = ConnectedDevice::device(localName, true, *database);
  if (!stored)
    return std::nullopt;
  ConnectedDevice copy(stored->detachedCopy());
  if (auto written = database->write([&] { copy.update(transferInfo, *database); }); !written) {
    LogManager::addLog("ConnectedDeviceManager: ",
                       "Transfer information not stored: " + written.error().description());
    // The copy may already hold the new values when the write fails, so it is withheld: a returned
    // device is one whose changes were stored.
    return std::nullopt;
  }
  return copy;
}

void ConnectedDeviceManager::markDeviceSynced(const platform::Dictionary& uploadedDevice) {
  const platform::Value* name = uploadedDevice.find("deviceLocalName");
  if (!name || !name->isString())
    return;
  const std::string localName = *name->asString();
  auto database = userDatabase();
  if (!database)
    return;
  // Names with the maker's prefix are device records; any other name is taken as a smart
  // medication cap and marked at the end. Only the start of the lower-cased name is tested.
  if (ConnectedDevice::lowercasedLocalName(localName).rfind(devicePrefix, 0) == 0) {
    if (ConnectedDevice::unsyncedDevices().empty())
      return;
    auto stored = ConnectedDevice::device(localName, true, *database);
    // A record changed since its dictionary was uploaded waits for the next upload. Records
    // keep their names lower-cased, as their dictionaries do.
    platform::Dictionary uploaded = uploadedDevice;
    // The name is lower-cased in a copy of the upload, since a difference in case alone would make
    // the comparison below fail and leave the record unsynced for good.
    uploaded.set("deviceLocalName", ConnectedDevice::lowercasedLocalName(localName));
    // The whole dictionaries must be equal. If, say, a setting in the dictionary was changed while
    // the upload ran, they differ, the record stays unsynced and its new state goes out with the
    // next upload.
    if (!stored || !(stored->toDictionary() == uploaded))
      return;
    auto written = database->write([&] { stored->setIsSynced(true); });
    (void)written;  // not marked: the record is uploaded again next time
    return;
  }
  SmartCapDevice::markSynced(localName);
}

// --- Transfers ---

void ConnectedDeviceManager::startWatchTransferIfPaired() {
  static const char* const watches[] = {"336", "592", "80"};
  // This check comes first so that the database is not opened for a user without a watch.
  if (std::none_of(std::begin(watches), std::end(watches), [](const char* included) {
        return UserProfileManager::hasPairedDevice(included, false);
      }))
    return;
  auto database = userDatabase();
  if (!database)
    return;
  // Each included group is handled on its own, so up to three transfers are started, one for the
  // first record of each group; a second watch of the same group is not started here.
  for (const char* included : watches)
    if (auto devices = ConnectedDevice::pairedDevices(included, "0", 1, true, *database))
      ConnectivityManager::shared().startDataTransfer(false, devices->front(), false, false);
}

}  // namespace vantaline
