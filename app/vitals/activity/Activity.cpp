/*
 * Keeps one day of activity as a database record keyed by its start time, and converts it between
 * the device transfer, the cloud dictionary and the store. A transferred day goes through save(),
 * which builds the day with its linked measures and writes it; a cloud day is built by the
 * dictionary constructor, which reads the keys uploadDictionary() writes. The list and latest-day
 * queries leave out days that start after tomorrow has begun. For the health export,
 * recordsForHealthExport() hands out copies and storeSyncState() later marks the stored day, with
 * updatedTimestamp showing whether it changed in between.
 */
#include "vitals/activity/Activity.h"

#include <cmath>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/ActivityVitalDataModel.h"
#include "data/DataMeasurement.h"
#include "data/DefaultDatabase.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

namespace {

namespace av = activityvalues;
using platform::Dictionary;
using platform::Value;
using platform::db::Database;
using platform::db::field;

const platform::Logger& recordLogger() {
  static const platform::Logger log("Vantaline/Activity");
  return log;
}

std::vector<Activity> copies(platform::db::Results<Activity> results) {
  return results.toVector();
}

// The bound is inclusive and worked out anew for each query. A day starting exactly at the start
// of tomorrow is kept; one starting a millisecond later, as from a device whose clock runs ahead,
// is left out.
platform::db::Predicate upToTomorrow() {
  return field("startDate") <= Value(startOfTomorrowMilliseconds());
}

// An absent measure leaves its key out altogether, which cloudMeasure() reads back as absent.
template <class T>
void addMeasure(Dictionary& out, const char* key, const std::optional<T>& measure) {
  if (measure)
    out.set(key, Value(measure->uploadDictionary()));
}

// The day's start overwrites the measure's own: a measure sent with start 900 in a day starting at
// 1000 ends up at 1000. An entry that is not a dictionary gives no measure.
template <class T>
std::optional<T> cloudMeasure(const Dictionary& d, const char* key, int64_t start) {
  const auto* fields = d.get(key).asDictionary();
  if (!fields)
    return std::nullopt;
  T measure = ActivityBase::makeFromCloud<T>(*fields);
  // A measure sent back at start 0 with nothing measured is the stand-in a device day links for
  // a value its device does not report: it stays the stand-in, so a day that comes back from the
  // cloud does not gain a measured 0.
  if (measure.startDate() == 0 && measure.measurement() == 0)
    return measure;
  measure.setStartDate(start);
  return measure;
}

}  // namespace

// The start time is the primary key, so the store holds at most one day for each start, and
// existing() can look a day up by it. The schema is built once, on the first call, and shared by
// all days. Optional fields can tell an absent value from an empty text; the plain ones start from
// the default given here.
platform::db::SchemaPtr Activity::schema() {
  using platform::db::FieldType;
  const Value zero(int64_t{0});
  const Value empty("");
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("Activity")
          .field("startDate", FieldType::integer, zero)
          .field("targetStepAchievementRate", FieldType::real, Value(0.0))
          .field("targetSteps", FieldType::integer, zero)
          .field("timeZoneDevice", FieldType::integer, zero)
          .field("sequenceNumber", FieldType::integer, zero)
          .field("userNumberInDevice", FieldType::integer, Value(int64_t{1}))
          .link("steps", "ActivitySteps")
          .link("aerobicSteps", "ActivityAerobicSteps")
          .link("distance", "ActivityDistance")
          .link("calories", "ActivityCalories")
          .link("normalSteps", "ActivityNormalSteps")
          .link("joggingSteps", "ActivityJoggingSteps")
          .link("fastSteps", "ActivityFastSteps")
          .field("deviceLocalName", FieldType::string, empty)
          .field("deviceModel", FieldType::string, empty)
          .field("deviceSerialID", FieldType::string, empty)
          .field("transferDate", FieldType::integer, zero)
          .field("isHealthAppSynced", FieldType::boolean, Value(false))
          .field("updatedTimestamp", FieldType::integer, zero)
          .field("syncTimestamp", FieldType::integer, zero)
          .field("timeZone", FieldType::string, empty)
          .field("metaData", FieldType::string, empty)
          .optionalField("temperature", FieldType::string)
          .optionalField("humidity", FieldType::string)
          .field("deleteFlag", FieldType::integer, zero)
          .optionalField("app", FieldType::string)
          .field("createdDate", FieldType::integer, zero)
          .field("healthAppSyncTimestamp", FieldType::integer, zero)
          .primaryKey("startDate"));
  return schema;
}

// The other constructors here run this one first, so a record begins with a fresh update stamp and
// the current zone, which they then keep or replace.
Activity::Activity() : Object(schema()) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  setTimeZone(currentOffsetText());
}

// Leaves the measures unset; withMeasures() adds them. Without deviceInfo the three device texts
// keep their empty defaults.
Activity::Activity(const ActivityVitalDataModel& vitalData,
                   const std::optional<Dictionary>& deviceInfo)
    : Activity() {
  const auto seconds = av::wholeNumber(vitalData.startDateInterval());
  // The transfer gives the start in seconds and the key is in milliseconds: 1700000000 becomes
  // 1700000000000. A start that yields no whole number becomes 0.
  setStartDate(millisecondsOfSeconds(seconds.value_or(0)));
  const auto& rate = vitalData.targetStepsAchievementRate;
  setTargetStepAchievementRate(DataMeasurement::scaledValue(rate));
  setTargetSteps(DataMeasurement::integerValue(vitalData.targetNumberSteps));
  setTimeZoneDevice(DataMeasurement::integerValue(vitalData.pedometerTimeDifference));
  setSequenceNumber(vitalData.sequenceNo.value_or(0));
  setUserNumberInDevice(vitalData.userId.value_or(1));
  setTransferDate(currentTimeMilliseconds());
  setCreatedDate(currentTimeMilliseconds());
  if (deviceInfo) {
    // The name is lowercased only on this path; a name from the cloud is taken as it was sent.
    setDeviceLocalName(
        asciiLowercase(av::text(*deviceInfo, "VELMODeviceInformationLocalNameKey").value_or("")));
    setDeviceSerialID(av::text(*deviceInfo, "VELMODeviceInformationSerialIdKey").value_or(""));
    setDeviceModel(av::text(*deviceInfo, "VELMODeviceInformationDisplayNameKey").value_or(""));
  }
}

Activity Activity::withMeasures(const ActivityVitalDataModel& vitalData,
                                const std::optional<Dictionary>& deviceInfo) {
  Activity day(vitalData, deviceInfo);
  // The measure class appears in no parameter of this lambda, so it can't be deduced and each call
  // below has to name it. The flag is true for normal, jogging and fast steps and false for the
  // other four.
  auto made = [&]<class T>(const std::optional<DataMeasurement>& item, bool summed) {
    return ActivityBase::make<T>(vitalData.measureData(item, summed).dictionary(), deviceInfo);
  };
  day.setSteps(made.template operator()<ActivitySteps>(vitalData.stepsPerDay, false));
  day.setAerobicSteps(
      made.template operator()<ActivityAerobicSteps>(vitalData.aerobicStepsPerDay, false));
  day.setDistance(made.template operator()<ActivityDistance>(vitalData.distancePerDay, false));
  day.setCalories(
      made.template operator()<ActivityCalories>(vitalData.walkingCaloriesPerDay, false));
  day.setNormalSteps(
      made.template operator()<ActivityNormalSteps>(vitalData.normalStepsPerDay, true));
  day.setJoggingSteps(
      made.template operator()<ActivityJoggingSteps>(vitalData.joggingStepsPerDay, true));
  day.setFastSteps(made.template operator()<ActivityFastSteps>(vitalData.fastStepsPerDay, true));
  return day;
}

// Gives nothing both when the database can't be opened and when the write fails, so a caller can't
// tell the two apart from the result.
std::optional<Activity> Activity::save(const ActivityVitalDataModel& vitalData,
                                       const std::optional<Dictionary>& deviceInfo) {
  auto database = openDefaultDatabase("a transferred day");
  if (!database)
    return std::nullopt;
  Activity day = withMeasures(vitalData, deviceInfo);
  // The update policy lets a day that is transferred again update the record with the same start,
  // where a plain insert would collide with its key.
  auto written = database->write([&] { database->add(day, platform::db::UpdatePolicy::all); });
  if (!written) {
    recordLogger().error("A transferred day was not stored: " +
                         written.error().localizedDescription());
    return std::nullopt;
  }
  return day;
}

// A number text that is missing or can't be read leaves the default in place, so a day without
// "userNumberInDevice" belongs to user 1.
Activity::Activity(const Dictionary& d) : Activity() {
  // Read before the measures, since each of them is given this start. A missing start becomes 0.
  const int64_t start = Utilities::integerValue(d, "measurementDateFrom").value_or(0);
  setStartDate(start);
  setDeviceLocalName(av::text(d, "deviceLocalName").value_or(""));
  if (auto user = av::textInteger(d, "userNumberInDevice"))
    setUserNumberInDevice(*user);
  setTransferDate(Utilities::integerValue(d, "transferDate").value_or(0));
  // A missing zone becomes empty on purpose of the data: the current zone set by the default
  // constructor would say nothing about where this day was measured.
  setTimeZone(av::text(d, "timeZone").value_or(""));
  if (auto offset = av::textInteger(d, "timeZoneDevice"))
    setTimeZoneDevice(*offset);
  setSteps(cloudMeasure<ActivitySteps>(d, "steps", start));
  setFastSteps(cloudMeasure<ActivityFastSteps>(d, "fastSteps", start));
  setAerobicSteps(cloudMeasure<ActivityAerobicSteps>(d, "aerobicSteps", start));
  setDistance(cloudMeasure<ActivityDistance>(d, "distance", start));
  setCalories(cloudMeasure<ActivityCalories>(d, "caloriesBurned", start));
  setNormalSteps(cloudMeasure<ActivityNormalSteps>(d, "normalSteps", start));
  setJoggingSteps(cloudMeasure<ActivityJoggingSteps>(d, "jogSteps", start));
  if (auto number = av::textInteger(d, "sequenceNumber"))
    setSequenceNumber(*number);
  // Missing temperature and humidity become empty texts, so uploadDictionary() sends them back as
  // "", while a day on which they were never set omits both keys. A missing "app" stays absent.
  setTemperature(av::text(d, "temperature").value_or(""));
  setHumidity(av::text(d, "humidity").value_or(""));
  setDeviceModel(av::text(d, "deviceModel").value_or(""));
  setDeleteFlag(av::integer(d, "deleteFlag"));
  if (auto target = av::textInteger(d, "targetSteps"))
    setTargetSteps(*target);
  if (auto rate = av::textInteger(d, "targetStepsAchievement"))
    setTargetStepAchievementRate(static_cast<double>(*rate));
  setDeviceSerialID(av::text(d, "deviceSerialID").value_or(""));
  setCreatedDate(av::integer(d, "createdDate"));
  setApp(av::text(d, "app"));
  // One clock reading serves both stamps, so they are exactly equal; two readings could differ by
  // a millisecond and make the fresh day look changed since its sync.
  const int64_t now = currentTimeMilliseconds();
  setUpdatedTimestamp(now);
  setSyncTimestamp(now);
}

// User number, zone offset, sequence number and target steps go out as text, which is how the
// dictionary constructor reads them, while the dates stay integers.
Dictionary Activity::uploadDictionary() const {
  Dictionary out;
  out.set("measurementDateFrom", Value(startDate()));
  out.set("deviceLocalName", Value(deviceLocalName()));
  out.set("userNumberInDevice", Value(std::to_string(userNumberInDevice())));
  out.set("transferDate", Value(transferDate()));
  out.set("timeZone", Value(timeZone()));
  out.set("timeZoneDevice", Value(std::to_string(timeZoneDevice())));
  addMeasure(out, "steps", steps());
  addMeasure(out, "fastSteps", fastSteps());
  addMeasure(out, "aerobicSteps", aerobicSteps());
  addMeasure(out, "distance", distance());
  // Two keys differ from the field names in both directions: calories travel as "caloriesBurned"
  // and jogging steps as "jogSteps".
  addMeasure(out, "caloriesBurned", calories());
  addMeasure(out, "normalSteps", normalSteps());
  addMeasure(out, "jogSteps", joggingSteps());
  out.set("sequenceNumber", Value(std::to_string(sequenceNumber())));
  if (auto text = temperature())
    out.set("temperature", Value(*text));
  if (auto text = humidity())
    out.set("humidity", Value(*text));
  out.set("deviceModel", Value(deviceModel()));
  out.set("deviceType", Value("ios"));
  out.set("deleteFlag", Value(deleteFlag()));
  out.set("targetSteps", Value(std::to_string(targetSteps())));
  out.set("targetStepsAchievement", Value(av::doubleText(targetStepAchievementRate())));
  out.set("deviceSerialID", Value(deviceSerialID()));
  out.set("platform", Value("ios"));
  out.set("createdDate", Value(createdDate()));
  addPhoneFields(out);
  return out;
}

std::vector<Activity> Activity::recordsForHealthExport(int64_t since) {
  auto database = openDefaultDatabase("days for the health store");
  if (!database)
    return {};
  // Free-standing copies: the handle opened here closes on return, and the export hands the days
  // on to other threads.
  std::vector<Activity> days;
  // A day qualifies when it changed after since and was last marked as exported before it. With
  // since at 1000, a day updated at 1200 and marked at 900 is taken; one marked at 1000 or updated
  // at 1000 is not. A day never marked has the stamp 0 and passes the second test for any positive
  // since.
  for (const auto& day : database->objects<Activity>().filter(
           field("updatedTimestamp") > Value(since) &&
           field("healthAppSyncTimestamp") < Value(since) && upToTomorrow()))
    days.emplace_back(day.detachedCopy());
  return days;
}

bool Activity::storeSyncState(const Activity& copied,
                              int64_t syncTimestamp,
                              bool isHealthAppSynced,
                              Database& database) {
  auto stored = existing(copied.startDate(), database);
  // The day may have been edited or removed while its copy was being exported. If the copy says
  // 1200 and the stored day now says 1500, the export did not cover the newer values, so nothing
  // is marked and false is returned.
  if (!stored || stored->updatedTimestamp() != copied.updatedTimestamp())
    return false;
  // updatedTimestamp is left alone, because moving it would make this mark look like an edit of
  // the day. Unlike save(), this method opens no write of its own, and neither does
  // storeTouched().
  stored->setHealthAppSyncTimestamp(syncTimestamp);
  stored->setIsHealthAppSynced(isHealthAppSynced);
  return true;
}

void Activity::storeTouched(Database& database) {
  // Stamped before the add so that the stored day carries the new time. A copy taken earlier then
  // no longer matches in storeSyncState().
  setUpdatedTimestamp(currentTimeMilliseconds());
  database.add(*this, platform::db::UpdatePolicy::all);
}

std::optional<std::vector<Activity>> Activity::activitiesUpToTomorrow(bool ascending,
                                                                      Database& database) {
  auto days =
      copies(database.objects<Activity>().filter(upToTomorrow()).sorted("startDate", ascending));
  // An empty result is turned into nothing, so a list that is returned holds at least one day.
  if (days.empty())
    return std::nullopt;
  return days;
}

std::optional<Activity> Activity::latest(Database& database) {
  return database.objects<Activity>().filter(upToTomorrow()).sorted("startDate", false).first();
}

// Goes back from the newest day and skips days with no steps measure or a count of 0: with 0 today
// and 4200 yesterday, yesterday is returned.
std::optional<Activity> Activity::latestWithSteps(Database& database) {
  auto days = database.objects<Activity>().filter(upToTomorrow()).sorted("startDate", false);
  return av::firstKept(days, [](const Activity& day) {
    auto count = day.stepsCount();
    return count && *count > 0;
  });
}

std::optional<std::vector<Activity>> Activity::activities(int64_t from,
                                                          int64_t to,
                                                          bool ascending,
                                                          Database& database) {
  auto all = database.objects<Activity>();
  // Nothing means that the store holds no day at all; an empty list means that there are days, but
  // none in the range.
  if (all.isEmpty())
    return std::nullopt;
  // The start of the range is included and its end is not, so adjoining ranges share no day: 1000
  // to 2000 takes a day at 1000 and leaves one at 2000 to the next range. A range reaching further
  // ahead is still cut off by upToTomorrow().
  return copies(all.filter(field("startDate") >= Value(from) && field("startDate") < Value(to) &&
                           upToTomorrow())
                    .sorted("startDate", ascending));
}

// Needs the exact millisecond of the key and, unlike the list queries, also finds a day that lies
// beyond tomorrow.
std::optional<Activity> Activity::existing(int64_t startDate, Database& database) {
  return database.object<Activity>(Value(startDate));
}

std::shared_ptr<Database> Activity::openDefaultDatabase(const char* purpose) {
  return openDefaultDatabaseLogging(recordLogger(), purpose);
}

std::optional<double> Activity::stepsCount() const {
  auto measure = steps();
  if (!measure)
    return std::nullopt;
  return measure->measurement();
}

std::optional<double> Activity::distanceMeasured() const {
  auto measure = distance();
  if (!measure || measure->startDate() == 0)
    return std::nullopt;
  return measure->measurement();
}

std::optional<std::string> Activity::optionalText(Field f) const {
  const Value& v = value(f);
  if (!v.isString())
    return std::nullopt;
  return v.stringValue();
}

// Nothing is stored as a null value and an empty text as text, so optionalText() can tell the two
// apart when it reads the field.
void Activity::setOptionalText(Field f, const std::optional<std::string>& v) {
  set(f, v ? Value(*v) : Value());
}

}  // namespace vantaline
