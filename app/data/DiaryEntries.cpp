/*
 * Builds the schemas of the four diary entry kinds from one two-field layout and adds them to a
 * registry. Each schema() builds its schema on the first call and returns that same pointer
 * afterwards.
 */
#include "data/DiaryEntries.h"

#include "platform/db/Registry.h"

namespace vantaline {

platform::db::SchemaPtr DiaryEntry::makeDiarySchema(const char* kind) {
  using platform::db::FieldType;
  // The order must match DiaryEntry::Field (key 0, isSelected 1), because the accessors read and
  // write by index.
  return platform::db::makeSchema(platform::db::RecordSchema(kind)
                                      .field("key", FieldType::string)
                                      .field("isSelected", FieldType::boolean));
}

platform::db::SchemaPtr NormalConsumed::schema() {
  static const platform::db::SchemaPtr schema = makeDiarySchema("NormalConsumed");
  return schema;
}

platform::db::SchemaPtr ManualConsumed::schema() {
  static const platform::db::SchemaPtr schema = makeDiarySchema("ManualConsumed");
  return schema;
}

platform::db::SchemaPtr NormalSymptom::schema() {
  static const platform::db::SchemaPtr schema = makeDiarySchema("NormalSymptom");
  return schema;
}

platform::db::SchemaPtr ManualSymptom::schema() {
  static const platform::db::SchemaPtr schema = makeDiarySchema("ManualSymptom");
  return schema;
}

// ManualConsumed and ManualSymptom derive from the normal kinds in C++ only; their schemas have
// their own names, so each is added separately.
void registerDiaryEntries(platform::db::Registry& registry) {
  registry.add(NormalConsumed::schema());
  registry.add(ManualConsumed::schema());
  registry.add(NormalSymptom::schema());
  registry.add(ManualSymptom::schema());
}

}  // namespace vantaline
