/*
 * Fills device records from cloud dictionaries and transfer results, turns them back into an
 * upload body, and selects them from the database. The small helpers in connecteddevicevalues come
 * first: typed dictionary readers that answer none for a wrong type, then predicates and query
 * runners that the static selections combine. A record is keyed by its lower-cased local name, so
 * names are lower-cased before they are stored or compared for equality. isSynced ties the paths
 * together: filling from the cloud sets it, while a transfer, switching off automatic transfer or
 * deactivating clears it, and unsyncedDevices finds the cleared ones.
 */
#include "devices/connectivity/ConnectedDevice.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "base/Milliseconds.h"
#include "base/units/Util.h"
#include "data/Record.h"
#include "devices/pairing/ScanData.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/TeleHealthPairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

namespace connecteddevicevalues {

using platform::db::field;
using platform::db::Predicate;

// Absence and a wrong type look the same to callers, which lets them supply one default with
// value_or.
std::optional<std::string> text(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  if (!value || !value->isString())
    return std::nullopt;
  return *value->asString();
}

// Strict about the type: a number sent as text, such as "3", counts as absent here. Where text is
// acceptable, the caller has to parse it itself.
std::optional<int64_t> integer(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  if (!value || !value->isInteger())
    return std::nullopt;
  return value->longLongValue();
}

// The integers of a list whose every element is an integer; none for anything else.
std::optional<std::vector<int64_t>> integerList(const platform::Dictionary& dictionary,
                                                std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  const platform::Array* list = value ? value->asArray() : nullptr;
  // A missing key and a value that is no list both give none, while an empty list gives an empty
  // vector. The callers rely on that difference.
  if (!list)
    return std::nullopt;
  std::vector<int64_t> numbers;
  for (const platform::Value& element : *list) {
    // One odd element rejects the whole list. Dropping just that element would shift the later
    // ones, and update pairs two such lists by position.
    if (!element.isInteger())
      return std::nullopt;
    numbers.push_back(element.longLongValue());
  }
  return numbers;
}

// A text that is wholly a decimal integer (an optional sign, then digits).
std::optional<int64_t> wholeInteger(const std::string& text) {
  std::string_view digits = text;
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed first. Without
  // the check that follows, "+-5" would then be read as -5.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-')
      return std::nullopt;
  }
  if (digits.empty())
    return std::nullopt;
  int64_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Parsing must succeed and use up the text: "12" gives 12, "12a" stops early and gives none, and
  // a number too large for 64 bits gives none through the error code.
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return number;
}

// Matches by containment, so an app text that holds more than the marker also qualifies.
// activeDevicesOfThisApp compares for equality instead.
Predicate thisApp() {
  return field("app").contains(ConnectedDevice::thisAppMarker);
}

// An empty uuid is how a record says that the device cannot be found again, so this one comparison
// stands for reachability in the queries.
Predicate reachable() {
  return field("uuid") != platform::Value("");
}

std::vector<ConnectedDevice> newestFirst(platform::db::Database& database,
                                         const Predicate& predicate) {
  return database.objects<ConnectedDevice>()
      .filter(predicate)
      .sorted("updatedTimestamp", false)
      .toVector();
}

// For selections that promise no order; callers must not read one into the result.
std::vector<ConnectedDevice> unsorted(platform::db::Database& database,
                                      const Predicate& predicate) {
  return database.objects<ConnectedDevice>().filter(predicate).toVector();
}

// No sort is applied, so this suits predicates that fix the local name: as the primary key it
// matches one record at most.
std::optional<ConnectedDevice> first(platform::db::Database& database, const Predicate& predicate) {
  return database.objects<ConnectedDevice>().filter(predicate).first();
}

std::optional<std::vector<ConnectedDevice>> noneWhenEmpty(std::vector<ConnectedDevice> devices) {
  if (devices.empty())
    return std::nullopt;
  return devices;
}

// Compares exactly, so it expects a name already in its lower-case stored form.
bool isThermometer(const std::string& localName) {
  return !localName.empty() && localName == ConnectedDevice::thermometerLocalName;
}

}  // namespace connecteddevicevalues

namespace cdv = connecteddevicevalues;

platform::db::SchemaPtr ConnectedDevice::schema() {
  using platform::Value;
  using platform::db::FieldType;
  // The order of the fields must match enum Field in the header, because the accessors address
  // them by position. A field inserted here but not there would make the later getters read their
  // neighbours. The static is built once and shared by later calls.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("ConnectedDevice")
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
          .field("isTeleHealth", FieldType::boolean, Value(false))
          .field("metaData", FieldType::string)
          .field("priorityOfTransfer", FieldType::integer, Value(1))
          .field("autoSync", FieldType::integer, Value(1))
          .field("majorValue", FieldType::integer, Value(0))
          .field("minorValue", FieldType::integer, Value(0))
          .field("proximityUUID", FieldType::string)
          .field("dci", FieldType::integer, Value(-1))
          .field("app", FieldType::string)
          .field("resume", FieldType::string)
          .field("deviceSeries", FieldType::string, Value("other"))
          .field("userNumberList", FieldType::list)
          .field("devicePairedWithMultiUsers", FieldType::boolean, Value(false))
          .embedded("sequenceNumbers", "SequenceNumber", true)
          .field("deviceType", FieldType::string)
          .primaryKey("deviceLocalName"));
  return schema;
}

platform::db::SchemaPtr ConnectedDevice::sequenceNumberSchema() {
  using platform::db::FieldType;
  // The order matters here too: sequenceNumbers and setSequenceNumbers use position 0 for the user
  // and 1 for the value. The defaults come from a default-made SequenceNumber, so the struct and
  // the schema cannot drift apart.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("SequenceNumber")
          .field("user", FieldType::integer, platform::Value(SequenceNumber().user))
          .field("value", FieldType::integer, platform::Value(SequenceNumber().value)));
  return schema;
}

// Needs the shared manager for the localised name, so it must be usable before a record is made
// this way. The constructor that wraps an existing object leaves name and timestamp alone.
ConnectedDevice::ConnectedDevice() : Object(schema()) {
  setName(ConnectedDeviceManager::shared().localizedString("korvane_item_title"));
  setUpdatedTimestamp(currentTimeMilliseconds());
}

std::string ConnectedDevice::lowercasedLocalName(const std::string& localName) {
  std::string lower = localName;
  // Only the ASCII letters A to Z change, whatever the locale, so a name yields the same key
  // everywhere; other bytes pass through untouched.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// --- Lists ---

void ConnectedDevice::setUserNumberList(const std::vector<int64_t>& numbers) {
  // Replaces the stored list as a whole. To add a slot, read userNumbers, append to it and set the
  // result, as update does.
  platform::Array list;
  for (int64_t number : numbers)
    list.push_back(platform::Value(number));
  set(kUserNumberList, platform::Value(std::move(list)));
}

std::vector<int64_t> ConnectedDevice::userNumbers() const {
  std::vector<int64_t> numbers;
  // Entries that are not numbers are skipped rather than read as 0, which would look like a user
  // slot.
  for (const platform::Value& number : list(kUserNumberList))
    if (number.isNumber())
      numbers.push_back(number.longLongValue());
  return numbers;
}

std::vector<SequenceNumber> ConnectedDevice::sequenceNumbers() const {
  std::vector<SequenceNumber> out;
  const platform::Array entries = list(kSequenceNumbers);
  // The list can come back in two shapes, plain dictionaries or embedded objects. An empty list
  // counts as plain and falls through to an empty result.
  const bool plain = std::all_of(entries.begin(), entries.end(),
                                 [](const platform::Value& entry) { return entry.isDictionary(); });
  // A single entry that is not a dictionary sends the whole list through the embedded objects, so
  // the two ways of reading are never mixed.
  if (!plain) {
    for (const platform::db::Object& entry : embeddedObjects(kSequenceNumbers))
      out.push_back(SequenceNumber{entry.integer(0), entry.integer(1)});
    return out;
  }
  // The entries as stored: dictionaries of their two fields (readable without the registry).
  for (const platform::Value& entry : entries) {
    // Starts from the struct's defaults, so an entry that lacks a numeric field keeps the default
    // for it instead of being dropped.
    SequenceNumber number;
    if (platform::Value user = entry["user"]; user.isNumber())
      number.user = user.longLongValue();
    if (platform::Value value = entry["value"]; value.isNumber())
      number.value = value.longLongValue();
    out.push_back(number);
  }
  return out;
}

// Replaces the earlier entries; passing an empty vector clears them.
void ConnectedDevice::setSequenceNumbers(const std::vector<SequenceNumber>& numbers) {
  std::vector<platform::db::Object> entries;
  for (const SequenceNumber& number : numbers) {
    platform::db::Object entry(sequenceNumberSchema());
    entry.set(size_t{0}, platform::Value(number.user));
    entry.set(size_t{1}, platform::Value(number.value));
    entries.push_back(entry);
  }
  setEmbedded(kSequenceNumbers, entries);
}

std::vector<int64_t> ConnectedDevice::sequenceNumberValues() const {
  std::vector<SequenceNumber> numbers = sequenceNumbers();
  // Entries of one user keep their stored order. For (user 2, value 40), (1, 7), (2, 41) the
  // result is 7, 40, 41.
  std::stable_sort(
      numbers.begin(), numbers.end(),
      [](const SequenceNumber& a, const SequenceNumber& b) { return a.user < b.user; });
  std::vector<int64_t> values;
  for (const SequenceNumber& number : numbers)
    values.push_back(number.value);
  return values;
}

std::map<int64_t, int64_t> ConnectedDevice::sequenceNumberByUser() const {
  std::map<int64_t, int64_t> byUser;
  // Assignment overwrites, so the later entry wins: with (2, 40), (1, 7), (2, 41) the map holds 1
  // -> 7 and 2 -> 41.
  for (const SequenceNumber& number : sequenceNumbers())
    byUser[number.user] = number.value;
  return byUser;
}

// The groups are worked out from the local name on each call and are not stored, so a database
// predicate cannot select by them. A value that is not a number reads as 0.
int32_t ConnectedDevice::groupIdentifier(const std::string& key) const {
  platform::Value value = Util::getDeviceGroupIds(deviceLocalName()).get(key);
  return value.isNumber() ? value.intValue() : 0;
}

// --- Filling and storing ---

void ConnectedDevice::update(const std::optional<platform::Dictionary>& from) {
  if (!from)
    return;
  const platform::Dictionary& outer = *from;
  const platform::Value* attributes = outer.find("attributes");
  // Most values come from this inner level when it exists. outer is kept because the sequence
  // numbers, and the user they belong to, are read from there.
  const platform::Dictionary& source =
      attributes && attributes->isDictionary() ? *attributes->asDictionary() : outer;
  ConnectedDeviceManager& manager = ConnectedDeviceManager::shared();

  // Falls back from "displayName" to "name" and then to an empty text. A catalogue match further
  // down overwrites the result, so this has to run first.
  setDisplayName(cdv::text(source, "displayName").value_or(cdv::text(source, "name").value_or("")));
  const std::optional<std::string> localName = cdv::text(source, "deviceLocalName");
  // Without a local name the record keeps the key it has, and the catalogue lookup is skipped.
  if (localName) {
    const std::string lower = lowercasedLocalName(*localName);
    setDeviceLocalName(lower);
    const int32_t includedGroup = Util::getDeviceGroupIncludedId(lower);
    std::shared_ptr<TeleHealthPairDeviceModel> teleHealthModel;
    for (const auto& model : manager.teleHealthDeviceConfigList()) {
      // A telehealth model may list two included groups, and either one matches. The first match
      // in the configured order is taken.
      if (Record::integerFromText(model->deviceGroupIncludedGroupIDKey) == includedGroup ||
          Record::integerFromText(model->secondaryDeviceGroupIncludedGroupIDKey) == includedGroup) {
        teleHealthModel = model;
        break;
      }
    }
    // Written in both cases, so refilling a record whose name no longer matches a telehealth model
    // clears the flag.
    setIsTeleHealth(teleHealthModel != nullptr);
    // Telehealth models take precedence; the ordinary catalogue is asked only when none matched.
    // If neither knows the name, the texts from the dictionary and the current priority stay.
    if (teleHealthModel) {
      setName(teleHealthModel->name);
      setDisplayName(teleHealthModel->userDisplayName);
      setPriorityOfTransfer(teleHealthModel->priorityOfTransfer);
    } else if (auto model = manager.pairDeviceModel(*localName)) {
      setName(model->name);
      setDisplayName(model->userDisplayName);
      setPriorityOfTransfer(model->priorityOfTransfer);
    }
  }
  // From here on a missing key usually resets its field to a default instead of keeping the old
  // value, as the dictionary describes the whole device. The update from a transfer does the
  // opposite.
  setModelName(cdv::text(source, "modelName").value_or(""));
  setIsActive(cdv::integer(source, "isActive").value_or(1));
  setAutoSync(cdv::integer(source, "autoSync").value_or(1));
  // The content has just come from the cloud's description, so there is nothing to upload.
  setIsSynced(true);
  setUserNumberInDevice(cdv::integer(source, "userNumberInDevice").value_or(1));
  // The slots of the dictionary are appended to those the record already holds. Unlike
  // integerList, this loop skips a non-integer element and keeps the rest.
  std::vector<int64_t> users = userNumbers();
  if (const platform::Value* list = source.find("userNumberList"); list && list->isArray())
    for (const platform::Value& number : *list->asArray())
      if (number.isInteger())
        users.push_back(number.longLongValue());
  // Must follow the general assignments above, because it overrides the names, the priority and
  // autoSync that they set.
  if (localName && manager.isThermometerModel(lowercasedLocalName(*localName), "")) {
    if (auto thermometer = manager.thermometerDeviceModel()) {
      setName(thermometer->name);
      setDisplayName(thermometer->displayName);
      setPriorityOfTransfer(thermometer->priorityOfTransfer);
    }
    // The thermometer gets slot 1 whatever the dictionary lists, and its automatic transfer is
    // switched off.
    users.push_back(1);
    setAutoSync(0);
  }
  setUserNumberList(users);
  // A missing uuid becomes empty, which hides the record from the queries that require a reachable
  // device.
  setUuid(cdv::text(source, "uuid").value_or(""));
  set(kMacAddress, platform::Value(""));
  setSerialId(cdv::text(source, "deviceSerialID").value_or(""));
  setDeviceModel(cdv::text(source, "deviceModel").value_or(""));
  setDeviceSeries(cdv::text(source, "deviceSeries").value_or(""));
  // An absent or empty list leaves the stored numbers as they are.
  if (auto sequence = cdv::integerList(outer, "sequenceNumber"); sequence && !sequence->empty()) {
    // Every number belongs to the outer level's user number; without one, to this record's.
    const int64_t user = cdv::integer(outer, "userNumberInDevice").value_or(userNumberInDevice());
    std::vector<SequenceNumber> numbers;
    for (int64_t value : *sequence)
      numbers.push_back(SequenceNumber{user, value});
    setSequenceNumbers(numbers);
  }
  // Both values may arrive as text or as an integer. The text "12" gives 12 and "12a" gives 0; a
  // missing key or another type leaves the field unchanged.
  for (auto [key, field] : {std::pair{"minor", kMinorValue}, std::pair{"major", kMajorValue}}) {
    const platform::Value* value = source.find(key);
    if (value && value->isString())
      set(field, platform::Value(cdv::wholeInteger(*value->asString()).value_or(0)));
    else if (value && value->isInteger())
      set(field, platform::Value(value->longLongValue()));
  }
  setProximityUUID(cdv::text(source, "proximityUuid").value_or(""));
  setResume(cdv::text(source, "resume").value_or(""));
  // Read from text only. Anything but a whole decimal number keeps the current value, which is -1
  // on a new record.
  if (auto dciText = cdv::text(source, "dci"))
    if (auto number = cdv::wholeInteger(*dciText))
      setDci(*number);
  // A record without a marker is counted as this app's, so the currentAppOnly queries will include
  // it.
  setApp(cdv::text(source, "app").value_or(thisAppMarker));
  setDeviceType(cdv::text(source, "deviceType").value_or("ios"));
}

platform::Result<void> ConnectedDevice::markUpdated(platform::db::Database& database) {
  // Opens its own write, so it is not for use inside a write the caller has already begun; the two
  // methods that expect one are the transfer update and disableAutoSync.
  return database.writeSilently([&] {
    setUpdatedTimestamp(currentTimeMilliseconds());
    database.add(*this, platform::db::UpdatePolicy::modified);
  });
}

void ConnectedDevice::update(const platform::Dictionary& fromTransferInfo,
                             platform::db::Database& database) {
  // Keys missing from a transfer leave their fields untouched, since a transfer reports only what
  // it learnt.
  if (auto dci = cdv::integer(fromTransferInfo, "dci"))
    setDci(*dci);
  if (auto minor = cdv::text(fromTransferInfo, "minor"))
    setMinorValue(Record::integerFromText(*minor));
  if (auto major = cdv::text(fromTransferInfo, "major"))
    setMajorValue(Record::integerFromText(*major));
  if (auto proximity = cdv::text(fromTransferInfo, "proximityUuid"))
    setProximityUUID(*proximity);
  // An empty resume does not replace the stored one, so the last known stopping point survives a
  // transfer that brought none.
  if (const platform::Value* scanValue = fromTransferInfo.find("scanData"))
    if (auto scanData = scanValue->objectAs<ScanData>(); scanData && !scanData->resume.empty())
      setResume(scanData->resume);
  auto sequence = cdv::integerList(fromTransferInfo, "sequenceNumber");
  auto users = cdv::integerList(fromTransferInfo, "userNumberList");
  // Both lists are needed, because a sequence number means nothing without its user slot. If
  // either is missing, the stored numbers stay.
  if (sequence && users) {
    std::vector<SequenceNumber> numbers;
    // Pairs by position: users 1, 2 with numbers 10, 20 give (1, 10) and (2, 20). Lists of
    // different lengths cannot be paired, so an empty list is stored in place of the earlier
    // numbers.
    if (sequence->size() == users->size())
      for (size_t i = 0; i < sequence->size(); ++i)
        numbers.push_back(SequenceNumber{(*users)[i], (*sequence)[i]});
    setSequenceNumbers(numbers);
  }
  // Marks the record for unsyncedDevices, as the cloud does not yet hold what the transfer
  // changed.
  setIsSynced(false);
  setUpdatedTimestamp(currentTimeMilliseconds());
  database.add(*this, platform::db::UpdatePolicy::modified);
}

void ConnectedDevice::disableAutoSync(platform::db::Database& database) {
  setAutoSync(0);
  setIsSynced(false);
  setUpdatedTimestamp(currentTimeMilliseconds());
  // Under the modified policy a record with the same key is updated, not duplicated. No write is
  // opened here, so the caller must have one running.
  database.add(*this, platform::db::UpdatePolicy::modified);
}

platform::Dictionary ConnectedDevice::toDictionary() const {
  auto integers = [](const std::vector<int64_t>& numbers) {
    platform::Array list;
    for (int64_t number : numbers)
      list.push_back(platform::Value(number));
    return platform::Value(std::move(list));
  };
  platform::Dictionary dictionary;
  // Lower-cased again because setDeviceLocalName stores a name as given and leaves its form to the
  // caller.
  dictionary.set("deviceLocalName", lowercasedLocalName(deviceLocalName()));
  dictionary.set("uuid", uuid());
  dictionary.set("macAddress", "");
  dictionary.set("deviceSerialID", serialId());
  dictionary.set("modelName", modelName());
  dictionary.set("deviceModel", deviceModel());
  dictionary.set("isActive", isActive());
  // The "name" key carries the display name, not the catalogue name. The update from a dictionary
  // falls back to this key when "displayName" is missing.
  dictionary.set("name", displayName());
  dictionary.set("userSerialNumber", serialId());
  dictionary.set("autoSync", autoSync());
  dictionary.set("minor", minorValue());
  dictionary.set("major", majorValue());
  dictionary.set("proximityUuid", proximityUUID());
  dictionary.set("dci", dci());
  dictionary.set("userNumberInDevice", userNumberInDevice());
  dictionary.set("app", app());
  dictionary.set("userNumberList", integers(userNumbers()));
  // Only the values are sent, ordered by user slot; the slots themselves are not part of this
  // list.
  dictionary.set("sequenceNumber", integers(sequenceNumberValues()));
  dictionary.set("resume", resume());
  dictionary.set("deviceSeries", deviceSeries());
  dictionary.set("deviceType", "ios");
  return dictionary;
}

// --- Queries ---

std::optional<ConnectedDevice> ConnectedDevice::device(const std::string& localName,
                                                       bool currentAppOnly,
                                                       platform::db::Database& database) {
  using platform::db::field;
  // The argument may have any ASCII case, as it is brought to the stored form before the
  // comparison.
  auto predicate = field("deviceLocalName") == platform::Value(lowercasedLocalName(localName));
  if (currentAppOnly)
    predicate = predicate && cdv::thisApp();
  return cdv::first(database, predicate);
}

std::optional<ConnectedDevice> ConnectedDevice::activeDevice(const std::string& localName,
                                                             bool currentAppOnly,
                                                             platform::db::Database& database) {
  using platform::db::field;
  // Adds two conditions to what device checks, so a record that was deactivated or has no uuid is
  // not found here although device still returns it.
  auto predicate = field("deviceLocalName") == platform::Value(lowercasedLocalName(localName)) &&
                   field("isActive") == platform::Value(1) && cdv::reachable();
  if (currentAppOnly)
    predicate = predicate && cdv::thisApp();
  return cdv::first(database, predicate);
}

std::optional<ConnectedDevice> ConnectedDevice::activeDevice(const std::string& localName,
                                                             platform::db::Database& database) {
  using platform::db::field;
  // Leaves out the uuid condition, which is what sets this overload apart from the one with
  // currentAppOnly.
  return cdv::first(database,
                    field("deviceLocalName") == platform::Value(lowercasedLocalName(localName)) &&
                        field("isActive") == platform::Value(1));
}

std::vector<ConnectedDevice> ConnectedDevice::activeDevices(const std::string& localNameContaining,
                                                            platform::db::Database& database) {
  using platform::db::field;
  // The fragment is not lower-cased, so one with capital letters finds nothing among names stored
  // in lower case.
  return cdv::unsorted(database, cdv::reachable() && field("isActive") == platform::Value(1) &&
                                     field("deviceLocalName").contains(localNameContaining));
}

std::optional<ConnectedDevice> ConnectedDevice::activeDevicesOfThisApp(
    platform::db::Database& database) {
  using platform::db::field;
  // Sorting comes before first, which makes the result the latest updated match rather than an
  // arbitrary one.
  return database.objects<ConnectedDevice>()
      .filter(field("isActive") == platform::Value(1) && cdv::reachable() &&
              field("app") == platform::Value(thisAppMarker))
      .sorted("updatedTimestamp", false)
      .first();
}

std::optional<ConnectedDevice> ConnectedDevice::firstActiveDeviceOfThisApp(
    platform::db::Database& database) {
  using platform::db::field;
  // Differs from activeDevicesOfThisApp in two ways: the marker may be just part of the app text,
  // and the ascending order picks the oldest update.
  return database.objects<ConnectedDevice>()
      .filter(field("isActive") == platform::Value(1) && cdv::reachable() && cdv::thisApp())
      .sorted("updatedTimestamp", true)
      .first();
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::devices(
    int autoSync,
    int isActive,
    int teleHealth,
    bool currentAppOnly,
    platform::db::Database& database) {
  using platform::db::field;
  // Starts from the one fixed condition and narrows it per argument. For example autoSync 1,
  // isActive 1, teleHealth -1 and currentAppOnly true select reachable, active records of this app
  // with automatic transfer on, telehealth or not.
  auto predicate = cdv::reachable();
  if (autoSync != -1)
    predicate = predicate && field("autoSync") == platform::Value(autoSync);
  // The stored field is a boolean, so the argument is turned into one: 1 selects true, while 0 or
  // 2 selects false.
  if (teleHealth != -1)
    predicate = predicate && field("isTeleHealth") == platform::Value(teleHealth == 1);
  if (isActive != -1)
    predicate = predicate && field("isActive") == platform::Value(isActive);
  if (currentAppOnly)
    predicate = predicate && cdv::thisApp();
  return cdv::noneWhenEmpty(cdv::newestFirst(database, predicate));
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::pairedDevices(
    const std::string& includedGroupID,
    const std::string& groupID,
    int activeOnly,
    bool currentAppOnly,
    platform::db::Database& database) {
  using platform::db::field;
  // Left as it is made, the predicate restricts nothing. currentAppOnly is looked at only inside
  // the branch below, so it has no effect unless activeOnly is 1.
  platform::db::Predicate predicate;
  if (activeOnly == 1) {
    predicate = field("isActive") == platform::Value(1) && cdv::reachable();
    if (currentAppOnly)
      predicate = predicate && cdv::thisApp();
  }
  const int64_t group = Record::integerFromText(groupID);
  const int64_t included = Record::integerFromText(includedGroupID);
  std::vector<ConnectedDevice> kept;
  // The groups are derived from the local name, so they are checked on the loaded records after
  // the query. Skipping records keeps the newest-first order.
  for (ConnectedDevice& device : cdv::newestFirst(database, predicate)) {
    if (cdv::isThermometer(device.deviceLocalName()))
      continue;
    if (device.deviceGroupID() != group)
      continue;
    // An empty includedGroupID switches this check off, and the device group alone decides.
    if (!includedGroupID.empty() && device.deviceGroupIncludedGroupID() != included)
      continue;
    kept.push_back(std::move(device));
  }
  return cdv::noneWhenEmpty(std::move(kept));
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::activeDevicesFromOtherApps(
    platform::db::Database& database) {
  using platform::db::field;
  auto selected =
      cdv::unsorted(database, field("isActive") == platform::Value(1) && !cdv::thisApp());
  // None is decided before the filter below. If that filter then drops every record, the caller
  // receives an empty list, not none.
  if (selected.empty())
    return std::nullopt;
  if (ConnectedDeviceManager::shared().services()->isEKGFeatureAvailable())
    return selected;
  std::vector<ConnectedDevice> kept;
  // Both numbers must match for a record to be left out: included group 337 with another device
  // group is kept.
  for (ConnectedDevice& device : selected)
    if (!(device.deviceGroupIncludedGroupID() == 337 && device.deviceGroupID() == 0))
      kept.push_back(std::move(device));
  return kept;
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::devicesWithZQMarker(
    platform::db::Database& database) {
  using platform::db::field;
  // Matches by containment and looks at neither isActive nor uuid, so unpaired records are
  // returned as well.
  return cdv::noneWhenEmpty(cdv::unsorted(database, field("app").contains(zqMarker)));
}

std::optional<std::vector<ConnectedDevice>> ConnectedDevice::ppwDevices(
    platform::db::Database& database) {
  using platform::db::field;
  // Needs the exact series text; records at the schema default "other" are not selected.
  return cdv::noneWhenEmpty(
      cdv::newestFirst(database, field("deviceSeries") == platform::Value("ppw")));
}

std::vector<ConnectedDevice> ConnectedDevice::unsyncedDevices() {
  using platform::db::field;
  // Takes no database from the caller, unlike the other queries. A failed open yields an empty
  // list, so a caller cannot tell it from having nothing to upload except through the log.
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addLog("ConnectedDevice: ",
                       "The user's database did not open: " + database.error().description());
    return {};
  }
  return cdv::unsorted(**database, field("isSynced") != platform::Value(true));
}

bool ConnectedDevice::isKorvaneWatch(const std::string& localName) {
  // Decides by the included group alone; the device group plays no part.
  const int32_t included = Util::getDeviceGroupIncludedId(lowercasedLocalName(localName));
  return included == 336 || included == 592 || included == 80;
}

bool ConnectedDevice::deactivate(const std::string& localName, platform::db::Database& database) {
  // Searches the records of any app, so one brought over from another app can be deactivated too.
  auto record = device(localName, false, database);
  if (!record)
    return false;
  // The record found is a live one, so setting its fields inside the write is enough and no add is
  // needed. It stays stored, and clearing isSynced lets unsyncedDevices pick up the change.
  auto written = database.write([&] {
    record->setIsActive(0);
    record->setIsSynced(false);
  });
  return written.has_value();
}

}  // namespace vantaline
