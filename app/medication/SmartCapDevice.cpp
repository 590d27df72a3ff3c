/*
 * Keeps the user's smart caps as database records keyed by deviceLocalName and converts them from
 * and to dictionaries. The pairing and cloud factories both fill a cap through readFields, save
 * writes it, and unsyncedCaps lists what is not yet marked as synchronised. uploadDictionary gives
 * the outgoing form and markSynced sets the flag afterwards. Local names and uuids are stored in
 * lower case and looked up the same way, so a write that bypasses save must keep to that form.
 */
#include "medication/SmartCapDevice.h"

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "ui/Localization.h"

namespace vantaline {

namespace smartcaprecords {

// Logs a failed open and answers null. The callers in this class turn that into an empty list,
// nullopt, false or no action, so they need no log of their own.
std::shared_ptr<platform::db::Database> userDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("SmartCapDevice: ",
                       "The user's database did not open: " + database.error().description());
    return nullptr;
  }
  return *database;
}

// The fields a pairing and a cloud dictionary share; the cloud form leaves connectedStatus out.
void readFields(SmartCapDevice& cap, const platform::Dictionary& values, bool connectedStatus) {
  // A missing key or a value of another type leaves the field untouched, so whatever was set
  // before the call survives as the default.
  auto text = [&](const char* key, size_t field, bool lower = false) {
    const platform::Value* value = values.find(key);
    if (value && value->isString())
      cap.set(field, platform::Value(lower ? SmartCapDevice::lowercased(*value->asString())
                                           : *value->asString()));
  };
  // Same rule as for text: a dictionary without isActive leaves the schema's default of 1.
  auto integer = [&](const char* key, size_t field) {
    const platform::Value* value = values.find(key);
    if (value && value->isInteger())
      cap.set(field, platform::Value(value->longLongValue()));
  };
  text("deviceLocalName", SmartCapDevice::kDeviceLocalName, true);
  text("uuid", SmartCapDevice::kUuid, true);
  text("deviceSerialID", SmartCapDevice::kSerialId);
  text("deviceModel", SmartCapDevice::kDeviceModel);
  text("modelName", SmartCapDevice::kModelName);
  // The dictionary's "name" is the display name. The record's own name field keeps the localized
  // title set by the constructor, and uploadDictionary sends displayName back under "name".
  text("name", SmartCapDevice::kDisplayName);
  text("app", SmartCapDevice::kApp);
  integer("isActive", SmartCapDevice::kIsActive);
  integer("userNumberInDevice", SmartCapDevice::kUserNumberInDevice);
  integer("autoSync", SmartCapDevice::kAutoSync);
  if (connectedStatus)
    integer("connectedStatus", SmartCapDevice::kConnectedStatus);
  // Blanked whatever the dictionary holds; uploadDictionary sends an empty macAddress as well.
  cap.set(SmartCapDevice::kMacAddress, platform::Value(""));
}

}  // namespace smartcaprecords

// Changes only the ASCII letters A to Z, independent of the locale: "Cap-7F" becomes "cap-7f".
// Bytes of multi-byte UTF-8 characters fall outside that range and pass through intact.
std::string SmartCapDevice::lowercased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Built on the first call and shared by all caps from then on. The defaults describe a new cap:
// user 1, active, automatic sync on, not synchronised, not connected. The primary key allows one
// record per local name.
platform::db::SchemaPtr SmartCapDevice::schema() {
  using platform::Value;
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("SmartCapDevice")
                                   .field("deviceLocalName", FieldType::string)
                                   .field("uuid", FieldType::string)
                                   .field("macAddress", FieldType::string)
                                   .field("deviceModel", FieldType::string)
                                   .field("displayName", FieldType::string)
                                   .field("serialId", FieldType::string)
                                   .field("name", FieldType::string)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("modelName", FieldType::string)
                                   .field("userNumberInDevice", FieldType::integer, Value(1))
                                   .field("isActive", FieldType::integer, Value(1))
                                   .field("isSynced", FieldType::boolean, Value(false))
                                   .field("metaData", FieldType::string)
                                   .field("autoSync", FieldType::integer, Value(1))
                                   .field("connectedStatus", FieldType::integer, Value(0))
                                   .field("app", FieldType::string)
                                   .primaryKey("deviceLocalName"));
  return schema;
}

// Stamps the cap with the current time; fromCloudDictionary replaces that stamp with the cloud's.
SmartCapDevice::SmartCapDevice() : Object(schema()) {
  set(kName, platform::Value(localized("Capwell")));
  set(kUpdatedTimestamp, platform::Value(currentTimeMilliseconds()));
}

SmartCapDevice::SmartCapDevice(const platform::Dictionary& cloudDevice)
    : SmartCapDevice(fromCloudDictionary(cloudDevice)) {}

SmartCapDevice SmartCapDevice::fromPairingDictionary(const platform::Dictionary& dictionary) {
  SmartCapDevice cap;
  // Set before readFields, so an "app" string in the dictionary wins and this value remains only
  // when there is none.
  cap.set(kApp, platform::Value("TDM"));
  // isSynced keeps its default of false here, so a newly paired cap appears in unsyncedCaps once
  // it is saved.
  smartcaprecords::readFields(cap, dictionary, true);
  return cap;
}

// The cap's fields come from the nested "attributes", the time from the top level. Without
// attributes the cap keeps its defaults and is not marked as synchronised.
SmartCapDevice SmartCapDevice::fromCloudDictionary(const platform::Dictionary& dictionary) {
  SmartCapDevice cap;
  if (const platform::Dictionary* attributes = dictionary.get("attributes").asDictionary()) {
    cap.set(kApp, platform::Value("TDM"));
    smartcaprecords::readFields(cap, *attributes, false);
    cap.setIsSynced(true);
  }
  const platform::Value modified = dictionary.get("modifiedDate");
  // A missing or non-integer date becomes 0 instead of the construction time, so the cap does not
  // pass for one changed just now.
  cap.setUpdatedTimestamp(modified.isInteger() ? modified.longLongValue() : 0);
  return cap;
}

// The serial number goes out under two keys, deviceSerialID and userSerialNumber. The sync flag,
// the timestamp and the connection status stay local.
platform::Dictionary SmartCapDevice::uploadDictionary() const {
  using platform::Value;
  return platform::Dictionary{
      {"deviceLocalName", Value(lowercased(deviceLocalName()))},
      {"uuid", Value(uuid())},
      {"macAddress", Value("")},
      {"deviceSerialID", Value(serialId())},
      {"modelName", Value(modelName())},
      {"deviceModel", Value(deviceModel())},
      {"isActive", Value(isActive())},
      {"name", Value(displayName())},
      {"userSerialNumber", Value(serialId())},
      {"autoSync", Value(autoSync())},
      {"userNumberInDevice", Value(userNumberInDevice())},
      {"app", Value(app())},
  };
}

// Opens no write of its own, so it must be called inside one, as markSynced does.
void SmartCapDevice::storeSyncState(bool synced, platform::db::Database& database) {
  setIsSynced(synced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

std::vector<SmartCapDevice> SmartCapDevice::unsyncedCaps() {
  using platform::db::field;
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return {};
  return database->objects<SmartCapDevice>()
      .filter(field("isSynced") != platform::Value(true))
      .toVector();
}

// The argument may be in any case, since it is lowercased to match the stored form.
std::optional<SmartCapDevice> SmartCapDevice::cap(const std::string& localName,
                                                  platform::db::Database& database) {
  using platform::db::field;
  return database.objects<SmartCapDevice>()
      .filter(field("deviceLocalName") == platform::Value(lowercased(localName)))
      .first();
}

// Only the local name is unique, so several caps can share a uuid; the sort by updatedTimestamp
// settles which of them is returned.
std::optional<SmartCapDevice> SmartCapDevice::capWithUuid(const std::string& uuid,
                                                          platform::db::Database& database) {
  using platform::db::field;
  return database.objects<SmartCapDevice>()
      .sorted("updatedTimestamp", false)
      .filter(field("uuid") == platform::Value(lowercased(uuid)))
      .first();
}

std::optional<SmartCapDevice> SmartCapDevice::capWithUuid(const std::string& uuid) {
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return std::nullopt;
  // The database closes when this returns: the caller gets a copy of its own.
  if (auto cap = capWithUuid(uuid, *database))
    return SmartCapDevice(cap->detachedCopy());
  return std::nullopt;
}

// Marks the cap inactive but keeps its record. The answer is false when the database does not
// open, the uuid is empty or unknown, or the write fails.
bool SmartCapDevice::releaseFromMedicine(const std::string& uuid) {
  auto database = smartcaprecords::userDatabase();
  // save also stores caps that have no uuid, so an empty one could match an unrelated cap.
  if (!database || uuid.empty())
    return false;
  auto stored = capWithUuid(uuid, *database);
  if (!stored)
    return false;
  // The change is made on a detached copy, because the stored record may be modified only inside a
  // write; save then replaces it under the same key.
  SmartCapDevice released(stored->detachedCopy());
  released.setIsActive(0);
  // Puts the cap back among unsyncedCaps, so that the release counts as a change still to be
  // uploaded.
  released.setIsSynced(false);
  return save(std::move(released), *database);
}

bool SmartCapDevice::save(SmartCapDevice cap) {
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return false;
  return save(std::move(cap), *database);
}

bool SmartCapDevice::save(SmartCapDevice cap, platform::db::Database& database) {
  // Both fields are normalised before the write because cap and capWithUuid search for lower case;
  // "CAP1" and "cap1" thus end up as one record.
  cap.set(kDeviceLocalName, platform::Value(lowercased(cap.deviceLocalName())));
  cap.set(kUuid, platform::Value(lowercased(cap.uuid())));
  // The local name is the primary key: caps without one would all overwrite the same record.
  if (cap.deviceLocalName().empty()) {
    LogManager::addLog("SmartCapDevice: ", "A cap without a local name is not stored");
    return false;
  }
  // The update policy lets a cap whose local name is already stored replace that record instead of
  // failing as a duplicate.
  auto written =
      database.writeSilently([&] { database.add(cap, platform::db::UpdatePolicy::all); });
  if (!written) {
    LogManager::addLog("SmartCapDevice: ", "The cap " + cap.deviceLocalName() +
                                               " was not stored: " + written.error().description());
    return false;
  }
  return true;
}

// Does nothing when no cap is waiting or the name is unknown. A failed write is only logged; the
// cap then stays unsynchronised and unsyncedCaps returns it again.
void SmartCapDevice::markSynced(const std::string& localName) {
  if (unsyncedCaps().empty())
    return;
  auto database = smartcaprecords::userDatabase();
  if (!database)
    return;
  auto found = cap(localName, *database);
  if (!found)
    return;
  auto written = database->writeSilently([&] { found->storeSyncState(true, *database); });
  if (!written)
    LogManager::addLog("SmartCapDevice: ",
                       "The cap " + found->deviceLocalName() +
                           " was not marked synced: " + written.error().description());
}

}  // namespace vantaline
