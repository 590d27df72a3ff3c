/*
 * Keeps the app settings record and converts it to and from its dictionary form. Incoming values
 * pass through numberSwitchOf() or textSwitchOf(), where no result means "leave the schema's
 * default", and toDictionary() writes each switch back in the kind its reader accepts. Stored
 * records are reached through find(), which opens the database on each call. The tracked vitals
 * are an embedded list that is replaced as a whole, never edited entry by entry.
 */
#include "data/UserAppSettings.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "logging/CrashReporter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"

namespace vantaline {

platform::db::SchemaPtr UserAppSettings::schema() {
  using platform::db::FieldType;
  // The fields stand in the order of the Field enum, whose numbers the accessors use as positions,
  // so a new field needs its place in both. The static is built once, on the first call.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserAppSettings")
          .field("emailAddress", FieldType::string)
          .field("afibDetectionNotification", FieldType::boolean, platform::Value(true))
          .field("notification", FieldType::boolean, platform::Value(true))
          .field("insightsNotification", FieldType::boolean, platform::Value(true))
          .field("syncCompleteNotification", FieldType::boolean, platform::Value(true))
          .field("nightMode", FieldType::boolean)
          .field("isSynced", FieldType::boolean)
          .field("updatedTimestamp", FieldType::integer)
          .embedded("tracking", "VitalsTracking", true)
          .field("dailyReport", FieldType::boolean, platform::Value(true))
          .field("metaData", FieldType::string)
          .primaryKey("emailAddress"));
  return schema;
}

namespace appsettingsform {

// A switch sent as a number (a Bool counts as one): non-zero is on.
std::optional<bool> numberSwitchOf(const platform::Value& value) {
  if (!value.isNumber())
    return std::nullopt;
  // A Bool is read as such; of the other numbers just 0 is off, so 0.5 and -1 are on.
  return value.isBool() ? value.boolValue() : value.doubleValue() != 0;
}

// A switch sent as a decimal text with an optional sign: non-zero is on; a text that is no such
// number (or too large for one) is off.
std::optional<bool> textSwitchOf(const platform::Value& value) {
  const std::string* text = value.asString();
  if (!text)
    return std::nullopt;
  std::string_view digits = *text;
  // std::from_chars takes a leading '-' but no '+', so the plus is removed first: "+1" is read as
  // 1. In "+-1" the plus stays, which makes the parse fail instead of reading -1.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
    digits.remove_prefix(1);
  int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole text has to be consumed: "1" is on, but "1.5" stops at the point and is off, as are
  // an empty text and a number beyond 64 bits. The answer is then false rather than none, so it
  // overwrites a default of on.
  if (error != std::errc() || end != digits.data() + digits.size())
    return false;
  return number != 0;
}

}  // namespace appsettingsform
using namespace appsettingsform;

UserAppSettings::UserAppSettings(const platform::Dictionary& dictionary) : Object(schema()) {
  // The time is that of building the record; a timestamp in the dictionary is not read.
  setUpdatedTimestamp(
      static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000)));
  // toDictionary() does not write this key, so a record built from its result has no address until
  // the caller sets one, and the address is the primary key.
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  const std::pair<const char*, Field> numbers[] = {
      {"notification", kNotification},
      {"nightMode", kNightMode},
      {"dailyReport", kDailyReport},
      {"afibDetectionNotification", kAfibDetectionNotification},
  };
  // A missing key or a value of another kind gives no result and leaves the field alone: without
  // "dailyReport" the report stays on, its schema default.
  for (const auto& [key, field] : numbers)
    if (auto on = numberSwitchOf(dictionary.get(key)))
      set(field, platform::Value(*on));
  const std::pair<const char*, Field> texts[] = {
      {"insightsNotification", kInsightsNotification},
      {"syncCompleteNotification", kSyncCompleteNotification},
  };
  for (const auto& [key, field] : texts)
    if (auto on = textSwitchOf(dictionary.get(key)))
      set(field, platform::Value(*on));
  if (const platform::Dictionary* tracking = dictionary.get("tracking").asDictionary())
    setTracking(*tracking);
}

std::optional<platform::Dictionary> UserAppSettings::toDictionary(const std::string& emailAddress) {
  auto settings = find(emailAddress);
  if (!settings)
    return std::nullopt;
  platform::Dictionary tracking;
  for (const auto& entry : settings->tracking())
    tracking.set(entry.key(), platform::Value(int64_t{entry.value() ? 1 : 0}));
  // The kinds matter for the way back: the constructor reads the insights and sync-complete
  // switches only from texts and the others only from numbers, so a switch written in the other
  // kind would be ignored there.
  auto number = [](bool on) { return platform::Value(int64_t{on ? 1 : 0}); };
  auto text = [](bool on) { return platform::Value(on ? "1" : "0"); };
  return platform::Dictionary{
      {"notification", number(settings->notification())},
      {"insightsNotification", text(settings->insightsNotification())},
      {"syncCompleteNotification", text(settings->syncCompleteNotification())},
      {"nightMode", number(settings->nightMode())},
      {"dailyReport", number(settings->dailyReport())},
      {"afibDetectionNotification", number(settings->afibDetectionNotification())},
      {"tracking", platform::Value(tracking)}};
}

std::optional<UserAppSettings> UserAppSettings::find(const std::string& emailAddress) {
  // The handle is local to this call, so the record returned may outlive it; tracking() is written
  // with that in mind.
  auto database = platform::db::Database::open();
  if (!database) {
    CrashReporter::shared().recordError(database.error());
    return std::nullopt;
  }
  auto found = (*database)->object<UserAppSettings>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return found;
}

std::vector<VitalsTracking> UserAppSettings::tracking() const {
  // Read from the stored dictionaries, so a record whose database handle has gone still reads.
  std::vector<VitalsTracking> tracking;
  // An entry can be a plain dictionary of fields or an embedded object; one that is neither is
  // skipped.
  for (const platform::Value& entry : list(kTracking)) {
    if (const platform::Dictionary* fields = entry.asDictionary())
      tracking.emplace_back(
          platform::db::Object::fromDictionary(VitalsTracking::schema(), *fields));
    else if (auto object = std::dynamic_pointer_cast<platform::db::Object>(entry.asObject()))
      tracking.emplace_back(*object);
  }
  return tracking;
}

void UserAppSettings::setTracking(const std::vector<VitalsTracking>& list) {
  setEmbedded(kTracking, std::vector<platform::db::Object>(list.begin(), list.end()));
}

void UserAppSettings::setTracking(const platform::Dictionary& tracking) {
  // The list is built aside and stored only after the loop, so {"a": 1, "b": "x"} returns at "b"
  // without having stored "a". An empty object passes the loop and clears the list.
  std::vector<VitalsTracking> list;
  for (const auto& key : tracking.keys()) {
    const platform::Value value = tracking.get(key);
    if (!value.isNumber())
      return;
    list.push_back(
        VitalsTracking::make(key, value.isBool() ? value.boolValue() : value.doubleValue() != 0));
  }
  setTracking(list);
}

}  // namespace vantaline
