#include "data/Weight.h"

#include <cmath>

#include "platform/dispatch/Clock.h"

namespace vantaline {

platform::db::SchemaPtr Weight::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("Weight")
          .field("startDate", FieldType::integer)
          .field("timeZone", FieldType::string)
          .field("measurement", FieldType::real)
          .field("measurementLocalDate", FieldType::integer)
          .field("isHistoricData", FieldType::boolean)
          .field("updatedTimestamp", FieldType::integer)
          .field("syncTimestamp", FieldType::integer)
          .field("userId", FieldType::integer)
          .field("isDiscarded", FieldType::boolean, platform::Value(false))
          .field("isDeleted", FieldType::boolean, platform::Value(false))
          .field("isHealthAppSynced", FieldType::boolean, platform::Value(false))
          .field("bmi", FieldType::real, platform::Value(-1.0))
          .field("bodyFatPercentage", FieldType::real, platform::Value(-1.0))
          .field("sequenceNumber", FieldType::integer, platform::Value(int64_t{0}))
          .primaryKey("startDate"));
  return schema;
}

void Weight::setDiscarded(bool discarded) {
  setSyncTimestamp(0);
  setIsDiscarded(discarded);
  setUpdatedTimestamp(
      static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000)));
  setIsHealthAppSynced(false);
}

void Weight::markDeleted() {
  setSyncTimestamp(0);
  setUpdatedTimestamp(
      static_cast<int64_t>(std::llround(platform::Clock::now().timeIntervalSince1970 * 1000)));
  setIsDeleted(true);
  setIsHealthAppSynced(false);
}

}  // namespace vantaline
