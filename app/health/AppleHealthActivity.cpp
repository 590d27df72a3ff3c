#include "health/AppleHealthActivity.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;
using platform::db::field;

int64_t integerOf(const Dictionary& d, const char* key) {
  return Utilities::integerValue(d, key).value_or(0);
}

// A part of the day; dates in milliseconds, or in seconds when `seconds`.
template <class T>
std::optional<T> part(const Dictionary& d, const char* key, bool seconds, int64_t dayStart) {
  const auto* fields = d.get(key).asDictionary();
  if (!fields)
    return std::nullopt;
  Dictionary read = *fields;
  if (seconds)
    for (const char* date : {"startDate", "endDate"})
      read.set(date, Value(millisecondsOfSeconds(integerOf(*fields, date))));
  T measure = AppleHealthActivityBase::make<T>(read);
  if (measure.startDate() == 0)
    measure.setStartDate(dayStart);
  return measure;
}

std::vector<AppleHealthActivity> copies(platform::db::Results<AppleHealthActivity> results) {
  return results.toVector();
}

const platform::Logger& recordLogger() {
  static const platform::Logger log("Vantaline/AppleHealthActivity");
  return log;
}

std::shared_ptr<platform::db::Database> openDefault(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database || !*database) {
    recordLogger().error(std::string("The database did not open (") + purpose +
                         (database ? ")" : "): " + database.error().localizedDescription()));
    return nullptr;
  }
  return *database;
}

std::optional<std::string> textOf(const Dictionary& d, const char* key) {
  if (const auto* text = d.get(key).asString())
    return *text;
  return std::nullopt;
}

template <class T>
bool sameMeasure(const std::optional<T>& a, const std::optional<T>& b) {
  if (!a || !b)
    return !a && !b;
  return a->measurement() == b->measurement();
}

}  // namespace

platform::db::SchemaPtr AppleHealthActivity::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("AppleHealthActivity")
          .field("startDate", FieldType::integer, zero)
          .field("updatedTimestamp", FieldType::integer, zero)
          .field("syncTimestamp", FieldType::integer, zero)
          .link("steps", "AppleHealthActivitySteps")
          .link("distance", "AppleHealthActivityDistance")
          .link("caloriesBurned", "AppleHealthActivityCaloriesBurned")
          .field("appData", FieldType::string, Value("AH"))
          .field("userNumberInDevice", FieldType::integer, Value(int64_t{1}))
          .field("timeZone", FieldType::string, Value(""))
          .field("dataSource", FieldType::string, Value(""))
          .field("createdDate", FieldType::integer, zero)
          .primaryKey("startDate"));
  return schema;
}

AppleHealthActivity::AppleHealthActivity() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  setTimeZone(currentOffsetText());
}

AppleHealthActivity AppleHealthActivity::fromServerDictionary(const Dictionary& d) {
  AppleHealthActivity day;
  const int64_t start = integerOf(d, "measurementDateFrom");
  day.setStartDate(start);
  day.setSteps(part<AppleHealthActivitySteps>(d, "steps", false, start));
  day.setDistance(part<AppleHealthActivityDistance>(d, "distance", false, start));
  day.setCaloriesBurned(part<AppleHealthActivityCaloriesBurned>(d, "caloriesBurned", false, start));
  const Value appData = d.get("appData");
  day.setAppData(appData.isString() ? appData.stringValue() : "AH");
  if (auto user = textOf(d, "userNumberInDevice"))
    day.setUserNumberInDevice(std::atoll(user->c_str()));
  day.setTimeZone(textOf(d, "timeZone").value_or(""));
  day.setDataSource(textOf(d, "dataSource").value_or(""));
  const Value created = d.get("createdDate");
  day.setCreatedDate(created.isInteger() ? created.longLongValue() : 0);
  // The cloud holds the day already: it is not sent back.
  DownloadedRecords::markTakenFromCloud(day);
  return day;
}

AppleHealthActivity AppleHealthActivity::fromHealthStoreDictionary(const Dictionary& d) {
  AppleHealthActivity day;
  const int64_t start = millisecondsOfSeconds(integerOf(d, "startDate"));
  day.setStartDate(start);
  day.setSteps(part<AppleHealthActivitySteps>(d, "steps", true, start));
  day.setDistance(part<AppleHealthActivityDistance>(d, "distance", true, start));
  day.setCaloriesBurned(part<AppleHealthActivityCaloriesBurned>(d, "caloriesBurned", true, start));
  const Value created = d.get("createdDate");
  day.setCreatedDate(created.isInteger() ? millisecondsOfSeconds(created.longLongValue()) : 0);
  day.setDataSource(textOf(d, "dataSource").value_or(""));
  return day;
}

Dictionary AppleHealthActivity::serverDictionary() const {
  Dictionary out;
  out.set("measurementDateFrom", Value(startDate()));
  out.set("timeZone", Value(timeZone()));
  out.set("userNumberInDevice", Value(std::to_string(userNumberInDevice())));
  if (auto measure = steps())
    out.set("steps", Value(measure->dictionary()));
  if (auto measure = distance())
    out.set("distance", Value(measure->dictionary()));
  if (auto measure = caloriesBurned())
    out.set("caloriesBurned", Value(measure->dictionary()));
  out.set("appData", Value(appData()));
  out.set("dataSource", Value(dataSource()));
  out.set("createdDate", Value(createdDate()));
  out.set("platform", Value("ios"));
  addPhoneFields(out);
  return out;
}

void AppleHealthActivity::touch(platform::db::Database* database) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  if (database)
    database->add(*this, platform::db::UpdatePolicy::all);
}

std::optional<AppleHealthActivity> AppleHealthActivity::find(int64_t startDate,
                                                             bool exact,
                                                             platform::db::Database* database) {
  if (!database)
    return std::nullopt;
  if (auto day = database->object<AppleHealthActivity>(Value(startDate)))
    return day;
  const int64_t milliseconds = millisecondsOfSeconds(startDate);
  if (exact || milliseconds == 0)
    return std::nullopt;
  return database->object<AppleHealthActivity>(Value(milliseconds));
}

std::optional<AppleHealthActivity> AppleHealthActivity::saveIfChanged(const Dictionary& d) {
  const auto made = fromHealthStoreDictionary(d);
  {
    auto database = openDefault("a health-store day to store");
    // The uploaded day of that start, by its key (not a pass over every stored day).
    auto stored = find(made.startDate(), true, database.get());
    if (stored && stored->syncTimestamp() != 0 && sameMeasure(stored->steps(), made.steps()) &&
        sameMeasure(stored->distance(), made.distance()) &&
        sameMeasure(stored->caloriesBurned(), made.caloriesBurned()))
      return std::nullopt;
  }
  return save(made);
}

std::optional<AppleHealthActivity> AppleHealthActivity::save(const AppleHealthActivity& day) {
  auto database = openDefault("store a health-store day");
  if (!database)
    return std::nullopt;
  AppleHealthActivity stored = day;
  auto written =
      database->writeSilently([&] { database->add(stored, platform::db::UpdatePolicy::all); });
  if (!written) {
    recordLogger().error("A health-store day was not stored: " +
                         written.error().localizedDescription());
    return std::nullopt;
  }
  return stored;
}

std::optional<std::vector<AppleHealthActivity>> AppleHealthActivity::syncedRecords() {
  auto database = openDefault("uploaded health-store days");
  if (!database)
    return std::nullopt;
  return copies(
      database->objects<AppleHealthActivity>().filter(field("syncTimestamp") != Value(int64_t{0})));
}

std::vector<AppleHealthActivity> AppleHealthActivity::all(bool ascending,
                                                          platform::db::Database* database) {
  if (!database)
    return {};
  return copies(database->objects<AppleHealthActivity>().sorted("startDate", ascending));
}

std::optional<AppleHealthActivity> AppleHealthActivity::latestWithSteps(
    platform::db::Database* database) {
  if (!database)
    return std::nullopt;
  return vantaline::activityvalues::firstKept(
      database->objects<AppleHealthActivity>().sorted("startDate", false),
      [](const AppleHealthActivity& day) {
        auto measure = day.steps();
        return measure && measure->measurement() > 0;
      });
}

std::vector<AppleHealthActivity> AppleHealthActivity::records(int64_t from,
                                                              int64_t to,
                                                              bool ascending,
                                                              platform::db::Database* database) {
  if (!database)
    return {};
  return copies(database->objects<AppleHealthActivity>()
                    .filter(field("startDate") >= Value(from) && field("startDate") < Value(to))
                    .sorted("startDate", ascending));
}

}  // namespace vantaline
