/*
 * Turns the goals section of a profile into a stored record, and the stored record back into texts
 * for upload. Incoming texts go through the parsers in goalsform, loosely for steps and sleep and
 * strictly for the other goals, into a record that starts at its defaults. save then files the
 * record under the caller's address and marks it as not synced, and uploadDictionary finds it
 * again by address. That address is the one link between the two, so both calls need the same one.
 */
#include "data/UserGoals.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"

namespace vantaline {
namespace goalsform {

// Leading blanks, an optional sign, then the digits up to the first other character; 0 without
// digits, clamped to the 64-bit range.
int64_t leadingInteger(const std::string& text) {
  // The cast to unsigned char matters here and in the digit loop: isspace and isdigit are
  // undefined for negative values, which a plain char outside ASCII can have.
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-'))
    negative = text[at++] == '-';
  // A negative number reaches one further than a positive one, 9223372036854775808 against
  // 9223372036854775807, so the limit depends on the sign.
  const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                  : uint64_t(std::numeric_limits<int64_t>::max());
  uint64_t magnitude = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    const uint64_t digit = uint64_t(text[at] - '0');
    // The test comes before the multiplication, so nothing wraps. With 922337203685477580 read so
    // far, a positive number takes a 7 and lands exactly on the limit, while an 8 is clamped to
    // it; further digits then leave it there.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // The lowest value is returned by name because its magnitude does not fit int64_t and could not
  // be negated.
  if (negative)
    return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
  return int64_t(magnitude);
}

// An optional sign and digits, nothing else, within the 64-bit range.
std::optional<int64_t> strictInteger(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars understands a leading minus but not a plus, so the plus is stepped over by hand.
  if (begin != end && *begin == '+')
    ++begin;
  if (begin == end || *begin == '+')
    return std::nullopt;
  int64_t value = 0;
  auto [stop, error] = std::from_chars(begin, end, value);
  // from_chars stops without an error at the first character it cannot use, so the stopping point
  // is checked too: "120 mmHg" yields 120 but is refused because text is left over.
  if (error != std::errc() || stop != end)
    return std::nullopt;
  return value;
}

// The whole text a finite decimal number, "." as its point; nothing before or after it.
std::optional<double> strictDecimal(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+')
    ++begin;
  // After a plus has been skipped, a second sign is refused; without the minus test "+-5" would
  // read as -5.
  if (begin == end || *begin == '+' || (*begin == '-' && begin != text.data()))
    return std::nullopt;
  double value = 0;
  auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", which must not become a weight, hence the isfinite
  // test. An exponent is allowed: "7e1" is 70.
  if (error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The shortest text that reads back as the value, always with a fractional part: 70.0, 72.5.
std::string goalDecimalText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc())
    return "0.0";
  std::string text(buffer, end);
  // to_chars writes 70 as "70", so the suffix is added to reach "70.0"; 72.5 has its point
  // already, and a text with an exponent is left alone because a suffix would spoil it.
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
    text += ".0";
  return text;
}

}  // namespace goalsform
using namespace goalsform;

platform::db::SchemaPtr UserGoals::schema() {
  using platform::db::FieldType;
  // Built once, on the first call, and shared by all records. The fields stand in the order of the
  // Field enum, whose numbers the accessors use, so a field added or moved here needs the same
  // change there.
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

UserGoals::UserGoals() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
}

// Delegating to the default constructor sets the schema and the stamp first, so a skipped key
// keeps its default. The parsers differ on bad text: steps "about 8000" is written as 0, whereas
// weight "70 kg" is not written at all.
UserGoals::UserGoals(const platform::Dictionary& dictionary) : UserGoals() {
  if (const std::string* steps = dictionary.get("steps").asString())
    setSteps(leadingInteger(*steps));
  if (const std::string* sleep = dictionary.get("sleep").asString())
    setSleepGoal(leadingInteger(*sleep));
  if (const std::string* weight = dictionary.get("weight").asString())
    if (auto number = strictDecimal(*weight))
      setWeight(*number);
  if (const std::string* systolic = dictionary.get("sys").asString())
    if (auto number = strictInteger(*systolic))
      setSystolic(*number);
  if (const std::string* diastolic = dictionary.get("dia").asString())
    if (auto number = strictInteger(*diastolic))
      setDiastolic(*number);
}

std::optional<UserGoals> UserGoals::fetch(const std::string& emailAddress,
                                          platform::db::Database& database) {
  auto found = database.object<UserGoals>(platform::Value(emailAddress));
  if (!found)
    return std::nullopt;
  return found;
}

std::optional<UserGoals> UserGoals::current(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserGoals: the database did not open");
    return std::nullopt;
  }
  return fetch(emailAddress, **database);
}

std::optional<platform::Dictionary> UserGoals::uploadDictionary(const std::string& emailAddress) {
  auto database = platform::db::Database::open();
  if (!database)
    return std::nullopt;
  auto goals = fetch(emailAddress, **database);
  if (!goals)
    return std::nullopt;
  platform::Dictionary out{{"steps", std::to_string(goals->steps())},
                           {"sleep", std::to_string(goals->sleepGoal())},
                           {"weight", goalDecimalText(goals->weight())}};
  // The pair is sent whole or not at all: 120 over 0 sends neither key. Steps, sleep and weight
  // are sent even when they are 0.
  if (goals->systolic() >= 1 && goals->diastolic() >= 1) {
    out.set("sys", std::to_string(goals->systolic()));
    out.set("dia", std::to_string(goals->diastolic()));
  }
  return out;
}

platform::Result<UserGoals> UserGoals::save(UserGoals goals,
                                            const std::string& emailAddress,
                                            platform::db::Database& database) {
  // The setters below run before the write begins, so a record that belongs to the database is
  // detached first and the stored one stays unchanged until the write.
  UserGoals record(goals.isManaged() ? goals.detachedCopy() : platform::db::Object(goals));
  record.setEmailAddress(emailAddress);
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  record.setIsSynced(false);
  auto written =
      database.writeSilently([&] { database.add(record, platform::db::UpdatePolicy::all); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "UserGoals",
                         "the record was not saved: " + written.error().description());
    LogManager::addError(written.error(), "UserGoals: the record was not saved");
    return tl::unexpected(written.error());
  }
  return record;
}

}  // namespace vantaline
