#include "vitals/activity/ActivityDividedData.h"

#include "base/Milliseconds.h"
#include "data/ListInt.h"
#include "vitals/activity/ActivityValues.h"

namespace vantaline {

platform::db::SchemaPtr ActivityDividedData::schema() {
  using platform::db::FieldType;
  const platform::Value zero(int64_t{0});
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("ActivityDividedData")
                                   .field("startDate", FieldType::integer, zero)
                                   .field("measurement", FieldType::real, platform::Value(0.0))
                                   .field("period", FieldType::integer, zero)
                                   .embedded("measurementDetails", "ListInt", true)
                                   .field("metaData", FieldType::string, platform::Value("")));
  return schema;
}

ActivityDividedData ActivityDividedData::make(const platform::Dictionary& d) {
  ActivityDividedData slot;
  slot.setStartDate(millisecondsOfSeconds(activityvalues::integer(d, "startDate")));
  slot.setMeasurement(activityvalues::number(d, "measurement"));
  slot.setPeriod(activityvalues::integer(d, "periodTime"));
  slot.setMeasurementDetails(activityvalues::integerRows(d.get("detailList")));
  return slot;
}

ActivityDividedData ActivityDividedData::makeFromCloud(const platform::Dictionary& d) {
  ActivityDividedData slot;
  slot.setStartDate(activityvalues::integer(d, "startTime"));
  slot.setMeasurement(activityvalues::number(d, "value"));
  slot.setPeriod(activityvalues::integer(d, "periodLength"));
  slot.setMeasurementDetails(activityvalues::integerRows(d.get("dividedData")));
  return slot;
}

platform::Dictionary ActivityDividedData::uploadDictionary() const {
  platform::Array rows;
  for (const auto& row : measurementDetails()) {
    platform::Array values;
    for (int64_t v : row)
      values.emplace_back(v);
    rows.emplace_back(std::move(values));
  }
  platform::Dictionary out;
  out.set("startTime", platform::Value(startDate()));
  out.set("periodLength", platform::Value(period()));
  out.set("value", platform::Value(measurement()));
  out.set("dividedData", platform::Value(std::move(rows)));
  return out;
}

std::vector<std::vector<int64_t>> ActivityDividedData::measurementDetails() const {
  // Read from the stored form, so that a record made here needs no registry of kinds.
  std::vector<std::vector<int64_t>> rows;
  for (const auto& row : list(kMeasurementDetails)) {
    const auto* fields = row.asDictionary();
    rows.push_back(ListInt(platform::db::Object::fromDictionary(
                               ListInt::schema(), fields ? *fields : platform::Dictionary()))
                       .values());
  }
  return rows;
}

void ActivityDividedData::setMeasurementDetails(const std::vector<std::vector<int64_t>>& rows) {
  std::vector<platform::db::Object> out;
  out.reserve(rows.size());
  for (const auto& row : rows)
    out.push_back(ListInt::make(row));
  setEmbedded(kMeasurementDetails, out);
}

}  // namespace vantaline
