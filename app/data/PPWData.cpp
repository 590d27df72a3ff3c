/*
 * Builds a series record from a transferred model, turns it into the upload dictionary, and stores
 * or deletes it under its date, the primary key. The model constructor sets the date first,
 * because the offset and the local time are worked out from it. save() writes on the background
 * queue and answers on the main queue, while deleteSynced() does its work on the caller's thread
 * before it returns.
 */
#include "data/PPWData.h"

#include <cmath>

#include "base/Milliseconds.h"
#include "base/TimeZoneOffset.h"
#include "data/TransferWriter.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ppwrecord {

constexpr const char* kUnit = "Vantaline/PPWData";

// Whole seconds in milliseconds; a time that does not fit reads 0.
int64_t wholeSecondsToMilliseconds(double seconds) {
  const double whole = std::trunc(seconds);
  // The bound keeps the product inside 64 bits: 9.2e15 times 1000 is 9.2e18, just under the limit
  // of about 9.22e18. Infinity and NaN must be caught before the cast, which would be undefined
  // for them. For example, 12.9 is cut to 12 and gives 12000.
  if (!std::isfinite(whole) || std::fabs(whole) >= 9.2e15)
    return 0;
  return static_cast<int64_t>(whole) * 1000;
}

// A count of 0 becomes an empty text, so its key stays in the error log without a number; 3
// becomes "3".
std::string countText(int64_t value) {
  return value == 0 ? std::string() : std::to_string(value);
}

}  // namespace ppwrecord

platform::db::SchemaPtr PPWData::schema() {
  using platform::db::FieldType;
  // The order of the fields must match the Field enum, because the accessors reach them by its
  // numbers.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("PPWData")
                                   .field("date", FieldType::integer)
                                   .field("timeZone", FieldType::integer)
                                   .field("localTime", FieldType::integer)
                                   .field("userNo", FieldType::integer)
                                   .field("ppw", FieldType::list)
                                   .field("measurementInternalError", FieldType::integer)
                                   .field("deviceInternalError", FieldType::integer)
                                   .field("numberOfMeasurements", FieldType::integer)
                                   .field("displayErrorNumber", FieldType::integer)
                                   .primaryKey("date"));
  return schema;
}

PPWData::PPWData() : Object(schema()) {
  setDate(currentTimeMilliseconds());
}

PPWData::PPWData(const PPWDataModel& model) : PPWData() {
  setDate(ppwrecord::wholeSecondsToMilliseconds(Utilities::timeInterval(model.startDate)));
  // Without samples the user slot is not set, and toDictionary() then leaves out both.
  if (auto texts = ppwByteStrings(model.ppwData); texts && !texts->empty()) {
    setUserNo(model.deviceUserNumber());
    setPpw(*texts);
  }
  setMeasurementInternalError(DataMeasurement::integerValue(model.ppwDataMeasurementInternalError));
  setDeviceInternalError(DataMeasurement::integerValue(model.ppwDataDeviceInternalError));
  setNumberOfMeasurements(DataMeasurement::integerValue(model.ppwDataNoOfMeasurements));
  setDisplayErrorNumber(DataMeasurement::integerValue(model.ppwDataDisplayedErrorNo));
  // This is the instant the offset is looked up for, and it stands as the local time when no
  // offset is found.
  setLocalTime(date());
  if (auto offset = timeZoneOffset(localTime())) {
    setTimeZone(*offset);
    // An offset of 3600 seconds puts the local time 3600000 ms after date; extreme values are
    // clamped instead of overflowing.
    setLocalTime(saturatingAdd(date(), saturatingMultiply(*offset, 1000)));
  }
}

std::vector<std::string> PPWData::ppw() const {
  std::vector<std::string> out;
  for (const auto& item : list(kPpw))
    if (item.isString())
      out.push_back(item.stringValue());
  return out;
}

void PPWData::setPpw(const std::vector<std::string>& v) {
  platform::Array texts;
  texts.reserve(v.size());
  for (const auto& text : v)
    texts.push_back(platform::Value(text));
  set(kPpw, platform::Value(std::move(texts)));
}

platform::Dictionary PPWData::toDictionary() const {
  platform::Dictionary series;
  series.set("measurementDate", platform::Value(date()));
  const auto samples = ppw();
  if (!samples.empty()) {
    series.set("userNumber", platform::Value(std::to_string(userNo())));
    series.set("ppwData", platform::Value(list(kPpw)));
  }
  // A code of 0 leaves out the whole log, even when a count or a displayed number is set.
  if (measurementInternalError() != 0)
    series.set(
        "measurementErrorLog",
        platform::Value(platform::Dictionary{
            {"internalMeasurementError",
             platform::Value(std::to_string(measurementInternalError()))},
            {"measurementCount", platform::Value(ppwrecord::countText(numberOfMeasurements()))},
            {"displayedMeasurementError",
             platform::Value(ppwrecord::countText(displayErrorNumber()))}}));
  if (deviceInternalError() != 0)
    series.set(
        "deviceFailureErrorLog",
        platform::Value(platform::Dictionary{
            {"internalMeasurementError", platform::Value(std::to_string(deviceInternalError()))},
            {"measurementCount", platform::Value(ppwrecord::countText(numberOfMeasurements()))}}));
  return platform::Dictionary{{"data", platform::Value(platform::Array{platform::Value(series)})}};
}

void PPWData::save(std::function<void(bool)> completion) const {
  TransferWriter::runInBackground(
      [record = PPWData(detachedCopy())](platform::db::Database& database) mutable {
        return database.writeSilently(
            [&] { database.add(record, platform::db::UpdatePolicy::all); });
      },
      [completion = std::move(completion)](platform::Result<void> committed) {
        if (!committed)
          platform::Log::write(
              platform::LogLevel::Error, ppwrecord::kUnit,
              "A pulse-wave series was not stored: " + committed.error().description());
        // A failed write is answered too, with false, and an empty completion is allowed.
        platform::DispatchQueue::main()->async([completion, stored = committed.has_value()] {
          if (completion)
            completion(stored);
        });
      });
}

void PPWData::deleteSynced(const PPWData& record) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, ppwrecord::kUnit,
                         "Error deleting synced PPW entries: " + database.error().description());
    return;
  }
  // Of the passed record only the date is used; the object removed is the one found through this
  // same database handle.
  auto stored = (*database)->object<PPWData>(platform::Value(record.date()));
  if (!stored)
    return;
  auto deleted = (*database)->writeSilently([&] { (*database)->remove(*stored); });
  if (!deleted)
    platform::Log::write(platform::LogLevel::Error, ppwrecord::kUnit,
                         "Error deleting synced PPW entries: " + deleted.error().description());
}

}  // namespace vantaline
