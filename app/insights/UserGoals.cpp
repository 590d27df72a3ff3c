/*
 * Converts the goals record from and to the dictionaries that travel with the profile. Incoming
 * values pass through goalNumberOf or goalIntegerOf, and one that cannot be read is dropped on its
 * own without failing the rest. Outgoing numbers are written without regard to the device's
 * locale, so the decimal sign stays a point in both directions.
 */
#include "insights/UserGoals.h"

#include <charconv>
#include <cmath>

#include "platform/db/Database.h"

namespace vantaline {
namespace goalsform {

// A number, or a decimal text read wholly; none otherwise or when not finite.
std::optional<double> goalNumberOf(const platform::Value& value) {
  double number = 0;
  // Without the isBool test, a true that also counts as a number would become a goal of 1.
  if (value.isNumber() && !value.isBool()) {
    number = value.doubleValue();
  } else if (const std::string* text = value.asString()) {
    const char* end = text->data() + text->size();
    // from_chars must use up the whole text: "72.5" reads as 72.5, while "72,5", "72kg" and " 72"
    // are refused.
    auto [stop, error] = std::from_chars(text->data(), end, number);
    if (text->empty() || error != std::errc() || stop != end)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  // from_chars accepts "inf" and "nan", so texts need this test as well as numbers.
  if (!std::isfinite(number))
    return std::nullopt;
  return number;
}

std::optional<int64_t> goalIntegerOf(const platform::Value& value) {
  auto number = goalNumberOf(value);
  // The limits are 2^63 and -2^63. The upper one is excluded because the largest int64_t is 2^63 -
  // 1, and casting a double outside the range is undefined behaviour.
  if (!number || *number >= 9223372036854775808.0 || *number < -9223372036854775808.0)
    return std::nullopt;
  // The fraction is cut off, not rounded: "7.9" gives 7.
  return static_cast<int64_t>(*number);
}

// Gives the shortest text that reads back as the same double: 72.5 becomes "72.5" and 70.0 becomes
// "70".
std::string goalDecimalText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace goalsform
using namespace goalsform;

// Fields must stand in the order of the Field enum, whose values serve as their positions. Adding
// one in the middle of either list alone would make the accessors read the wrong field.
platform::db::SchemaPtr UserGoals::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserGoals")
                                   .field("emailAddress", FieldType::string)
                                   .field("steps", FieldType::integer)
                                   .field("sleep", FieldType::integer)
                                   .field("weight", FieldType::real)
                                   .field("systolic", FieldType::integer)
                                   .field("diastolic", FieldType::integer)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("isSynced", FieldType::boolean)
                                   .optionalField("metaData", FieldType::string)
                                   .primaryKey("emailAddress"));
  return schema;
}

UserGoals::UserGoals(const platform::Dictionary& dictionary) : Object(schema()) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  if (auto steps = goalIntegerOf(dictionary.get("steps")))
    set(kSteps, platform::Value(*steps));
  if (auto sleep = goalIntegerOf(dictionary.get("sleep")))
    set(kSleep, platform::Value(*sleep));
  if (auto weight = goalNumberOf(dictionary.get("weight")))
    set(kWeight, platform::Value(*weight));
  // The short key wins. The long one is tried when the short one is missing or unreadable, so
  // "sys" of "abc" with "systolic" of 120 stores 120.
  for (const auto& [keys, field] : {std::pair{std::pair{"sys", "systolic"}, kSystolic},
                                    std::pair{std::pair{"dia", "diastolic"}, kDiastolic}}) {
    auto value = goalIntegerOf(dictionary.get(keys.first));
    if (!value)
      value = goalIntegerOf(dictionary.get(keys.second));
    if (value)
      set(field, platform::Value(*value));
  }
}

std::optional<UserGoals> UserGoals::fetch(const std::string& emailAddress,
                                          platform::db::Database& database) {
  auto found = database.object<UserGoals>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return found;
}

// Reads the stored record, so goals changed on an object that has not been written are not
// included.
std::optional<platform::Dictionary> UserGoals::uploadDictionary(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto goals = fetch(emailAddress, **database);
  if (!goals)
    return std::nullopt;
  platform::Dictionary out{{"steps", std::to_string(goals->integer(kSteps))},
                           {"sleep", std::to_string(goals->integer(kSleep))},
                           {"weight", goalDecimalText(goals->real(kWeight))}};
  // The two pressures go together or not at all: 120 with a diastolic goal of 0 sends neither,
  // while steps, sleep and weight are sent even when 0.
  if (goals->integer(kSystolic) >= 1 && goals->integer(kDiastolic) >= 1) {
    out.set("sys", std::to_string(goals->integer(kSystolic)));
    out.set("dia", std::to_string(goals->integer(kDiastolic)));
  }
  return out;
}

}  // namespace vantaline
