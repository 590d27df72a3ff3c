/*
 * Builds weight records from creation defaults, from a cloud or health-store dictionary or from a
 * scale transfer, and turns a record back into the upload dictionary. Body values whose text does
 * not read become -1 and starts that do not read become 0, so a bad field does not stop a reading
 * from being built. Later changes go through the record-level writes, which set updatedTimestamp
 * and syncTimestamp together because that pair decides whether a reading waits for upload. Writes
 * that take a database replace the stored record with the same startDate and rely on the caller's
 * write transaction.
 */
#include "data/Weight.h"

#include <charconv>
#include <cmath>

#include "base/Milliseconds.h"
#include "data/DownloadedRecords.h"
#include "data/Record.h"
#include "data/TakenTimeAndPlace.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "data/WeightProfile.h"
#include "data/WeightVitalDataModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace {

using platform::Dictionary;
using platform::Value;

int64_t startOfTodayMilliseconds() {
  platform::Calendar calendar = platform::Calendar::current();
  calendar.setTimeZone(platform::TimeZone::current());
  return milliseconds(calendar.startOfDay(platform::Date::now()));
}

std::string text(const Dictionary& d, const char* key) {
  return DownloadedRecords::text(d.get(key));
}

// Unlike text(), this keeps an absent or non-text value apart from an empty one, which comes back
// as a present, empty text. The optional location fields and the fallback for "app" depend on that
// difference.
std::optional<std::string> dictionaryText(const Dictionary& d, const char* key) {
  const Value value = d.get(key);
  return value.isString() ? std::optional<std::string>(value.stringValue()) : std::nullopt;
}

// A value sent as decimal text; -1 for anything else.
double decimalOrUnset(const Dictionary& d, const char* key) {
  const Value value = d.get(key);
  // Measured values have to arrive as text: "70.5" reads as 70.5, while the number 70.5 gives -1.
  // So does "70.5 kg", because decimal() wants the whole text used up.
  if (!value.isString())
    return -1;
  return WeightProfile::decimal(value.stringValue()).value_or(-1);
}

// A whole decimal number of seconds as text (an optional sign, digits, nothing else) in
// milliseconds; 0 when it does not read or does not fit.
int64_t wholeSecondsText(const std::optional<std::string>& s) {
  if (!s || s->empty())
    return 0;
  const char* begin = s->data();
  const char* end = begin + s->size();
  // from_chars takes a minus sign but rejects a plus, so the plus is stepped over first.
  if (*begin == '+')
    ++begin;
  int64_t seconds = 0;
  auto [ptr, error] = std::from_chars(begin, end, seconds);
  int64_t out = 0;
  // Each condition catches a different input: too many digits set error, "12.5" stops at the point
  // and leaves ptr short of end, and a number that fits can still overflow when multiplied by
  // 1000. "1700000000" passes all three and gives 1700000000000.
  if (error != std::errc() || ptr != end || __builtin_mul_overflow(seconds, int64_t{1000}, &out))
    return 0;
  return out;
}

// Folds every negative reading into the one mark for "not measured": -0.5 becomes -1, while 0 and
// 22.4 pass unchanged.
double negativeUnset(double v) {
  return v < 0 ? -1 : v;
}

}  // namespace

std::string Weight::decimalText(double value) {
  return shortestDecimalText(value);
}

// The fields stand in the order of the Field enum, whose numbers the accessors use as indexes, so
// a field added or moved here needs the same change there. The schema is built on the first call
// and shared by all records afterwards.
platform::db::SchemaPtr Weight::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("Weight")
          .field("measurement", FieldType::real, Value(-1.0))
          .field("weightInLbs", FieldType::real, Value(-1.0))
          .field("bmi", FieldType::real, Value(-1.0))
          .field("restingMetabolism", FieldType::real, Value(-1.0))
          .field("bodyFatLevel", FieldType::real, Value(-1.0))
          .field("visceralFatLevel", FieldType::real, Value(-1.0))
          .field("bodyFatPercentage", FieldType::real, Value(-1.0))
          .field("skeletalMuscleLevel", FieldType::real, Value(-1.0))
          .field("userNumberInDevice", FieldType::integer, Value(int64_t{1}))
          .field("visceralFatLevelClassification", FieldType::real, Value(-1.0))
          .field("skeletalMusclePercentage", FieldType::real, Value(-1.0))
          .field("isHealthAppSynced", FieldType::boolean, Value(false))
          .optionalField("latitude", FieldType::string)
          .optionalField("longitude", FieldType::string)
          .optionalField("zipCode", FieldType::string)
          .field("metaData", FieldType::string, Value(""))
          .field("timeZone", FieldType::string, Value(""))
          .field("startDate", FieldType::integer, Value(int64_t{0}))
          .field("updatedTimestamp", FieldType::integer, Value(int64_t{0}))
          .field("syncTimestamp", FieldType::integer, Value(int64_t{0}))
          .field("isDeleted", FieldType::boolean, Value(false))
          .field("isDiscarded", FieldType::boolean, Value(false))
          .field("isManual", FieldType::boolean, Value(false))
          .field("transferDate", FieldType::integer, Value(int64_t{0}))
          .field("deviceLocalName", FieldType::string, Value(""))
          .field("deviceModel", FieldType::string, Value(""))
          .field("deviceSerialID", FieldType::string, Value(""))
          .field("measurementLocalDate", FieldType::integer, Value(int64_t{0}))
          .field("app", FieldType::string, Value(""))
          .field("isHistoricData", FieldType::boolean, Value(false))
          .field("sequenceNumber", FieldType::integer, Value(int64_t{0}))
          .field("createdDate", FieldType::integer, Value(int64_t{0}))
          .field("dataSource", FieldType::string, Value(""))
          .field("appData", FieldType::string, Value(""))
          .field("notes", FieldType::string, Value(""))
          .primaryKey("startDate")
          .index("measurementLocalDate"));
  return schema;
}

// Fields not set here keep their schema defaults. Since startDate is the primary key and begins as
// today's midnight, two readings created on one day share a key until a real start is set; storing
// both before that would leave only the later one.
Weight::Weight() : Object(schema()) {
  setTimeZone(currentOffsetText());
  setStartDate(startOfTodayMilliseconds());
  setUpdatedTimestamp(currentTimeMilliseconds());
}

// Example: a start of 1700000000000 with the offset "-18000" (five hours behind UTC) gives
// 1700000000000 - 18000000 = 1699982000000.
int64_t Weight::localDate(int64_t startDate, const std::string& timeZone) {
  int64_t offset = 0;
  int64_t sum = 0;
  // The product and the sum are checked separately, since an offset that survives the
  // multiplication can still push a start near the limit over it. Either overflow returns the
  // start unshifted.
  if (__builtin_mul_overflow(Record::integerFromText(timeZone), int64_t{1000}, &offset) ||
      __builtin_add_overflow(startDate, offset, &sum))
    return startDate;
  return sum;
}

// Works from startDate and timeZone as they are at the call, so both have to be set before it.
void Weight::updateMeasurementLocalDate() {
  setMeasurementLocalDate(localDate(startDate(), timeZone()));
}

// Every field the default constructor fills is set here from the dictionary.
Weight::Weight(const Dictionary& d) : Object(schema()) {
  setStartDate(Utilities::integerValue(d, "measurementDate").value_or(0));
  setMeasurement(decimalOrUnset(d, "weight"));
  setWeightInLbs(decimalOrUnset(d, "weightInLbs"));
  setBmi(decimalOrUnset(d, "bmiValue"));
  setRestingMetabolism(decimalOrUnset(d, "restingMetabolism"));
  setVisceralFatLevel(decimalOrUnset(d, "visceralFatLevel"));
  setBodyFatPercentage(decimalOrUnset(d, "bodyFatPercentage"));
  setSkeletalMusclePercentage(decimalOrUnset(d, "skeletalMusclePercentage"));
  setSkeletalMuscleLevel(decimalOrUnset(d, "skeletalMuscleLevel"));
  setBodyFatLevel(decimalOrUnset(d, "bodyFatLevel"));
  setVisceralFatLevelClassification(decimalOrUnset(d, "visceralFatLevelClassification"));
  const Value record(d);
  setUserNumberInDevice(intValue("userNumberInDevice", record).value_or(0));
  setTimeZone(text(d, "timeZone"));
  setLatitude(dictionaryText(d, "latitude"));
  setLongitude(dictionaryText(d, "longitude"));
  setZipCode(dictionaryText(d, "zipCode"));
  // Without a sequence text the schema default 0 stays.
  if (auto sequence = dictionaryText(d, "sequenceNumber"))
    setSequenceNumber(Record::integerFromText(*sequence));
  // The three flags count as set for any number except 0; one that does not read counts as not
  // set.
  setIsManual(intValue("isManualEntry", record).value_or(0) != 0);
  setIsDeleted(intValue("deleteFlag", record).value_or(0) != 0);
  setIsDiscarded(intValue("isDiscarded", record).value_or(0) != 0);
  setDeviceModel(text(d, "deviceModel"));
  setDeviceLocalName(text(d, "deviceLocalName"));
  setDeviceSerialID(text(d, "deviceSerialID"));
  setCreatedDate(Utilities::integerValue(d, "createdDate").value_or(0));
  // Has to follow the start and the time zone set above. The local date is computed anew; the
  // dictionary's own "measurementLocalDate" is only tested for presence below.
  updateMeasurementLocalDate();
  // One clock reading serves both timestamps. With two, syncTimestamp could differ from
  // updatedTimestamp by a few milliseconds, and the comparison of the two decides whether the
  // reading waits for upload.
  const int64_t now = currentTimeMilliseconds();
  setUpdatedTimestamp(now);
  setSyncTimestamp(d.contains("measurementLocalDate") ? now : 0);
  // Only an absent or non-text "app" falls back to "TDM"; an empty text is kept.
  setApp(dictionaryText(d, "app").value_or("TDM"));
  setAppData(text(d, "appData"));
  setDataSource(text(d, "dataSource"));
  setNotes(text(d, "notes"));
}

// Runs the default constructor first, so the time zone, updatedTimestamp and schema defaults are
// in place before the transfer's values go over them.
Weight::Weight(const WeightVitalDataModel& m, const std::optional<Dictionary>& deviceInformation)
    : Weight() {
  const Value telehealth =
      deviceInformation ? deviceInformation->get("VELMODeviceTypeIsTelehealth") : Value();
  // Only a boolean true selects the telehealth values. Without device information, or with the key
  // absent or of another type, the reading is taken as an ordinary scale's.
  if (telehealth.isBool() && telehealth.boolValue()) {
    setMeasurement(m.weightValueForTH.value_or(0));
    setBmi(m.bmiValueForTH ? negativeUnset(*m.bmiValueForTH) : -1);
    setSequenceNumber(m.sequenceNoForTH.value_or(0));
    // The telehealth start is already a count of seconds, so "1700000000" becomes 1700000000000
    // directly; the other branch passes the text through Utilities::timeInterval instead.
    setStartDate(wholeSecondsText(m.startDate));
  } else {
    setMeasurement(m.decimalWeight());
    setBmi(negativeUnset(m.decimalBmi()));
    setSequenceNumber(m.sequenceNo.value_or(0));
    setStartDate(millisecondsOfWholeSeconds(Utilities::timeInterval(m.startDate)));
  }
  setWeightInLbs(m.decimalWeightInLbs());
  setRestingMetabolism(m.decimalRestingMetabolism());
  // The classification code as the scale sends it, without its exponent.
  const auto& fatClass = m.bodyFatPercentageClassification;
  setBodyFatLevel(fatClass && fatClass->measurement ? static_cast<double>(*fatClass->measurement)
                                                    : -1);
  setVisceralFatLevel(m.decimalVisceralFatLevel());
  setBodyFatPercentage(negativeUnset(m.decimalBodyFatPercentage()));
  setSkeletalMusclePercentage(negativeUnset(m.decimalSkeletalMusclePercentage()));
  // A reading without a device user goes to slot 1, the same slot the schema gives by default.
  setUserNumberInDevice(m.userId.value_or(1));
  setCreatedDate(currentTimeMilliseconds());
  setTransferDate(currentTimeMilliseconds());
  stampTakenTimeAndPlace(*this);
  if (deviceInformation) {
    // Only the local name is lowercased, so code comparing it must use lowercase; the serial
    // number and display name keep their case.
    setDeviceLocalName(
        asciiLowercase(text(*deviceInformation, "VELMODeviceInformationLocalNameKey")));
    setDeviceSerialID(text(*deviceInformation, "VELMODeviceInformationSerialIdKey"));
    setDeviceModel(text(*deviceInformation, "VELMODeviceInformationDisplayNameKey"));
  }
}

// Uses the key names the dictionary constructor reads, which differ from the field names in
// places: startDate travels as "measurementDate", isDeleted as "deleteFlag" and isManual as
// "isManualEntry". A key renamed on one side only would lose its value on the way back.
Dictionary Weight::uploadDictionary() const {
  // Measured values go out as text, the form decimalOrUnset() reads. An unmeasured value is sent
  // too, as "-1.0", and reads back as -1.
  auto real = [](double v) { return Value(decimalText(v)); };
  auto flag = [](bool v) { return Value(v ? "1" : "0"); };
  Dictionary d;
  d.set("measurementDate", Value(startDate()));
  d.set("measurementLocalDate", Value(measurementLocalDate()));
  d.set("type", Value("weight"));
  d.set("deviceType", Value("iOS"));
  d.set("weight", real(measurement()));
  d.set("weightInLbs", real(weightInLbs()));
  d.set("deviceModel", Value(deviceModel()));
  d.set("deviceLocalName", Value(deviceLocalName()));
  d.set("deviceSerialID", Value(deviceSerialID()));
  d.set("bmiValue", real(bmi()));
  d.set("timeZone", Value(timeZone()));
  d.set("restingMetabolism", real(restingMetabolism()));
  d.set("visceralFatLevel", real(visceralFatLevel()));
  d.set("bodyFatPercentage", real(bodyFatPercentage()));
  d.set("skeletalMusclePercentage", real(skeletalMusclePercentage()));
  d.set("skeletalMuscleLevel", real(skeletalMuscleLevel()));
  d.set("bodyFatLevel", real(bodyFatLevel()));
  d.set("userNumberInDevice", Value(std::to_string(userNumberInDevice())));
  d.set("visceralFatLevelClassification", real(visceralFatLevelClassification()));
  d.set("sequenceNumber", Value(std::to_string(sequenceNumber())));
  d.set("createdDate", Value(createdDate()));
  d.set("dataSource", Value(dataSource()));
  d.set("appData", Value(appData()));
  d.set("notes", Value(notes()));
  // An unknown location leaves its key out, which the dictionary constructor reads back as no
  // value.
  if (auto v = latitude())
    d.set("latitude", Value(*v));
  if (auto v = longitude())
    d.set("longitude", Value(*v));
  if (auto v = zipCode())
    d.set("zipCode", Value(*v));
  d.set("deleteFlag", flag(isDeleted()));
  d.set("isDiscarded", flag(isDiscarded()));
  d.set("isManualEntry", flag(isManual()));
  d.set("platform", Value("ios"));
  addPhoneFields(d);
  return d;
}

// Divides the kilograms by the height in metres twice. For 70 kg and a profile height of "175"
// that is 70 / 1.75 / 1.75 = 22.857, returned as 22.86.
double Weight::calculateBMI(double weightInKg) {
  auto profile = WeightProfile::current();
  if (!profile)
    return -1;
  auto height = WeightProfile::decimal(profile->height);
  if (!height || *height <= 0)
    return -1;
  const double metres = *height / 100;
  const double bmi = weightInKg / metres / metres;
  // A tiny positive height can still drive the quotient to infinity, which also becomes -1 so that
  // no endless value is stored as a BMI.
  return std::isfinite(bmi) ? std::round(bmi * 100) / 100 : -1;
}

// Without markSynced the timestamps go to the database as they stand, so a changed reading waits
// for upload only if the caller has set them.
void Weight::save(platform::db::Database& database, bool markSynced) {
  if (markSynced) {
    const int64_t now = currentTimeMilliseconds();
    setUpdatedTimestamp(now);
    setSyncTimestamp(now);
  }
  database.add(*this, platform::db::UpdatePolicy::all);
}

// Keeps the record as a deleted entry, so the deletion itself can be uploaded as "deleteFlag". No
// database is involved here: a reading not managed by one has to be stored by the caller.
void Weight::markDeleted() {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setIsDeleted(true);
  setIsHealthAppSynced(false);
}

// Clears the sync time in both directions, since taking a reading back is as much a change for the
// cloud as holding it back. Clearing the health-store mark makes the reading count as not yet
// written there.
void Weight::setDiscarded(bool discarded) {
  setSyncTimestamp(0);
  setIsDiscarded(discarded);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setIsHealthAppSynced(false);
}

bool Weight::updateNotes(const std::string& notes, platform::db::Database& database) {
  // A managed reading already shows the stored state. A detached one is replaced by a fresh copy,
  // so other unsaved changes on this object are dropped; when nothing is stored under its start,
  // the object itself is written as a new record.
  if (!isManaged())
    if (auto stored = reading(startDate(), database)) {
      // The refusal covers only a deletion the caller has not seen. A caller that already holds
      // the reading as deleted may still change its note.
      if (stored->isDeleted() && !isDeleted())
        return false;
      *this = Weight(stored->detachedCopy());
    }
  // The timestamps and the note are set after the refresh above, which would otherwise overwrite
  // them.
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  setNotes(notes);
  database.add(*this, platform::db::UpdatePolicy::all);
  return true;
}

std::optional<Weight> Weight::reading(int64_t startDate, platform::db::Database& database) {
  // The start is the primary key: a lookup by key.
  return database.object<Weight>(Value(startDate));
}

// The health-store mark is not a change the cloud carries: the change time stays, so that a
// download of a newer change made on another phone is not taken for an older one waiting here.
void Weight::setHealthAppSynced(bool synced, platform::db::Database& database) {
  setIsHealthAppSynced(synced);
  database.add(*this, platform::db::UpdatePolicy::all);
}

}  // namespace vantaline
