/*
 * Defines the stored layout of a symptom entry, its conversion from and to cloud dictionaries, and
 * the query by creation time. The creation time identifies an entry in all three.
 */
#include "medication/Symptoms.h"

#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"

namespace vantaline {

platform::db::SchemaPtr Symptoms::schema() {
  using platform::db::FieldType;
  // Built once, on the first call. The fields stand in the order of the Field enum, whose numbers
  // the accessors use.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Symptoms")
                                   .field("createdDate", FieldType::integer)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .primaryKey("createdDate"));
  return schema;
}

Symptoms Symptoms::make(const platform::Dictionary& cloudDictionary) {
  Symptoms entry;
  platform::Value created = cloudDictionary.get("createdDate");
  entry.setCreatedDate(created.isInteger() ? created.longLongValue() : 0);
  // One clock reading serves both stamps; two readings could differ and make a fresh download look
  // changed after its sync.
  const int64_t now = currentTimeMilliseconds();
  entry.setUpdatedTimestamp(now);
  entry.setSyncTimestamp(now);
  return entry;
}

platform::Dictionary Symptoms::uploadDictionary() const {
  return platform::Dictionary{{"createdDate", platform::Value(createdDate())}};
}

std::optional<std::vector<Symptoms>> Symptoms::fetch(int64_t from,
                                                     int64_t to,
                                                     bool ascending,
                                                     platform::db::Database& database) {
  using platform::Value;
  using platform::db::field;
  auto all = database.objects<Symptoms>();
  // This tests the whole table: an empty table gives no value, whatever the range asked for.
  if (all.isEmpty())
    return std::nullopt;
  return all.filter(field("createdDate") >= Value(from) && field("createdDate") <= Value(to))
      .sorted("createdDate", ascending)
      .toVector();
}

}  // namespace vantaline
