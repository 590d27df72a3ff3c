/*
 * Carries the watch settings of a user through their different forms. settings() builds an unsaved
 * record from a received dictionary, add() gives it its address and stores it, and find() returns
 * a copy detached from the database. From there the values go out as an upload dictionary or as
 * the texts and per-app switches a device takes. The notification switches are an embedded list in
 * which one entry, allNotificationsKey, stands for all of them and is treated apart from the app
 * entries. The hour functions at the end convert between stored 24-hour values and what a 12-hour
 * display shows.
 */
#include "data/UserWatchSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/Localization.h"

namespace vantaline {
namespace watchsettingsform {

// Hours of the day from 0 to 23, used as schema defaults; settings() leaves them in place when a
// received hour is missing or out of range.
constexpr int64_t kDefaultSleepStart = 21;
constexpr int64_t kDefaultSleepStop = 7;

// A number sent as a switch (a Bool counts as one): non-zero is on.
std::optional<bool> switchOf(const platform::Value& value) {
  if (!value.isNumber())
    return std::nullopt;
  return value.isBool() ? value.boolValue() : value.doubleValue() != 0;
}

// The leading decimal integer of a text (after white space, with an optional sign): 0 when it
// starts with none; none when it is too large for 64 bits.
std::optional<int64_t> leadingWatchInteger(std::string_view text) {
  // The cast matters: std::isspace and std::isdigit are undefined for negative values, which a
  // plain char outside ASCII can have.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    // The sign is taken off here because std::from_chars accepts a leading minus but no plus.
    text.remove_prefix(1);
  }
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
    ++digits;
  // A text without digits counts as 0, not as a failure: "abc" and "-" give 0, "42abc" gives 42
  // and " -7h" gives -7.
  if (digits == 0)
    return 0;
  // Read with its sign, so that the smallest 64-bit integer still fits.
  std::string number(negative ? "-" : "");
  number.append(text.substr(0, digits));
  int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // At least one digit is present by now, so the error left to catch is a number out of range.
  if (error != std::errc())
    return std::nullopt;
  return value;
}

// A whole number (integer, Bool, or a whole real within 64 bits); none for anything else.
std::optional<int64_t> wholeWatchNumberOf(const platform::Value& value) {
  if (value.isBool())
    return value.boolValue() ? 1 : 0;
  if (value.isInteger()) {
    // Unsigned values above the signed maximum are refused, as they would turn negative in the
    // conversion.
    if (value.kind() == platform::Value::Kind::UInt &&
        value.unsignedLongLongValue() > static_cast<uint64_t>(INT64_MAX))
      return std::nullopt;
    return value.longLongValue();
  }
  if (value.isDouble()) {
    const double d = value.doubleValue();
    // The bound lies just inside the 64-bit limit of about 9.22e18. Casting a double beyond that
    // limit, or one that is not finite, to an integer is undefined.
    if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
      return std::nullopt;
    // The cast drops a fraction towards zero, so 1.9 gives 1 and -1.9 gives -1.
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// Strips spaces and tabs at both ends, no other white space; a key made of nothing else becomes
// empty.
std::string trimmed(const std::string& key) {
  const size_t first = key.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  return key.substr(first, key.find_last_not_of(" \t") - first + 1);
}

}  // namespace watchsettingsform
using namespace watchsettingsform;

platform::db::SchemaPtr WatchNotification::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("WatchNotification")
                                   .field("key", FieldType::string)
                                   .field("value", FieldType::boolean, platform::Value(true)));
  return schema;
}

WatchNotification WatchNotification::make(const std::string& key, bool value) {
  WatchNotification entry;
  entry.set(kKey, platform::Value(key));
  entry.set(kValue, platform::Value(value));
  return entry;
}

platform::db::SchemaPtr UserWatchSettings::schema() {
  using platform::Value;
  using platform::db::FieldType;
  // The address is the primary key, so storing settings for an address that already has a record
  // updates that record instead of adding a second one.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserWatchSettings")
          .field("emailAddress", FieldType::string)
          .field("is24Hour", FieldType::boolean)
          .field("distanceUnit", FieldType::integer, Value(int64_t{1}))
          .field("dateFormat", FieldType::integer)
          .embedded("notifications", "WatchNotification", true)
          .field("sleepStartTime", FieldType::integer, Value(kDefaultSleepStart))
          .field("sleepStopTime", FieldType::integer, Value(kDefaultSleepStop))
          .field("isAutoSleep", FieldType::boolean, Value(true))
          .field("updatedTimestamp", FieldType::integer)
          .field("isSynced", FieldType::boolean)
          .optionalField("metaData", FieldType::string)
          .primaryKey("emailAddress"));
  return schema;
}

UserWatchSettings::UserWatchSettings() : Object(schema()) {
  // The clock gives seconds as a double; rounding instead of truncating keeps a product such as
  // 1499.9999 from losing a millisecond.
  setUpdatedTimestamp(
      static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000)));
}

// Starts from a record with the schema defaults and overwrites just the fields whose received
// value can be read, so a bad value costs one field and not the whole dictionary.
UserWatchSettings UserWatchSettings::settings(const platform::Dictionary& from) {
  UserWatchSettings settings;
  const platform::Value distance = from.get("distanceUnit");
  // The distance unit behaves differently from the other fields: when it is missing, or neither
  // text nor number, it becomes 0 and not the schema default of 1. The default survives only when
  // a value is given but does not fit, such as a text of thirty nines.
  std::optional<int64_t> unit = 0;
  if (const std::string* text = distance.asString())
    unit = leadingWatchInteger(*text);
  else if (distance.isNumber())
    unit = wholeWatchNumberOf(distance);
  if (unit)
    settings.setDistanceUnit(*unit);
  if (!from.empty()) {
    if (auto on = switchOf(from.get("is24Hour")))
      settings.setIs24Hour(*on);
    if (auto on = switchOf(from.get("autoSleep")))
      settings.setIsAutoSleep(*on);
    // Taken from a text only, the form toDictionary() writes; a number under this key leaves the
    // default.
    if (const std::string* text = from.get("dateFormat").asString())
      if (auto format = leadingWatchInteger(*text))
        settings.setDateFormat(*format);
    const std::pair<const char*, Field> hours[] = {{"sleepStartTime", kSleepStartTime},
                                                   {"sleepStopTime", kSleepStopTime}};
    // Only the leading number counts and it must be a valid hour: "7:30" sets 7, "24" and "-1"
    // leave the default, and a text without digits sets 0, which is midnight.
    for (const auto& [key, field] : hours)
      if (const std::string* text = from.get(key).asString())
        if (auto hour = leadingWatchInteger(*text); hour && *hour >= 0 && *hour <= 23)
          settings.set(field, platform::Value(*hour));
  }
  if (const platform::Dictionary* received = from.get("notification").asDictionary()) {
    // The notification table is taken whole or not at all: a single value that is no number leaves
    // the record's list untouched. An empty table passes and ends up with just the overall entry.
    bool numbers = true;
    for (const auto& [key, value] : *received)
      numbers = numbers && value.isNumber();
    if (numbers) {
      platform::Dictionary notifications = *received;
      // A table that does not mention the overall switch gets it turned on, while one that sends
      // it as 0 keeps it off.
      if (!notifications.find(allNotificationsKey))
        notifications.set(allNotificationsKey, platform::Value(int64_t{1}));
      settings.setNotifications(notifications);
    }
  }
  return settings;
}

std::optional<UserWatchSettings> UserWatchSettings::find(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserWatchSettings: the database did not open");
    return std::nullopt;
  }
  // The first dereference opens the result, the second the pointer to the database it holds.
  return find(emailAddress, **database);
}

std::optional<UserWatchSettings> UserWatchSettings::find(const std::string& emailAddress,
                                                         platform::db::Database& database) {
  auto found = database.object<UserWatchSettings>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  // Detached so that the settings stay readable after the database instance is released, as
  // happens when the other overload returns.
  return UserWatchSettings(found->detachedCopy());
}

std::optional<platform::Dictionary> UserWatchSettings::toDictionary(
    const std::string& emailAddress) {
  auto settings = find(emailAddress);
  if (!settings)
    return std::nullopt;
  // Switches leave as the numbers 1 and 0 and the remaining values as decimal texts, for instance
  // 21 as "21". settings() expects these same kinds when it reads them back.
  auto number = [](bool on) { return platform::Value(int64_t{on ? 1 : 0}); };
  auto text = [](int64_t value) { return platform::Value(std::to_string(value)); };
  platform::Dictionary out{{"is24Hour", number(settings->is24Hour())},
                           {"distanceUnit", text(settings->distanceUnit())},
                           {"dateFormat", text(settings->dateFormat())},
                           {"sleepStartTime", text(settings->sleepStartTime())},
                           {"sleepStopTime", text(settings->sleepStopTime())},
                           {"autoSleep", number(settings->isAutoSleep())}};
  // The notification part comes from the user defaults, not from the list in the stored record,
  // and is left out when nothing is kept there.
  platform::Value existing =
      platform::UserDefaults::standard()->objectForKey("existingNotificationSettings");
  if (existing.isPresent())
    out.set("notification", existing);
  return out;
}

void UserWatchSettings::add(const std::string& emailAddress,
                            bool isSynced,
                            platform::db::Database& database) {
  // The address has to be set before the record is added, since it is the key that decides which
  // stored record is updated. No write is opened here; that is left to the caller.
  setEmailAddress(emailAddress);
  setIsSynced(isSynced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

std::vector<WatchNotification> UserWatchSettings::notifications() const {
  // Read from the stored dictionaries, so a record whose database handle has gone still reads.
  std::vector<WatchNotification> entries;
  for (const platform::Value& entry : list(kNotifications)) {
    // An element may arrive as a dictionary or as an object; one that is neither is skipped.
    if (const platform::Dictionary* fields = entry.asDictionary())
      entries.emplace_back(
          platform::db::Object::fromDictionary(WatchNotification::schema(), *fields));
    else if (auto object = std::dynamic_pointer_cast<platform::db::Object>(entry.asObject()))
      entries.emplace_back(*object);
  }
  return entries;
}

// Replaces the whole list. Entries with a blank key are dropped, other keys are stored untrimmed,
// and a value that is no number counts as off.
void UserWatchSettings::setNotifications(const platform::Dictionary& notifications) {
  std::vector<platform::db::Object> entries;
  for (const auto& [key, value] : notifications)
    if (!trimmed(key).empty())
      entries.push_back(WatchNotification::make(key, switchOf(value).value_or(false)));
  setEmbedded(kNotifications, entries);
}

// The reverse of setNotifications(). When a key occurs twice in the list, the later entry decides
// its value.
platform::Dictionary UserWatchSettings::notificationValues() const {
  platform::Dictionary values;
  for (const WatchNotification& entry : notifications())
    values.set(entry.key(), platform::Value(int64_t{entry.value() ? 1 : 0}));
  return values;
}

// Gives the text for one setting code, or none when the code is not handled here.
std::optional<std::string> UserWatchSettings::deviceSettingValue(
    const std::string& code,
    std::optional<bool> is24HourTime) const {
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  if (code == "10004011")
    return std::to_string(sleepStartTime());
  if (code == "10004012")
    return std::to_string(sleepStopTime());
  // Uses the argument, not the record's own is24Hour(), and inverts it: true gives "0", while
  // false or no value gives "1".
  if (code == "2000")
    return flag(!is24HourTime.value_or(false));
  if (code == "2001")
    return flag(dateFormat() == 1);
  // Any unit other than 0 gives "1", whereas the date format above gives "1" for the value 1
  // alone.
  if (code == "2004")
    return flag(distanceUnit() != 0);
  if (code == "10004010")
    return flag(isAutoSleep());
  // No entries means no answer at all. Otherwise the result is "0" only if an overall entry is
  // switched off; a list without an overall entry gives "1".
  if (code == "1027") {
    const std::vector<WatchNotification> entries = notifications();
    if (entries.empty())
      return std::nullopt;
    for (const WatchNotification& entry : entries)
      if (entry.key() == allNotificationsKey && !entry.value())
        return "0";
    return "1";
  }
  return std::nullopt;
}

// The overall switch is left out, as it is reported through deviceSettingValue(). A repeated key
// keeps its first position but takes its last value: a on, b on, a off gives a off, b on.
std::vector<WatchNotificationSetting> UserWatchSettings::deviceNotificationSettings() const {
  std::vector<WatchNotificationSetting> settings;
  for (const WatchNotification& entry : notifications()) {
    const std::string key = entry.key();
    if (key == allNotificationsKey)
      continue;
    auto same = std::find_if(settings.begin(), settings.end(),
                             [&](const WatchNotificationSetting& s) { return s.key == key; });
    if (same != settings.end())
      same->enabled = entry.value();
    else
      settings.push_back({key, entry.value(), notificationCategory(key)});
  }
  return settings;
}

// The comparison is exact, including upper and lower case, and every other key falls into 255.
uint8_t UserWatchSettings::notificationCategory(const std::string& key) {
  if (key == "com.apple.mobilephone")
    return 1;
  if (key == "com.google.Gmail" || key == "com.apple.mobilemail")
    return 2;
  if (key == "com.apple.MobileSMS")
    return 3;
  return 255;
}

// In 24-hour mode the label is empty and the flag false, so false means afternoon only when the
// label is filled. Otherwise 0 to 11 is morning and 12 onwards afternoon.
SelectedTimeMeridian UserWatchSettings::meridian(int64_t hour) const {
  if (is24Hour())
    return {"", false};
  const bool am = hour < 12;
  return {localized(am ? "def_am" : "def_pm"), am};
}

int64_t UserWatchSettings::displayHour(int64_t hour) const {
  if (is24Hour())
    return hour;
  if (hour == 0)
    return 12;
  // Gives 13 as 1 and 23 as 11; noon stays 12, and values outside the day pass through unchanged.
  return hour >= 13 && hour <= 23 ? hour - 12 : hour;
}

// Undoes displayHour() with the help of the morning flag: 12 in the morning gives 0, 12 in the
// afternoon 12, and 3 in the afternoon 15. In 12-hour mode it expects 1 to 12 and does not check
// the range.
int64_t UserWatchSettings::watchHour(int64_t displayHour, bool isAM) const {
  if (is24Hour())
    return displayHour;
  if (isAM)
    return displayHour == 12 ? 0 : displayHour;
  return displayHour == 12 ? 12 : displayHour + 12;
}

}  // namespace vantaline
