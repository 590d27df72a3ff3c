#include "health/AppleHealthActivity.h"

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/UploadFields.h"
#include "platform/db/Database.h"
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

int64_t secondsInMilliseconds(int64_t seconds) {
  int64_t out = 0;
  return __builtin_mul_overflow(seconds, int64_t{1000}, &out) ? 0 : out;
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
      read.set(date, Value(secondsInMilliseconds(integerOf(*fields, date))));
  T measure = AppleHealthActivityBase::make<T>(read);
  if (measure.startDate() == 0)
    measure.setStartDate(dayStart);
  return measure;
}

std::vector<AppleHealthActivity> copies(platform::db::Results<AppleHealthActivity> results) {
  return results.toVector();
}

}  // namespace

platform::db::SchemaPtr AppleHealthActivity::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("AppleHealthActivity")
                                   .field("startDate", FieldType::integer, zero)
                                   .field("updatedTimestamp", FieldType::integer, zero)
                                   .field("syncTimestamp", FieldType::integer, zero)
                                   .link("steps", "AppleHealthActivitySteps")
                                   .link("distance", "AppleHealthActivityDistance")
                                   .link("caloriesBurned", "AppleHealthActivityCaloriesBurned")
                                   .field("appData", FieldType::string, Value("AH"))
                                   .primaryKey("startDate"));
  return schema;
}

AppleHealthActivity::AppleHealthActivity() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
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
  // The cloud holds the day already: it is not sent back.
  DownloadedRecords::markTakenFromCloud(day);
  return day;
}

AppleHealthActivity AppleHealthActivity::fromHealthStoreDictionary(const Dictionary& d) {
  AppleHealthActivity day;
  const int64_t start = secondsInMilliseconds(integerOf(d, "startDate"));
  day.setStartDate(start);
  day.setSteps(part<AppleHealthActivitySteps>(d, "steps", true, start));
  day.setDistance(part<AppleHealthActivityDistance>(d, "distance", true, start));
  day.setCaloriesBurned(part<AppleHealthActivityCaloriesBurned>(d, "caloriesBurned", true, start));
  return day;
}

Dictionary AppleHealthActivity::serverDictionary() const {
  Dictionary out;
  out.set("measurementDateFrom", Value(startDate()));
  if (auto measure = steps())
    out.set("steps", Value(measure->dictionary()));
  if (auto measure = distance())
    out.set("distance", Value(measure->dictionary()));
  if (auto measure = caloriesBurned())
    out.set("caloriesBurned", Value(measure->dictionary()));
  out.set("appData", Value(appData()));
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
  if (exact)
    return database->object<AppleHealthActivity>(Value(startDate));
  const std::string wanted = std::to_string(startDate);
  for (const auto& day : copies(database->objects<AppleHealthActivity>()))
    if (std::to_string(day.startDate()).starts_with(wanted))
      return day;
  return std::nullopt;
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
